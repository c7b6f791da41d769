/*
 * Reads a theme file of "name = value" lines into a Theme. Names are looked up in a table of
 * picture slots, each with the size its BMP must have, and a table of colour slots, both holding a
 * pointer to the Theme member they fill; clue_font is handled by hand. ParseTheme stops at the
 * first problem and reports the file name, the 1-based line and a message through `error`.
 * LoadTheme reads the file, takes the folder from its path and hands the text on. A setting that
 * is not given leaves its member empty.
 */
#include "practice/theme.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "gfx/bmp.h"

namespace nimbo::practice {

namespace {

// A picture setting: its name, the Theme member it fills and the exact width and height the
// decoded BMP must have.
struct PictureSlot {
  std::string_view name;
  std::optional<PixelImage> Theme::*field;
  int32_t width;
  int32_t height;
};
constexpr PictureSlot kPictures[] = {
    {"frame_button", &Theme::frame_button, 19, 19},
    {"end_badge", &Theme::end_badge, 19, 19},
    {"home_icon", &Theme::home_icon, 23, 23},
    {"tick_badge", &Theme::tick_badge, 18, 16},
};

// A colour setting: its name and the Theme member its parsed #RRGGBB value fills.
struct ColorSlot {
  std::string_view name;
  std::optional<Color> Theme::*field;
};
constexpr ColorSlot kColors[] = {
    {"site_background", &Theme::site_background}, {"body_top", &Theme::body_top},
    {"body_bottom", &Theme::body_bottom},         {"panel_inside", &Theme::panel_inside},
    {"wood_button", &Theme::wood_button},
};

// The casts to unsigned char keep std::isspace defined for bytes above 127.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Takes exactly '#' and six hex digits of either case: "#1A2b3C" builds rgb 0x1A2B3C, which the
// shifts and uint8_t casts split into red 0x1A, green 0x2B and blue 0x3C. Three-digit forms and
// colour names give nullopt.
std::optional<Color> ParseHexColor(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  uint32_t rgb = 0;
  for (const char c : text.substr(1)) {
    const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                      : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                      : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                  : -1;
    if (digit < 0) return std::nullopt;
    // Each digit shifts the value left by 4 bits; six digits fill 24 bits, so the uint32_t cannot
    // overflow.
    rgb = rgb * 16 + static_cast<uint32_t>(digit);
  }
  return MakeColor(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                   static_cast<uint8_t>(rgb));
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  // Binary mode hands back the bytes unchanged, which DecodeBmp needs and which the line splitter
  // copes with.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // An empty file gives an empty string, not nullopt.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

std::string ThemeError::Text() const {
  return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
}

std::optional<Theme> ParseTheme(std::string_view text, const std::string& folder,
                                const std::string& file_name, ThemeError* error) {
  Theme theme;
  // Each name may be set only once, even when the second setting repeats the same value.
  std::set<std::string, std::less<>> seen;
  int number = 0;
  // `error` must point to a ThemeError, since it is written without a check; the line number is
  // the one counted when fail is called.
  auto fail = [&](std::string message) -> std::optional<Theme> {
    *error = {file_name, number, std::move(message)};
    return std::nullopt;
  };
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Lines are split on '\n' only; a '\r' before it is whitespace that Trim removes, so CRLF
    // files parse the same. A final newline ends the loop without counting another line.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    line = Trim(line);
    // Only a '#' at the start of a trimmed line starts a comment, so a colour value such as
    // #112233 after the '=' is kept.
    if (line.empty() || line.front() == '#') continue;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return fail("expected 'name = value'");
    const std::string_view name = Trim(line.substr(0, equals));
    const std::string_view value = Trim(line.substr(equals + 1));
    if (value.empty()) return fail("no value for '" + std::string(name) + "'");
    if (!seen.insert(std::string(name)).second) return fail("'" + std::string(name) + "' is set twice");
    bool known = false;
    for (const PictureSlot& slot : kPictures) {
      if (slot.name != name) continue;
      known = true;
      const std::string path =
          folder.empty() || value.front() == '/' ? std::string(value) : folder + "/" + std::string(value);
      const auto bytes = ReadWholeFile(path);
      if (!bytes) return fail("cannot read " + path);
      DecodedImage decoded = DecodeBmp(*bytes);
      if (!decoded.ok()) return fail(path + ": " + decoded.error);
      // The size must match exactly; a larger or smaller picture is refused, not scaled.
      if (decoded.image.width() != slot.width || decoded.image.height() != slot.height) {
        return fail(path + " is " + std::to_string(decoded.image.width()) + " x " +
                    std::to_string(decoded.image.height()) + "; " + std::string(name) + " must be " +
                    std::to_string(slot.width) + " x " + std::to_string(slot.height));
      }
      theme.*slot.field = std::move(decoded.image);
    }
    for (const ColorSlot& slot : kColors) {
      if (slot.name != name) continue;
      known = true;
      const auto color = ParseHexColor(value);
      if (!color) return fail("'" + std::string(value) + "' is not a colour #RRGGBB");
      theme.*slot.field = *color;
    }
    // Only "plain" and "bold" in lower case are taken; "Bold" fails.
    if (name == "clue_font") {
      known = true;
      if (value == "plain") {
        theme.clue_font = ClueFont::kPlain;
      } else if (value == "bold") {
        theme.clue_font = ClueFont::kBold;
      } else {
        return fail("clue_font is plain or bold, not '" + std::string(value) + "'");
      }
    }
    // A name is unknown only after both tables and clue_font have been checked.
    if (!known) return fail("unknown setting '" + std::string(name) + "'");
  }
  return theme;
}

std::optional<Theme> LoadTheme(const std::string& path, ThemeError* error) {
  const auto text = ReadWholeFile(path);
  if (!text) {
    *error = {path, 0, "cannot read the theme file"};
    return std::nullopt;
  }
  // Either separator counts: "themes/dark.txt" gives folder "themes", while "dark.txt" gives no
  // folder, so its pictures are read by their plain names.
  const size_t slash = path.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
  return ParseTheme(*text, folder, path, error);
}

}  // namespace nimbo::practice
