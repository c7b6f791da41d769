// The practice game in a browser-like window of the simulated desktop: a frame window of class
// "Chrome_WidgetWin_1" with its chrome (tab strip, address bar, borders) and a page area child of
// class "Chrome_RenderWidgetHostHWND" in which the game is drawn. The program sees only its pixels
// and reaches it only through input events, as it would a real browser.
#pragma once

#include <cstdint>
#include <string>

#include "practice/browser_view.h"
#include "practice/game.h"
#include "sim/desktop.h"

namespace nimbo::practice {

// Where the browser draws its page: over a page child window, as Chrome does on Windows, or into
// its own window inside a frame the window manager draws, as Chromium and Firefox do on X11.
enum class PageWindow : uint8_t { kChild, kDrawnInFrame };

struct BrowserSetup {
  GameOptions game;
  PageWindow page_window = PageWindow::kChild;
  WinRect rect{40, 30, 40 + kFittedWidth, 30 + kFittedHeight};  // outer rectangle on the screen
  int zoom_percent = 100;   // the page starts zoomed like this until Ctrl+0
  int scale_percent = 100;  // the display scaling, which Ctrl+0 leaves as it is
};

// Owns the game and its two windows; the windows are destroyed with it.
class BrowserWindow : public sim::WindowClient {
 public:
  BrowserWindow(sim::Desktop& desktop, const BrowserSetup& setup = {});
  ~BrowserWindow() override;
  BrowserWindow(const BrowserWindow&) = delete;
  BrowserWindow& operator=(const BrowserWindow&) = delete;

  Game& game() { return view_.game(); }
  const Game& game() const { return view_.game(); }
  platform::WindowHandle frame() const { return frame_; }
  // The page child; kNoWindow for a page drawn into the frame.
  platform::WindowHandle page() const { return page_; }
  int zoom_percent() const { return view_.zoom_percent(); }
  int scale_percent() const { return view_.scale_percent(); }
  // The page area in window coordinates.
  WinRect PageArea() const { return view_.PageArea(); }
  // A game point (page coordinates at 100 %) in window coordinates at the current zoom and
  // scaling.
  Point ToWindow(Point game_point) const { return view_.ToWindow(game_point); }

  // sim::WindowClient
  void Paint(PixelImage& canvas) override { view_.Paint(canvas); }
  bool PaintsEveryPixel() const override { return true; }
  void OnMouseMove(Point window_pt) override { view_.MouseMove(window_pt); }
  void OnMouseButton(int button, bool down, Point window_pt) override {
    view_.MouseButton(button, down, window_pt);
  }
  void OnKey(uint16_t vk, bool down) override { view_.Key(vk, down); }
  void OnResize(int32_t width, int32_t height) override;
  void OnTime(uint32_t now_ms) override;

 private:
  sim::Desktop& desktop_;
  BrowserView view_;
  platform::WindowHandle frame_ = platform::kNoWindow;
  platform::WindowHandle page_ = platform::kNoWindow;
};

}  // namespace nimbo::practice
