// The puzzle and selection screens as the scan reads them: highlight, blank cells, clue lines
// and markers, selection items; and the generated data files identifying and answering every
// puzzle through the program's own vote, picture lookup and solver.
#include <gtest/gtest.h>

#include <atomic>

#include "engine/decision.h"
#include "gfx/geometry.h"
#include "practice/data.h"
#include "practice/draw.h"
#include "practice_world.h"
#include "questions/puzzle_file.h"
#include "questions/questions_file.h"
#include "screen/capture.h"
#include "screen/detectors.h"
#include "screen/match.h"
#include "screen/puzzle_id.h"
#include "screen/scan.h"

namespace nimbo::practice::testing {
namespace {

const std::vector<PuzzleData>& Data() {
  static const std::vector<PuzzleData> data = CollectPuzzleData();
  return data;
}

bool InSelectedWord(const Game& game, int row, int col) {
  if (game.selected_word() < 0) return false;
  const Word& w = game.puzzle()->words()[static_cast<size_t>(game.selected_word())];
  for (int i = 0; i < w.length; ++i) {
    if (w.RowAt(i) == row && w.ColAt(i) == col) return true;
  }
  return false;
}

class PuzzleScreenTest : public ::testing::TestWithParam<const char*> {};

TEST_P(PuzzleScreenTest, BoardAndCluesReadAsTheGameShowsThem) {
  PracticeWorld world;
  ASSERT_TRUE(SetUpScene(world.game(), GetParam()));
  ASSERT_TRUE(world.Locate());
  ASSERT_EQ(world.ctx.scan.ScreenLayout, layout::kPuzzle);
  const Game& game = world.game();
  const Crossword& p = *game.puzzle();
  const PixelImage& frame = world.screen.frame();
  const Point origin = world.screen.game.origin;
  const Rect board = BoardRectAt(origin);

  // The highlight is the cursor cell of the selected word, with no near-black pixel inside.
  const auto box = FindColorBounds(frame, kCursorCellColor, board, 25, 45);
  if (game.selected_word() >= 0) {
    const Word& w = p.words()[static_cast<size_t>(game.selected_word())];
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(*box, world.Window(CellRect(p, w.RowAt(game.cursor()), w.ColAt(game.cursor()))));
    EXPECT_EQ(CountColor(frame, 0x000000, GrowRect(*box, -2), 25), 0);
  } else {
    EXPECT_FALSE(box.has_value());
  }

  // A white area of 19 x 34 exists in exactly the empty cells outside the selected word.
  const PixelImage white(19, 34, 0xFFFFFF);
  std::optional<Point> first_blank;
  for (int r = 0; r < p.size(); ++r) {
    for (int c = 0; c < p.size(); ++c) {
      if (p.IsBlock(r, c)) continue;
      const bool blank = game.Letter(r, c) == 0 && !InSelectedWord(game, r, c);
      const Rect cell = world.Window(CellRect(p, r, c));
      const bool found = MatchTemplate(CropBitmap(frame, cell), white, 95).has_value();
      EXPECT_EQ(found, blank) << GetParam() << " cell " << r << "," << c;
      if (blank && !first_blank) first_blank = RectCenter(cell);
    }
  }
  const auto blank = FindBitmap(world.resources, frame, 303, board, 95);
  ASSERT_EQ(blank.has_value(), first_blank.has_value());
  if (blank) {
    // The scan's first blank point lies in a blank cell, and clicking it selects a word there.
    const Point game_point{blank->x - world.Window(Point{0, 0}).x, blank->y - world.Window(Point{0, 0}).y};
    bool inside_blank_cell = false;
    for (int r = 0; r < p.size(); ++r) {
      for (int c = 0; c < p.size(); ++c) {
        if (!p.IsBlock(r, c) && game.Letter(r, c) == 0 && PointInRect(CellRect(p, r, c), game_point)) {
          inside_blank_cell = true;
        }
      }
    }
    EXPECT_TRUE(inside_blank_cell);
  }

  EXPECT_GE(CountColor(frame, kCluePanelColor, CluePanelRectAt(origin), 25), 1000);

  // Markers and lines: every shown clue reads as the signature stored for it.
  for (int half = 0; half < 2; ++half) {
    EXPECT_EQ(world.Marker(kUpperMarker, half) == 'X', game.MarkerShown(51, half));
    EXPECT_EQ(world.Marker(kLowerMarker, half) == 'X', game.MarkerShown(52, half));
  }
  world.ReadClueLines();
  std::vector<std::string> expected;
  std::vector<bool> selected;
  for (int line = 0; line < 6; ++line) {
    const int word = game.WordOnLine(line);
    if (word < 0) continue;
    expected.push_back(
        Data()[static_cast<size_t>(game.puzzle_index())].clues[static_cast<size_t>(word)].signature);
    selected.push_back(word == game.selected_word());
  }
  EXPECT_EQ(world.ctx.scan.ClueLines, expected);
  EXPECT_EQ(world.ctx.scan.ClueLineSelected, selected);
}

INSTANTIATE_TEST_SUITE_P(Practice, PuzzleScreenTest,
                         ::testing::Values("puzzle", "puzzle-playing", "puzzle-wrong", "puzzle-full"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

TEST(PracticeSelection, PickPointsFindTheFirstOpenPuzzleOrEveryTick) {
  struct Case {
    const char* scene;
    std::vector<int> expected_tiles;  // tiles whose item the scan picks, in its order
    bool ticks;
  };
  const std::vector<int> all = [] {
    std::vector<int> v;
    for (size_t i = 0; i < Puzzles().size(); ++i) v.push_back(static_cast<int>(i));
    return v;
  }();
  for (const Case& c : {Case{"selection", {0}, false}, Case{"selection-solved", {1}, false},
                        Case{"selection-all-solved", all, true}}) {
    PracticeWorld world;
    ASSERT_TRUE(SetUpScene(world.game(), c.scene));
    ASSERT_TRUE(world.Locate());
    ASSERT_EQ(world.ctx.scan.ScreenLayout, layout::kSelection);
    PickPoints(world.resources, world.screen.frame(), world.screen.game.origin, world.ctx.scan);
    std::vector<Point> expected;
    for (int tile : c.expected_tiles) {
      const Rect t = TileRect(tile);
      const Rect badge = BadgeRect(tile);
      expected.push_back(
          world.Window(c.ticks ? Point{badge.left + 9, badge.top + 8} : Point{t.left + 4, t.top + 4}));
    }
    EXPECT_EQ(world.ctx.scan.PickPoints, expected) << c.scene;
    // Each picked point opens its puzzle.
    for (size_t i = 0; i < expected.size(); ++i) {
      Game game(SceneOptions());
      SetUpScene(game, c.scene);
      const Point page{expected[i].x - world.Window(Point{0, 0}).x,
                       expected[i].y - world.Window(Point{0, 0}).y};
      game.Click(page);
      EXPECT_EQ(game.screen(), ScreenId::kPuzzle);
      EXPECT_EQ(game.puzzle_index(), c.expected_tiles[i]);
    }
  }
}

// Every puzzle, as the program meets it with the generated files: the picture key or the vote
// names it, and the solver answers every stored clue once it is selected.
TEST(PracticeData, FilesIdentifyAndAnswerEveryPuzzle) {
  const DataFiles files = FormatDataFiles(Data());
  for (size_t index = 0; index < Puzzles().size(); ++index) {
    const Crossword& p = Puzzles()[index];
    const PuzzleData& data = Data()[index];
    PracticeWorld world;
    world.files.Put("mps.txt", files.mps);
    auto records = std::make_shared<QuestionList>();
    ASSERT_TRUE(ReadQuestionFile(files.questions, *records));
    world.ctx.questions.Publish(records);
    world.game().OpenPuzzle(static_cast<int>(index));
    ASSERT_TRUE(world.Locate());

    // First display: its picture key is the one the files hold.
    EXPECT_EQ(PictureKey(world.screen.frame(), world.screen.game.origin), data.picture_key) << p.name();
    EXPECT_EQ(LookUpPictureKey(files.mps, data.picture_key),
              p.picture_key() ? std::optional<std::string>(p.name()) : std::nullopt)
        << p.name();

    for (size_t w = 0; w < p.words().size(); ++w) {
      const Word& word = p.words()[w];
      SelectWord(world.game(), static_cast<int>(w));
      ASSERT_TRUE(world.Locate());
      world.ReadClueLines();
      world.ctx.scan.PuzzleKey = "unknown";
      VoteForPuzzle(world.files, QuestionLinesOf(world.ctx.questions), world.ctx.scan);
      EXPECT_EQ(world.ctx.scan.PuzzleKey, p.name()) << "vote with " << word.answer << " selected";

      SolverSnapshot snapshot;
      snapshot.ClueLines = world.ctx.scan.ClueLines;
      snapshot.ClueLineSelected = world.ctx.scan.ClueLineSelected;
      snapshot.PuzzleKey = p.name();
      snapshot.records = std::make_shared<const IndexedQuestions>(records);
      snapshot.ScreenLayout = layout::kPuzzle;
      snapshot.BoardRect = BoardRectAt(world.screen.game.origin);
      snapshot.BoardOrigin = world.screen.game.origin;
      std::atomic<bool> unanswered{false};
      const SolverResult result = Engine::Solve(snapshot, unanswered);
      if (word.in_data) {
        EXPECT_EQ(result.text, std::optional<std::string>(word.answer)) << p.name() << " " << word.answer;
      } else {
        // A clue left out: no answer, and a bonus object's position (if any) is offered instead.
        EXPECT_FALSE(result.text.has_value()) << word.answer;
        EXPECT_TRUE(unanswered.load()) << word.answer;
        if (!p.bonuses().empty()) {
          const Bonus& b = p.bonuses()[0];
          EXPECT_TRUE(PointInRect(world.Window(CellRect(p, b.row, b.col)), result.point)) << p.name();
        }
      }
    }
  }
}

}  // namespace
}  // namespace nimbo::practice::testing
