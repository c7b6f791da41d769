// Small image builders shared by the pixel tests.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "gfx/image.h"

namespace nimbo::test {

// A width x height image from pixels listed row by row from the top.
inline PixelImage ImageOf(int32_t width, int32_t height, const std::vector<Color>& pixels) {
  PixelImage image(width, height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) image.Set(x, y, pixels[static_cast<size_t>(y * width + x)]);
  }
  return image;
}

// Every pixel a different colour, so any misplaced read shows.
inline PixelImage Gradient(int32_t width, int32_t height) {
  PixelImage image(width, height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x)
      image.Set(x, y, MakeColor(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0x80));
  }
  return image;
}

inline void Paste(PixelImage& target, const PixelImage& piece, int32_t left, int32_t top) {
  for (int32_t y = 0; y < piece.height(); ++y) {
    for (int32_t x = 0; x < piece.width(); ++x) target.Set(left + x, top + y, piece.At(x, y));
  }
}

// A seed for randomised comparisons: fresh each run unless NIMBO_SEED fixes it. Callers print it
// so a failure can be repeated.
inline uint32_t FreshSeed() {
  if (const char* fixed = std::getenv("NIMBO_SEED"))
    return static_cast<uint32_t>(std::strtoul(fixed, nullptr, 10));
  return std::random_device{}();
}

}  // namespace nimbo::test
