// The main-window model: layout, status lines, button faces, enabling rules and the collapse
// geometry, against a shell that only keeps what it is told.
#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "ui/fake_shell.h"

namespace nimbo::ui {
namespace {

// A resource source that yields one bitmap, kSkinBitmap at kSkinSize, and nothing for any other
// id. Clearing has_skin makes it yield nothing at all, so fitting to the screen has no skin to
// measure.
class SkinOnly : public platform::Resources {
 public:
  std::optional<PixelImage> Bitmap(int id) override {
    if (id == kSkinBitmap && has_skin) return PixelImage(kSkinSize.x, kSkinSize.y);
    return std::nullopt;
  }
  bool has_skin = true;
};

class MainWindowTest : public ::testing::Test {
 protected:
  // Every fixture test starts after LayOutButtons, so the shell already holds each button's place
  // from ControlPlace before the test body runs.
  MainWindowTest() { model.LayOutButtons(); }
  FakeShell shell;
  MainWindow model{shell};
};

TEST(MainWindowLayout, StatusLinesHangFromTheRightAndBottomEdges) {
  const struct {
    int line;
    int32_t w, h;
    WinRect expected;
  } cases[] = {
      {0, 227, 328, {9, 307, 152, 324}}, {1, 227, 328, {168, 307, 227, 322}},
      {2, 227, 328, {9, 196, 111, 209}}, {3, 227, 328, {112, 196, 222, 209}},
      {4, 227, 328, {9, 203, 111, 218}}, {0, 227, 96, {9, 75, 152, 92}},
      {1, 227, 96, {168, 75, 227, 90}},  {2, 233, 387, {15, 255, 117, 268}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StatusLineRect(c.line, c.w, c.h), c.expected)
        << "line " << c.line << " of " << c.w << "x" << c.h;
  }
}

// The four buttons sit in two columns of two rows. An id that names no control, 1007 here, gets an
// empty rect.
TEST(MainWindowLayout, ControlPlaces) {
  const struct {
    int id;
    WinRect place;
  } cases[] = {
      {control::kShowHint, {7, 226, 105, 264}},   {control::kPlayHint, {7, 264, 105, 302}},
      {control::kAutoPlay, {117, 226, 215, 264}}, {control::kCollapse, {117, 264, 215, 302}},
      {control::kDisplay, {8, 11, 228, 191}},     {1007, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ControlPlace(c.id), c.place) << c.id;
}

// The sums are sampled on both sides of each step. Sums up to 193 give no new size, 194 through
// 240 give 233x387, 242 through 288 give 233x396, and 290 through 384 give 233x455. The width is
// 233 in every sampled case.
TEST(MainWindowLayout, WindowSizeFollowsTheScreenDensity) {
  const struct {
    int32_t sum;
    std::optional<Point> size;
  } cases[] = {{192, std::nullopt},    {193, std::nullopt},    {194, Point{233, 387}},
               {240, Point{233, 387}}, {242, Point{233, 396}}, {288, Point{233, 396}},
               {290, Point{233, 455}}, {384, Point{233, 455}}};
  for (const auto& c : cases) EXPECT_EQ(DensityWindowSize(c.sum, {227, 328}), c.size) << c.sum;
}

// The window starts at {1000, 100} with the 227x328 size. At sum 240 with a skin it becomes
// 233x387, matching DensityWindowSize, so right is 1233 and bottom 487, and the display moves to
// kDisplayPlace. At 192, or with no skin bitmap, neither the window nor the display is touched.
TEST(MainWindowLayout, FitsTheWindowOnlyOnDenseScreensWithASkin) {
  const struct {
    const char* name;
    int32_t density_sum;
    bool has_skin;
    WinRect window;
    bool display_moved;
  } cases[] = {
      {"96 dots per inch", 192, true, {1000, 100, 1227, 428}, false},
      {"120 dots per inch", 240, true, {1000, 100, 1233, 487}, true},
      {"no skin to measure", 240, false, {1000, 100, 1227, 428}, false},
  };
  for (const auto& c : cases) {
    // Each case gets a shell of its own, so one case's moves cannot show up in another's rects.
    FakeShell dense;
    dense.density_sum = c.density_sum;
    SkinOnly resources;
    resources.has_skin = c.has_skin;
    MainWindow window(dense);
    window.FitToScreenDensity(resources);
    EXPECT_EQ(dense.window, c.window) << c.name;
    EXPECT_EQ(dense.rects.count(control::kDisplay) == 1, c.display_moved) << c.name;
    if (c.display_moved) {
      EXPECT_EQ(dense.rects[control::kDisplay], kDisplayPlace) << c.name;
    }
  }
}

// Pressed wins over everything and hover wins over disabled. Only an enabled button that is
// neither pressed nor hovered shows the normal face. The three fields are pressed, hover, enabled,
// in that order.
TEST(ButtonFaces, PressedThenHoverThenDisabled) {
  const struct {
    ButtonState state;
    FaceState face;
  } cases[] = {
      {{false, false, true}, FaceState::kNormal},  {{false, false, false}, FaceState::kDisabled},
      {{false, true, true}, FaceState::kHover},    {{false, true, false}, FaceState::kHover},
      {{true, false, true}, FaceState::kPressed},  {{true, true, true}, FaceState::kPressed},
      {{true, false, false}, FaceState::kPressed}, {{true, true, false}, FaceState::kPressed},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseFace(c.state), c.face)
        << "pressed " << c.state.pressed << ", hover " << c.state.hover << ", enabled " << c.state.enabled;
  }
}

// Each look maps its four states to four bitmap ids and a label. kNone maps every state to 0 and
// has an empty label.
TEST(ButtonFaces, EachLookHasItsFourBitmaps) {
  const struct {
    ButtonLook look;
    int normal, hover, pressed, disabled;
    const char* label;
  } cases[] = {
      {ButtonLook::kAutoPlay, 150, 151, 152, 164, "AUTOPLAY"},
      {ButtonLook::kStop, 153, 154, 155, 159, "STOP"},
      {ButtonLook::kShowHint, 147, 148, 149, 163, "SHOW HINT"},
      {ButtonLook::kPlayHint, 144, 145, 146, 162, "PLAY HINT"},
      {ButtonLook::kCollapse, 138, 139, 140, 160, "COLLAPSE"},
      {ButtonLook::kExpand, 141, 142, 143, 161, "EXPAND"},
      {ButtonLook::kNone, 0, 0, 0, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ((ButtonFace{c.look, FaceState::kNormal}.bitmap()), c.normal);
    EXPECT_EQ((ButtonFace{c.look, FaceState::kHover}.bitmap()), c.hover);
    EXPECT_EQ((ButtonFace{c.look, FaceState::kPressed}.bitmap()), c.pressed);
    EXPECT_EQ((ButtonFace{c.look, FaceState::kDisabled}.bitmap()), c.disabled);
    EXPECT_EQ(FacesOf(c.look).label, c.label);
  }
}

TEST_F(MainWindowTest, LooksFollowAutoPlayAndExpanded) {
  const struct {
    bool auto_play, expanded;
    ButtonLook auto_play_button, collapse_button;
  } cases[] = {
      {false, true, ButtonLook::kAutoPlay, ButtonLook::kCollapse},
      {true, true, ButtonLook::kStop, ButtonLook::kCollapse},
      {false, false, ButtonLook::kAutoPlay, ButtonLook::kExpand},
      {true, false, ButtonLook::kStop, ButtonLook::kExpand},
  };
  // The cases run in sequence on one fixture window, so each case starts from the looks the
  // previous one left.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "auto-play " << c.auto_play << ", expanded " << c.expanded);
    const int repaints = shell.window_repaints;
    model.SetAutoPlayLook(c.auto_play);
    model.SetExpandedLook(c.expanded);
    // Each of the two look setters repaints the whole window once per call, whatever value it is
    // given.
    EXPECT_EQ(shell.window_repaints, repaints + 2);
    EXPECT_EQ(model.LookOf(control::kAutoPlay), c.auto_play_button);
    EXPECT_EQ(model.LookOf(control::kCollapse), c.collapse_button);
    EXPECT_EQ(model.LookOf(control::kShowHint), ButtonLook::kShowHint);
    EXPECT_EQ(model.LookOf(control::kPlayHint), ButtonLook::kPlayHint);
    EXPECT_EQ(model.LookOf(control::kDisplay), ButtonLook::kNone);
    // A disabled face follows the current look: 159 is kStop's disabled bitmap and 164 is
    // kAutoPlay's, from the table above.
    EXPECT_EQ(model.FaceOf(control::kAutoPlay, {.enabled = false}).bitmap(), c.auto_play ? 159 : 164);
  }
}

// Steps of the play loop as the model sees them.
using Step = std::function<void(MainWindow&)>;
// Each step is one model call. The two collapse steps differ only in the bool they pass to
// ToggleCollapse, which is true in the playing one.
const Step kAutoPlayOn = [](MainWindow& m) { m.SetAutoPlayLook(true); };
const Step kAutoPlayOff = [](MainWindow& m) { m.SetAutoPlayLook(false); };
const Step kCollapseIdle = [](MainWindow& m) { m.ToggleCollapse(false); };
const Step kCollapsePlaying = [](MainWindow& m) { m.ToggleCollapse(true); };

// Show Hint is enabled only while the window is expanded and auto-play is off, and Play Hint only
// while auto-play is off. Expanding during auto-play leaves both disabled until auto-play stops.
// Stopping auto-play while collapsed enables Play Hint alone.
TEST_F(MainWindowTest, ShowHintOnlyWhileExpandedAndNotPlaying) {
  const struct {
    const char* name;
    std::vector<Step> steps;
    bool show_hint, play_hint;
  } cases[] = {
      {"auto-play on", {kAutoPlayOn}, false, false},
      {"auto-play off again", {kAutoPlayOn, kAutoPlayOff}, true, true},
      {"collapsed", {kCollapseIdle}, false, true},
      {"auto-play stopped while collapsed", {kCollapseIdle, kAutoPlayOn, kAutoPlayOff}, false, true},
      {"expanded again", {kCollapseIdle, kCollapseIdle}, true, true},
      {"expanded while playing", {kAutoPlayOn, kCollapsePlaying, kCollapsePlaying}, false, false},
      {"stopped after expanding while playing",
       {kAutoPlayOn, kCollapsePlaying, kCollapsePlaying, kAutoPlayOff},
       true,
       true},
  };
  for (const auto& c : cases) {
    // Each case builds a fresh shell and window, without LayOutButtons, so steps from one case
    // never carry into the next.
    FakeShell fresh;
    MainWindow window(fresh);
    for (const Step& step : c.steps) step(window);
    EXPECT_EQ(fresh.IsEnabled(control::kShowHint), c.show_hint) << c.name;
    EXPECT_EQ(fresh.IsEnabled(control::kPlayHint), c.play_hint) << c.name;
  }
}

// EnableButtons switches exactly the controls in kButtons and leaves the display enabled.
TEST_F(MainWindowTest, TheUpdaterSwitchesAllFourButtons) {
  model.EnableButtons(false);
  for (int id : kButtons) EXPECT_FALSE(shell.IsEnabled(id)) << id;
  EXPECT_TRUE(shell.IsEnabled(control::kDisplay));
  model.EnableButtons(true);
  for (int id : kButtons) EXPECT_TRUE(shell.IsEnabled(id)) << id;
}

TEST_F(MainWindowTest, StartUpPutsTheButtonsAtTheirPlaces) {
  for (int id : kButtons) EXPECT_EQ(shell.rects[id], ControlPlace(id)) << id;
  // LayOutButtons places only the buttons. The display keeps the rect the window template gave it,
  // so the shell records none for it.
  EXPECT_EQ(shell.rects.count(control::kDisplay), 0u) << "the display keeps the template's place";
}

TEST_F(MainWindowTest, StatusLinesAreZeroToFour) {
  EXPECT_TRUE(model.SetStatusText(4, "four", true));
  EXPECT_EQ(shell.line_repaints, std::vector<int>{4});
  EXPECT_TRUE(model.SetStatusText(0, "quiet", false));
  EXPECT_EQ(shell.line_repaints, std::vector<int>{4});
  EXPECT_FALSE(model.SetStatusText(5, "five", true));
  EXPECT_FALSE(model.SetStatusText(-1, "minus one", true));
  EXPECT_EQ(shell.line_repaints, std::vector<int>{4});
  EXPECT_EQ(shell.window_repaints, 0);
  EXPECT_EQ(model.StatusText(4), "four");
  EXPECT_EQ(model.StatusText(0), "quiet");
  EXPECT_EQ(model.StatusText(5), "");
}

// A line is painted again only when its text changed since the last repaint asked for: alone
// when it is the only such line, with the whole window when others changed unpainted too.
TEST_F(MainWindowTest, StatusLinesPaintOnlyWhatChanged) {
  const struct {
    int line;
    const char* text;
    bool repaint;
    std::vector<int> lines;  // every line repainted alone so far
    int windows;             // whole-window repaints so far
  } steps[] = {
      {0, "Playing...", true, {0}, 0},
      {0, "Playing...", true, {0}, 0},  // the monitor tick saying it again
      {2, "Games: 1", true, {0, 2}, 0},
      {2, "Games: 1", true, {0, 2}, 0},
      {0, "Thinking...", false, {0, 2}, 0},
      {0, "Thinking...", true, {0, 2, 0}, 0},  // changed before, unpainted since
      {1, "00:01:00", false, {0, 2, 0}, 0},
      {2, "Games: 2", true, {0, 2, 0}, 1},  // line 1 waits to be painted too
      {1, "00:01:00", true, {0, 2, 0}, 1},
      {0, "Playing...", true, {0, 2, 0, 0}, 1},
  };
  int at = 0;
  for (const auto& s : steps) {
    model.SetStatusText(s.line, s.text, s.repaint);
    EXPECT_EQ(shell.line_repaints, s.lines) << "step " << at;
    EXPECT_EQ(shell.window_repaints, s.windows) << "step " << at;
    EXPECT_EQ(model.StatusText(s.line), s.text) << "step " << at;
    ++at;
  }
}

// Collapsing moves the window's bottom and every button up by 232, hides the display, disables
// Show Hint, relabels the collapse button and sets SkinRow to the offset. Expanding undoes each of
// these exactly, while collapse_offset stays 232.
TEST_F(MainWindowTest, CollapseAndExpandRestoreTheGeometry) {
  const WinRect window_before = shell.window;
  std::vector<WinRect> before;
  // The button rects are copied before toggling, so the shifted and restored places can be
  // compared with the start.
  for (int id : kButtons) before.push_back(shell.rects[id]);
  EXPECT_EQ(model.SkinRow(), 0);

  model.ToggleCollapse(false);
  EXPECT_FALSE(model.Expanded());
  EXPECT_FALSE(model.expanded_look());
  EXPECT_EQ(model.collapse_offset(), 232);
  EXPECT_EQ(model.SkinRow(), 232);
  EXPECT_EQ(shell.texts[control::kCollapse], "Expand");
  EXPECT_FALSE(shell.IsVisible(control::kDisplay));
  EXPECT_FALSE(shell.IsEnabled(control::kShowHint));
  EXPECT_EQ(shell.window, (WinRect{window_before.left, window_before.top, window_before.right,
                                   window_before.bottom - 232}));
  for (size_t i = 0; i < kButtons.size(); ++i) {
    EXPECT_EQ(shell.rects[kButtons[i]],
              (WinRect{before[i].left, before[i].top - 232, before[i].right, before[i].bottom - 232}));
  }

  model.ToggleCollapse(false);
  EXPECT_TRUE(model.Expanded());
  EXPECT_TRUE(model.expanded_look());
  EXPECT_EQ(model.collapse_offset(), 232);
  EXPECT_EQ(model.SkinRow(), 0);
  EXPECT_EQ(shell.texts[control::kCollapse], "Collapse");
  EXPECT_TRUE(shell.IsVisible(control::kDisplay));
  EXPECT_TRUE(shell.IsEnabled(control::kShowHint));
  EXPECT_EQ(shell.window, window_before);
  for (size_t i = 0; i < kButtons.size(); ++i) EXPECT_EQ(shell.rects[kButtons[i]], before[i]);
}

}  // namespace
}  // namespace nimbo::ui
