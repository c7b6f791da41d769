// PNG files through libpng: scan fixtures and pictures written for people to look at.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gfx/bmp.h"
#include "gfx/image.h"

namespace nimbo::linux_backend {

// The most pixels a PNG header may claim: 8192 x 8192, beyond any screen we capture. The image
// it decodes to takes 3 bytes a pixel (192 MiB at the limit).
constexpr int64_t kMaxPngPixels = int64_t{1} << 26;
// zlib packs at most 1032 bytes into one: compressed data shorter than the claimed rows divided
// by this cannot hold them.
constexpr uint64_t kMaxDeflateRatio = 1032;

// Reads a PNG of any colour type and bit depth: palettes and grey expand to colour, 16-bit
// samples scale to 8 bits, and an alpha channel is dropped (the stored colour is kept). A header
// claiming more than kMaxPngPixels, or more rows than its compressed data can hold, is refused
// before the image is allocated.
DecodedImage DecodePng(std::string_view bytes);

// A 24-bit colour PNG of the image; nullopt for an invalid image or when libpng fails.
std::optional<std::string> EncodePng(const PixelImage& image);

}  // namespace nimbo::linux_backend
