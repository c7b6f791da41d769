// Where the program's window may stand so that it hides nothing the program reads of the game.
#pragma once

#include <optional>
#include <span>

#include "gfx/image.h"

namespace nimbo::ui {

// Whether the window rectangle shares a pixel with any of `keep_clear`.
bool Covers(const WinRect& window, std::span<const WinRect> keep_clear);

// The top-left corner nearest to the window's own (in a straight line) at which the whole window
// lies inside `work_area` and covers none of `keep_clear`; nullopt when there is no such place.
// Of places as near, the higher one, then the one further left. The window's own corner when it
// covers none already, wherever it stands.
std::optional<Point> ClearPlace(const WinRect& window, const WinRect& work_area,
                                std::span<const WinRect> keep_clear);

}  // namespace nimbo::ui
