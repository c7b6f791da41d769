/*
 * Tests the solver run on its own, outside Decide. A table of snapshots covers the 70 percent
 * token-share threshold, exact puzzle-key matching, which selected line answers, and position
 * records (star, tiki, multipleobj) placed on the board. ParsePosition and SolverThreadProc get
 * their own checks. A randomized test compares Solve, which uses the index, with a plain scan in
 * database order using the reference similarity check.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/decision.h"
#include "engine/signature_rows.h"
#include "practice/big_database.h"
#include "questions/reference_similar.h"

namespace nimbo {
namespace {

using namespace testing_engine;

// Stored signatures with a chosen share of a screen line's tokens.
const std::string kSevenOfTenA = Row(10, 17);
// Six of kLineA's ten tokens is 60 percent, below the threshold that seven of ten (70 percent)
// reaches.
const std::string kSixOfTenA = Row(10, 16);
// A hundred-token line separates 69 percent from 70 percent exactly.
const std::string kLine100 = Row(100, 200);

// One solver case. expected is the point Solve returns, text its typed answer, unanswered the
// final ClueUnanswered value, and screen_layout defaults to the puzzle screen.
struct SolverCase {
  const char* name;
  std::vector<std::string> lines;
  std::vector<bool> selected;
  std::string key;
  std::vector<std::pair<std::string, std::string>> records;
  Point expected;
  const char* text;  // null: no typed answer
  bool unanswered;
  int32_t screen_layout = layout::kPuzzle;
};

SolverSnapshot SnapshotOf(const SolverCase& c) {
  SolverSnapshot s;
  s.ClueLines = c.lines;
  s.ClueLineSelected = c.selected;
  s.PuzzleKey = c.key;
  auto list = std::make_shared<QuestionList>();
  for (const auto& [q, a] : c.records) list->Add(q, a);
  s.records = std::make_shared<const IndexedQuestions>(list);
  s.ScreenLayout = c.screen_layout;
  // The board of a scan at origin (300, 200).
  s.BoardOrigin = {300, 200};
  // A position record's offset is added to the origin and must fall inside this screen rectangle,
  // edges included. For example, star (-100,100) gives (200,300), which is inside; (100,50) gives
  // (400,250), which is outside; and (12,70) gives (312,270), the corner, which is taken.
  s.BoardRect = {-180, 270, 312, 761};
  return s;
}

const Point kTyped = kTypedAnswer;
const Point kNone = kNoAnswer;

const SolverCase kSolverCases[] = {
    {"EarlierOfTwoSimilarRecordsWins",
     {kLineA},
     {true},
     "P1",
     {{"P1:" + kLineA, "FIRST"}, {"P1:" + kLineA, "SECOND"}},
     kTyped,
     "FIRST",
     false},
    {"MatchOnUnselectedLineDoesNotStopTheSearch",
     {kLineA, kLineB},
     {false, true},
     "P1",
     {{"P1:" + kLineA, "NOTSELECTED"}, {"P1:" + kLineB, "SELECTED"}},
     kTyped,
     "SELECTED",
     false},
    {"SelectedLineWithoutRecordIsUnanswered",
     {kLineA, kLineB},
     {false, true},
     "P1",
     {{"P1:" + kLineA, "A"}},
     kNone,
     nullptr,
     true},
    {"SevenOfTenTokensMatchAtSeventy",
     {kLineA},
     {true},
     "P1",
     {{"P1:" + kSevenOfTenA, "SEVEN"}},
     kTyped,
     "SEVEN",
     false},
    {"SixOfTenTokensDoNotMatch", {kLineA}, {true}, "P1", {{"P1:" + kSixOfTenA, "SIX"}}, kNone, nullptr, true},
    {"SixtyNineOfHundredDoNotMatch",
     {kLine100},
     {true},
     "P1",
     {{"P1:" + Row(100, 169), "X"}},
     kNone,
     nullptr,
     true},
    {"SeventyOfHundredMatch", {kLine100}, {true}, "P1", {{"P1:" + Row(100, 170), "Y"}}, kTyped, "Y", false},
    {"OtherPuzzleKeyNeverMatches", {kLineA}, {true}, "P1", {{"P2:" + kLineA, "OTHER"}}, kNone, nullptr, true},
    {"KeyComparisonIsCaseSensitive",
     {kLineA},
     {true},
     "P1",
     {{"p1:" + kLineA, "LOWER"}},
     kNone,
     nullptr,
     true},
    {"EmptyPuzzleKeyMatchesNothing", {kLineA}, {true}, "", {{":" + kLineA, "EMPTY"}}, kNone, nullptr, true},
    {"EmptyDatabase", {kLineA}, {true}, "P1", {}, kNone, nullptr, true},
    {"EmptyCluePanel",
     {},
     {},
     "P1",
     {{"P1:" + kLineA, "A"}, {"P1:star", "(10,100)"}},
     Point{310, 300},
     nullptr,
     false},
    {"NoLineSelectedLeavesClueAnswered",
     {kLineA},
     {false},
     "P1",
     {{"P1:" + kLineA, "A"}},
     kNone,
     nullptr,
     false},
    {"FirstSelectedLineWithAnswerWins",
     {kLineA, kLineB, kLineC},
     {true, true, true},
     "P1",
     {{"P1:" + kLineC, "C"}, {"P1:" + kLineB, "B"}},
     kTyped,
     "B",
     true},
    {"SelectionFlagsShorterThanLines",
     {kLineA, kLineB},
     {true},
     "P1",
     {{"P1:" + kLineB, "B"}},
     kNone,
     nullptr,
     true},
    {"NotThePuzzleScreen",
     {kLineA},
     {true},
     "P1",
     {{"P1:" + kLineA, "A"}},
     kNone,
     nullptr,
     false,
     layout::kEndOfGame},
    // Position records: board rectangle (-180, 270, 312, 761), origin (300, 200).
    {"StarOnTheBoardIsTaken", {}, {}, "P1", {{"P1:star", "(-100,100)"}}, Point{200, 300}, nullptr, false},
    {"StarOffTheBoardIsSkipped", {}, {}, "P1", {{"P1:star", "(100,50)"}}, kNone, nullptr, false},
    {"BoardEdgesAreInside", {}, {}, "P1", {{"P1:star", "(12,70)"}}, Point{312, 270}, nullptr, false},
    {"LaterStarBeatsEarlierTiki",
     {},
     {},
     "P1",
     {{"P1:tiki", "(1,100)"}, {"P1:star", "(2,100)"}},
     Point{302, 300},
     nullptr,
     false},
    {"TikiBeatsEarlierMultipleObj",
     {},
     {},
     "P1",
     {{"P1:multipleobj", "(1,100)"}, {"P1:tiki", "(2,100)"}, {"P1:tiki", "(3,100)"}},
     Point{302, 300},
     nullptr,
     false},
    {"FirstMultipleObjWhenAlone",
     {},
     {},
     "P1",
     {{"P1:multipleobj", "(4,100)"}, {"P1:multipleobj", "(5,100)"}},
     Point{304, 300},
     nullptr,
     false},
    {"MalformedPositionIsSkipped",
     {},
     {},
     "P1",
     {{"P1:star", "7,8"}, {"P1:star", "(-1,-1)"}, {"P1:tiki", "(6,100)"}},
     Point{306, 300},
     nullptr,
     false},
    {"PositionKindMustBeExact",
     {},
     {},
     "P1",
     {{"P1:stars", "(1,100)"}, {"P1:Star", "(1,100)"}},
     kNone,
     nullptr,
     false},
    {"PositionOfAnotherPuzzleIsIgnored", {}, {}, "P1", {{"P2:star", "(1,100)"}}, kNone, nullptr, false},
    {"TypedAnswerBeatsPosition",
     {kLineA},
     {true},
     "P1",
     {{"P1:star", "(1,100)"}, {"P1:" + kLineA, "WORD"}},
     kTyped,
     "WORD",
     false},
    {"UnansweredLineStillTakesPosition",
     {kLineA},
     {true},
     "P1",
     {{"P1:star", "(1,100)"}},
     Point{301, 300},
     nullptr,
     true},
};

// After recording a failure it still returns the first case, so callers always get a valid
// reference.
const SolverCase& CaseNamed(std::string_view name) {
  for (const auto& c : kSolverCases) {
    if (name == c.name) return c;
  }
  ADD_FAILURE() << "no case " << name;
  return kSolverCases[0];
}

class SolveTable : public testing::TestWithParam<SolverCase> {};

TEST_P(SolveTable, Result) {
  const SolverCase& c = GetParam();
  std::atomic<bool> unanswered{true};  // every run lowers it first
  // The table starts the flag raised, so cases expecting false check that Solve lowers it.
  const SolverResult r = Engine::Solve(SnapshotOf(c), unanswered);
  EXPECT_EQ(r.point, c.expected);
  if (c.text) {
    ASSERT_TRUE(r.text.has_value());
    EXPECT_EQ(*r.text, c.text);
  } else {
    EXPECT_FALSE(r.text.has_value());
  }
  EXPECT_EQ(unanswered.load(), c.unanswered);
}

INSTANTIATE_TEST_SUITE_P(Solver, SolveTable, testing::ValuesIn(kSolverCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Only text that starts with '(' parses; anything else, including a leading blank, gives (-1,-1).
// A single number fills both coordinates, and values beyond the int32 range clamp to its limits.
TEST(ParsePosition, AnswerLines) {
  const struct {
    const char* line;
    Point expected;
  } cases[] = {
      {"(7)", {7, 7}},
      {"7,8", {-1, -1}},
      {"(-100,100)", {-100, 100}},
      {"(+3, 4)", {3, 4}},  // blanks before a number are skipped, as atoi does
      {"(12abc,5x)", {12, 5}},
      {"(x,y)", {0, 0}},
      {"()", {0, 0}},
      {"(5,)", {5, 0}},
      {"", {-1, -1}},
      {" (1,2)", {-1, -1}},
      {"((1),(2))", {1, 2}},
      {"(99999999999,-99999999999)", {2147483647, -2147483647 - 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParsePosition(c.line), c.expected) << c.line;
}

TEST(SolverThreadProc, PublishesBeforeLoweringBusy) {
  PlayState play;
  play.SolverBusy = true;
  // The answer must be visible once busy is seen down, so it is published first.
  Engine::SolverThreadProc(play, SnapshotOf(CaseNamed("EarlierOfTwoSimilarRecordsWins")));
  EXPECT_FALSE(play.SolverBusy.load());
  EXPECT_EQ(play.AnswerPoint(), kTypedAnswer);
  EXPECT_EQ(play.AnswerText(), "FIRST");

  // A run without a typed answer leaves AnswerText alone.
  play.SolverBusy = true;
  play.SetAnswerText("KEPT");
  Engine::SolverThreadProc(play, SnapshotOf(CaseNamed("StarOnTheBoardIsTaken")));
  EXPECT_EQ(play.AnswerPoint(), (Point{200, 300}));
  EXPECT_EQ(play.AnswerText(), "KEPT");
  EXPECT_FALSE(play.SolverBusy.load());
}

// A run finds the records of its puzzle and the similar ones through the index: against the
// run written plainly (every record's key, then the plain comparison in database order) on a
// generated database, each screen line of seeded puzzles selected in turn, some thinned.
TEST(Solve, AnswersAsThePlainRunOnAGeneratedDatabase) {
  // A fresh seed each time is printed in the trace, so a failing round can be replayed. The
  // database itself always uses seed 5.
  const uint32_t seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  const auto db = practice::MakeBigDatabase({.seed = 5, .records = 10000});
  auto list = std::make_shared<QuestionList>();
  for (const auto& r : db.records) list->Add(r.question, r.answer);
  const auto records = std::make_shared<const IndexedQuestions>(list);
  int answered = 0;
  for (int round = 0; round < 20; ++round) {
    const auto& puzzle = db.puzzles[rng() % db.puzzles.size()];
    SolverSnapshot s;
    s.ClueLines = puzzle.screen_lines;
    // Drops every third token of one line now and then, so that lines fall short of the threshold.
    std::string& line = s.ClueLines[rng() % s.ClueLines.size()];
    // Splits at each '-' or ',' and keeps the separator. Every third token is dropped, and the
    // closing ',' is always kept: "10-11-12-13-," becomes "10-11-13-,".
    if (rng() % 2) {
      std::string thinned;
      size_t token = 0;
      for (size_t start = 0, end; (end = line.find_first_of("-,", start)) != std::string::npos;
           start = end + 1) {
        if (line[end] == ',' || ++token % 3 != 0) thinned += line.substr(start, end - start + 1);
      }
      line = thinned;
    }
    s.ClueLineSelected.assign(s.ClueLines.size(), false);
    s.ClueLineSelected[rng() % s.ClueLines.size()] = true;
    // One round in ten uses a key that has no records.
    s.PuzzleKey = rng() % 10 ? puzzle.key : "Cove99999";
    s.records = records;
    s.ScreenLayout = layout::kPuzzle;
    // A wide board puts any position record on it; only the text and the flag are compared.
    s.BoardRect = {-1000, -1000, 1000, 1000};

    std::optional<std::string> expected;
    bool expected_unanswered = false;
    // The reference takes the first selected line, then the first record in database order whose
    // key matches exactly and whose signature is at least 70 percent similar. It stops at the
    // first answer.
    for (size_t i = 0; i < s.ClueLines.size() && !expected; ++i) {
      if (!s.ClueLineSelected[i]) continue;
      for (const auto& r : db.records) {
        const size_t colon = r.question.find(':');
        if (r.question.substr(0, colon) == s.PuzzleKey &&
            test::ReferenceSimilar(r.question.substr(colon + 1), s.ClueLines[i], 70)) {
          expected = r.answer;
          break;
        }
      }
      expected_unanswered = !expected;
    }
    // Starts lowered, so rounds expecting an unanswered clue check that Solve raises it.
    std::atomic<bool> unanswered{false};
    const SolverResult result = Engine::Solve(s, unanswered);
    ASSERT_EQ(result.text, expected) << "round " << round << ", puzzle " << s.PuzzleKey;
    ASSERT_EQ(unanswered.load(), expected_unanswered) << "round " << round;
    answered += expected.has_value();
  }
  // At least six of the 20 rounds must find an answer, so the comparison covers the answered case.
  EXPECT_GT(answered, 5);
}

}  // namespace
}  // namespace nimbo
