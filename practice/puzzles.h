// The practice game's crosswords: grids, clues and bonus objects, and the model built from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nimbo::practice {

enum class Direction : uint8_t { kAcross, kDown };

// A bonus object drawn on a block cell; a click on it collects it. The kind is the value of its
// position record in the question file.
struct Bonus {
  const char* kind;  // "star", "tiki" or "multipleobj"
  int row;
  int col;
};

struct ClueDef {
  const char* answer;
  const char* text;
  // False for the clues the data generator leaves out on purpose, so that a player without an
  // answer has to use the reveal button.
  bool in_data = true;
};

struct PuzzleDef {
  const char* name;               // the puzzle key of the data files, e.g. "Harbour"
  std::vector<const char*> rows;  // square grid: letters, '.' for a block
  std::vector<ClueDef> clues;     // one per word of the grid, found by answer
  std::vector<Bonus> bonuses;
  // The puzzle file names the picture key of the first display; the others are found by the
  // vote of their clue lines alone.
  bool picture_key = false;
};

// The game's puzzles in selection order.
const std::vector<PuzzleDef>& PuzzleDefs();

struct Word {
  Direction direction = Direction::kAcross;
  int number = 0;
  int row = 0;
  int col = 0;
  int length = 0;
  std::string answer;
  std::string clue;  // without the number
  bool in_data = true;
  // What a clue line shows: the number, a space and the clue.
  std::string Line() const { return std::to_string(number) + " " + clue; }
  int RowAt(int i) const { return direction == Direction::kAcross ? row : row + i; }
  int ColAt(int i) const { return direction == Direction::kAcross ? col + i : col; }
};

struct Cell {
  int row = 0;
  int col = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// A grid with its numbered words. Construction checks the definition: a square grid, a clue for every
// word, no clue without a word, bonus objects only on blocks; a bad definition throws
// std::invalid_argument, since the puzzles are the game's own data.
class Crossword {
 public:
  explicit Crossword(const PuzzleDef& desc);

  const std::string& name() const { return name_; }
  int size() const { return size_; }
  bool IsBlock(int row, int col) const;
  char Solution(int row, int col) const { return rows_[row][col]; }
  int NumberAt(int row, int col) const;  // 0 when no word starts there
  // Across words in number order, then down words in number order.
  const std::vector<Word>& words() const { return words_; }
  const std::vector<int>& across() const { return across_; }  // indices into words()
  const std::vector<int>& down() const { return down_; }
  // Index of the word through the cell in that direction, or -1.
  int WordAt(int row, int col, Direction direction) const;
  int LetterCount() const;
  const std::vector<Bonus>& bonuses() const { return bonuses_; }
  bool picture_key() const { return picture_key_; }

 private:
  std::string name_;
  int size_ = 0;
  std::vector<std::string> rows_;
  std::vector<Word> words_;
  std::vector<int> across_;
  std::vector<int> down_;
  std::vector<int> numbers_;
  std::vector<Bonus> bonuses_;
  bool picture_key_ = false;
};

// Every puzzle of PuzzleDefs(), built once.
const std::vector<Crossword>& Puzzles();

}  // namespace nimbo::practice
