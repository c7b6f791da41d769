// The practice game's themes: what a theme file may say, the errors that name the line, and
// what a theme changes in the drawing (and what no theme leaves alone).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "gfx/bmp.h"
#include "gfx/geometry.h"
#include "gfx/image.h"
#include "practice/draw.h"
#include "practice/scenes.h"
#include "practice/theme.h"

namespace nimbo::practice {
namespace {

// A scratch folder with a 19 x 19 and a 5 x 5 picture in it.
class ThemeFolder : public ::testing::Test {
 protected:
  // Each test gets its own scratch folder, named from gtest's random seed and the current test's
  // name. It holds three pictures: one of the right size for frame_button, one too small, and one
  // that cannot be decoded.
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("nimbo-theme-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    // The 19 x 19 size is what frame_button requires, as the small.bmp case shows. The green fill
    // is the colour later checks look for after parsing and after drawing.
    Write("button.bmp", EncodeBmp(PixelImage(19, 19, MakeColor(0, 200, 100))));
    Write("small.bmp", EncodeBmp(PixelImage(5, 5, MakeColor(0, 200, 100))));
    // The file exists but is not a valid bitmap, so reading it fails; the error case expects the
    // message to name this file.
    Write("broken.bmp", "BM not a bitmap");
  }
  // remove_all takes the folder's contents with it, so nothing written by one test is seen by
  // another.
  void TearDown() override { std::filesystem::remove_all(folder_); }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  // Picture names in the theme text are read from the scratch folder. "look.txt" is the file name
  // that error texts are prefixed with, as "look.txt:<line>: ".
  std::optional<Theme> Parse(const std::string& text, ThemeError* error) {
    return ParseTheme(text, folder_.string(), "look.txt", error);
  }
  std::filesystem::path folder_;
};

TEST_F(ThemeFolder, ReadsEverySettingAndSkipsCommentsAndBlankLines) {
  ThemeError error;
  // The text mixes a comment, a blank line, padding around the name and value, no padding at all,
  // a CRLF line end and mixed-case hex digits. All of these must parse.
  const auto theme = Parse(
      "# a comment\n\n  frame_button = button.bmp  \nbody_top=#102030\nclue_font = bold\r\npanel_inside = "
      "#FFfe00\n",
      &error);
  ASSERT_TRUE(theme) << error.Text();
  ASSERT_TRUE(theme->frame_button);
  EXPECT_EQ(theme->frame_button->At(3, 3), MakeColor(0, 200, 100));
  EXPECT_EQ(theme->body_top, MakeColor(0x10, 0x20, 0x30));
  EXPECT_EQ(theme->panel_inside, MakeColor(0xFF, 0xFE, 0x00));
  EXPECT_EQ(theme->clue_font, ClueFont::kBold);
  // Settings the text never mentions stay unset, so drawing keeps the game's own art for them.
  EXPECT_FALSE(theme->end_badge);
  EXPECT_FALSE(theme->body_bottom);
}

TEST_F(ThemeFolder, ErrorsNameTheLineAndTheReason) {
  struct Case {
    const char* text;
    int line;
    const char* says;
  };
  const Case cases[] = {
      {"# fine\nframe_button button.bmp\n", 2, "expected 'name = value'"},
      {"frame_buttons = button.bmp\n", 1, "unknown setting 'frame_buttons'"},
      {"body_top = #12345\n", 1, "not a colour"},
      {"body_top = 102030\n", 1, "not a colour"},
      {"body_top = #10203g\n", 1, "not a colour"},
      {"body_top = #102030\n\nbody_top = #102030\n", 3, "set twice"},
      {"end_badge =\n", 1, "no value"},
      {"\n\nhome_icon = missing.bmp\n", 3, "cannot read"},
      {"frame_button = broken.bmp\n", 1, "broken.bmp"},
      {"frame_button = small.bmp\n", 1, "is 5 x 5; frame_button must be 19 x 19"},
      {"clue_font = italic\n", 1, "plain or bold"},
  };
  for (const Case& c : cases) {
    ThemeError error;
    EXPECT_FALSE(Parse(c.text, &error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    // Text() carries the file name and line, while message carries only the reason.
    EXPECT_NE(error.Text().find("look.txt:" + std::to_string(c.line) + ": "), std::string::npos)
        << error.Text();
    EXPECT_NE(error.message.find(c.says), std::string::npos) << c.text << " -> " << error.message;
  }
  ThemeError error;
  EXPECT_FALSE(LoadTheme((folder_ / "none.txt").string(), &error));
  EXPECT_EQ(error.line, 0);
  EXPECT_NE(error.Text().find("cannot read the theme file"), std::string::npos);
}

// Draws the scene from SceneOptions with the given theme; nullptr means no theme at all.
PixelImage Draw(const std::string& scene, std::shared_ptr<const Theme> theme) {
  GameOptions options = SceneOptions();
  options.theme = std::move(theme);
  Game game(options);
  EXPECT_TRUE(SetUpScene(game, scene));
  return RenderGame(game);
}

// An empty theme draws every screen as no theme does; a picture lands exactly on the art it
// replaces and nothing else changes on that screen but what the theme names.
TEST_F(ThemeFolder, EmptyThemeChangesNothingAndAPictureReplacesItsArt) {
  // An empty Theme must give pixel-identical drawings to no theme on every scene.
  for (const auto& scene : SceneNames()) {
    const PixelImage own = Draw(scene, nullptr);
    const PixelImage empty = Draw(scene, std::make_shared<const Theme>());
    ASSERT_TRUE(own == empty) << scene;
  }
  ThemeError error;
  const auto theme = Parse("frame_button = button.bmp\n", &error);
  ASSERT_TRUE(theme) << error.Text();
  const PixelImage own = Draw("puzzle", nullptr);
  const PixelImage themed = Draw("puzzle", std::make_shared<const Theme>(*theme));
  // This is the square the frame button's art occupies around the puzzle origin. Every pixel
  // inside it must be the picture's green, and every pixel outside it must match the unthemed
  // drawing exactly.
  const Rect art = RectAroundPoint(9, kPuzzleOrigin);
  for (int32_t y = 0; y < own.height(); ++y) {
    for (int32_t x = 0; x < own.width(); ++x) {
      if (PointInRect(art, {x, y})) {
        ASSERT_EQ(themed.At(x, y), MakeColor(0, 200, 100)) << x << ", " << y;
      } else {
        ASSERT_EQ(themed.At(x, y), own.At(x, y)) << x << ", " << y;
      }
    }
  }
}

}  // namespace
}  // namespace nimbo::practice
