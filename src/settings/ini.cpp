// Initialisation-file text: lookup and in-place writing.
#include "settings/ini.h"

namespace nimbo::ini {
namespace {

// GetPrivateProfileStringA fills a buffer of 32767 characters, its terminating NUL included.
constexpr size_t kValueLimit = 32766;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return TrimRight(s);
}

char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

struct Line {
  size_t begin = 0;  // first byte of the line
  size_t end = 0;    // end of its content, before the line end
  size_t next = 0;   // first byte of the following line
};

// The line that starts at `pos`. Lines are walked one at a time, never listed: a file of many
// short lines costs no more than a file of few long ones.
Line LineAt(std::string_view text, size_t pos) {
  Line line{pos, text.size(), text.size()};
  const size_t lf = text.find('\n', pos);
  if (lf != std::string_view::npos) {
    line.next = lf + 1;
    line.end = (lf > pos && text[lf - 1] == '\r') ? lf - 1 : lf;
  }
  return line;
}

// The line end the file already uses, so added lines match it; new files get the platform's.
std::string_view LineEnd(std::string_view text) {
  const size_t lf = text.find('\n');
  if (lf != std::string_view::npos && (lf == 0 || text[lf - 1] != '\r')) return "\n";
  return "\r\n";
}

std::optional<std::string_view> SectionName(std::string_view content) {
  content = Trim(content);
  if (content.empty() || content.front() != '[') return std::nullopt;
  const size_t close = content.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(content.substr(1, close - 1));
}

// A key line: its name and where its value stands within the line, blanks around it excluded.
struct KeyLine {
  std::string_view name;
  size_t value_begin = 0;
  size_t value_end = 0;
};

std::optional<KeyLine> ParseKeyLine(std::string_view content) {
  const size_t eq = content.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  const std::string_view name = Trim(content.substr(0, eq));
  if (!name.empty() && name.front() == ';') return std::nullopt;  // a comment
  size_t begin = eq + 1;
  size_t end = content.size();
  while (begin < end && IsBlank(content[begin])) ++begin;
  while (end > begin && IsBlank(content[end - 1])) --end;
  return KeyLine{name, begin, end};
}

struct Location {
  std::optional<Line> section;  // the header line
  std::optional<Line> key;      // the key line
  Line last_filled;             // the section's last line that is not blank, header included
};

Location Locate(std::string_view text, std::string_view section, std::string_view key) {
  section = Trim(section);
  key = Trim(key);
  Location loc;
  for (size_t pos = 0; pos < text.size();) {
    const Line line = LineAt(text, pos);
    pos = line.next;
    const std::string_view content = text.substr(line.begin, line.end - line.begin);
    if (const auto name = SectionName(content)) {
      if (loc.section) break;  // only the first section of that name counts
      if (SameName(*name, section)) loc.section = loc.last_filled = line;
      continue;
    }
    if (!loc.section) continue;
    if (!Trim(content).empty()) loc.last_filled = line;
    const auto key_line = ParseKeyLine(content);
    if (key_line && SameName(key_line->name, key)) {
      loc.key = line;
      break;
    }
  }
  return loc;
}

std::string_view ContentOf(std::string_view text, const Line& line) {
  return text.substr(line.begin, line.end - line.begin);
}

}  // namespace

std::optional<std::string> FindValue(std::string_view text, std::string_view section, std::string_view key) {
  const Location loc = Locate(text, section, key);
  if (!loc.key) return std::nullopt;
  const std::string_view content = ContentOf(text, *loc.key);
  const KeyLine key_line = *ParseKeyLine(content);
  std::string_view value = content.substr(key_line.value_begin, key_line.value_end - key_line.value_begin);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  value = value.substr(0, value.find('\0'));
  return std::string(value.substr(0, kValueLimit));
}

std::string GetString(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view fallback) {
  if (auto value = FindValue(text, section, key)) return *value;
  return std::string(TrimRight(fallback).substr(0, kValueLimit));
}

int32_t GetInt(std::string_view text, std::string_view section, std::string_view key, int32_t fallback) {
  const auto value = FindValue(text, section, key);
  return value ? ParseInt(*value) : fallback;
}

int32_t ParseInt(std::string_view value) {
  value = Trim(value);
  bool negative = false;
  if (!value.empty() && (value.front() == '-' || value.front() == '+')) {
    negative = value.front() == '-';
    value.remove_prefix(1);
  }
  // The system's reader converts with base 0 (RtlCharToInteger): "0x", "0o" and "0b" in lower
  // case choose hexadecimal, octal and binary.
  uint32_t base = 10;
  if (value.size() >= 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'o' || value[1] == 'b')) {
    base = value[1] == 'x' ? 16 : value[1] == 'o' ? 8 : 2;
    value.remove_prefix(2);
  }
  uint32_t result = 0;
  for (char c : value) {
    uint32_t digit = 99;
    if (c >= '0' && c <= '9') digit = static_cast<uint32_t>(c - '0');
    if (c >= 'a' && c <= 'f') digit = static_cast<uint32_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') digit = static_cast<uint32_t>(c - 'A' + 10);
    if (digit >= base) break;
    result = result * base + digit;
  }
  if (negative) result = 0u - result;
  return static_cast<int32_t>(result);
}

std::string WriteString(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value) {
  const Location loc = Locate(text, section, key);
  const std::string_view eol = LineEnd(text);
  std::string out(text);
  std::string entry = std::string(key) + "=" + std::string(value);
  if (loc.key) {
    const Line& line = *loc.key;
    const KeyLine key_line = *ParseKeyLine(ContentOf(text, line));
    out.replace(line.begin + key_line.value_begin, key_line.value_end - key_line.value_begin, value);
  } else if (loc.section) {
    // After the section's last filled line, so blank lines stay between the sections.
    const Line& line = loc.last_filled;
    if (line.next > line.end) {
      out.insert(line.next, entry.append(eol));
    } else {
      out.insert(line.end, std::string(eol).append(entry));
    }
  } else {
    if (!out.empty() && out.back() != '\n') out.append(eol);
    out.append("[").append(section).append("]").append(eol).append(entry).append(eol);
  }
  return out;
}

}  // namespace nimbo::ini
