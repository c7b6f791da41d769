// The practice game as the whole of a web page: the browser around it is a real one now, so
// there is no frame, no zoom of our own and no page area to find. The page's script hands in
// what the browser gives it (canvas pixels, key names, the zoom it sees) and puts Frame() on a
// canvas of kPageWidth x kPageHeight pixels, one canvas pixel per screen pixel.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/image.h"
#include "practice/game.h"

namespace nimbo::practice {

// The virtual-key code the game takes for a KeyboardEvent.key, or nullopt for a key it ignores.
std::optional<uint16_t> VirtualKeyOfKeyName(std::string_view key);

class WebPage {
 public:
  explicit WebPage(const GameOptions& options) : game_(options) {}
  // A page opened at a named screen, with the options `nimbo practice shot` draws it with; nullopt
  // for an unknown name.
  static std::optional<WebPage> AtScreen(std::string_view name);

  Game& game() { return game_; }
  const Game& game() const { return game_; }
  int zoom_percent() const { return zoom_percent_; }

  // Points are canvas pixels, which are page pixels at 100 %; points off the canvas are off the page.
  void MouseMove(Point canvas_pt);
  void PrimaryButton(bool down, Point canvas_pt);
  void Key(std::string_view key_name);
  // The zoom the browser shows the page at; coming back to 100 % from another zoom is a zoom reset,
  // which the game counts as it counts Ctrl+0 in the drawn browser.
  void SetZoom(int percent);
  // Lets the game's time pass.
  void Tick(uint32_t now_ms);

  // True when the picture changed since the last Frame().
  bool dirty() const { return dirty_; }
  // The page as RGBA bytes, rows from the top, as a canvas's ImageData holds them.
  const std::vector<uint8_t>& Frame();
  // What a test reads, one "name=value" line each.
  std::string Counters() const;

 private:
  Game game_;
  int zoom_percent_ = 100;
  bool dirty_ = true;
  std::optional<Point> press_;
  PixelImage page_;
  std::vector<uint8_t> rgba_;
};

}  // namespace nimbo::practice
