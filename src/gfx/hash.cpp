#include "gfx/hash.h"

#include <array>
#include <cstdio>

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

}  // namespace

uint32_t Crc32Step(uint8_t byte, uint32_t running) {
  return ~((running >> 8) ^ kCrcTable[(running ^ byte) & 0xFFu]);
}

bool HashBitmap(const ImageView& image, uint32_t* hash) {
  *hash = kNoHash;
  if (!image.valid()) return false;
  ViewRows rows(image);
  uint32_t c = kNoHash;
  const size_t row_bytes = 3 * static_cast<size_t>(image.width());
  for (int32_t y = 0; y < image.height(); ++y) {
    const uint8_t* row = rows.Row(y);
    for (size_t k = 0; k < row_bytes; ++k) c = Crc32Step(row[k], c);
  }
  *hash = c;
  return true;
}

std::string HashKey(uint32_t hash) {
  if (hash == kNoHash) return "unknown";
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(hash));
  return text;
}

}  // namespace nimbo
