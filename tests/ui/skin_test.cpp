// Painting of the skinned window: which skin rows show, where the status lines land, and faces
// that tell their states apart without bitmaps.
#include "ui/skin.h"

#include <gtest/gtest.h>

#include <set>

#include "ui/fake_shell.h"
#include "ui/image_canvas.h"

namespace nimbo::ui {
namespace {

// InkOf counts this colour. Status text and face labels are expected to show up in it.
constexpr Color kWhite = MakeColor(255, 255, 255);

// A skin whose every pixel tells where it came from; never pure white.
PixelImage NumberedSkin() {
  // The first channel holds x cut to 8 bits, and the other two hold the low and high bytes of y.
  // So comparing a painted pixel with skin.At tells which skin row it was copied from.
  PixelImage skin(kSkinSize.x, kSkinSize.y);
  for (int32_t y = 0; y < skin.height(); ++y) {
    for (int32_t x = 0; x < skin.width(); ++x)
      skin.Set(x, y,
               MakeColor(static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(y >> 8)));
  }
  return skin;
}

// Counts white pixels inside and outside the rectangle.
struct Ink {
  int inside = 0;
  int outside = 0;
};
// Looks at every pixel of the picture and sorts each white one by whether it falls inside r.
Ink InkOf(const PixelImage& picture, const WinRect& r) {
  Ink ink;
  for (int32_t y = 0; y < picture.height(); ++y) {
    for (int32_t x = 0; x < picture.width(); ++x) {
      if (picture.At(x, y) != kWhite) continue;
      // The rectangle is half-open: right and bottom are outside, as with At.
      const bool in = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
      (in ? ink.inside : ink.outside)++;
    }
  }
  return ink;
}

TEST(SkinPainting, CollapsedWindowShowsTheSkinFromTheCollapseRow) {
  FakeShell shell;
  MainWindow model(shell);
  const PixelImage skin = NumberedSkin();
  // A collapsed picture is kCollapseOffset rows shorter, and it must start at skin row
  // kCollapseOffset instead of row 0.
  const struct {
    const char* name;
    int collapses;
    int32_t height;
    int32_t first_row;
  } cases[] = {{"expanded", 0, kSkinSize.y, 0},
               {"collapsed", 1, kSkinSize.y - kCollapseOffset, kCollapseOffset}};
  for (const auto& c : cases) {
    // The model is kept between cases, so the collapsed case toggles once, starting from the
    // expanded state the first case left. The cases must stay in this order.
    for (int i = 0; i < c.collapses; ++i) model.ToggleCollapse(false);
    PixelImage picture(kSkinSize.x, c.height);
    ui::ImageCanvas canvas(picture);
    PaintSkinnedDialog(canvas, model, &skin);
    // The top-left pixel checks the first row that is shown. Column 200 of the last row checks the
    // bottom. When collapsed, picture row height - 1 maps to skin row kCollapseOffset + height -
    // 1, which is kSkinSize.y - 1, the skin's last row.
    EXPECT_EQ(picture.At(0, 0), skin.At(0, c.first_row)) << c.name;
    EXPECT_EQ(picture.At(200, c.height - 1), skin.At(200, c.first_row + c.height - 1)) << c.name;
  }
}

TEST(SkinPainting, EachStatusLineStaysInItsRectangle) {
  for (int line = 0; line < status_line::kCount; ++line) {
    // Both heights are checked: expanded, and collapsed.
    for (const int32_t height : {kSkinSize.y, kSkinSize.y - kCollapseOffset}) {
      SCOPED_TRACE(testing::Message() << "line " << line << ", height " << height);
      FakeShell shell;
      MainWindow model(shell);
      model.SetStatusText(line, "Games: 12", false);
      PixelImage picture(kSkinSize.x, height);
      ui::ImageCanvas canvas(picture);
      // With no skin, the background is expected to be plain kSkinlessBackground, not white, so
      // the only white ink is the status text.
      PaintSkinnedDialog(canvas, model, nullptr);
      const WinRect r = StatusLineRect(line, kSkinSize.x, height);
      const Ink ink = InkOf(picture, r);
      // A rectangle with a negative top starts above the picture at this height. For such a line
      // only the lack of ink outside it is required.
      if (r.top >= 0) {
        EXPECT_GT(ink.inside, 10);
      }
      EXPECT_EQ(ink.outside, 0);
      EXPECT_EQ(picture.At(0, 0), kSkinlessBackground);
    }
  }
}

TEST(SkinPainting, FaceBitmapsAreCopiedUnscaled) {
  // The face is one colour except its last pixel. Checking both corners of the copy shows whether
  // it was shifted or stretched.
  PixelImage face(kButtonWidth, kButtonHeight, MakeColor(1, 2, 3));
  face.Set(kButtonWidth - 1, kButtonHeight - 1, MakeColor(9, 9, 9));
  PixelImage picture(120, 60, MakeColor(50, 50, 50));
  ui::ImageCanvas canvas(picture);
  const WinRect r{10, 5, 10 + kButtonWidth, 5 + kButtonHeight};
  PaintButtonFace(canvas, r, {ButtonLook::kStop, FaceState::kPressed}, &face);
  EXPECT_EQ(picture.At(10, 5), MakeColor(1, 2, 3));
  EXPECT_EQ(picture.At(r.right - 1, r.bottom - 1), MakeColor(9, 9, 9));
  // The pixel just past the bottom-right corner still has the background colour, so nothing was
  // drawn outside r.
  EXPECT_EQ(picture.At(r.right, r.bottom), MakeColor(50, 50, 50));
}

TEST(SkinPainting, StandInFacesTellStatesApartAndCarryTheirLabel) {
  const WinRect r{0, 0, kButtonWidth, kButtonHeight};
  auto paint = [&r](ButtonLook look, FaceState state) {
    PixelImage picture(kButtonWidth, kButtonHeight);
    ui::ImageCanvas canvas(picture);
    PaintButtonFace(canvas, r, {look, state}, nullptr);
    return picture;
  };
  for (ButtonLook look : {ButtonLook::kAutoPlay, ButtonLook::kStop, ButtonLook::kExpand}) {
    // The corner colour of each state goes in a set. Four distinct entries mean no two states look
    // alike.
    std::set<Color> corners;
    for (FaceState state :
         {FaceState::kNormal, FaceState::kHover, FaceState::kPressed, FaceState::kDisabled}) {
      const PixelImage face = paint(look, state);
      corners.insert(face.At(0, 0));
      // More than 20 white pixels inside the face count as its label being drawn.
      EXPECT_GT(InkOf(face, r).inside, 20) << FacesOf(look).label;
    }
    EXPECT_EQ(corners.size(), 4u) << FacesOf(look).label;
  }
  // Normal faces of different looks differ, but a disabled face looks the same whatever the
  // button.
  EXPECT_NE(paint(ButtonLook::kAutoPlay, FaceState::kNormal).At(0, 0),
            paint(ButtonLook::kStop, FaceState::kNormal).At(0, 0));
  EXPECT_EQ(paint(ButtonLook::kAutoPlay, FaceState::kDisabled).At(0, 0),
            paint(ButtonLook::kStop, FaceState::kDisabled).At(0, 0));
}

}  // namespace
}  // namespace nimbo::ui
