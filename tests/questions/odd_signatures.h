// Seeded random signatures that go where the fast comparisons take shortcuts, for the
// differential tests against the plain comparison.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace nimbo::test {

// Signatures that go where the index takes shortcuts: scan tokens next to one-digit, four-digit,
// zero-led and non-digit ones, repeated tokens, empty tokens, rows past the ninth, text after the
// last comma, colons inside the value.
class Adversary {
 public:
  explicit Adversary(uint32_t seed) : rng_(seed) {}
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  std::string Token() {
    switch (Uniform(0, 19)) {
      case 0:
        return std::to_string(Uniform(0, 9));
      case 1:
        return std::to_string(Uniform(1000, 1999));
      case 2:
        return "0" + std::to_string(Uniform(10, 99));
      case 3:
        return "x" + std::to_string(Uniform(0, 9));
      case 4:
        return std::to_string(Uniform(150, 260));
      default: {
        const int x = Uniform(0, 24) + (Uniform(0, 3) == 0 ? 100 : 0);
        return x < 10 ? "0" + std::to_string(x) : std::to_string(x);
      }
    }
  }
  std::string Row() {
    std::string row;
    const int n = Uniform(0, 12);
    for (int i = 0; i < n; ++i) row += Token() + (Uniform(0, 15) == 0 ? "--" : "-");
    return row;
  }
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    const int n = Uniform(0, 10) == 0 ? Uniform(0, 12) : 9;
    for (int i = 0; i < n; ++i) rows.push_back(Row());
    return rows;
  }
  // The rows with some tokens dropped, changed or added, joined into a signature.
  std::string Variant(const std::vector<std::string>& rows) {
    std::string s;
    const int change = Uniform(0, 3);
    for (const std::string& r : rows) {
      std::string row = r;
      if (change && Uniform(0, 3) == 0)
        row = Uniform(0, 1) ? row.substr(0, row.size() / 2) : row + Token() + "-";
      if (change == 3 && Uniform(0, 5) == 0) row = Row();
      s += row + ",";
    }
    if (Uniform(0, 30) == 0) s += Row();  // not a row: no comma after it
    if (Uniform(0, 30) == 0) s.insert(s.size() / 2, ":");
    if (Uniform(0, 40) == 0) s.clear();
    return s;
  }
  std::string Record(const std::string& signature) {
    switch (Uniform(0, 15)) {
      case 0:
        return signature;  // no key: the whole line is the value
      case 1:
        return "k" + signature + ":";  // the colon is last: the whole line again
      case 2:
        return "k:star";
      default:
        return "k" + std::to_string(Uniform(0, 3)) + ":" + signature;
    }
  }

 private:
  std::mt19937 rng_;
};

}  // namespace nimbo::test
