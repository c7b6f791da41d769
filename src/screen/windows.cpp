/*
 * Picks the top-level window that shows the game and provides window-tree helpers around it.
 * kGameWindowQuery holds the filter. IsCandidate applies it to each window that
 * EnumCandidateWindows gets from TopLevelWindows. FindGameWindow prefers the caller's remembered
 * window. Otherwise it takes the first candidate, and once the game's origin is known it keeps
 * that candidate only when WindowFromPoint at the origin climbs, through TopLevelWindowOf, back to
 * it. The remembered handle is the only state kept between calls, and it belongs to the caller.
 */
#include "screen/windows.h"

#include <algorithm>
#include <cctype>

namespace nimbo {

// Each part is matched as a plain substring of the class name, and the title part as a substring
// of the title, both case-sensitive. So "Button" also excludes any class whose name merely
// contains it.
const CandidateQuery kGameWindowQuery = {
    .excluded_class_parts =
        {
            "ThumbnailClass",
            "Button",
            "Shell_TrayWnd",
            "Progman",
            "SysListView32",
            "SHELLDLL_DefView",
            "SysHeader",
            "CabinetWClass",
            "Desktop User Picture",
            "DV2ControlHost",
            "SideBar",
            "tooltips_class",
            "WorkerW",
            "Internet Explorer_Hidden",
            "ComboLBox",
            "ThumbnailStackClass",
            "#32770",
            "libBRDlg",
            "TCallMonitorForm",
            "HwndWrapper",
            "WindowsForms",
            "ACMON",
            "tSkMainForm",  // an instant messenger's contact list
            "ROCKETDOCK",
            "wndclass NumLock OSD",
            "BasicWindow",
            "TStarForm",
            "RfFloatingBar",
            "TForm1",
            "Afx:0000000000400000:0",
            "CompatWindowDesktop",
            "StartMenuSearchPane",
            "MagnifierWindow",
            "SymHTMLDialog",
            "Windows.UI.Core.CoreWindow",
            "PokkiSimpleAppClass",
            "OSKMainClass",
            "CisMainWizard",
            "OtakuSoftware",
            "Qt5QWindow",
        },
    .excluded_title_part = "Microsoft Store",
};

namespace {

// Each char goes through unsigned char before tolower, because a negative char is undefined for
// it. An empty needle matches any non-empty haystack, since std::search then returns the
// beginning.
bool ContainsNoCase(std::string_view haystack, std::string_view needle) {
  auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                     [&](char a, char b) { return lower(a) == lower(b); }) != haystack.end();
}

// The cheap visibility tests run before the title and class queries. Untitled windows are never
// candidates. The size test is strict: 451x401 passes, but a 450-wide window fails.
bool IsCandidate(platform::WindowSystem& ws, platform::WindowHandle w) {
  const CandidateQuery& q = kGameWindowQuery;
  if (!ws.IsVisible(w) || ws.IsMinimized(w)) return false;
  const std::string title = ws.Title(w, q.title_max_chars);
  // A title longer than title_max_chars is cut to it before the excluded title part is looked for.
  if (title.empty()) return false;
  if (IsExcludedClass(ws.ClassName(w, q.class_max_chars))) return false;
  if (title.find(q.excluded_title_part) != std::string::npos) return false;
  const auto rect = ws.WindowRect(w);
  if (!rect) return false;
  return rect->width() > q.min_width_exclusive && rect->height() > q.min_height_exclusive;
}

}  // namespace

bool IsExcludedClass(std::string_view class_name) {
  return std::any_of(kGameWindowQuery.excluded_class_parts.begin(),
                     kGameWindowQuery.excluded_class_parts.end(),
                     [&](std::string_view part) { return class_name.find(part) != std::string_view::npos; });
}

std::vector<platform::WindowHandle> EnumCandidateWindows(platform::WindowSystem& ws) {
  std::vector<platform::WindowHandle> out;
  for (platform::WindowHandle w : ws.TopLevelWindows()) {
    if (IsCandidate(ws, w)) out.push_back(w);
  }
  return out;
}

platform::WindowHandle FindChildByClass(platform::WindowSystem& ws, platform::WindowHandle parent,
                                        std::string_view text) {
  for (platform::WindowHandle child : ws.ChildWindows(parent)) {
    // Class names are read up to 255 chars, and unnamed children are skipped, so an empty `text`
    // returns the first named child.
    const std::string name = ws.ClassName(child, 255);
    if (!name.empty() && ContainsNoCase(name, text)) return child;
  }
  return platform::kNoWindow;
}

platform::WindowHandle TopLevelWindowOf(platform::WindowSystem& ws, platform::WindowHandle window) {
  const platform::WindowHandle desktop = ws.DesktopWindow();
  if (window == platform::kNoWindow) return window;
  // The loop steps upward because `window` becomes each parent before Parent is called again. It
  // stops below the desktop or at a window with no parent.
  for (platform::WindowHandle parent = ws.Parent(window); parent != platform::kNoWindow && parent != desktop;
       parent = ws.Parent(window)) {
    window = parent;
  }
  return window;
}

Point WindowToScreen(platform::WindowSystem& ws, platform::WindowHandle window, Point p) {
  const auto rect = ws.WindowRect(window);
  // Without a rectangle the point is returned unchanged, as if the window sat at the screen's
  // origin.
  if (!rect) return p;
  return {rect->left + p.x, rect->top + p.y};
}

bool FindGameWindow(platform::WindowSystem& ws, platform::WindowHandle main_window,
                    platform::WindowHandle& remembered, GameWindow& game) {
  const platform::WindowHandle desktop = ws.DesktopWindow();
  platform::WindowHandle& window = game.handle;
  // The handle is cleared first, so every false return leaves game.handle as kNoWindow.
  window = platform::kNoWindow;

  // Once the game was confirmed in a window, that window wins while it stays usable, so other
  // windows coming to the front do not steal the search.
  if (remembered != platform::kNoWindow && ws.Exists(remembered) && ws.IsVisible(remembered) &&
      !ws.IsMinimized(remembered) && remembered != desktop) {
    window = remembered;
    return true;
  }

  // Candidates come in TopLevelWindows order; the program's own window and the desktop are
  // skipped, and the first other one is taken.
  for (platform::WindowHandle w : EnumCandidateWindows(ws)) {
    if (w == main_window || w == desktop) continue;
    window = w;
    break;
  }
  if (window == platform::kNoWindow) return false;

  // The origin {0,0} means not located yet. In that case the candidate is returned without being
  // remembered.
  if (game.origin != Point{0, 0}) {
    // The game was located before: confirm that what shows at the origin is this window.
    if (remembered == platform::kNoWindow) {
      const Point screen_pt = WindowToScreen(ws, window, game.origin);
      if (TopLevelWindowOf(ws, ws.WindowFromPoint(screen_pt)) == window) remembered = window;
    }
    if (remembered != window) {
      remembered = platform::kNoWindow;
      window = platform::kNoWindow;
      return false;
    }
  }
  return true;
}

bool IsGameInFront(platform::WindowSystem& ws, const GameWindow& game) {
  // The handle must also pass IsGameFound, so a chosen but unlocated window never counts as in
  // front.
  return game.IsGameFound() && ws.ForegroundWindow() == game.handle;
}

void BringGameToFront(platform::WindowSystem& ws, const GameWindow& game) {
  if (game.handle != platform::kNoWindow) ws.SetForegroundWindow(game.handle);
}

}  // namespace nimbo
