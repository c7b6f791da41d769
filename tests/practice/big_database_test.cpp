#include "practice/big_database.h"

#include <gtest/gtest.h>

#include "questions/clue_lines.h"
#include "questions/questions_file.h"

namespace nimbo::practice {
namespace {

const BigDatabase& Db() {
  static const BigDatabase db = MakeBigDatabase({.seed = 11, .records = 3000});
  return db;
}

TEST(BigDatabase, SameSeedSameBytesOtherSeedOtherBytes) {
  const auto again = MakeBigDatabase({.seed = 11, .records = 3000});
  EXPECT_EQ(FormatBigQuestions(again), FormatBigQuestions(Db()));
  EXPECT_EQ(again.mps, Db().mps);
  EXPECT_NE(FormatBigQuestions(MakeBigDatabase({.seed = 12, .records = 3000})), FormatBigQuestions(Db()));
}

// Every clue signature is one the scan could have written: nine rows of increasing x positions
// below 192, "0%d-" below 10; every position record holds "(x,y)".
TEST(BigDatabase, RecordsHaveTheScansShape) {
  ASSERT_EQ(Db().records.size(), 3000u);
  size_t signature_bytes = 0, signatures = 0, positions = 0;
  for (const BigRecord& r : Db().records) {
    const std::string value = ValuePart(r.question);
    if (value == "star" || value == "tiki" || value == "multipleobj") {
      ++positions;
      EXPECT_EQ(r.answer.front(), '(') << r.answer;
      continue;
    }
    ++signatures;
    signature_bytes += value.size();
    int rows = 0, last = -1;
    std::string token;
    for (char c : value) {
      if (c == ',') {
        ++rows;
        last = -1;
      } else if (c == '-') {
        const int x = std::stoi(token);
        EXPECT_EQ(token, x < 10 ? "0" + std::to_string(x) : std::to_string(x));
        EXPECT_GT(x, last);
        EXPECT_LT(x, 192);
        last = x;
        token.clear();
      } else {
        token += c;
      }
    }
    EXPECT_EQ(rows, 9) << r.question;
    EXPECT_TRUE(token.empty());
  }
  EXPECT_GT(positions, 0u);
  // About 1.5 KB a record, as the live game's database holds.
  EXPECT_GT(signature_bytes / signatures, 1000u);
  EXPECT_LT(signature_bytes / signatures, 2000u);
}

TEST(BigDatabase, QuestionFileReadsBackAsTheRecords) {
  QuestionList list;
  ASSERT_TRUE(ReadQuestionFile(FormatBigQuestions(Db()), list));
  ASSERT_EQ(list.size(), Db().records.size());
  for (size_t i = 0; i < list.size(); ++i) {
    ASSERT_EQ(list[i].question, Db().records[i].question);
    ASSERT_EQ(list[i].answer, Db().records[i].answer);
  }
}

// Each screen line passes the vote's threshold against its own stored clue, and some screen
// lines also pass against a clue of another puzzle: the near-duplicates a vote must outweigh.
TEST(BigDatabase, ScreenLinesFindTheirPuzzleAndSomeOthers) {
  size_t foreign = 0;
  for (size_t p : {10, 40, 70}) {
    const BigPuzzle& puzzle = Db().puzzles[p];
    ASSERT_EQ(puzzle.screen_lines.size(), 6u);
    EXPECT_EQ(std::count(puzzle.selected.begin(), puzzle.selected.end(), true), 1);
    EXPECT_NE(Db().mps.find(puzzle.key + ":"), std::string::npos);
    for (const std::string& line : puzzle.screen_lines) {
      bool own = false;
      for (const BigRecord& r : Db().records) {
        if (!SignatureSimilar(ValuePart(r.question), line, 75)) continue;
        if (KeyPart(r.question) == puzzle.key) {
          own = true;
        } else {
          ++foreign;
        }
      }
      EXPECT_TRUE(own) << puzzle.key << " " << line;
    }
  }
  EXPECT_GT(foreign, 0u);
}

}  // namespace
}  // namespace nimbo::practice
