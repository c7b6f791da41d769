// The ini store: any text reads without harm, and a plain value written under a plain section
// and key reads back as written.
#include <algorithm>
#include <string>

#include "fuzz_helper.h"
#include "settings/ini.h"

namespace {

// Printable, with no character the format gives a meaning to, no blank at either end.
bool Plain(std::string_view s) {
  return !s.empty() && s.front() != ' ' && s.back() != ' ' && std::all_of(s.begin(), s.end(), [](char c) {
    return c >= ' ' && c <= '~' && c != '[' && c != ']' && c != '=' && c != ';' && c != '"' && c != '\'';
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace nimbo;
  const auto parts = fuzz::Parts(fuzz::AsText(data, size), 4);
  const std::string_view text = parts[0], section = parts[1], key = parts[2], value = parts[3];
  ini::GetInt(text, section, key, 7);
  const std::string read = ini::GetString(text, section, key, "fallback");
  NIMBO_FUZZ_CHECK(read.size() <= text.size() || read == "fallback");
  const std::string written = ini::WriteString(text, section, key, value);
  if (Plain(section) && Plain(key) && Plain(value)) {
    NIMBO_FUZZ_CHECK(ini::FindValue(written, section, key) == std::string(value));
  }
  return 0;
}
