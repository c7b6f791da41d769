// PNG files through libpng: scan fixtures and pictures written for people to look at.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "gfx/bmp.h"
#include "gfx/image.h"

namespace nimbo::linux_backend {

// Reads a PNG of any colour type and bit depth: palettes and grey expand to colour, 16-bit
// samples scale to 8 bits, and an alpha channel is dropped (the stored colour is kept).
DecodedImage DecodePng(std::string_view bytes);

// A 24-bit colour PNG of the image; nullopt for an invalid image or when libpng fails.
std::optional<std::string> EncodePng(const PixelImage& image);

}  // namespace nimbo::linux_backend
