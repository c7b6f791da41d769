// The game-area search: finds where the game is drawn inside the chosen browser window, takes
// the scan's one snapshot, and prepares a newly chosen browser once (zoom reset, page fit).
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "gfx/geometry.h"
#include "platform/waits.h"
#include "screen/areas_read.h"
#include "screen/browser_frames.h"
#include "screen/capture.h"
#include "screen/match.h"
#include "screen/references_used.h"
#include "screen/scanner.h"
#include "screen/windows.h"

namespace nimbo {

namespace {

constexpr uint32_t kZoomResetDelayMs = 3000;

// The phases in which the wide cycle searches each frame picture; phase 7 is the steady
// search around the last match, which tries all three.
constexpr int kPhaseAroundAnchor = kWideSearchCycle + 1;
bool SearchesLeftQuarter(int phase) {
  return phase == 1 || phase == kPhaseAroundAnchor;
}
bool SearchesRightQuarter(int phase) {
  return phase == 2 || phase == kPhaseAroundAnchor;
}

// Ctrl+0, each event in its own SendInput call: the browser's zoom back to 100 %.
void SendZoomReset(platform::Input& input) {
  const platform::KeyEvent events[] = {
      {platform::vk::kControl, false},
      {platform::vk::kZero, false},
      {platform::vk::kZero, true},
      {platform::vk::kControl, true},
  };
  for (const auto& e : events) input.SendKeys(std::span(&e, 1));
}

// The page area's outer rectangle (screen coordinates) as the page fit measures it; none when it
// cannot be measured now. A browser with a page child window: the child's rectangle. A browser
// that draws its page into its own window: the game is drawn at the page's top-left corner, which
// gives the page's left and top edges. Its right and bottom edges lie inside the window's client
// area (the window manager's frame, whose bottom may be thicker than its sides, left out) by the
// border the browser draws beside the page's left edge: Chromium draws the same 4 pixels on the
// left, right and bottom of its page, Firefox none. That takes the game located in the last call,
// in a window of the size it still has, by a frame picture whose place on the page is known.
std::optional<WinRect> MeasurePage(platform::WindowSystem& ws, const AreaSearchState& a,
                                   const GameWindow& game, int32_t screen_layout, const BrowserFrame& frame) {
  if (!frame.page_class.empty()) {
    const platform::WindowHandle page = FindChildByClass(ws, game.handle, frame.page_class);
    if (page == platform::kNoWindow) return std::nullopt;
    return ws.WindowRect(page).value_or(WinRect{});
  }
  if (!frame.page_in_frame || !a.GameLocated) return std::nullopt;
  const std::optional<Point> place = AnchorPlaceOnPage(screen_layout);
  const std::optional<WinRect> outer = ws.WindowRect(game.handle);
  const std::optional<WinRect> client = ws.ClientRect(game.handle);
  if (!place || !outer || !client) return std::nullopt;
  // Sized since the game was located: its place in the window is no longer known.
  if (outer->width() != a.previous_window_rect.width() || outer->height() != a.previous_window_rect.height())
    return std::nullopt;
  const Point corner{outer->left + game.origin.x - place->x, outer->top + game.origin.y - place->y};
  const int32_t border = corner.x - client->left;
  if (border < 0) return std::nullopt;  // the game is not on the page where it should be
  return WinRect{corner.x, corner.y, client->right - border, client->bottom - border};
}

// Sizes a browser window so that its page area `p` becomes exactly 848 x 600. The 5 pixels taken
// off the width make the page slightly narrow; the next call widens it to the exact fit.
void FitPage(platform::WindowSystem& ws, AreaSearchState& area, platform::WindowHandle window,
             const WinRect& p) {
  area.ResizedWindow = window;
  const WinRect w = ws.WindowRect(window).value_or(WinRect{});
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

// Notes a change of the window or of its size: the game must be located again.
// Returns the tick count it read.
uint32_t TrackWindowChange(platform::WindowSystem& ws, platform::Clock& clock, AreaSearchState& a,
                           platform::WindowHandle window) {
  const WinRect rect = ws.WindowRect(window).value_or(WinRect{});
  if (rect.width() != a.previous_window_rect.width() || rect.height() != a.previous_window_rect.height()) {
    a.GameLocated = false;
  }
  a.previous_window_rect = rect;

  const uint32_t now = clock.TickCount();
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
    // What the last look saw was another window's.
    a.GameScalePercent = 0;
    a.scale_look_tick_set = false;
  }
  return now;
}

// While auto-play runs the page is not sized, but a page that already has the fitted size counts
// as fitted. Without this a game first seen by the search that started auto-play would stay
// unfitted, and every screen that hides the frame pictures (the break's overlay) would be
// searched for until auto-play stopped.
void NoteFittedPage(AreaSearchState& area, platform::WindowHandle window, const WinRect& p) {
  if (p.width() == kPageWidth && p.height() == kPageHeight) area.ResizedWindow = window;
}

// Browser preparation, never while auto-play runs: keys and size changes would disturb moves.
// A newly chosen browser gets its zoom reset once it has been in front for a while. A page child
// is fitted once the home icon shows. A page drawn into the browser's own window (Chromium and
// Firefox on X11) is measured from the game, so it is fitted once the game shows, the home icon
// or not: in a window too small for the page the icon's strip lies beyond the page's right edge.
void PrepareBrowser(platform::WindowSystem& ws, platform::Input& input, uint32_t now, AreaSearchState& a,
                    const GameWindow& game, int32_t screen_layout, bool auto_play) {
  const platform::WindowHandle window = game.handle;
  if (a.NewWindowPending && ws.ForegroundWindow() == window &&
      now - a.window_change_tick >= kZoomResetDelayMs && !auto_play) {
    a.NewWindowPending = false;
    if (BrowserFrameOf(ws.ClassName(window, kGameWindowQuery.class_max_chars)) != nullptr)
      SendZoomReset(input);
  } else if ((a.HomeIconFound || a.GameLocated) && ws.Exists(window) &&
             (!auto_play || a.ResizedWindow != window)) {
    const BrowserFrame* frame = BrowserFrameOf(ws.ClassName(window, kGameWindowQuery.class_max_chars));
    if (frame == nullptr || (!frame->page_in_frame && !a.HomeIconFound)) return;
    const std::optional<WinRect> page = MeasurePage(ws, a, game, screen_layout, *frame);
    if (!page) return;
    if (auto_play) {
      NoteFittedPage(a, window, *page);
    } else {
      FitPage(ws, a, window, *page);
    }
  }
}

// Where this phase searches for the frame pictures: around the last anchor once the game is
// located on a screen that has one, else the phase's quarter of the window.
Rect SearchRect(AreaSearchState& a, int32_t screen_layout, const WinRect& window_rect) {
  a.SearchPhase += 1;
  if (a.SearchPhase >= kPhaseAroundAnchor) a.SearchPhase = 1;
  const int32_t w = window_rect.width();
  const int32_t h = window_rect.height();
  if (a.GameLocated && screen_layout != layout::kHomePage && screen_layout != layout::kOverlay) {
    a.SearchPhase = kPhaseAroundAnchor;
    return RectAroundPoint(kAnchorSearchMargin, a.AnchorPoint);
  }
  const Rect quarter = WideSearchQuarter(a.SearchPhase, w, h);
  return IsEmpty(quarter) ? Rect{} : quarter;
}

}  // namespace

void GameScanner::LookForScale(uint32_t now) {
  AreaSearchState& a = st_.area;
  if (a.scale_look_tick_set && now - a.scale_look_tick < kScaleLookPeriodMs) return;
  a.scale_look_tick = now;
  a.scale_look_tick_set = true;
  a.GameScalePercent = scale_look_.Look(io_.resources, frame_);
}

bool GameScanner::FindGameWindow() {
  return nimbo::FindGameWindow(io_.windows, st_.main_window, st_.area.RememberedGameWindow, st_.game);
}

bool GameScanner::SearchGameArea(bool auto_play) {
  AreaSearchState& a = st_.area;
  ScanResults& scan = st_.scan;
  GameWindow& game = st_.game;
  platform::WindowSystem& ws = io_.windows;

  // The user's hand on the mouse wins: leave everything as it is.
  if (IsPrimaryButtonDown(io_.input)) return a.GameLocated;

  auto not_located = [&] {
    if (scan.VotePending) scan.PuzzleKey = "unknown";
    game.origin = {0, 0};
    a.GameLocated = false;
    return false;
  };
  if (!FindGameWindow()) {
    a.ResizedWindow = platform::kNoWindow;
    a.HomeIconFound = false;
    a.GameScalePercent = 0;
    return not_located();
  }

  const platform::WindowHandle window = game.handle;
  const uint32_t now = TrackWindowChange(ws, io_.clock, a, window);
  PrepareBrowser(ws, io_.input, now, a, game, scan.ScreenLayout, auto_play);
  a.previous_window = window;
  const WinRect rect = a.previous_window_rect;
  const Rect search = SearchRect(a, scan.ScreenLayout, rect);

  SnapshotWindow(ws, io_.screen, window, frame_);
  const PixelImage& frame = frame_;

  auto locate = [&](Point at, int32_t screen_layout) {
    game.origin = at;
    game.SetActionRects();
    scan.ScreenLayout = screen_layout;
    a.GameLocated = true;
    a.GameScalePercent = 0;
    return true;
  };

  const int32_t w = rect.width();
  const auto home = FindBitmapPercent(io_.resources, frame, kHomeIconRef, HomeIconStrip(w),
                                      kHomeIconTolerance, kHomeIconPercent, &searches_);
  a.HomeIconFound = home.has_value();
  if (home) a.HomeIconPoint = *home;

  for (const AnchorPicture& anchor : kAnchorPictures) {
    if (!(anchor.left_quarter ? SearchesLeftQuarter : SearchesRightQuarter)(a.SearchPhase)) continue;
    const auto hit = FindBitmapPercent(io_.resources, frame, anchor.ref, search, anchor.tolerance,
                                       anchor.percent, &searches_);
    if (!hit) continue;
    a.AnchorPoint = *hit;
    if (anchor.reject_beside && CountColor(frame, kEndOfGameRejectColor, EndOfGameRejectRectAt(*hit),
                                           kEndOfGameRejectTolerance) != 0) {
      continue;
    }
    return locate(*hit, anchor.screen_layout);
  }

  if (scan.VotePending) scan.PuzzleKey = "unknown";
  // A page fitted by the resize rule is the game page even when no frame picture shows.
  if (a.ResizedWindow != platform::kNoWindow && ws.Exists(a.ResizedWindow)) {
    return locate(a.HomeIconPoint, a.HomeIconFound ? layout::kHomePage : layout::kOverlay);
  }
  LookForScale(now);
  return not_located();
}

}  // namespace nimbo
