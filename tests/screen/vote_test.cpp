// The puzzle vote through the signature index against the plain vote (every clue line against
// every record), on odd signatures and on generated databases at the live game's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "app/game_screen.h"
#include "memory_files.h"
#include "practice/big_database.h"
#include "questions/odd_signatures.h"
#include "questions/puzzle_file.h"
#include "questions/reference_similar.h"
#include "screen/puzzle_id.h"

namespace nimbo {
namespace {

// The plain vote takes seconds over 100k records; sanitized builds run ten times slower, so they
// check a tenth of the records.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr size_t kLargeDatabase = 10000;
#else
constexpr size_t kLargeDatabase = 100000;
#endif

struct Votes {
  QuestionDb db;
  std::vector<std::string> questions;

  explicit Votes(std::vector<std::string> lines) : questions(std::move(lines)) {
    auto list = std::make_shared<QuestionList>();
    for (const std::string& q : questions) list->Add(q, "A");
    db.Publish(std::move(list));
  }
  std::map<std::string, int64_t> Counts(const std::vector<std::string>& clue_lines) const {
    std::map<std::string, int64_t> out;
    QuestionLinesOf(db)([&](const IndexedLines& lines) {
      for (const auto& [key, n] : VoteCounts(lines, clue_lines)) out[std::string(key)] = n;
    });
    return out;
  }
  // The key VoteForPuzzle settles on with this puzzle file, or "unknown".
  std::string Winner(const std::string& mps, const std::vector<std::string>& clue_lines) const {
    testing::MemoryFiles files;
    files.Put("mps.txt", mps);
    ScanResults scan;
    scan.ClueLines = clue_lines;
    VoteForPuzzle(files, QuestionLinesOf(db), scan);
    return scan.PuzzleKnown ? scan.PuzzleKey : "unknown";
  }
};

// The first of `names` with the most votes, provided that is more than 0.
std::string ReferenceWinner(const std::vector<std::string>& names,
                            const std::map<std::string, int64_t>& votes) {
  std::string winner = "unknown";
  int64_t best = 0;
  for (const std::string& name : names) {
    const auto it = votes.find(name);
    if (it != votes.end() && it->second > best) {
      best = it->second;
      winner = name;
    }
  }
  return winner;
}

TEST(Vote, CountsAndWinsAsThePlainVoteOnOddSignatures) {
  int decided = 0;
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    test::Adversary adv(seed);
    std::vector<std::vector<std::string>> bases;
    for (int i = 0; i < 6; ++i) bases.push_back(adv.Rows());
    std::vector<std::string> questions;
    for (int i = 0; i < 200; ++i)
      questions.push_back(adv.Record(adv.Variant(bases[static_cast<size_t>(adv.Uniform(0, 5))])));
    const Votes votes(questions);
    std::vector<std::string> clues;
    for (int i = 0; i < 6; ++i) clues.push_back(adv.Variant(bases[static_cast<size_t>(adv.Uniform(0, 5))]));
    const auto expected = test::ReferenceVote(questions, clues);
    ASSERT_EQ(votes.Counts(clues), expected);
    // The names in a seeded order, so ties fall either way.
    std::vector<std::string> names = {"k0", "k1", "k2", "k3"};
    std::shuffle(names.begin(), names.end(), std::mt19937(seed));
    std::string mps;
    for (const std::string& name : names) mps += name + ":name\n";
    const std::string winner = ReferenceWinner(names, expected);
    ASSERT_EQ(votes.Winner(mps, clues), winner);
    decided += winner != "unknown";
  }
  EXPECT_GT(decided, 10);  // the inputs give votes, not only empty counts
}

// One generated database: the six lines of a puzzle as the scan reads them, and the same lines
// with some pixels lost, so that records fall on both sides of the threshold.
void CheckGenerated(uint32_t seed, size_t records, size_t literal_lines) {
  SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(records) + " records");
  const auto db = practice::MakeBigDatabase({.seed = seed, .records = records});
  std::vector<std::string> questions;
  for (const auto& r : db.records) questions.push_back(r.question);
  const Votes votes(questions);
  std::mt19937 rng(seed);
  const auto& puzzle = db.puzzles[rng() % db.puzzles.size()];
  std::vector<std::string> names;
  ForEachPuzzleLine(db.mps, [&](std::string_view line) {
    if (CountsForVote(line)) names.emplace_back(LineKey(line));
    return true;
  });

  // The six lines find a puzzle (not always the one on screen: an earlier puzzle holding the
  // same clues wins a tie).
  EXPECT_NE(votes.Winner(db.mps, puzzle.screen_lines), "unknown");

  // Seeded lines, each thinned by dropping every n-th token, compared with the plain vote.
  std::vector<std::string> clues;
  for (size_t i = 0; i < literal_lines; ++i) {
    std::string line = puzzle.screen_lines[rng() % puzzle.screen_lines.size()];
    const size_t every = 2 + rng() % 6;
    std::string thinned;
    size_t token = 0;
    size_t start = 0;
    while (start < line.size()) {
      const size_t end = line.find_first_of("-,", start);
      if (end == std::string::npos) break;
      if (line[end] == ',' || ++token % every != 0) thinned += line.substr(start, end - start + 1);
      start = end + 1;
    }
    clues.push_back(i % 2 ? thinned : line);
  }
  const auto expected = test::ReferenceVote(questions, clues);
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(votes.Counts(clues), expected);
  EXPECT_EQ(votes.Winner(db.mps, clues), ReferenceWinner(names, expected));
}

TEST(Vote, CountsAndWinsAsThePlainVoteOnGeneratedDatabases) {
  CheckGenerated(31, 10000, 2);
  // The plain vote over the large database is the slow part: one line.
  CheckGenerated(77, kLargeDatabase, 1);
}

}  // namespace
}  // namespace nimbo
