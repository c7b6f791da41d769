// The data files the program plays the practice game with, made from the game's own screens:
// questions.txt (clue-line signatures as the scan reads them, with answers, and the positions of
// bonus objects), mps.txt (puzzle names and picture keys) and a version marker.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gfx/image.h"

namespace nimbo::practice {

struct ClueRecord {
  std::string signature;  // as LineSignatureOf reads the clue's line
  std::string answer;
  bool stored = true;  // false: left out of questions.txt on purpose
};

struct PositionRecord {
  std::string kind;  // "star", "tiki" or "multipleobj"
  Point offset;      // the object's centre relative to the origin
};

struct PuzzleData {
  std::string key;
  std::vector<ClueRecord> clues;
  std::vector<PositionRecord> positions;
  std::string picture_key;  // "0x%08x" of the picture region on the first display
  bool list_picture_key = false;
};

struct DataFiles {
  std::string questions;
  std::string mps;
  std::string version;
};

constexpr const char* kVersionFileName = "crosswordcove_hd.version.dat";

// Reads every puzzle of the game off its rendered screens.
std::vector<PuzzleData> CollectPuzzleData();

// The first reason the data would mislead the program, or nullopt: two clue lines of one puzzle
// 70 % similar (either way round), so the solver could answer one with the other; or a clue line
// of one puzzle 75 % similar to a stored clue of another, so it would vote for that puzzle.
std::optional<std::string> FindDataProblem(const std::vector<PuzzleData>& puzzles);

// The three files' contents; every line ends in CR LF.
DataFiles FormatDataFiles(const std::vector<PuzzleData>& puzzles);

}  // namespace nimbo::practice
