// The game-area search: finds where the game is drawn inside the chosen browser window, takes
// the scan's one snapshot, and prepares a newly chosen browser once (zoom reset, page fit).
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "input/injection.h"
#include "screen/capture.h"
#include "screen/game_screen.h"
#include "screen/match.h"
#include "screen/windows.h"

namespace nimbo {

namespace {

constexpr int kHomeIconRef = 988;
constexpr int kEndOfGameRef = 314;
constexpr int kSelectionRef = 311;
constexpr int kPuzzleRef = 157;

// The end-of-game anchor is rejected when this colour shows beside it.
constexpr Color kEndOfGameRejectColor = 0x35C6F6;
constexpr Rect kEndOfGameRejectOffsets{84, 5, 120, 44};

constexpr uint32_t kZoomResetDelayMs = 3000;
constexpr int32_t kPageWidth = 848;
constexpr int32_t kPageHeight = 600;

constexpr std::array<std::string_view, 3> kBrowserClasses = {"IEFrame", "Chrome_WidgetWin_1",
                                                             "MozillaWindowClass"};
constexpr std::string_view kChromeFrameClass = "Chrome_WidgetWin_1";
constexpr std::string_view kChromePageClass = "Chrome_RenderWidgetHostHWND";

// The phases in which the wide cycle searches each frame picture; phase 7 is the steady
// search around the last match, which tries all three.
constexpr int kPhaseAroundAnchor = 7;
bool SearchesLeftQuarter(int phase) {
  return phase == 1 || phase == kPhaseAroundAnchor;
}
bool SearchesRightQuarter(int phase) {
  return phase == 2 || phase == kPhaseAroundAnchor;
}

bool ContainsAny(std::string_view text, std::span<const std::string_view> parts) {
  for (std::string_view part : parts) {
    if (text.find(part) != std::string_view::npos) return true;
  }
  return false;
}

// Ctrl+0, each event in its own SendInput call: the browser's zoom back to 100 %.
void SendZoomReset(Context& ctx) {
  const platform::KeyEvent events[] = {
      {platform::vk::kControl, false},
      {platform::vk::kZero, false},
      {platform::vk::kZero, true},
      {platform::vk::kControl, true},
  };
  for (const auto& e : events) ctx.platform.input->SendKeys(std::span(&e, 1));
}

// Sizes a Chrome window so that its page area is exactly 848 x 600. The 5 pixels taken off
// the width make the page slightly narrow; the next call widens it to the exact fit.
void FitChromePage(Context& ctx, platform::WindowHandle window) {
  platform::WindowSystem& ws = *ctx.platform.windows;
  const platform::WindowHandle page = FindChildByClass(ctx, window, kChromePageClass);
  if (page == platform::kNoWindow) return;
  ctx.area.ResizedWindow = window;
  const WinRect w = ws.WindowRect(window).value_or(WinRect{});
  const WinRect p = ws.WindowRect(page).value_or(WinRect{});
  const int32_t new_width = w.width() - p.width() + kPageWidth;
  const int32_t new_height = w.height() - p.height() + kPageHeight;
  if (p.height() != kPageHeight) {
    ws.SetWindowSize(window, new_width - 5, new_height);
  } else if (p.width() > kPageWidth) {
    ws.SetWindowSize(window, new_width - 5, w.height());
  } else if (p.width() < kPageWidth) {
    ws.SetWindowSize(window, new_width, w.height());
  }
}

}  // namespace

bool GameScreen::SearchGameArea() {
  AreaSearchState& a = ctx_.area;
  ScanResults& scan = ctx_.scan;
  platform::WindowSystem& ws = *ctx_.platform.windows;

  // The user's hand on the mouse wins: leave everything as it is.
  if (IsPrimaryButtonDown(ctx_)) return a.GameLocated;

  if (!FindGameWindow()) {
    a.ResizedWindow = platform::kNoWindow;
    a.HomeIconFound = false;
    if (scan.VotePending) scan.PuzzleKey = "unknown";
    origin = {0, 0};
    a.GameLocated = false;
    return false;
  }

  const WinRect rect = ws.WindowRect(window).value_or(WinRect{});
  if (rect.width() != a.previous_window_rect.width() || rect.height() != a.previous_window_rect.height()) {
    a.GameLocated = false;
  }
  a.previous_window_rect = rect;

  const uint32_t now = ctx_.platform.clock->TickCount();
  if (!a.window_change_tick_set) {
    a.window_change_tick = now;
    a.window_change_tick_set = true;
  }
  if (window != a.previous_window) {
    a.ResizedWindow = platform::kNoWindow;
    a.HomeIconFound = false;
    a.GameLocated = false;
    a.NewWindowPending = true;
    a.window_change_tick = now;
  }

  // Browser preparation, never while auto-play runs: keys and size changes would disturb moves.
  const bool auto_play = ctx_.play.AutoPlayOn;
  if (a.NewWindowPending && ws.ForegroundWindow() == window &&
      now - a.window_change_tick >= kZoomResetDelayMs && !auto_play) {
    a.NewWindowPending = false;
    if (ContainsAny(ws.ClassName(window, kGameWindowQuery.class_max_chars), kBrowserClasses))
      SendZoomReset(ctx_);
  } else if (a.HomeIconFound && ws.Exists(window) && !auto_play &&
             ws.ClassName(window, kGameWindowQuery.class_max_chars).find(kChromeFrameClass) !=
                 std::string::npos) {
    FitChromePage(ctx_, window);
  }

  a.previous_window = window;
  a.SearchPhase += 1;
  if (a.SearchPhase >= kPhaseAroundAnchor) a.SearchPhase = 1;

  const int32_t w = rect.width();
  const int32_t h = rect.height();
  Rect search{};
  if (a.GameLocated && scan.ScreenLayout != layout::kHomePage && scan.ScreenLayout != layout::kOverlay) {
    a.SearchPhase = kPhaseAroundAnchor;
    search = RectAroundPoint(25, a.AnchorPoint);
  } else if (a.SearchPhase == 1) {
    search = {0, 0, w / 2, h / 2};
  } else if (a.SearchPhase == 2) {
    search = {w / 2, 0, w, h / 2};
  }

  SnapshotWindow(ctx_, window);

  auto locate = [&](Point at, int32_t screen_layout) {
    origin = at;
    SetActionRects();
    scan.ScreenLayout = screen_layout;
    a.GameLocated = true;
    ctx_.capture.MatchTolerance = 0;
    return true;
  };

  ctx_.capture.MatchTolerance = 45;
  const auto home = FindBitmapPercent(ctx_, window, kHomeIconRef, {w - 60, 70, w, 375}, 15);
  a.HomeIconFound = home.has_value();
  if (home) a.HomeIconPoint = *home;

  if (SearchesLeftQuarter(a.SearchPhase)) {
    if (const auto hit = FindBitmapPercent(ctx_, window, kEndOfGameRef, search, 15)) {
      a.AnchorPoint = *hit;
      const Rect beside{hit->x + kEndOfGameRejectOffsets.left, hit->y + kEndOfGameRejectOffsets.top,
                        hit->x + kEndOfGameRejectOffsets.right, hit->y + kEndOfGameRejectOffsets.bottom};
      if (CountColor(ctx_, window, kEndOfGameRejectColor, beside, 30) == 0)
        return locate(*hit, layout::kEndOfGame);
    }
    ctx_.capture.MatchTolerance = 25;
    if (const auto hit = FindBitmapPercent(ctx_, window, kSelectionRef, search, 10)) {
      a.AnchorPoint = *hit;
      return locate(*hit, layout::kSelection);
    }
  }
  if (SearchesRightQuarter(a.SearchPhase)) {
    ctx_.capture.MatchTolerance = 60;
    if (const auto hit = FindBitmapPercent(ctx_, window, kPuzzleRef, search, 10)) {
      a.AnchorPoint = *hit;
      return locate(*hit, layout::kPuzzle);
    }
  }

  if (scan.VotePending) scan.PuzzleKey = "unknown";
  // A page fitted by the resize rule is the game page even when no frame picture shows.
  if (a.ResizedWindow != platform::kNoWindow && ws.Exists(a.ResizedWindow)) {
    return locate(a.HomeIconPoint, a.HomeIconFound ? layout::kHomePage : layout::kOverlay);
  }
  origin = {0, 0};
  ctx_.capture.MatchTolerance = 0;
  a.GameLocated = false;
  return false;
}

bool GameScreen::IsGameInFront() {
  return IsGameFound() && ctx_.platform.windows->ForegroundWindow() == window;
}

}  // namespace nimbo
