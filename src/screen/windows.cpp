#include "screen/windows.h"

#include <algorithm>
#include <cctype>

#include "input/injection.h"
#include "screen/game_screen.h"

namespace nimbo {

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

bool ContainsNoCase(std::string_view haystack, std::string_view needle) {
  auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                     [&](char a, char b) { return lower(a) == lower(b); }) != haystack.end();
}

bool IsCandidate(platform::WindowSystem& ws, platform::WindowHandle w) {
  const CandidateQuery& q = kGameWindowQuery;
  if (!ws.IsVisible(w) || ws.IsMinimized(w)) return false;
  const std::string title = ws.Title(w, q.title_max_chars);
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

std::vector<platform::WindowHandle> EnumCandidateWindows(Context& ctx) {
  platform::WindowSystem& ws = *ctx.platform.windows;
  std::vector<platform::WindowHandle> out;
  for (platform::WindowHandle w : ws.TopLevelWindows()) {
    if (IsCandidate(ws, w)) out.push_back(w);
  }
  return out;
}

platform::WindowHandle FindChildByClass(Context& ctx, platform::WindowHandle parent, std::string_view text) {
  platform::WindowSystem& ws = *ctx.platform.windows;
  for (platform::WindowHandle child : ws.ChildWindows(parent)) {
    const std::string name = ws.ClassName(child, 255);
    if (!name.empty() && ContainsNoCase(name, text)) return child;
  }
  return platform::kNoWindow;
}

platform::WindowHandle TopLevelWindowOf(Context& ctx, platform::WindowHandle window) {
  platform::WindowSystem& ws = *ctx.platform.windows;
  const platform::WindowHandle desktop = ws.DesktopWindow();
  if (window == platform::kNoWindow) return window;
  for (platform::WindowHandle parent = ws.Parent(window); parent != platform::kNoWindow && parent != desktop;
       parent = ws.Parent(window)) {
    window = parent;
  }
  return window;
}

bool GameScreen::FindGameWindow() {
  platform::WindowSystem& ws = *ctx_.platform.windows;
  platform::WindowHandle& remembered = ctx_.area.RememberedGameWindow;
  const platform::WindowHandle desktop = ws.DesktopWindow();
  window = platform::kNoWindow;

  // Once the game was confirmed in a window, that window wins while it stays usable, so other
  // windows coming to the front do not steal the search.
  if (remembered != platform::kNoWindow && ws.Exists(remembered) && ws.IsVisible(remembered) &&
      !ws.IsMinimized(remembered) && remembered != desktop) {
    window = remembered;
    return true;
  }

  for (platform::WindowHandle w : EnumCandidateWindows(ctx_)) {
    if (w == ctx_.main_window || w == desktop) continue;
    window = w;
    break;
  }
  if (window == platform::kNoWindow) return false;

  if (origin != Point{0, 0}) {
    // The game was located before: confirm that what shows at the origin is this window.
    if (remembered == platform::kNoWindow) {
      const Point screen_pt = WindowToScreen(ctx_, window, origin);
      if (TopLevelWindowOf(ctx_, ws.WindowFromPoint(screen_pt)) == window) remembered = window;
    }
    if (remembered != window) {
      remembered = platform::kNoWindow;
      window = platform::kNoWindow;
      return false;
    }
  }
  return true;
}

void GameScreen::BringGameToFront() {
  if (window != platform::kNoWindow) ctx_.platform.windows->SetForegroundWindow(window);
}

}  // namespace nimbo
