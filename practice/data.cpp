/*
 * Builds the practice data by playing each puzzle in a fresh Game: it opens the puzzle, hashes the
 * rendered picture region, selects each word in turn and reads the signature of the clue line that
 * then shows it, and records each bonus object's centre relative to the puzzle origin.
 * FindDataProblem checks the collected signatures against each other within a puzzle and across
 * puzzles. FormatDataFiles turns them into CR LF text. CollectPuzzleData comes first; the other
 * two only read its result.
 */
#include "practice/data.h"

#include <cstdio>

#include "gfx/geometry.h"
#include "gfx/hash.h"
#include "gfx/image.h"
#include "gfx/line_signature.h"
#include "practice/draw.h"
#include "practice/scenes.h"
#include "questions/clue_lines.h"

namespace nimbo::practice {

namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr int32_t kSolverThreshold = 70;
constexpr int32_t kVoteThreshold = 75;

// The signature of the clue line that shows `word` once the word is selected.
std::string SignatureOf(Game& game, int word) {
  // Selecting changes the game's state. The rendered page then shows this word on one of the six
  // clue lines, which the loop finds through WordOnLine.
  SelectWord(game, word);
  const PixelImage page = RenderGame(game);
  for (int line = 0; line < 6; ++line) {
    if (game.WordOnLine(line) == word) {
      return LineSignatureOf(page, ClueLineRect(line, game.LineShift(line / 3)), kClueTextColor, 5);
    }
  }
  // Empty when no line shows the word. FindDataProblem reports that as a clue that shows no text.
  return {};
}

}  // namespace

std::vector<PuzzleData> CollectPuzzleData() {
  std::vector<PuzzleData> out;
  for (int index = 0; index < static_cast<int>(Puzzles().size()); ++index) {
    // A new Game for each puzzle, so no selection, letters or theme state from the previous puzzle
    // reaches its screens.
    Game game(SceneOptions());
    game.OpenPuzzle(index);
    const Crossword& p = *game.puzzle();
    PuzzleData data;
    data.key = p.name();
    uint32_t hash = kNoHash;
    // The hash starts from kNoHash and covers only the picture region cropped from the rendered
    // page.
    HashBitmap(CropBitmap(RenderGame(game), PuzzlePictureRect()), &hash);
    data.picture_key = HashKey(hash);
    data.list_picture_key = p.picture_key();
    for (size_t i = 0; i < p.words().size(); ++i) {
      const Word& w = p.words()[i];
      // The word's index in words() is also the number SelectWord takes.
      data.clues.push_back({SignatureOf(game, static_cast<int>(i)), w.answer, w.in_data});
    }
    for (const Bonus& b : p.bonuses()) {
      const Point centre = CellCentre(p, b.row, b.col);
      // The offset is taken from kPuzzleOrigin rather than the page corner.
      data.positions.push_back({b.kind, {centre.x - kPuzzleOrigin.x, centre.y - kPuzzleOrigin.y}});
    }
    out.push_back(std::move(data));
  }
  return out;
}

std::optional<std::string> FindDataProblem(const std::vector<PuzzleData>& puzzles) {
  for (const PuzzleData& p : puzzles) {
    for (size_t i = 0; i < p.clues.size(); ++i) {
      if (p.clues[i].signature.empty())
        return p.key + ": the clue of " + p.clues[i].answer + " shows no text";
      for (size_t j = i + 1; j < p.clues.size(); ++j) {
        const std::string& a = p.clues[i].signature;
        const std::string& b = p.clues[j].signature;
        // Each pair i < j is visited once, and both argument orders are tried, so the pair fails
        // if either direction reaches 70.
        if (SignatureSimilar(a, b, kSolverThreshold) || SignatureSimilar(b, a, kSolverThreshold)) {
          return p.key + ": the clues of " + p.clues[i].answer + " and " + p.clues[j].answer +
                 " are too much alike to tell apart";
        }
      }
    }
  }
  for (const PuzzleData& p : puzzles) {
    for (const PuzzleData& other : puzzles) {
      // Skips the puzzle itself and any other puzzle with the same key.
      if (&other == &p || other.key == p.key) continue;
      for (const ClueRecord& line : p.clues) {
        for (const ClueRecord& stored : other.clues) {
          // Only stored clues can attract a vote, because only they reach questions.txt. The check
          // uses the looser 75 rather than 70.
          if (stored.stored && SignatureSimilar(stored.signature, line.signature, kVoteThreshold)) {
            return p.key + ": the clue of " + line.answer + " would vote for " + other.key +
                   " (its clue of " + stored.answer + ")";
          }
        }
      }
    }
  }
  return std::nullopt;
}

DataFiles FormatDataFiles(const std::vector<PuzzleData>& puzzles) {
  DataFiles files;
  for (const PuzzleData& p : puzzles) {
    for (const ClueRecord& c : p.clues) {
      // Clues marked not stored are still shown and checked, but they get no record.
      if (!c.stored) continue;
      files.questions += p.key + ":" + c.signature + kLineEnd + c.answer + kLineEnd;
    }
    for (const PositionRecord& pos : p.positions) {
      char text[40];
      // Forty bytes are enough for two ints, their signs, the brackets and the comma.
      std::snprintf(text, sizeof text, "(%d,%d)", pos.offset.x, pos.offset.y);
      files.questions += p.key + ":" + pos.kind + kLineEnd + text + kLineEnd;
    }
  }
  // Every puzzle gets a name line first. Picture-key lines follow, only for the puzzles that list
  // one.
  for (const PuzzleData& p : puzzles) files.mps += p.key + ":practice puzzle" + kLineEnd;
  for (const PuzzleData& p : puzzles) {
    if (p.list_picture_key) files.mps += p.key + ":" + p.picture_key + kLineEnd;
  }
  files.version = std::string("1.1") + kLineEnd;
  return files;
}

}  // namespace nimbo::practice
