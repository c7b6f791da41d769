#include "linux/read_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace nimbo::linux_backend {
namespace {

// What one read() asks for when the file tells no size (on the stack: the updater's thread has
// the usual stack).
constexpr size_t kReadChunkBytes = size_t{1} << 14;

FileBytes Fail(std::string why) {
  return {std::nullopt, std::move(why)};
}

std::string TooLarge(size_t max_bytes) {
  return "larger than the limit of " + SizeText(max_bytes);
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string SizeText(size_t bytes) {
  if (bytes >= (size_t{1} << 20) && bytes % (size_t{1} << 20) == 0)
    return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= (size_t{1} << 10) && bytes % (size_t{1} << 10) == 0)
    return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

void PopulatePages(void* data, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  const uintptr_t page = 4096;
  const uintptr_t first = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
  const uintptr_t last = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(page - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
  (void)data;
  (void)bytes;
#endif
}

FileBytes ReadFileAtMost(const std::string& path, size_t max_bytes) {
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return Fail(std::string("cannot open: ") + std::strerror(errno));
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return Fail(std::string("cannot read: ") + std::strerror(errno));
  if (S_ISDIR(info.st_mode)) return Fail("is a directory");
  // A regular file's size is known up front: refuse it before spending the memory, and take
  // the buffer in one piece so that it holds no slack.
  const bool sized = S_ISREG(info.st_mode) && info.st_size > 0;
  if (sized && static_cast<uint64_t>(info.st_size) > max_bytes) return Fail(TooLarge(max_bytes));
  std::string bytes;
  if (sized) {
    bytes.reserve(static_cast<size_t>(info.st_size));
    PopulatePages(bytes.data(), static_cast<size_t>(info.st_size));
    bytes.resize(static_cast<size_t>(info.st_size));
  }
  size_t used = 0;
  char chunk[kReadChunkBytes];
  for (;;) {
    // Past the announced size (or without one) reads go through `chunk`, so that a file that
    // grows or tells no size is refused as soon as it passes the limit.
    const bool spare = used == bytes.size();
    char* into = spare ? chunk : bytes.data() + used;
    const size_t room = spare ? sizeof chunk : bytes.size() - used;
    const ssize_t got = ::read(fd.get(), into, room);
    if (got < 0) {
      if (errno == EINTR) continue;
      return Fail(std::string("cannot read: ") + std::strerror(errno));
    }
    if (got == 0) break;
    if (static_cast<size_t>(got) > max_bytes - std::min(used, max_bytes)) return Fail(TooLarge(max_bytes));
    if (spare) bytes.append(chunk, static_cast<size_t>(got));
    used += static_cast<size_t>(got);
  }
  bytes.resize(used);
  return {std::move(bytes), {}};
}

}  // namespace nimbo::linux_backend
