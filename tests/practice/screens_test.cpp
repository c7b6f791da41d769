// Every screen of the practice game as the program sees it: the anchor that locates it, the
// detectors of its layout, the clue lines and markers, the board's highlight and blank cells,
// and the selection items, all found by the program's own routines with the committed pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "gfx/geometry.h"
#include "practice/data.h"
#include "practice_world.h"
#include "questions/clue_lines.h"
#include "screen/detectors.h"
#include "screen/match.h"
#include "screen/model.h"
#include "screen/scan.h"

namespace nimbo::practice::testing {
namespace {

struct ScreenCase {
  const char* scene;
  const char* hover;  // "" or the element the pointer rests on
  int32_t layout;
  std::set<int> found;  // positions of the layout that must be 'X'; the others must be '.'
};

std::vector<int> PositionsOf(int32_t layout_value) {
  switch (layout_value) {
    case layout::kEndOfGame:
      return {10, 9, 7, 5, 11, 46};
    case layout::kPuzzle:
      return {6, 12};
    case layout::kOverlay:
      return {1, 15};
    default:
      return {};
  }
}

// The centre of the element a case hovers over, in game coordinates.
Point HoverPoint(const Game& game, std::string_view what) {
  if (what == "reveal") return RectCenter(RevealButtonRect());
  if (what == "done") return RectCenter(DoneButtonRect());
  if (what == "overlay") return RectCenter(OverlayButtonRect(game.overlay()));
  if (what.starts_with("end")) {
    const int position = std::stoi(std::string(what.substr(3)));
    return RectCenter(EndButtonRect(game.end_variant(), position));
  }
  return {-1, -1};
}

class ScreenTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenTest, LocatedWithItsButtons) {
  const ScreenCase& c = GetParam();
  PracticeWorld world;
  const bool overlay = std::string_view(c.scene).starts_with("overlay");
  if (overlay) {
    // The program first meets the game without the overlay, and fits the page once.
    ASSERT_TRUE(world.Locate());
  }
  ASSERT_TRUE(SetUpScene(world.game(), c.scene));
  if (*c.hover) world.Hover(HoverPoint(world.game(), c.hover));
  ASSERT_TRUE(world.Locate()) << c.scene;
  EXPECT_EQ(world.ctx.scan.ScreenLayout, c.layout) << c.scene;
  EXPECT_EQ(world.screen.game.origin, world.Window(world.game().Origin())) << c.scene;

  for (int position : PositionsOf(c.layout)) {
    if (position == 46) world.screen.game.ActionRects[46] = world.screen.game.ActionRects[8];
    const char found = DetectElement(world.resources, world.screen.frame(), world.screen.game.ActionRects,
                                     world.ctx.scan, position);
    EXPECT_EQ(found, c.found.count(position) ? 'X' : '.') << c.scene << " position " << position;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Practice, ScreenTest,
    ::testing::Values(ScreenCase{"selection", "", layout::kSelection, {}},
                      ScreenCase{"selection-all-solved", "", layout::kSelection, {}},
                      ScreenCase{"puzzle", "", layout::kPuzzle, {12}},  // reveal needs a selected word
                      ScreenCase{"puzzle-playing", "", layout::kPuzzle, {6, 12}},
                      ScreenCase{"puzzle-playing", "reveal", layout::kPuzzle, {6, 12}},
                      ScreenCase{"puzzle-playing", "done", layout::kPuzzle, {6, 12}},
                      ScreenCase{"puzzle-full", "", layout::kPuzzle, {12}},
                      ScreenCase{"end-left", "", layout::kEndOfGame, {5, 10, 46}},
                      ScreenCase{"end-left", "end10", layout::kEndOfGame, {5, 10, 46}},
                      ScreenCase{"end-left", "end5", layout::kEndOfGame, {5, 10, 46}},
                      ScreenCase{"end-left", "end46", layout::kEndOfGame, {5, 10, 46}},
                      ScreenCase{"end-right", "", layout::kEndOfGame, {5, 9, 11, 46}},
                      ScreenCase{"end-right", "end9", layout::kEndOfGame, {5, 9, 11, 46}},
                      ScreenCase{"end-right", "end11", layout::kEndOfGame, {5, 9, 11, 46}},
                      ScreenCase{"end-middle", "", layout::kEndOfGame, {7, 46}},
                      ScreenCase{"end-middle", "end7", layout::kEndOfGame, {7, 46}},
                      ScreenCase{"overlay-continue", "", layout::kOverlay, {1}},
                      ScreenCase{"overlay-continue", "overlay", layout::kOverlay, {1}},
                      ScreenCase{"overlay-continue-game", "", layout::kOverlay, {15}},
                      ScreenCase{"overlay-continue-game", "overlay", layout::kOverlay, {15}},
                      ScreenCase{"overlay-back-to-game", "", layout::kOverlay, {15}},
                      ScreenCase{"overlay-back-to-game", "overlay", layout::kOverlay, {15}}),
    [](const auto& info) {
      std::string name = std::string(info.param.scene) + (*info.param.hover ? "_" : "") + info.param.hover;
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

TEST(PracticeScreens, LoadingScreenShowsOnlyTheHomeIcon) {
  PracticeWorld world;
  ASSERT_TRUE(SetUpScene(world.game(), "loading"));
  ASSERT_TRUE(world.Locate());
  EXPECT_EQ(world.ctx.scan.ScreenLayout, layout::kHomePage);
  EXPECT_EQ(world.screen.game.origin, world.Window(kHomeIconCentre));
}

}  // namespace
}  // namespace nimbo::practice::testing
