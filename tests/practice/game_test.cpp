// The practice game's rules, played through its own input: selecting, typing, backspace,
// finishing and getting words wrong, the reveal and done buttons, bonus objects, overlays, the
// selection and end screens, and the clock.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "gfx/geometry.h"
#include "image_compare.h"
#include "practice/draw.h"
#include "practice/game.h"
#include "practice/scenes.h"

namespace nimbo::practice {
namespace {

constexpr int kHarbour = 0;
constexpr int kKitchen = 2;
constexpr int kForest = 7;

int WordIndex(const Game& game, std::string_view answer) {
  const auto& words = game.puzzle()->words();
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i].answer == answer) return static_cast<int>(i);
  }
  ADD_FAILURE() << "no word " << answer;
  return -1;
}

std::string SelectedAnswer(const Game& game) {
  return game.selected_word() < 0 ? ""
                                  : game.puzzle()->words()[static_cast<size_t>(game.selected_word())].answer;
}

// The word's cells as text, '_' for an empty cell.
std::string Letters(const Game& game, std::string_view answer) {
  const Word& w = game.puzzle()->words()[static_cast<size_t>(WordIndex(game, answer))];
  std::string out;
  for (int i = 0; i < w.length; ++i) {
    const char c = game.Letter(w.RowAt(i), w.ColAt(i));
    out += c ? c : '_';
  }
  return out;
}

Game Playing(int puzzle, GameOptions options = SceneOptions()) {
  Game game(options);
  game.OpenPuzzle(puzzle);
  return game;
}

TEST(PracticeGame, ClickingACellSelectsAWord) {
  struct Case {
    std::vector<Cell> clicks;
    const char* selected;
    int clicks_on_nothing;
  };
  const Case cases[] = {
      {{{0, 3}}, "CRAB", 0},                  // across first
      {{{0, 3}, {0, 3}}, "BOAT", 0},          // again: the other direction
      {{{0, 3}, {0, 3}, {0, 3}}, "CRAB", 0},  // and back
      {{{1, 3}}, "BOAT", 0},                  // no across word through the cell
      {{{0, 0}, {0, 1}}, "CRAB", 0},          // another cell of the word, no down word there
      {{{2, 5}, {2, 5}}, "DOCK", 0},
      {{{0, 4}}, "", 1},              // a block
      {{{0, 3}, {0, 4}}, "CRAB", 1},  // a block leaves the selection alone
  };
  for (const Case& c : cases) {
    Game game = Playing(kHarbour);
    for (const Cell& cell : c.clicks) ClickCell(game, cell.row, cell.col);
    EXPECT_EQ(SelectedAnswer(game), c.selected)
        << c.clicks.size() << " clicks ending at " << c.clicks.back().row << "," << c.clicks.back().col;
    EXPECT_EQ(game.cursor(), 0);
    EXPECT_EQ(game.stats().clicks_on_nothing, c.clicks_on_nothing);
  }
}

TEST(PracticeGame, SelectingAClueScrollsItsListIntoViewWithMarkers) {
  Game game = Playing(kHarbour);
  // Down list: BOAT, DOCK, BUOY, SAILOR, PIER.
  EXPECT_EQ(game.ListOffset(1), 0);
  EXPECT_FALSE(game.MarkerShown(51, 1));
  EXPECT_TRUE(game.MarkerShown(52, 1));
  EXPECT_EQ(game.LineShift(1), 5);
  ClickCell(game, 3, 2);  // SAILOR, through MAST
  ClickCell(game, 3, 2);
  ASSERT_EQ(SelectedAnswer(game), "SAILOR");
  EXPECT_EQ(game.ListOffset(1), 1);
  EXPECT_TRUE(game.MarkerShown(51, 1));
  EXPECT_TRUE(game.MarkerShown(52, 1));
  EXPECT_EQ(game.LineShift(1), 0);
  EXPECT_EQ(game.WordOnLine(5), game.selected_word());
  // The up marker scrolls back; a click on a clue line selects its word.
  ClickRect(game, MarkerRect(51, 1));
  EXPECT_EQ(game.ListOffset(1), 0);
  ClickRect(game, ClueLineRect(4, game.LineShift(1)));
  EXPECT_EQ(SelectedAnswer(game), "DOCK");
}

TEST(PracticeGame, TypingFillsTheWordAndJudgesItAtTheEnd) {
  struct Case {
    const char* keys;  // '.' is a Backspace
    const char* letters;
    int right;
    int wrong;
    const char* selected;
    int cursor;
  };
  const Case cases[] = {
      {"CRAB", "CRAB", 1, 0, "", 0},
      {"CRAX", "CRAX", 0, 1, "CRAB", 0},   // wrong: stays, typing starts over
      {"CRAX.CRAB", "CRAB", 1, 1, "", 0},  // Backspace and the whole word again
      {"CRAXCRAB", "CRAB", 1, 1, "", 0},   // or just the word again
      {"CR..", "____", 0, 0, "CRAB", 0},
      {"CR.", "C___", 0, 0, "CRAB", 1},
      {"...CRAB", "CRAB", 1, 0, "", 0},  // Backspace on the first empty cell does nothing
      {"CRAX...", "_RAX", 0, 1, "CRAB", 0},
      {"C.RAB", "RAB_", 0, 0, "CRAB", 3},
  };
  for (const Case& c : cases) {
    Game game = Playing(kHarbour);
    ClickCell(game, 0, 0);
    TypeText(game, c.keys);
    EXPECT_EQ(Letters(game, "CRAB"), c.letters) << c.keys;
    EXPECT_EQ(game.stats().words_right, c.right) << c.keys;
    EXPECT_EQ(game.stats().words_wrong, c.wrong) << c.keys;
    EXPECT_EQ(SelectedAnswer(game), c.selected) << c.keys;
    EXPECT_EQ(game.cursor(), c.cursor) << c.keys;
    EXPECT_EQ(game.WordSolved(WordIndex(game, "CRAB")), c.right > 0) << c.keys;
  }
}

TEST(PracticeGame, WrongWordIsShownUntilTheNextKey) {
  Game game = Playing(kHarbour);
  ClickCell(game, 0, 0);
  TypeText(game, "CRAX");
  EXPECT_EQ(game.wrong_word(), WordIndex(game, "CRAB"));
  TypeText(game, "C");
  EXPECT_EQ(game.wrong_word(), -1);
}

TEST(PracticeGame, LettersOfSolvedCrossingWordsStay) {
  Game game = Playing(kHarbour);
  SolveWord(game, WordIndex(game, "CRAB"));
  ClickCell(game, 1, 3);
  ASSERT_EQ(SelectedAnswer(game), "BOAT");
  TypeText(game, "XOAT");  // the B of CRAB cannot be overtyped
  EXPECT_EQ(Letters(game, "BOAT"), "BOAT");
  EXPECT_EQ(game.stats().words_right, 2);
}

TEST(PracticeGame, RevealFillsTheSelectedWord) {
  Game game = Playing(kHarbour);
  ClickRect(game, RevealButtonRect());
  EXPECT_EQ(game.stats().clicks_on_nothing, 1);
  ClickCell(game, 6, 0);
  ClickRect(game, RevealButtonRect());
  EXPECT_EQ(Letters(game, "GULL"), "GULL");
  EXPECT_TRUE(game.WordSolved(WordIndex(game, "GULL")));
  EXPECT_EQ(game.stats().words_revealed, 1);
  EXPECT_EQ(game.stats().words_right, 0);
  EXPECT_EQ(SelectedAnswer(game), "");
}

TEST(PracticeGame, DoneEndsThePuzzleOnlyWhenTheBoardIsFull) {
  struct Case {
    const char* fern;  // how FERN is typed; its N crosses no other word
    int solved;
    int with_errors;
  };
  for (const Case& c : {Case{"FERN", 1, 0}, Case{"FERX", 0, 1}}) {
    Game game = Playing(kForest);
    ClickRect(game, DoneButtonRect());
    EXPECT_EQ(game.screen(), ScreenId::kPuzzle);
    EXPECT_EQ(game.stats().clicks_on_nothing, 1);
    ClickCell(game, 0, 0);
    TypeText(game, c.fern);
    for (const char* answer : {"ELM", "MOSS", "OWL", "LOG"}) {
      if (!game.WordSolved(WordIndex(game, answer))) SolveWord(game, WordIndex(game, answer));
    }
    ASSERT_TRUE(game.BoardFull());
    ClickRect(game, DoneButtonRect());
    EXPECT_EQ(game.screen(), ScreenId::kEnd) << c.fern;
    EXPECT_EQ(game.stats().puzzles_solved, c.solved) << c.fern;
    EXPECT_EQ(game.stats().puzzles_with_errors, c.with_errors) << c.fern;
    EXPECT_EQ(game.solved(kForest), c.solved == 1) << c.fern;
  }
}

TEST(PracticeGame, ClickingABonusObjectCollectsItOnce) {
  struct Case {
    int puzzle;
    int stars;
    int tikis;
    int multipleobjs;
  };
  for (const Case& c : {Case{kHarbour, 1, 0, 0}, Case{kKitchen, 0, 1, 2}}) {
    Game game = Playing(c.puzzle);
    const auto& bonuses = game.puzzle()->bonuses();
    for (const Bonus& b : bonuses) ClickCell(game, b.row, b.col);
    for (const Bonus& b : bonuses) ClickCell(game, b.row, b.col);
    EXPECT_EQ(game.stats().stars, c.stars);
    EXPECT_EQ(game.stats().tikis, c.tikis);
    EXPECT_EQ(game.stats().multipleobjs, c.multipleobjs);
    EXPECT_EQ(game.stats().clicks_on_nothing, static_cast<int>(bonuses.size()));
    EXPECT_EQ(game.stats().bonus_reclicks, static_cast<int>(bonuses.size()));
    EXPECT_EQ(game.stats().clicks_on_bonuses, static_cast<int>(bonuses.size()));
    for (size_t i = 0; i < bonuses.size(); ++i) EXPECT_TRUE(game.BonusCollected(static_cast<int>(i)));
  }
}

// Every click falls into exactly one kind, on every screen: a sweep of the page on the
// selection, loading, puzzle (with an overlay too), end and leaving screens.
TEST(PracticeGame, EveryClickIsCountedAsOneKind) {
  GameOptions options = SceneOptions();
  options.leave_ms = 1000;
  Game game(options);
  game.Tick(1000);
  const auto sweep = [&game] {
    for (int32_t y = 0; y < 600; y += 37) {
      for (int32_t x = 0; x < 848; x += 29) game.Click({x, y});
    }
  };
  const auto kinds = [](const GameStats& s) {
    return s.clicks_on_cells + s.clicks_on_clues + s.clicks_on_bonuses + s.clicks_on_buttons +
           s.clicks_on_tiles + s.clicks_on_nothing;
  };
  game.ShowSelection();
  sweep();  // opens a puzzle, then clicks the loading screen
  game.OpenPuzzle(kKitchen);
  sweep();
  game.ShowOverlay(OverlayKind::kContinue);
  sweep();
  game.ShowEnd(EndVariant::kLeft);
  sweep();  // leaves the end screen: the rest fall on a screen that is going
  const GameStats& s = game.stats();
  EXPECT_EQ(kinds(s), s.clicks);
  EXPECT_GT(s.clicks_on_cells, 0);
  EXPECT_GT(s.clicks_on_tiles, 0);
  EXPECT_GT(s.clicks_on_buttons, 0);
  EXPECT_GT(s.clicks_while_leaving, 0);
  EXPECT_GE(s.clicks_on_nothing, s.bonus_reclicks + s.clicks_while_leaving);
}

TEST(PracticeGame, OverlayCoversTheGameAfterEveryNthWordUntilItsButton) {
  GameOptions options = SceneOptions();
  options.overlay_every_words = 2;
  Game game = Playing(kHarbour, options);
  SolveWord(game, WordIndex(game, "CRAB"));
  EXPECT_EQ(game.overlay(), OverlayKind::kNone);
  ClickCell(game, 2, 3);
  TypeText(game, "ANCHOX");  // a wrong word counts too
  ASSERT_NE(game.overlay(), OverlayKind::kNone);
  EXPECT_EQ(game.stats().overlays_shown, 1);
  EXPECT_EQ(game.Origin(), kHomeIconCentre);
  // Covered: keys and clicks on the game do nothing.
  const int typed = game.stats().letters_typed;
  TypeText(game, "ANCHOR");
  EXPECT_EQ(game.stats().letters_typed, typed);
  game.Click({20, 580});  // the clue panel, under the overlay
  EXPECT_EQ(game.stats().clicks_on_nothing, 1);
  ClickRect(game, OverlayButtonRect(game.overlay()));
  EXPECT_EQ(game.overlay(), OverlayKind::kNone);
  EXPECT_EQ(game.stats().overlays_closed, 1);
  EXPECT_EQ(SelectedAnswer(game), "ANCHOR");
}

std::vector<OverlayKind> OverlayKinds(uint32_t seed) {
  GameOptions options = SceneOptions();
  options.overlay_every_words = 1;
  options.seed = seed;
  Game game = Playing(kKitchen, options);
  std::vector<OverlayKind> kinds;
  for (size_t i = 0; i < game.puzzle()->words().size(); ++i) {
    if (game.WordSolved(static_cast<int>(i))) continue;
    SolveWord(game, static_cast<int>(i));
    kinds.push_back(game.overlay());
    ClickRect(game, OverlayButtonRect(game.overlay()));
  }
  return kinds;
}

TEST(PracticeGame, OverlayKindsFollowTheSeed) {
  const auto first = OverlayKinds(7);
  EXPECT_EQ(OverlayKinds(7), first);
  std::set<OverlayKind> seen(first.begin(), first.end());
  EXPECT_EQ(seen, (std::set<OverlayKind>{OverlayKind::kContinue, OverlayKind::kContinueGame,
                                         OverlayKind::kBackToGame}));
  EXPECT_NE(OverlayKinds(8), first);
}

TEST(PracticeGame, SelectionOpensAPuzzleAfterLoading) {
  GameOptions options;
  options.loading_ms = 500;
  options.overlay_every_words = 0;
  Game game(options);
  game.Tick(1000);
  game.Click({TileRect(0).right + 5, TileRect(0).top + 10});  // between two tiles
  EXPECT_EQ(game.stats().clicks_on_nothing, 1);
  ClickRect(game, TileRect(3));
  EXPECT_EQ(game.screen(), ScreenId::kLoading);
  EXPECT_EQ(game.puzzle_index(), 3);
  game.Tick(1499);
  EXPECT_EQ(game.screen(), ScreenId::kLoading);
  game.Tick(1500);
  EXPECT_EQ(game.screen(), ScreenId::kPuzzle);
  EXPECT_EQ(game.stats().puzzles_opened, 1);
}

TEST(PracticeGame, EndScreenButtons) {
  struct Case {
    EndVariant variant;
    int position;
    ScreenId screen;
    std::vector<int> buttons_left;  // when the end screen stays
  };
  const Case cases[] = {
      {EndVariant::kLeft, 5, ScreenId::kEnd, {10, 46}},  {EndVariant::kLeft, 10, ScreenId::kSelection, {}},
      {EndVariant::kLeft, 46, ScreenId::kSelection, {}}, {EndVariant::kRight, 9, ScreenId::kEnd, {5, 11, 46}},
      {EndVariant::kRight, 11, ScreenId::kPuzzle, {}},   {EndVariant::kMiddle, 7, ScreenId::kEnd, {46}},
  };
  for (const Case& c : cases) {
    Game game(SceneOptions());
    game.OpenPuzzle(kHarbour);
    game.MarkSolved(1, true);
    game.ShowEnd(c.variant);
    ClickRect(game, EndButtonRect(c.variant, c.position));
    EXPECT_EQ(game.screen(), c.screen) << c.position;
    if (c.screen == ScreenId::kEnd) {
      EXPECT_EQ(game.end_buttons(), c.buttons_left) << c.position;
    }
    if (c.screen == ScreenId::kPuzzle) {
      EXPECT_EQ(game.puzzle_index(), 2);  // the next unsolved one
    }
    const GameStats& s = game.stats();
    EXPECT_EQ(s.bonuses_claimed + s.ratings + s.prizes, c.screen == ScreenId::kEnd ? 1 : 0) << c.position;
  }
  Game game(SceneOptions());
  game.ShowEnd(EndVariant::kLeft);
  game.Click({400, 580});
  EXPECT_EQ(game.stats().clicks_on_nothing, 1);
}

TEST(PracticeGame, FinishedPuzzlesCycleThroughTheEndVariantsAndPlayAgainStartsFresh) {
  Game game(SceneOptions());
  const EndVariant expected[] = {EndVariant::kLeft, EndVariant::kRight, EndVariant::kMiddle,
                                 EndVariant::kLeft};
  for (const EndVariant variant : expected) {
    game.OpenPuzzle(kForest);
    EXPECT_FALSE(game.BoardFull());  // every opening starts with an empty board
    FillBoard(game);
    ClickRect(game, DoneButtonRect());
    EXPECT_EQ(game.end_variant(), variant);
    ClickRect(game, EndButtonRect(variant, 46));
    EXPECT_EQ(game.screen(), ScreenId::kSelection);
  }
  EXPECT_EQ(game.stats().puzzles_solved, 4);
}

// A screen being left keeps showing, without its buttons, until the next one has loaded: the
// program's scan must see the buttons gone before the screen changes.
TEST(PracticeGame, ScreensBeingLeftWaitWithoutTheirButtons) {
  GameOptions options = SceneOptions();
  options.leave_ms = 1000;
  Game game(options);
  game.Tick(10000);
  game.OpenPuzzle(kForest);
  FillBoard(game);
  ClickRect(game, DoneButtonRect());
  EXPECT_EQ(game.screen(), ScreenId::kPuzzle);
  EXPECT_TRUE(game.leaving());
  EXPECT_EQ(game.stats().puzzles_solved, 1);
  ClickRect(game, DoneButtonRect());
  EXPECT_EQ(game.stats().clicks_on_nothing, 1);
  game.Tick(10999);
  EXPECT_EQ(game.screen(), ScreenId::kPuzzle);
  game.Tick(11000);
  EXPECT_EQ(game.screen(), ScreenId::kEnd);
  EXPECT_FALSE(game.leaving());

  ClickRect(game, EndButtonRect(game.end_variant(), 46));
  EXPECT_EQ(game.screen(), ScreenId::kEnd);
  EXPECT_TRUE(game.leaving());
  game.Tick(12000);
  EXPECT_EQ(game.screen(), ScreenId::kSelection);

  game.OpenPuzzle(kHarbour);
  game.ShowOverlay(OverlayKind::kBackToGame);
  ClickRect(game, OverlayButtonRect(OverlayKind::kBackToGame));
  EXPECT_EQ(game.stats().overlays_closed, 1);
  EXPECT_EQ(game.overlay(), OverlayKind::kBackToGame);
  const int typed = game.stats().letters_typed;
  ClickCell(game, 0, 0);
  TypeText(game, "C");
  EXPECT_EQ(game.stats().letters_typed, typed);
  game.Tick(13000);
  EXPECT_EQ(game.overlay(), OverlayKind::kNone);
}

TEST(PracticeGame, FullBoardEndsByItselfWhenDoneIsNotPressed) {
  GameOptions options = SceneOptions();
  options.auto_finish_ms = 4000;
  Game game(options);
  game.Tick(1000);
  game.OpenPuzzle(kForest);
  FillBoard(game);
  game.Tick(2000);  // seen full from here
  game.Tick(5999);
  EXPECT_EQ(game.screen(), ScreenId::kPuzzle);
  game.Tick(6000);
  EXPECT_EQ(game.screen(), ScreenId::kEnd);
  EXPECT_EQ(game.stats().puzzles_solved, 1);
}

TEST(PracticeGame, PlayTimeFollowsTheClockAcrossItsWrap) {
  Game game;
  game.Tick(0xFFFFF000u);
  game.Tick(0x1000u);
  EXPECT_EQ(game.stats().play_ms, 0x2000u);
}

// The browser view draws the page straight into its window: the same pixels as a page of the
// area's size copied there, for pages wider, narrower, taller and shorter than the game, and for
// areas that leave the picture.
TEST(PracticeGame, PageDrawnInPlaceEqualsAPageCopiedThere) {
  const Game game = Playing(0);
  const Rect areas[] = {
      {8, 80, 8 + kPageWidth - 1, 80 + kPageHeight - 1},  // the fitted window
      {8, 80, 1031, 799},                                 // wider and taller than the game
      {8, 80, 400, 300},                                  // part of the game
      {-30, -20, 900, 700},                               // past every edge of the picture
      {500, 700, 1200, 1000},                             // below the game only, clipped
  };
  Game other;
  other.ShowOverlay(OverlayKind::kContinue);
  PixelImage game_page;
  for (const Rect& area : areas) {
    const Color backdrop = MakeColor(1, 2, 3);
    PixelImage expected(1040, 810, backdrop);
    PixelImage page(area.right - area.left + 1, area.bottom - area.top + 1);
    DrawPage(game, page);
    for (int32_t y = 0; y < page.height(); ++y) {
      for (int32_t x = 0; x < page.width(); ++x) {
        if (expected.Contains(area.left + x, area.top + y))
          expected.Set(area.left + x, area.top + y, page.At(x, y));
      }
    }
    // The game page kept between draws first holds another screen, whose pixels must not show.
    PixelImage actual(1040, 810, backdrop);
    DrawPageAt(other, actual, area, game_page);
    actual = PixelImage(1040, 810, backdrop);
    DrawPageAt(game, actual, area, game_page);
    EXPECT_TRUE(test::ImagesEqual(actual, expected))
        << area.left << "," << area.top << "," << area.right << "," << area.bottom;
  }
}

}  // namespace
}  // namespace nimbo::practice
