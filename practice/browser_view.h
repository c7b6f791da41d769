// The browser around the practice game, without a desktop: its chrome (tab strip, address bar,
// borders), the page zoom and the display scaling, and how mouse and keys reach the game. The simulated
// desktop's BrowserWindow and the Windows program NimboPractice.exe both show one, so the game looks and
// reacts the same on both. Points are window coordinates: (0, 0) is the outer top-left corner.
#pragma once

#include <cstdint>
#include <optional>

#include "gfx/image.h"
#include "practice/game.h"

namespace nimbo::practice {

constexpr int32_t kChromeBorder = 8;
constexpr int32_t kChromeTop = 80;
// The outer size whose page area is exactly the game's 848 x 600.
constexpr int32_t kFittedWidth = kPageWidth + 2 * kChromeBorder;
constexpr int32_t kFittedHeight = kPageHeight + kChromeTop + kChromeBorder;

constexpr const char* kFrameClass = "Chrome_WidgetWin_1";
constexpr const char* kPageClass = "Chrome_RenderWidgetHostHWND";
constexpr const char* kWindowTitle = "Crossword Cove - Practice";
// The same two windows on X11, by their WM_CLASS class.
constexpr const char* kX11FrameClass = "NimboPractice";
constexpr const char* kX11PageClass = "NimboPracticePage";
// A browser that draws its page into its own window, by the WM_CLASS class Chromium has on X11.
constexpr const char* kX11BrowserClass = "Chromium";

// The display scalings a view can be given, in percent.
constexpr int kMinScale = 100;
constexpr int kMaxScale = 300;

class BrowserView {
 public:
  // `scale_percent` is the display scaling the browser draws its pages at, as Windows' scaling
  // setting makes a browser do: the page's content is drawn that much larger, smoothed, on top of
  // any zoom, and Ctrl+0 does not undo it. The browser's own frame stays as it is.
  BrowserView(const GameOptions& options, int32_t width, int32_t height, int zoom_percent,
              int scale_percent = 100);

  Game& game() { return game_; }
  const Game& game() const { return game_; }
  int zoom_percent() const { return zoom_percent_; }
  int scale_percent() const { return scale_percent_; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  // The page area (where the page child window lies).
  WinRect PageArea() const;
  // A game point (page coordinates at 100 %) in window coordinates at the current zoom and
  // scaling.
  Point ToWindow(Point game_point) const;

  // Draws the whole outer area; `canvas` has the view's size.
  void Paint(PixelImage& canvas);
  // Input as the window messages give it: button is platform::vk::kLButton for the primary
  // button (whichever physical one the user chose).
  void MouseMove(Point window_pt);
  void MouseButton(int button, bool down, Point window_pt);
  void Key(uint16_t vk, bool down);
  void Resize(int32_t width, int32_t height);
  // Lets the game's time pass; true when that changed the picture.
  bool Tick(uint32_t now_ms);

 private:
  // The game point under a window point, or nullopt outside the page area.
  std::optional<Point> ToGame(Point window_pt) const;
  void DrawChrome(PixelImage& canvas) const;
  // Page pixels per game pixel, as a fraction over kMagnificationDenominator.
  int32_t Magnification() const { return zoom_percent_ * scale_percent_; }
  static constexpr int32_t kMagnificationDenominator = 100 * 100;

  Game game_;
  int32_t width_;
  int32_t height_;
  int zoom_percent_;
  int scale_percent_;
  bool ctrl_down_ = false;
  std::optional<Point> press_;
  PixelImage game_page_;  // kept between paints, so its memory is reused
};

}  // namespace nimbo::practice
