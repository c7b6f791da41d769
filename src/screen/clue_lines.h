// Clue lines read as pixel signatures, and their comparison.
#pragma once

#include <string>
#include <string_view>

#include "gfx/image.h"

namespace nimbo {

// One group per pixel row of the inclusive rectangle of `image`: the x of every pixel within
// `tolerance` of `color`, "0%d-" below 10 and "%d-" otherwise, then ','. Empty when no pixel
// matched at all. Pixels outside the image read as black.
std::string LineSignatureOf(const PixelImage& image, const Rect& rect, Color color, int32_t tolerance);

// True when at least `threshold` percent of b's tokens occur inside a's row of the same order.
bool SignatureSimilar(std::string_view a, std::string_view b, int32_t threshold);

// Split of a record line at its first ':'.
std::string KeyPart(std::string_view line);
std::string ValuePart(std::string_view line);

}  // namespace nimbo
