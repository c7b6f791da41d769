// Windows bitmap files held in memory: the format of the reference pictures.
#pragma once

#include <string>
#include <string_view>

#include "gfx/image.h"

namespace nimbo {

// A decoded picture, or the reason there is none.
struct DecodedImage {
  PixelImage image;   // valid exactly when `error` is empty
  std::string error;  // one line, no trailing newline
  bool ok() const { return error.empty(); }
};

// Reads an uncompressed 24- or 32-bit BMP (bottom-up or top-down; 32-bit also with byte-aligned
// colour masks). Corrupt, truncated or unsupported data gives an error, never a partial image.
DecodedImage DecodeBmp(std::string_view bytes);

// A 24-bit bottom-up BMP of the image; empty for an invalid image.
std::string EncodeBmp(const PixelImage& image);

}  // namespace nimbo
