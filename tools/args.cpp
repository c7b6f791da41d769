#include "args.h"

#include <charconv>
#include <fstream>

#include "linux/folder_resources.h"
#include "linux/image_file.h"

namespace nimbo::tool {
namespace {

[[noreturn]] void Fail(std::string message) {
  throw UsageError{std::move(message)};
}

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// Crops are materialised, so a rectangle is capped at what a real screen could hold.
constexpr int64_t kMaxRectPixels = int64_t{1} << 26;

}  // namespace

ParsedArgs::ParsedArgs(const Args& words, std::initializer_list<OptionSpec> options, size_t min_positional,
                       size_t max_positional) {
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word.size() < 2 || word[0] != '-') {
      positional_.push_back(word);
      continue;
    }
    if (!word.starts_with("--")) Fail("unknown option " + Quoted(word));
    const size_t eq = word.find('=');
    const std::string name = word.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
    const OptionSpec* desc = nullptr;
    for (const auto& o : options) {
      if (o.name == name) desc = &o;
    }
    if (desc == nullptr) Fail("unknown option " + Quoted("--" + name));
    if (values_.count(name) != 0) Fail("--" + name + " given twice");
    if (!desc->takes_value) {
      if (eq != std::string::npos) Fail("--" + name + " takes no value");
      values_[name] = "";
    } else if (eq != std::string::npos) {
      values_[name] = word.substr(eq + 1);
    } else if (i + 1 < words.size()) {
      values_[name] = words[++i];
    } else {
      Fail("--" + name + " needs a value");
    }
  }
  if (positional_.size() < min_positional) {
    Fail("expected " + std::to_string(min_positional) + " argument" + (min_positional == 1 ? "" : "s") +
         ", got " + std::to_string(positional_.size()));
  }
  if (positional_.size() > max_positional) Fail("unexpected argument " + Quoted(positional_[max_positional]));
}

std::optional<std::string> ParsedArgs::Get(std::string_view name) const {
  const auto it = values_.find(std::string(name));
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

const std::string& ParsedArgs::Required(std::string_view name) const {
  const auto it = values_.find(std::string(name));
  if (it == values_.end()) Fail("missing --" + std::string(name));
  return it->second;
}

int32_t ParseInt(std::string_view text, std::string_view what, int64_t min, int64_t max) {
  int64_t value = 0;
  // from_chars takes a '-' but no '+', spaces or a base prefix: exactly the accepted form.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec == std::errc::invalid_argument || end != text.data() + text.size()) {
    Fail(std::string(what) + " " + Quoted(text) + " is not a whole number");
  }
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
  int base = 10;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    digits.remove_prefix(2);
    base = 16;
  }
  // Unsigned from_chars refuses a sign, so "-1" and "0x-1" fail here.
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  if (digits.empty() || ec == std::errc::invalid_argument || end != digits.data() + digits.size()) {
    Fail("colour " + Quoted(text) + " is not 0x00BBGGRR hex or a decimal number");
  }
  if (ec == std::errc::result_out_of_range || value > kMaxColor) {
    Fail("colour " + Quoted(text) + " is out of range (0x00BBGGRR, at most 0x00FFFFFF)");
  }
  return static_cast<Color>(value);
}

Rect ParseRect(std::string_view text) {
  int32_t v[4];
  std::string_view rest = text;
  for (int i = 0; i < 4; ++i) {
    const size_t comma = rest.find(',');
    if ((i < 3) != (comma != std::string_view::npos)) Fail("rectangle " + Quoted(text) + " is not L,T,R,B");
    v[i] = ParseInt(rest.substr(0, comma), "rectangle value");
    rest = i < 3 ? rest.substr(comma + 1) : std::string_view();
  }
  const Rect rect{v[0], v[1], v[2], v[3]};
  if (rect.right < rect.left || rect.bottom < rect.top) Fail("rectangle " + Quoted(text) + " is inverted");
  const int64_t width = int64_t{rect.right} - rect.left + 1;
  const int64_t height = int64_t{rect.bottom} - rect.top + 1;
  if (width > PixelImage::kMaxSide || height > PixelImage::kMaxSide || width * height > kMaxRectPixels) {
    Fail("rectangle " + Quoted(text) + " is too large");
  }
  return rect;
}

int32_t IntOption(const ParsedArgs& args, std::string_view name, int32_t fallback, int64_t min, int64_t max) {
  const auto text = args.Get(name);
  return text ? ParseInt(*text, "--" + std::string(name), min, max) : fallback;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw UsageError{"cannot write " + path.string()};
}

std::filesystem::path MakeFolder(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!std::filesystem::is_directory(dir)) throw UsageError{"cannot make the folder " + dir};
  return dir;
}

PixelImage LoadImageArg(const std::string& path) {
  auto decoded = linux_backend::LoadImageFile(path);
  if (!decoded.ok()) Fail("cannot read " + Quoted(path) + ": " + decoded.error);
  return std::move(decoded.image);
}

Rect SnapshotWorld::RectOption(const ParsedArgs& args) const {
  const auto text = args.Get("rect");
  if (text) return ParseRect(*text);
  const PixelImage& snapshot = frame_;
  return {0, 0, snapshot.width() - 1, snapshot.height() - 1};
}

}  // namespace nimbo::tool
