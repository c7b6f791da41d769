// The region hash that picture keys are made with: CRC-32's table, inverted after every byte.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/image.h"
#include "gfx/image_view.h"

namespace nimbo {

constexpr uint32_t kNoHash = 0xFFFFFFFFu;

// One byte step: c = ~((c >> 8) ^ table[(c ^ b) & 0xFF]).
uint32_t Crc32Step(uint8_t byte, uint32_t running);
// Hashes the pixel bytes row by row from the top, padding excluded. False (and kNoHash) for an
// invalid image.
bool HashBitmap(const ImageView& image, uint32_t* hash);
// "0x%08x", or "unknown" for kNoHash.
std::string HashKey(uint32_t hash);

}  // namespace nimbo
