// A look for the practice game: pictures drawn in place of its own art, and colours of what the
// program reads no colour of (it may still see them in its pictures: the selection panel's inside
// shows in the panel corner's picture). Every host draws through RenderGame, so a theme in GameOptions
// changes the game in all of them; without one the game draws as it always has.
//
// The file is text, one setting a line: `name = value`. A line starting with '#' and a blank
// line are ignored. Pictures are 24-bit BMP files, their paths relative to the theme file, each
// exactly the size of what it replaces. Colours are written #RRGGBB.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gfx/image.h"

namespace nimbo::practice {

enum class ClueFont : uint8_t { kPlain, kBold };

struct Theme {
  // Pictures, drawn centred where the art they replace is drawn.
  std::optional<PixelImage> frame_button;  // the puzzle screen's round frame button, 19 x 19
  std::optional<PixelImage> end_badge;     // the end screen's badge, 19 x 19
  std::optional<PixelImage> home_icon;     // the site's home icon, 23 x 23
  std::optional<PixelImage> tick_badge;    // a solved tile's badge, 18 x 16
  // Colours.
  std::optional<Color> site_background;
  std::optional<Color> body_top;  // the puzzle screen's background, top and bottom
  std::optional<Color> body_bottom;
  std::optional<Color> panel_inside;  // the selection panel behind the tiles
  std::optional<Color> wood_button;   // the wooden buttons' face, from its top row
  ClueFont clue_font = ClueFont::kPlain;
};

// What went wrong reading a theme: the file, the line (0 for the file as a whole) and why.
struct ThemeError {
  std::string file;
  int line = 0;
  std::string message;
  std::string Text() const;  // "file:line: message"
};

// Reads `text` as a theme; pictures are read relative to `folder`. nullopt with `error` filled
// for anything that does not parse, a picture that cannot be read or has the wrong size.
std::optional<Theme> ParseTheme(std::string_view text, const std::string& folder,
                                const std::string& file_name, ThemeError* error);
// Reads the theme file at `path`.
std::optional<Theme> LoadTheme(const std::string& path, ThemeError* error);

}  // namespace nimbo::practice
