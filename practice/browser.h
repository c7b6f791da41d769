// The practice game in a browser-like window of the simulated desktop: a frame window of class
// "Chrome_WidgetWin_1" with its chrome (tab strip, address bar, borders) and a page area child of
// class "Chrome_RenderWidgetHostHWND" in which the game is drawn. The program sees only its pixels
// and reaches it only through input events, as it would a real browser.
#pragma once

#include <cstdint>
#include <string>

#include "practice/game.h"
#include "sim/desktop.h"

namespace nimbo::practice {

constexpr int32_t kChromeBorder = 8;
constexpr int32_t kChromeTop = 80;
// The outer size whose page area is exactly the game's 848 x 600.
constexpr int32_t kFittedWidth = kPageWidth + 2 * kChromeBorder;
constexpr int32_t kFittedHeight = kPageHeight + kChromeTop + kChromeBorder;

constexpr const char* kFrameClass = "Chrome_WidgetWin_1";
constexpr const char* kPageClass = "Chrome_RenderWidgetHostHWND";
constexpr const char* kWindowTitle = "Crossword Cove - Practice";

struct BrowserSetup {
  GameOptions game;
  WinRect rect{40, 30, 40 + kFittedWidth, 30 + kFittedHeight};  // outer rectangle on the screen
  int zoom_percent = 100;  // the page starts zoomed like this until Ctrl+0
};

// Owns the game and its two windows; the windows are destroyed with it.
class BrowserWindow : public sim::WindowClient {
 public:
  BrowserWindow(sim::Desktop& desktop, const BrowserSetup& setup = {});
  ~BrowserWindow() override;
  BrowserWindow(const BrowserWindow&) = delete;
  BrowserWindow& operator=(const BrowserWindow&) = delete;

  Game& game() { return game_; }
  const Game& game() const { return game_; }
  platform::WindowHandle frame() const { return frame_; }
  platform::WindowHandle page() const { return page_; }
  int zoom_percent() const { return zoom_percent_; }
  // The page area in window coordinates.
  WinRect PageArea() const;
  // A game point (page coordinates at 100 %) in window coordinates at the current zoom.
  Point ToWindow(Point game_point) const;

  // sim::WindowClient
  void Paint(PixelImage& canvas) override;
  void OnMouseMove(Point window_pt) override;
  void OnMouseButton(int button, bool down, Point window_pt) override;
  void OnKey(uint16_t vk, bool down) override;
  void OnResize(int32_t width, int32_t height) override;
  void OnTime(uint32_t now_ms) override;

 private:
  // The game point under a window point, or nullopt outside the page area.
  std::optional<Point> ToGame(Point window_pt) const;
  void DrawChrome(PixelImage& canvas) const;

  sim::Desktop& desktop_;
  Game game_;
  platform::WindowHandle frame_ = platform::kNoWindow;
  platform::WindowHandle page_ = platform::kNoWindow;
  int32_t width_;
  int32_t height_;
  int zoom_percent_;
  bool ctrl_down_ = false;
  std::optional<Point> press_;
};

}  // namespace nimbo::practice
