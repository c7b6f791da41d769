// The clue-line comparison written the plain way, step by step, with its own copies of the row
// texts: the reference the signature index is held to, in tests and in the benchmark.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace nimbo::test {

inline bool ReferenceSimilar(const std::string& a, const std::string& b, int32_t threshold) {
  if (a.empty() || b.empty()) return false;
  int found = 0;
  int total = 0;
  size_t pa = 0;
  size_t pb = 0;
  while (true) {
    if (pa >= a.size() || pb >= b.size()) break;
    const size_t ca = a.find(',', pa);
    const size_t cb = b.find(',', pb);
    if (ca == std::string::npos || cb == std::string::npos) break;
    const std::string ra = a.substr(pa, ca - pa);
    const std::string rb = b.substr(pb, cb - pb);
    std::string token;
    for (size_t i = 0; i <= rb.size(); ++i) {
      if (i == rb.size() || rb[i] == '-') {
        if (!token.empty()) {
          ++total;
          if (ra.find(token) != std::string::npos) ++found;
        }
        token.clear();
      } else {
        token += rb[i];
      }
    }
    pa = ca + 1;
    pb = cb + 1;
  }
  if (total == 0) return false;
  return static_cast<float>(found) / static_cast<float>(total) * 100.0f >= static_cast<float>(threshold);
}

// The puzzle vote written the plain way: every clue line against every record in database order,
// each similar pair one vote for the record's key (the text before the first ':', empty without
// one; the value is the text after it, or the whole line when there is none or it is last).
inline std::map<std::string, int64_t> ReferenceVote(const std::vector<std::string>& questions,
                                                    const std::vector<std::string>& clue_lines) {
  std::map<std::string, int64_t> votes;
  for (const std::string& clue : clue_lines) {
    for (const std::string& q : questions) {
      const size_t colon = q.find(':');
      const std::string key = colon == std::string::npos ? "" : q.substr(0, colon);
      const std::string value = colon == std::string::npos || colon + 1 == q.size() ? q : q.substr(colon + 1);
      if (ReferenceSimilar(value, clue, 75)) ++votes[key];
    }
  }
  return votes;
}

}  // namespace nimbo::test
