/*
 * Turns a subcommand's words into checked values: ParsedArgs splits positional words from known
 * "--" options, and the Parse functions turn option text into numbers, colours and rectangles,
 * each refusing anything outside its exact accepted form. Every refusal throws UsageError through
 * Fail, or through FailUsage when the words themselves are wrong, so the usage line is shown too.
 * The file helpers check the output folder and each write before reporting success, and
 * SnapshotWorld reads --rect against its frame.
 */
#include "args.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>

#include "linux/folder_resources.h"
#include "linux/image_file.h"

namespace nimbo::tool {
namespace {

[[noreturn]] void Fail(std::string message) {
  throw UsageError{std::move(message)};
}

// A failure in the words given rather than in their values: the usage line follows.
[[noreturn]] void FailUsage(std::string message) {
  throw UsageError{std::move(message), true};
}

// Plain single quotes around the text, nothing inside escaped.
std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// Crops are materialised, so a rectangle is capped at what a real screen could hold.
constexpr int64_t kMaxRectPixels = int64_t{1} << 26;

}  // namespace

ParsedArgs::ParsedArgs(const Args& words, std::initializer_list<Option> options, size_t min_positional,
                       size_t max_positional) {
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // A lone "-" and any word not starting with '-' are positional, so a negative number such as
    // "-5" is refused as an option rather than taken as a positional word.
    if (word.size() < 2 || word[0] != '-') {
      positional_.push_back(word);
      continue;
    }
    if (!word.starts_with("--")) FailUsage("unknown option " + Quoted(word));
    const size_t eq = word.find('=');
    // The name stops at the first '=': "--rect=1,2,3,4" gives "rect" and the value "1,2,3,4".
    const std::string name = word.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
    const Option* desc = nullptr;
    for (const auto& o : options) {
      if (o.name == name) desc = &o;
    }
    if (desc == nullptr) FailUsage("unknown option " + Quoted("--" + name));
    // Duplicates are caught through values_, which also holds given switches, with an empty value.
    if (values_.count(name) != 0) Fail("--" + name + " given twice");
    if (!desc->takes_value) {
      if (eq != std::string::npos) Fail("--" + name + " takes no value");
      values_[name] = "";
    } else if (eq != std::string::npos) {
      values_[name] = word.substr(eq + 1);
    } else if (i + 1 < words.size()) {
      // The next word is the value whatever it looks like, so "--rect -1,0,5,5" works and consumes
      // that word.
      values_[name] = words[++i];
    } else if (desc->missing_hint.empty()) {
      Fail("--" + name + " needs a value");
    } else {
      Fail("--" + name + " needs a value (" + std::string(desc->missing_hint) + ")");
    }
  }
  // Counts are checked only after all words are read, so options may sit anywhere among the
  // positionals.
  if (positional_.size() < min_positional) {
    FailUsage("expected " + std::to_string(min_positional) + " argument" + (min_positional == 1 ? "" : "s") +
              ", got " + std::to_string(positional_.size()));
  }
  if (positional_.size() > max_positional)
    FailUsage("unexpected argument " + Quoted(positional_[max_positional]));
}

// A switch that was given reads as an empty string, told apart from an absent one, which gives
// nullopt.
std::optional<std::string> ParsedArgs::Get(std::string_view name) const {
  const auto it = values_.find(std::string(name));
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

const std::string& ParsedArgs::Required(std::string_view name) const {
  const auto it = values_.find(std::string(name));
  if (it == values_.end()) FailUsage("missing --" + std::string(name));
  return it->second;
}

// Read as int64 so bounds wider than int32 can be tested before narrowing: "12x" fails as not
// whole, "99999999999" as out of range.
int32_t ParseInt(std::string_view text, std::string_view what, int64_t min, int64_t max) {
  int64_t value = 0;
  // from_chars takes a '-' but no '+', spaces or a base prefix: exactly the accepted form.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec == std::errc::invalid_argument || end != text.data() + text.size()) {
    Fail(std::string(what) + " " + Quoted(text) + " is not a whole number");
  }
  // On overflow from_chars still consumes every digit, so the earlier check passes and the case is
  // reported here.
  if (ec == std::errc::result_out_of_range || value < min || value > max) {
    Fail(std::string(what) + " " + Quoted(text) + " is out of range " + std::to_string(min) + ".." +
         std::to_string(max));
  }
  return static_cast<int32_t>(value);
}

Color ParseColor(std::string_view text) {
  constexpr uint64_t kMaxColor = 0xFFFFFF;
  uint64_t value = 0;
  std::string_view digits = text;
  // Without a prefix the text is decimal, so bare hex such as "FB6D5B" fails at its first letter.
  int base = 10;
  const bool viewer_order = text.starts_with("#");
  if (viewer_order) {
    digits.remove_prefix(1);
    base = 16;
    // '#' needs exactly six digits, while "0x" takes any count up to the range check: "0x5B" is
    // red 5B.
    if (digits.size() != 6) Fail("colour " + Quoted(text) + " is not #RRGGBB: it needs six hex digits");
  } else if (text.starts_with("0x") || text.starts_with("0X")) {
    digits.remove_prefix(2);
    base = 16;
  }
  // Unsigned from_chars refuses a sign, so "-1" and "0x-1" fail here.
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  if (digits.empty() || ec == std::errc::invalid_argument || end != digits.data() + digits.size()) {
    Fail("colour " + Quoted(text) + " is not 0x00BBGGRR hex, '#RRGGBB' or a decimal number");
  }
  // The top byte must be zero, so "0x01000000" is refused.
  if (ec == std::errc::result_out_of_range || value > kMaxColor) {
    Fail("colour " + Quoted(text) + " is out of range (0x00BBGGRR, at most 0x00FFFFFF)");
  }
  const auto color = static_cast<Color>(value);
  // #RRGGBB has red first; the program keeps blue first.
  if (viewer_order) return MakeColor(BlueOf(color), GreenOf(color), RedOf(color));
  return color;
}

Rect ParseRect(std::string_view text) {
  // "L,T,R,B" or, as bounds prints it, "L T R B" with any blanks around the numbers.
  const auto not_rect = [text] { Fail("rectangle " + Quoted(text) + " is not L,T,R,B or \"L T R B\""); };
  std::vector<std::string_view> words;
  // A comma anywhere selects the comma form; empty pieces are kept, so "1,,2,3" fails in ParseInt
  // and "1,2,3,4," makes five pieces and fails the count.
  if (text.find(',') != std::string_view::npos) {
    for (std::string_view rest = text;;) {
      const size_t comma = rest.find(',');
      words.push_back(rest.substr(0, comma));
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  } else {
    // Without commas, runs of spaces and tabs separate the numbers and blanks at either end are
    // ignored: "  1 2\t3 4 " gives four words.
    constexpr std::string_view kBlanks = " \t";
    for (size_t start = text.find_first_not_of(kBlanks); start != std::string_view::npos;) {
      const size_t end = std::min(text.find_first_of(kBlanks, start), text.size());
      words.push_back(text.substr(start, end - start));
      start = text.find_first_not_of(kBlanks, end);
    }
  }
  if (words.size() != 4) not_rect();
  int32_t v[4];
  for (int i = 0; i < 4; ++i) v[i] = ParseInt(words[static_cast<size_t>(i)], "rectangle value");
  const Rect rect{v[0], v[1], v[2], v[3]};
  if (rect.right < rect.left || rect.bottom < rect.top) Fail("rectangle " + Quoted(text) + " is inverted");
  // Inclusive edges add one: 0,0,9,9 is 10 by 10; int64 keeps sums over the whole int32 range from
  // overflowing.
  const int64_t width = int64_t{rect.right} - rect.left + 1;
  const int64_t height = int64_t{rect.bottom} - rect.top + 1;
  // kMaxRectPixels is 2^26, 67,108,864 pixels, the area of an 8192 by 8192 rectangle.
  if (width > PixelImage::kMaxSide || height > PixelImage::kMaxSide || width * height > kMaxRectPixels) {
    Fail("rectangle " + Quoted(text) + " is too large");
  }
  return rect;
}

Rect ParseRectOn(std::string_view text, const PixelImage& image) {
  const Rect rect = ParseRect(text);
  const std::string size = std::to_string(image.width()) + "x" + std::to_string(image.height()) +
                           " image (0,0," + std::to_string(image.width() - 1) + "," +
                           std::to_string(image.height() - 1) + ")";
  // Inclusive corners within int32, so no sum below overflows.
  const bool overlaps =
      rect.right >= 0 && rect.bottom >= 0 && rect.left < image.width() && rect.top < image.height();
  // On a 10 by 10 image, -5,-5,2,2 overlaps and only warns, while 10,0,12,5 starts past the last
  // column and is refused.
  if (!overlaps) Fail("rectangle " + Quoted(text) + " lies wholly off the " + size);
  const bool inside =
      rect.left >= 0 && rect.top >= 0 && rect.right < image.width() && rect.bottom < image.height();
  if (!inside)
    Warn("rectangle " + Quoted(text) + " reaches off the " + size + ": its pixels there read as black");
  return rect;
}

std::string RectHelp(bool required) {
  return std::string("  --rect L,T,R,B  (or \"L T R B\", as bounds prints it)\n") +
         "      the region looked at, in image coordinates, every corner included " +
         (required ? "(needed).\n" : "(default: the\n      whole image).\n") +
         "      A rectangle wholly off the image is refused; pixels of one that reaches off it read\n"
         "      as black, as in the program's snapshot, and a warning on stderr says so\n";
}

std::string ToleranceHelp(int32_t fallback) {
  return "  --tolerance T\n"
         "      how far each of red, green and blue may differ from the colour, 0..255 (default " +
         std::to_string(fallback) + ")\n";
}

int32_t IntOption(const ParsedArgs& args, std::string_view name, int32_t fallback, int64_t min, int64_t max) {
  const auto text = args.Get(name);
  // A value given but malformed fails rather than falling back; the message names the option as
  // "--name".
  return text ? ParseInt(*text, "--" + std::string(name), min, max) : fallback;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing before the check makes a failed final flush count as a failed write.
  out.close();
  if (!out) throw UsageError{"cannot write " + path.string()};
}

std::filesystem::path MakeFolder(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::error_code is_ec;
  if (!std::filesystem::is_directory(dir, is_ec)) {
    // The creation error is reported only when is_directory says no folder exists; an existing
    // folder passes whatever create_directories said, and with no error a file holds the path.
    Fail("cannot make the folder " + dir +
         (ec ? ": " + ec.message() : std::string(": a file is in the way")));
  }
  // A file made and removed at once: a folder that cannot take files is found before any work.
  std::string probe = (std::filesystem::path(dir) / ".nimbo-write-test-XXXXXX").string();
  // mkstemp replaces the XXXXXX with a new unique name, so no existing file is touched.
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) Fail("cannot write in the folder " + dir + ": " + std::strerror(errno));
  ::close(fd);
  ::unlink(probe.c_str());
  return dir;
}

PixelImage LoadImageArg(const std::string& path) {
  auto decoded = linux_backend::LoadImageFile(path);
  if (!decoded.ok()) Fail("cannot read " + Quoted(path) + ": " + decoded.error);
  return std::move(decoded.image);
}

Rect SnapshotWorld::RectOption(const ParsedArgs& args) const {
  const auto text = args.Get("rect");
  if (text) return ParseRectOn(*text, frame_);
  const PixelImage& snapshot = frame_;
  // Without --rect, the whole frame with inclusive corners: a 640 by 480 snapshot gives
  // 0,0,639,479.
  return {0, 0, snapshot.width() - 1, snapshot.height() - 1};
}

}  // namespace nimbo::tool
