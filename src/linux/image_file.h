// Picture files on disk for tools and tests: BMP and PNG.
#pragma once

#include <cstddef>
#include <string>

#include "gfx/bmp.h"
#include "gfx/image.h"

namespace nimbo::linux_backend {

// The largest picture file read: a 32-bit BMP of the largest PNG we decode (kMaxPngPixels)
// with room to spare. Screenshots of a browser window are a few megabytes.
constexpr size_t kMaxImageFileBytes = size_t{1} << 28;

// Reads a BMP or a PNG, told apart by the file's first bytes rather than its name.
DecodedImage LoadImageFile(const std::string& path);

// Writes a PNG when the name ends in ".png" (any case), else a 24-bit BMP. On failure returns
// false and, when `error` is given, a one-line reason.
bool SaveImageFile(const std::string& path, const PixelImage& image, std::string* error = nullptr);

}  // namespace nimbo::linux_backend
