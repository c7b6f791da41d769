// Argument parsing shared by the nimbo subcommands. Every failure throws UsageError with a
// one-line message, which main turns into exit status 2.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command.h"
#include "gfx/image.h"
#include "linux/folder_resources.h"

namespace nimbo::tool {

struct Option {
  std::string_view name;  // without the leading "--"
  bool takes_value = true;
  std::string_view missing_hint = {};  // added when the value is missing
};

// --color: a '#RRGGBB' value left unquoted is taken by the shell for a comment, and the value
// goes missing.
inline constexpr Option kColorOption{
    "color", true, "quote a '#RRGGBB' colour: the shell reads an unquoted # as the start of a comment"};

// What the shared arguments mean, for the subcommands' help.
inline constexpr char kImageHelp[] =
    "  IMAGE\n"
    "      a BMP (24/32-bit, bottom-up or top-down) or PNG file, taken as the browser window's\n"
    "      snapshot: image coordinates are window coordinates\n";
inline constexpr char kColorHelp[] =
    "  --color C\n"
    "      0x00BBGGRR hex: a bare hex number is read blue, green, red, the byte order the program\n"
    "      keeps (0xFB6D5B is red 5B, green 6D, blue FB); or that number in decimal; or '#RRGGBB'\n"
    "      as an image viewer shows it ('#5B6DFB' is the same colour; quote it for the shell)\n";
// --rect, and whether the subcommand needs it (else the whole image is the default).
std::string RectHelp(bool required);
// --tolerance with its default.
std::string ToleranceHelp(int32_t fallback);

// The words after a subcommand's name: positional words, then "--name value" (or "--name=value")
// options and "--name" switches in any order. Throws for an unknown option, a missing value, an
// option given twice, or a number of positional words outside [min_positional, max_positional].
class ParsedArgs {
 public:
  ParsedArgs(const Args& words, std::initializer_list<Option> options, size_t min_positional,
             size_t max_positional);

  const std::vector<std::string>& positional() const { return positional_; }
  bool Has(std::string_view name) const { return values_.count(std::string(name)) != 0; }
  std::optional<std::string> Get(std::string_view name) const;
  // The option's value; throws when it was not given.
  const std::string& Required(std::string_view name) const;

 private:
  std::vector<std::string> positional_;
  std::map<std::string, std::string> values_;
};

// A whole decimal number in [min, max]: an optional '-' and digits, nothing else.
int32_t ParseInt(std::string_view text, std::string_view what, int64_t min = INT32_MIN,
                 int64_t max = INT32_MAX);
// "0x00BBGGRR" in hex with the 0x prefix, or decimal; the top byte must be 0. "#RRGGBB" is read
// in the order an image viewer shows, and converted.
Color ParseColor(std::string_view text);
// "L,T,R,B", or "L T R B" as bounds prints it; inclusive on every side. An inverted or oversized
// rectangle is refused.
Rect ParseRect(std::string_view text);
// ParseRect, refused when no pixel of the rectangle lies on `image`; a warning on stderr when some
// do not (they read as black).
Rect ParseRectOn(std::string_view text, const PixelImage& image);
// The option as a number in [min, max], or `fallback` when it was not given.
int32_t IntOption(const ParsedArgs& args, std::string_view name, int32_t fallback, int64_t min, int64_t max);

// Writes a whole file, or fails with its name.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
// The folder, made with its parents when missing; fails with the reason when it cannot be made
// or written in.
std::filesystem::path MakeFolder(const std::string& dir);

// A BMP or PNG file; throws with the reason when it cannot be read.
PixelImage LoadImageArg(const std::string& path);

// The picture subcommands answer with the calls a scan makes: the image is the scan's frame
// (so image coordinates are window coordinates), and template pictures are served as
// reference bitmaps. No desktop is involved.
class SnapshotWorld {
 public:
  explicit SnapshotWorld(PixelImage snapshot) : frame_(std::move(snapshot)) {}

  const PixelImage& frame() const { return frame_; }
  platform::Resources& resources() { return references_; }
  // Serves `image` as the reference bitmap `id`.
  void AddReference(int id, PixelImage image) { references_.Add(id, std::move(image)); }
  // --rect, defaulting to the whole snapshot.
  Rect RectOption(const ParsedArgs& args) const;

 private:
  PixelImage frame_;
  linux_backend::MemoryResources references_;
};

}  // namespace nimbo::tool
