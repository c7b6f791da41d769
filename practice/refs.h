// The reference pictures the program looks for, cut from the game's own screens at the places
// where the program finds them.
#pragma once

#include <map>

#include "gfx/image.h"

namespace nimbo::practice {

// Every reference id the program searches for, with its picture; both looks where an element
// has a normal and a mouse-over look.
std::map<int, PixelImage> CutReferences();

}  // namespace nimbo::practice
