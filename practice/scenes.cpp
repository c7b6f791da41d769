/*
 * Names game states and reaches each one by driving a Game with the clicks and keys a player would
 * use. kScenes pairs every name with a setup function; SetUpScene maps the aliases "end" and
 * "overlay" and runs the match on the game it is handed. The helpers work in page coordinates:
 * SelectWord clicks a word's first cell, SolveWord types its answer, FillBoard solves what is left
 * and FinishPuzzle opens a puzzle, fills it and presses Done. Setups expect a fresh game made with
 * SceneOptions.
 */
#include "practice/scenes.h"

#include "gfx/geometry.h"

namespace nimbo::practice {

namespace {

struct Scene {
  const char* name;
  void (*set_up)(Game&);
};

// Solves the first `count` across words in number order; count must not pass the size of across(),
// as the index is not checked.
void SolveFirstWords(Game& game, int count) {
  for (int i = 0; i < count; ++i) SolveWord(game, game.puzzle()->across()[static_cast<size_t>(i)]);
}

// Opening, filling every word and clicking Done is the path the end-screen scenes take to reach an
// end screen.
void FinishPuzzle(Game& game, int index) {
  game.OpenPuzzle(index);
  FillBoard(game);
  ClickRect(game, DoneButtonRect());
}

const Scene kScenes[] = {
    {"selection", [](Game&) {}},
    {"selection-solved",
     [](Game& g) {
       // Marks puzzles 0, 2 and 5 solved directly, without playing them.
       for (int i : {0, 2, 5}) g.MarkSolved(i, true);
     }},
    {"selection-all-solved",
     [](Game& g) {
       for (int i = 0; i < g.puzzle_count(); ++i) g.MarkSolved(i, true);
     }},
    {"loading",
     [](Game& g) {
       g.OpenPuzzle(0);
       g.ShowLoading();
     }},
    {"puzzle", [](Game& g) { g.OpenPuzzle(0); }},
    {"puzzle-playing",
     [](Game& g) {
       g.OpenPuzzle(2);  // Kitchen: long lists that scroll
       SolveFirstWords(g, 4);
       const Crossword& p = *g.puzzle();
       SolveWord(g, p.down()[0]);
       // Clicks the cell under the first bonus object, which sits on a block, so the object is
       // collected as a player's click would collect it.
       ClickCell(g, p.bonuses()[0].row, p.bonuses()[0].col);
       // Leave the sixth down word selected, half typed.
       SelectWord(g, p.down()[5]);
       // Only the first two letters are typed, so this down word stays unsolved and selected when
       // the picture is taken.
       TypeText(g, p.words()[static_cast<size_t>(p.down()[5])].answer.substr(0, 2));
     }},
    {"puzzle-wrong",
     [](Game& g) {
       g.OpenPuzzle(0);
       const Word& w = g.puzzle()->words()[0];
       ClickCell(g, w.row, w.col);
       // words()[0] is the first across word; typing X over its whole length fills it with a wrong
       // answer.
       TypeText(g, std::string(static_cast<size_t>(w.length), 'X'));
     }},
    {"puzzle-full",
     [](Game& g) {
       g.OpenPuzzle(7);
       FillBoard(g);
     }},
    {"end-left", [](Game& g) { FinishPuzzle(g, 0); }},
    {"end-right",
     [](Game& g) {
       // Puzzle 7 is finished and button 10 of the left end screen clicked before puzzle 1 is
       // finished.
       FinishPuzzle(g, 7);
       ClickRect(g, EndButtonRect(EndVariant::kLeft, 10));
       FinishPuzzle(g, 1);
     }},
    {"end-middle",
     [](Game& g) {
       // Each of puzzles 7, 1 and 4 is finished and left through button 46 of whichever end
       // variant is showing; ShowEnd then sets the middle variant whatever the game chose.
       for (int i : {7, 1, 4}) {
         FinishPuzzle(g, i);
         ClickRect(g, EndButtonRect(g.end_variant(), 46));
       }
       FinishPuzzle(g, 0);
       g.ShowEnd(EndVariant::kMiddle);
     }},
    {"overlay-continue",
     [](Game& g) {
       g.OpenPuzzle(0);
       SolveFirstWords(g, 2);
       // The overlay is shown by call, since SceneOptions sets overlay_every_words to 0.
       g.ShowOverlay(OverlayKind::kContinue);
     }},
    {"overlay-continue-game",
     [](Game& g) {
       g.OpenPuzzle(3);
       SolveFirstWords(g, 1);
       g.ShowOverlay(OverlayKind::kContinueGame);
     }},
    {"overlay-back-to-game", [](Game& g) { g.ShowOverlay(OverlayKind::kBackToGame); }},
};

}  // namespace

std::vector<std::string> SceneNames() {
  std::vector<std::string> names;
  for (const Scene& s : kScenes) names.emplace_back(s.name);
  return names;
}

GameOptions SceneOptions() {
  GameOptions options;
  // Zeroes the overlay interval and the loading and leave times of the default options; every
  // scene, the reference cutter and WebPage::AtScreen build their games with these.
  options.overlay_every_words = 0;
  options.loading_ms = 0;
  options.leave_ms = 0;
  return options;
}

bool SetUpScene(Game& game, std::string_view name) {
  // The plain names show each screen's first arrangement.
  if (name == "end") name = "end-left";
  if (name == "overlay") name = "overlay-continue";
  // Names are compared exactly, case included; the first entry with the name is run.
  for (const Scene& s : kScenes) {
    if (name == s.name) {
      s.set_up(game);
      return true;
    }
  }
  return false;
}

Point CellCentre(const Crossword& puzzle, int row, int col) {
  return RectCenter(CellRect(puzzle, row, col));
}

void ClickCell(Game& game, int row, int col) {
  game.Click(CellCentre(*game.puzzle(), row, col));
}

void ClickRect(Game& game, const Rect& rect) {
  game.Click(RectCenter(rect));
}

void TypeText(Game& game, std::string_view letters) {
  // '.' becomes kVkBack; every other character goes through as its byte value, with no case
  // change.
  for (char c : letters) game.KeyDown(c == '.' ? kVkBack : static_cast<uint16_t>(c));
}

void SelectWord(Game& game, int word) {
  const Word& w = game.puzzle()->words()[static_cast<size_t>(word)];
  ClickCell(game, w.row, w.col);
  // A down word whose first cell an across word also crosses may be left unselected by the first
  // click, so the cell is clicked once more; the selection is not checked again afterwards.
  if (game.selected_word() != word) ClickCell(game, w.row, w.col);
}

void SolveWord(Game& game, int word) {
  SelectWord(game, word);
  TypeText(game, game.puzzle()->words()[static_cast<size_t>(word)].answer);
}

void FillBoard(Game& game) {
  for (size_t i = 0; i < game.puzzle()->words().size(); ++i) {
    // Words already solved, for instance through letters typed for crossing words, are skipped
    // rather than typed again.
    if (!game.WordSolved(static_cast<int>(i))) SolveWord(game, static_cast<int>(i));
  }
}

}  // namespace nimbo::practice
