// The browsers whose windows the program prepares, by the class of their top-level window: the
// Windows class name, or on X11 the class part of WM_CLASS. One table for every backend.
#pragma once

#include <string_view>

namespace nimbo {

struct BrowserFrame {
  std::string_view frame_class;
  // The class of the child window over the page area, which the page fit measures; empty where
  // the browser has none on that system (Chromium and Firefox on X11 draw their page into the
  // top-level window itself).
  std::string_view page_class;
  // The page is drawn into the top-level window itself, with no child window to measure (Chromium
  // and Firefox on X11): the page fit measures the page area from where the game shows in it.
  bool page_in_frame = false;
};

inline constexpr BrowserFrame kBrowserFrames[] = {
    // Windows
    {"IEFrame", ""},
    {"Chrome_WidgetWin_1", "Chrome_RenderWidgetHostHWND"},
    {"MozillaWindowClass", ""},
    // X11 ("firefox" takes in "firefox-esr")
    {"Chromium", "", true},
    {"chromium", "", true},
    {"firefox", "", true},
    // The practice game's own X11 window, which has a page child as Chrome has on Windows.
    {"NimboPractice", "NimboPracticePage"},
};

// The first frame whose class `class_name` contains (case-sensitive); nullptr for none.
constexpr const BrowserFrame* BrowserFrameOf(std::string_view class_name) {
  for (const BrowserFrame& f : kBrowserFrames) {
    if (class_name.find(f.frame_class) != std::string_view::npos) return &f;
  }
  return nullptr;
}

}  // namespace nimbo
