// Question databases at the size of the live game's (thousands of puzzles of about 30 clues),
// for benchmarks and tests. Clue lines are drawn in the game's font and read the way the scan
// reads them, so their signatures have the rows, runs and token spread of real ones. Seeded: the
// same options give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nimbo::practice {

struct BigDatabaseOptions {
  uint32_t seed = 1;
  size_t records = 10000;  // question records, position records included
  int clues_per_puzzle = 30;
  // Share of clues whose text also appears in an earlier puzzle, drawn again with the same or a
  // one-pixel shifted start: near-duplicates across puzzles, which is what makes a vote close.
  int repeated_clue_percent = 10;
};

struct BigRecord {
  std::string question;  // key ':' signature, or key ':' star / tiki / multipleobj
  std::string answer;    // the word, or "(x,y)" for a position record
};

struct BigPuzzle {
  std::string key;
  // Six clue lines as a scan of this puzzle's screen reads them: stored clues drawn again with a
  // few pixels lost or gained, as a capture of the live game differs from the stored one.
  std::vector<std::string> screen_lines;
  std::vector<bool> selected;  // one flag per screen line; exactly one is raised
};

struct BigDatabase {
  std::vector<BigRecord> records;  // database order
  std::vector<BigPuzzle> puzzles;
  std::string mps;  // the puzzle file: one "key:name" line per puzzle, some picture keys
};

BigDatabase MakeBigDatabase(const BigDatabaseOptions& options);

// questions.txt for the records: question and answer lines, each ended by CR LF.
std::string FormatBigQuestions(const BigDatabase& db);

}  // namespace nimbo::practice
