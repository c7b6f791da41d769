/*
 * Compares signatures made of comma-ended rows of dash-separated tokens, row against row of the
 * same position, and splits record lines at their first colon.
 */
#include "questions/clue_lines.h"

namespace nimbo {

namespace {

// Next row of a signature starting at `pos`: the text up to the next ','.
bool NextRow(std::string_view s, size_t& pos, std::string_view& row) {
  if (pos >= s.size()) return false;
  const size_t comma = s.find(',', pos);
  // Text after the last comma never becomes a row, because a row exists only when a comma ends it.
  if (comma == std::string_view::npos) return false;
  row = s.substr(pos, comma - pos);
  pos = comma + 1;
  return true;
}

}  // namespace

bool SignatureSimilar(std::string_view a, std::string_view b, int32_t threshold) {
  if (a.empty() || b.empty()) return false;
  int found = 0;
  int total = 0;
  size_t pa = 0;
  size_t pb = 0;
  std::string_view ra;
  std::string_view rb;
  while (true) {
    size_t next_a = pa;
    size_t next_b = pb;
    // The comparison stops at the shorter signature. For example, a "x-y,z," and b "y-q," compare
    // one row with two tokens: y is found and q is not, which gives 50 percent. The match is by
    // substring, so a token "1" also counts inside "12".
    if (!NextRow(a, next_a, ra) || !NextRow(b, next_b, rb)) break;
    size_t start = 0;
    while (start < rb.size()) {
      size_t dash = rb.find('-', start);
      if (dash == std::string_view::npos) dash = rb.size();
      // Empty tokens from doubled, leading or trailing dashes are not counted.
      if (dash > start) {
        ++total;
        if (ra.find(rb.substr(start, dash - start)) != std::string_view::npos) ++found;
      }
      start = dash + 1;
    }
    pa = next_a;
    pb = next_b;
  }
  // When b has no tokens, the signatures are never similar, whatever the threshold.
  if (total == 0) return false;
  const float ratio = static_cast<float>(found) / static_cast<float>(total) * 100.0f;
  return ratio >= static_cast<float>(threshold);
}

std::string KeyPart(std::string_view line) {
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return {};
  return std::string(line.substr(0, colon));
}

std::string ValuePart(std::string_view line) {
  const size_t colon = line.find(':');
  // A line with no colon, or one that ends in a colon, gives the whole line as its value.
  if (colon == std::string_view::npos || colon + 1 == line.size()) return std::string(line);
  return std::string(line.substr(colon + 1));
}

}  // namespace nimbo
