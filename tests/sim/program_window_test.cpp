// The simulated main window: clicks become commands, and it shows the model as the shared
// painting draws it.
#include "sim/program_window.h"

#include <gtest/gtest.h>

#include <vector>

#include "input/injection.h"
#include "sim/backend.h"
#include "ui/image_canvas.h"
#include "ui/skin.h"

namespace nimbo::test {
namespace {

namespace control = ui::control;
namespace mf = platform::mouse_flags;

class ProgramWindowTest : public ::testing::Test {
 protected:
  ProgramWindowTest() {
    window.Attach(&model, nullptr, [this](int id) { commands.push_back(id); });
  }

  Point CentreOf(int id) {
    const WinRect r = sim.desktop.WindowRect(window.ControlWindow(id)).value();
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  void MoveTo(Point p) {
    sim.desktop.SendMouse({AbsoluteCoordinate(p.x, sim.desktop.ScreenWidth()),
                           AbsoluteCoordinate(p.y, sim.desktop.ScreenHeight()), mf::kMove | mf::kAbsolute});
  }
  void Button(uint32_t flag) { sim.desktop.SendMouse({0, 0, flag}); }

  // The first pixel of the button's area in the window's picture that differs from what the
  // shared painting draws for `face`, or nullopt when they agree.
  std::optional<Point> FaceDiffers(int id, ui::FaceState state) {
    const WinRect r = window.ControlRect(id);
    PixelImage expected = window.picture();
    ui::ImageCanvas canvas(expected);
    ui::PaintButtonFace(canvas, r, {model.LookOf(id), state}, nullptr);
    for (int32_t y = r.top; y < r.bottom; ++y) {
      for (int32_t x = r.left; x < r.right; ++x) {
        if (window.picture().At(x, y) != expected.At(x, y)) return Point{x, y};
      }
    }
    return std::nullopt;
  }

  sim::SimBackend sim;
  sim::ProgramWindow window{sim.desktop, {100, 100}};
  ui::MainWindow model{window};
  std::vector<int> commands;
};

TEST_F(ProgramWindowTest, AClickOnAnEnabledButtonIsItsCommand) {
  MoveTo(CentreOf(control::kAutoPlay));
  Button(mf::kLeftDown);
  EXPECT_TRUE(commands.empty());  // a button acts on release
  Button(mf::kLeftUp);
  EXPECT_EQ(commands, std::vector<int>{control::kAutoPlay});

  // Released over another button: nothing.
  Button(mf::kLeftDown);
  MoveTo(CentreOf(control::kCollapse));
  Button(mf::kLeftUp);
  EXPECT_EQ(commands.size(), 1u);

  window.EnableControl(control::kCollapse, false);
  Button(mf::kLeftDown);
  Button(mf::kLeftUp);
  EXPECT_EQ(commands.size(), 1u);
}

TEST_F(ProgramWindowTest, ButtonsShowTheFacesTheModelChooses) {
  model.SetAutoPlayLook(true);
  window.PaintPending();
  EXPECT_EQ(FaceDiffers(control::kAutoPlay, ui::FaceState::kNormal), std::nullopt) << "STOP";
  EXPECT_EQ(FaceDiffers(control::kShowHint, ui::FaceState::kDisabled), std::nullopt);

  MoveTo(CentreOf(control::kCollapse));
  Button(mf::kLeftDown);
  window.PaintPending();
  EXPECT_EQ(FaceDiffers(control::kCollapse, ui::FaceState::kPressed), std::nullopt);
  Button(mf::kLeftUp);
  window.PaintPending();
  EXPECT_EQ(FaceDiffers(control::kCollapse, ui::FaceState::kNormal), std::nullopt);
}

TEST_F(ProgramWindowTest, PaintsStatusLinesFromTheBottomEdge) {
  model.SetStatusText(2, "Games: 3", true);
  window.PaintPending();
  // Line 2 of a 227 x 328 window: (9, 196) to (111, 209).
  auto ink = [this](Rect r) {
    int n = 0;
    for (int32_t y = r.top; y < r.bottom; ++y) {
      for (int32_t x = r.left; x < r.right; ++x) n += window.picture().At(x, y) == MakeColor(255, 255, 255);
    }
    return n;
  };
  EXPECT_GT(ink({9, 196, 111, 209}), 10);
  // Collapsed to 96 rows, line 0 follows the bottom edge: (9, 75) to (152, 92).
  model.SetStatusText(0, "Playing...", true);
  const WinRect r = window.WindowRect();
  window.MoveWindow({r.left, r.top, r.right, r.bottom - 232});
  window.PaintPending();
  EXPECT_EQ(window.picture().height(), 96);
  EXPECT_GT(ink({9, 75, 152, 92}), 10);
}

}  // namespace
}  // namespace nimbo::test
