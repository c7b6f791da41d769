// The heap bytes in use and their peak, counted by replacing the global allocation functions
// of the benchmark program: the question load's memory figure is read from it.
#include "heap_peak.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Counts the allocator's usable size of each block rather than the requested size, so the figures
// include malloc's rounding.
std::atomic<size_t> g_in_use{0};
std::atomic<size_t> g_peak{0};

void* Counted(void* p) {
  if (p == nullptr) throw std::bad_alloc();
  // fetch_add returns the total before this block, so adding the size again gives the total after
  // it.
  const size_t now = g_in_use.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
  size_t peak = g_peak.load();
  // On failure compare_exchange_weak reloads `peak`, so the loop ends once the stored peak is at
  // least `now`.
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
  return p;
}

void Release(void* p) noexcept {
  if (p == nullptr) return;
  // Subtracts the same usable size that Counted added, so freeing a block returns the count to its
  // earlier value.
  g_in_use.fetch_sub(malloc_usable_size(p));
  std::free(p);
}

}  // namespace

namespace nimbo::bench {

size_t HeapInUse() {
  return g_in_use.load();
}
void ResetHeapPeak() {
  // The peak restarts at the current use, so HeapPeak() minus an earlier HeapInUse() is the growth
  // since then.
  g_peak.store(g_in_use.load());
}
size_t HeapPeak() {
  return g_peak.load();
}

}  // namespace nimbo::bench

void* operator new(size_t n) {
  return Counted(std::malloc(n == 0 ? 1 : n));
}
void* operator new[](size_t n) {
  return Counted(std::malloc(n == 0 ? 1 : n));
}
void* operator new(size_t n, std::align_val_t a) {
  const size_t align = static_cast<size_t>(a);
  // aligned_alloc needs a size that is a multiple of the alignment: 10 bytes at 64 becomes 64.
  return Counted(std::aligned_alloc(align, (n + align - 1) / align * align));
}
void* operator new[](size_t n, std::align_val_t a) {
  return operator new(n, a);
}
void operator delete(void* p) noexcept {
  Release(p);
}
void operator delete[](void* p) noexcept {
  Release(p);
}
void operator delete(void* p, size_t) noexcept {
  Release(p);
}
void operator delete[](void* p, size_t) noexcept {
  Release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  Release(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
  Release(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
  Release(p);
}
