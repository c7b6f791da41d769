// Choosing the browser window that can show the game, and the window-tree helpers around it.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "screen/model.h"

namespace nimbo {

// What makes a top-level window a game window candidate. Shell, tool and utility windows are
// excluded by class-name parts (case-sensitive), tested in this order.
struct CandidateQuery {
  int32_t min_width_exclusive = 450;   // right - left must exceed it
  int32_t min_height_exclusive = 400;  // bottom - top must exceed it
  int title_max_chars = 249;
  int class_max_chars = 99;
  std::array<std::string_view, 40> excluded_class_parts;
  std::string_view excluded_title_part;
};

extern const CandidateQuery kGameWindowQuery;

// True when the class name contains any excluded part (case-sensitive).
bool IsExcludedClass(std::string_view class_name);

// Every top-level window that passes the candidate filter, in Z order, topmost first.
std::vector<platform::WindowHandle> EnumCandidateWindows(platform::WindowSystem& windows);

// First descendant of `parent` whose class name contains `text`, ignoring case; kNoWindow
// when none does.
platform::WindowHandle FindChildByClass(platform::WindowSystem& windows, platform::WindowHandle parent,
                                        std::string_view text);

// Follows parents up to the last window below the desktop; the window itself when it has none.
platform::WindowHandle TopLevelWindowOf(platform::WindowSystem& windows, platform::WindowHandle window);

// The screen point of a window point (the window's outer rectangle; offset 0 when the window
// has no rectangle).
Point WindowToScreen(platform::WindowSystem& windows, platform::WindowHandle window, Point p);

// Chooses the game's window into game.handle (kNoWindow when there is none): the remembered
// window while it stays usable, else the topmost candidate that is neither `main_window` nor
// the desktop. Once the game was located (origin set), a new window is remembered only when
// the game's origin shows through it.
bool FindGameWindow(platform::WindowSystem& windows, platform::WindowHandle main_window,
                    platform::WindowHandle& remembered, GameWindow& game);

// True when the game was found and its window has the keyboard.
bool IsGameInFront(platform::WindowSystem& windows, const GameWindow& game);

void BringGameToFront(platform::WindowSystem& windows, const GameWindow& game);

}  // namespace nimbo
