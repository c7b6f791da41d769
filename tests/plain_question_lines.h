// The question file's lines read the obvious way, for the tests and fuzz harness that hold the
// reader to its rules: CR, LF and NUL end lines; empty lines do not count.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nimbo::test {

inline std::vector<std::string> NonEmptyLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (const char c : bytes) {
    if (c == '\r' || c == '\n' || c == '\0') {
      if (!line.empty()) lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace nimbo::test
