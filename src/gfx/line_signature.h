// Clue lines read as pixel signatures: which pixels of each row have the text colour.
#pragma once

#include <string>

#include "gfx/image.h"

namespace nimbo {

// One group per pixel row of the inclusive rectangle of `image`: the x of every pixel within
// `tolerance` of `color`, "0%d-" below 10 and "%d-" otherwise, then ','. Empty when no pixel
// matched at all. Pixels outside the image read as black.
std::string LineSignatureOf(const PixelImage& image, const Rect& rect, Color color, int32_t tolerance);

}  // namespace nimbo
