// The comparison of clue-line signatures and the split of record lines.
#include <gtest/gtest.h>

#include "questions/clue_lines.h"

namespace nimbo {
namespace {

TEST(SignatureSimilar, Table) {
  struct Case {
    const char* a;
    const char* b;
    int threshold;
    bool expected;
  };
  const Case cases[] = {
      {"01-02-,03-,", "01-02-,03-04-,", 75, true},
      {"01-02-,03-,", "01-02-,03-04-,", 70, true},
      {"01-02-,03-,", "01-02-,03-04-,", 76, false},
      // Only the rows both have are compared.
      {"01-,", "01-,05-,06-,07-,08-,09-,10-,11-,12-,", 100, true},
      // Substrings, not tokens: 12 is found inside 112.
      {"112-,", "12-,", 100, true},
      {"", "01-,", 0, false},
      {"01-,", "", 0, false},
      {"01-", "01-", 0, false},  // no comma: no rows at all
      {"01-,", ",", 0, false},   // no token: total 0
      // 7 of 10 in single precision is 70 %.
      {"01-02-03-04-05-06-07-,", "01-02-03-04-05-06-07-08-09-10-,", 70, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SignatureSimilar(c.a, c.b, c.threshold), c.expected)
        << c.a << " vs " << c.b << " at " << c.threshold;
  }
}

TEST(RecordLine, KeyAndValueParts) {
  struct Case {
    const char* line;
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"abc", "", "abc"}, {"k:", "k", "k:"}, {"k:v:w", "k", "v:w"}, {"", "", ""}, {":v", "", "v"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyPart(c.line), c.key) << c.line;
    EXPECT_EQ(ValuePart(c.line), c.value) << c.line;
  }
}

}  // namespace
}  // namespace nimbo
