// Clue-line signatures for engine tests.
#pragma once

#include <string>

namespace nimbo::testing_engine {

// One signature row holding the tokens from..to-1. With every token of the same number of
// digits, no token is found inside a row by accident.
inline std::string Row(int from, int to) {
  std::string row;
  for (int t = from; t < to; ++t) row += std::to_string(t) + "-";
  return row + ",";
}

// Three screen lines of ten tokens that share none.
inline const std::string kLineA = Row(10, 20);
inline const std::string kLineB = Row(20, 30);
inline const std::string kLineC = Row(30, 40);

}  // namespace nimbo::testing_engine
