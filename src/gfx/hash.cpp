#include "gfx/hash.h"

#include <array>
#include <bit>
#include <cstdio>
#include <cstring>

namespace nimbo {
namespace {

// The reflected CRC-32 table (polynomial 0xEDB88320), computed by the compiler.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();
static_assert(kCrcTable[1] == 0x77073096u && kCrcTable[255] == 0x2D02EF8Du, "not the zlib CRC-32 table");

// The plain CRC step, without the inversion after every byte.
constexpr uint32_t PlainStep(uint32_t running, uint8_t byte) {
  return (running >> 8) ^ kCrcTable[(running ^ byte) & 0xFFu];
}

// The inversion after every byte is an offset: with c = e ^ kShift, c' = ~PlainStep(c, b) becomes
// e' = PlainStep(e, b), because the step is linear and kShift solves
// kShift ^ (kShift >> 8) ^ table[kShift & 0xFF] = ~0. So the hash can run the plain CRC eight
// bytes at a time (slicing by 8) and give the same value.
constexpr uint32_t ShiftImage(uint32_t k) {
  return k ^ (k >> 8) ^ kCrcTable[k & 0xFFu];
}

// Solves ShiftImage(k) == ~0 by elimination over GF(2): the map is linear in k.
constexpr uint32_t SolveShift() {
  std::array<uint32_t, 32> basis{};  // by leading bit: an image, and the k that makes it
  std::array<uint32_t, 32> source{};
  std::array<bool, 32> used{};
  for (int i = 0; i < 32; ++i) {
    uint32_t v = ShiftImage(uint32_t{1} << i);
    uint32_t k = uint32_t{1} << i;
    for (int b = 31; b >= 0 && v != 0; --b) {
      if (!((v >> b) & 1u)) continue;
      if (!used[static_cast<size_t>(b)]) {
        used[static_cast<size_t>(b)] = true;
        basis[static_cast<size_t>(b)] = v;
        source[static_cast<size_t>(b)] = k;
        break;
      }
      v ^= basis[static_cast<size_t>(b)];
      k ^= source[static_cast<size_t>(b)];
    }
  }
  uint32_t target = ~uint32_t{0};
  uint32_t k = 0;
  for (int b = 31; b >= 0; --b) {
    if ((target >> b) & 1u) {
      target ^= basis[static_cast<size_t>(b)];
      k ^= source[static_cast<size_t>(b)];
    }
  }
  return k;
}

constexpr uint32_t kShift = SolveShift();
static_assert(ShiftImage(kShift) == ~uint32_t{0}, "the inversion is not an offset of the plain CRC");

// Slicing by 8: table k advances a byte k further through the plain step.
constexpr std::array<std::array<uint32_t, 256>, 8> MakeSlices() {
  std::array<std::array<uint32_t, 256>, 8> t{};
  t[0] = kCrcTable;
  for (size_t k = 1; k < 8; ++k) {
    for (size_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ kCrcTable[t[k - 1][i] & 0xFFu];
  }
  return t;
}

constexpr auto kSlices = MakeSlices();

// The plain CRC of `n` bytes on from `e`.
uint32_t PlainRun(uint32_t e, const uint8_t* p, size_t n) {
  if constexpr (std::endian::native == std::endian::little) {
    for (; n >= 8; n -= 8, p += 8) {
      uint32_t lo;
      uint32_t hi;
      std::memcpy(&lo, p, 4);
      std::memcpy(&hi, p + 4, 4);
      lo ^= e;
      e = kSlices[7][lo & 0xFFu] ^ kSlices[6][(lo >> 8) & 0xFFu] ^ kSlices[5][(lo >> 16) & 0xFFu] ^
          kSlices[4][lo >> 24] ^ kSlices[3][hi & 0xFFu] ^ kSlices[2][(hi >> 8) & 0xFFu] ^
          kSlices[1][(hi >> 16) & 0xFFu] ^ kSlices[0][hi >> 24];
    }
  }
  for (; n > 0; --n, ++p) e = PlainStep(e, *p);
  return e;
}

}  // namespace

uint32_t Crc32Step(uint8_t byte, uint32_t running) {
  return ~((running >> 8) ^ kCrcTable[(running ^ byte) & 0xFFu]);
}

bool HashBitmap(const ImageView& image, uint32_t* hash) {
  *hash = kNoHash;
  if (!image.valid()) return false;
  ViewRows rows(image);
  uint32_t e = kNoHash ^ kShift;
  const size_t row_bytes = 3 * static_cast<size_t>(image.width());
  for (int32_t y = 0; y < image.height(); ++y) e = PlainRun(e, rows.Row(y), row_bytes);
  *hash = e ^ kShift;
  return true;
}

std::string HashKey(uint32_t hash) {
  if (hash == kNoHash) return "unknown";
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(hash));
  return text;
}

}  // namespace nimbo
