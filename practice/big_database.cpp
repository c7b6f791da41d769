/*
 * Builds a seeded practice puzzle database: clue-line signature records with answers, optional
 * marker-position records, each puzzle's six screen lines with one marked selected, and an mps
 * text listing puzzles. Maker owns the one random generator; MakeBigDatabase draws words, clue
 * texts and rendered signatures from it in a fixed order, so equal options give an identical
 * database. FormatBigQuestions turns the records into alternating question and answer lines.
 */
#include "practice/big_database.h"

#include <cstdio>
#include <random>

#include "gfx/image.h"
#include "gfx/line_signature.h"
#include "ui/bitmap_font.h"

namespace nimbo::practice {

namespace {

constexpr int32_t kLineWidth = 192;
constexpr int32_t kLineHeight = 9;
constexpr Color kPanel = 0x5B6DFB;
constexpr Color kText = 0xFFFFFF;
constexpr int32_t kTextTolerance = 5;

constexpr const char* kSyllables[] = {"ka",  "ro",  "mi", "ten", "sa", "lu",  "ver", "o",  "pan", "di",
                                      "na",  "gre", "al", "tho", "ce", "bu",  "rin", "ex", "ma",  "sto",
                                      "qui", "le",  "fa", "mon", "is", "tra", "e",   "wh", "y",   "ph"};

class Maker {
 public:
  explicit Maker(uint32_t seed) : rng_(seed) {}

  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  // True with chance p/100: p of 0 or less never passes, 100 or more always does.
  bool Percent(int p) { return Uniform(0, 99) < p; }

  std::string Word(int min_syllables, int max_syllables) {
    std::string w;
    const int n = Uniform(min_syllables, max_syllables);
    for (int i = 0; i < n; ++i) w += kSyllables[Uniform(0, std::size(kSyllables) - 1)];
    return w;
  }

  // "<number> <words>", as the game writes a clue line, filling most of the line's width.
  std::string ClueText() {
    std::string text = std::to_string(Uniform(1, 40));
    // The target width is drawn between 130 and 188 pixels; words are added until the next one
    // would pass it, so the text always keeps at least its number.
    const int32_t target = Uniform(130, kLineWidth - 4);
    while (true) {
      std::string word = Word(1, 4);
      if (Percent(15)) word[0] = static_cast<char>(word[0] - 'a' + 'A');
      const std::string longer = text + " " + word;
      if (ui::TextWidth(longer) > target) break;
      text = longer;
    }
    return text;
  }

  // The clue drawn at `x` on the panel colour and read as the scan reads a line; `noise` pixels
  // of the line are flipped between text and panel first.
  std::string Signature(const std::string& text, int32_t x, int noise) {
    PixelImage line(kLineWidth, kLineHeight, kPanel);
    // Drawn twice a pixel apart: the live game's clue font is bolder than ours, and its lines
    // hold about 1.5 KB of signature.
    ui::DrawText(line, x, 0, text, kText, 1);
    ui::DrawText(line, x + 1, 0, text, kText, 1);
    for (int i = 0; i < noise; ++i) {
      const int32_t px = Uniform(0, kLineWidth - 1);
      const int32_t py = Uniform(0, kLineHeight - 1);
      // The same pixel can be drawn twice and flipped back, so `noise` is only an upper bound on
      // the pixels changed.
      line.Set(px, py, line.At(px, py) == kText ? kPanel : kText);
    }
    return LineSignatureOf(line, {0, 0, kLineWidth - 1, kLineHeight - 1}, kText, kTextTolerance);
  }

 private:
  std::mt19937 rng_;
};

struct Clue {
  std::string text;
  int32_t x = 1;
};

}  // namespace

BigDatabase MakeBigDatabase(const BigDatabaseOptions& options) {
  Maker m(options.seed);
  BigDatabase db;
  db.records.reserve(options.records);
  std::vector<std::string> earlier;  // clue texts of earlier puzzles
  for (int number = 1; db.records.size() < options.records; ++number) {
    char key[32];
    std::snprintf(key, sizeof key, "Cove%05d", number);
    BigPuzzle puzzle{key, {}, {}};
    std::vector<Clue> clues;
    // At least six clues, since the screen lines below read clues[0] to clues[5].
    const int count = std::max(6, options.clues_per_puzzle + m.Uniform(-3, 3));
    for (int i = 0; i < count; ++i) {
      // Reused texts come only from earlier puzzles, as this puzzle's texts join `earlier` after
      // it is built; their x of 0 to 2 can shift the same text's signature.
      if (!earlier.empty() && m.Percent(options.repeated_clue_percent)) {
        clues.push_back({earlier[static_cast<size_t>(m.Uniform(0, static_cast<int>(earlier.size()) - 1))],
                         m.Uniform(0, 2)});
      } else {
        clues.push_back({m.ClueText(), 1});
      }
    }
    for (const Clue& c : clues) {
      // Records stop at exactly options.records, even partway through a puzzle, which is still
      // kept with its screen lines.
      if (db.records.size() == options.records) break;
      db.records.push_back({puzzle.key + ":" + m.Signature(c.text, c.x, 0), m.Word(1, 3)});
    }
    for (const char* kind : {"star", "tiki", "multipleobj"}) {
      if (db.records.size() == options.records || !m.Percent(30)) continue;
      db.records.push_back({puzzle.key + ":" + kind, "(" + std::to_string(m.Uniform(-180, 300)) + "," +
                                                         std::to_string(m.Uniform(40, 500)) + ")"});
    }
    const int selected = m.Uniform(0, 5);
    for (int i = 0; i < 6; ++i) {
      puzzle.screen_lines.push_back(
          m.Signature(clues[static_cast<size_t>(i)].text, clues[static_cast<size_t>(i)].x, m.Uniform(0, 6)));
      puzzle.selected.push_back(i == selected);
    }
    for (const Clue& c : clues) earlier.push_back(c.text);
    db.mps += puzzle.key + ":Crossword Cove puzzle " + std::to_string(number) + "\r\n";
    // Every fifth puzzle also gets a second mps line holding a hex value.
    if (number % 5 == 0) {
      char picture[16];
      std::snprintf(picture, sizeof picture, "0x%08x", static_cast<unsigned>(m.Uniform(0, 0x7FFFFFFF)));
      db.mps += puzzle.key + ":" + picture + "\r\n";
    }
    db.puzzles.push_back(std::move(puzzle));
  }
  return db;
}

std::string FormatBigQuestions(const BigDatabase& db) {
  size_t size = 0;
  // Plus 4 for the two CRLF pairs, so the reserve fits the output exactly.
  for (const BigRecord& r : db.records) size += r.question.size() + r.answer.size() + 4;
  std::string out;
  out.reserve(size);
  for (const BigRecord& r : db.records) {
    out += r.question;
    out += "\r\n";
    out += r.answer;
    out += "\r\n";
  }
  return out;
}

}  // namespace nimbo::practice
