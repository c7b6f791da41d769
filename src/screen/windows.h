// Choosing the browser window that can show the game, and the window-tree helpers around it.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "app/context.h"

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
std::vector<platform::WindowHandle> EnumCandidateWindows(Context& ctx);

// First descendant of `parent` whose class name contains `text`, ignoring case; kNoWindow
// when none does.
platform::WindowHandle FindChildByClass(Context& ctx, platform::WindowHandle parent, std::string_view text);

// Follows parents up to the last window below the desktop; the window itself when it has none.
platform::WindowHandle TopLevelWindowOf(Context& ctx, platform::WindowHandle window);

}  // namespace nimbo
