/*
 * Checks NimboDisplay by painting it into a 220 by 180 PixelImage through an ImageCanvas and
 * reading pixels back, along with its marker, text flag, blink phase and Refresh result. The
 * fixture owns every object the display reads (resources, play, scan, capture, settings, notices)
 * and counts the repaint requests it raises through its callback. Tests change those objects, then
 * paint. The skin encodes each pixel's own coordinates, so any pixel the display leaves alone can
 * be predicted exactly. Each fixture Paint is one Refresh followed by one draw, and the blink and
 * one-shot tests count paints of that pair.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "ui/hint_display.h"
#include "ui/image_canvas.h"

namespace nimbo::ui {
namespace {

// Element images, the board picture and the preview are flat colours, so a pixel's colour tells
// which of them drew it; none matches a skin pixel, whose blue is always 7.
constexpr Color kRed = MakeColor(255, 0, 0);
constexpr Color kBlue = MakeColor(0, 0, 255);
constexpr Color kGreen = MakeColor(0, 200, 0);
constexpr Color kMagenta = MakeColor(200, 0, 200);
constexpr Color kMarkerColor = MakeColor(10, 20, 30);

class MapResources : public platform::Resources {
 public:
  // Returns a copy of the stored bitmap, or nullopt for an id not in the map, which is how the
  // bare-resources test takes away the skin and the marker.
  std::optional<PixelImage> Bitmap(int id) override {
    const auto it = bitmaps.find(id);
    if (it == bitmaps.end()) return std::nullopt;
    return it->second;
  }
  std::map<int, PixelImage> bitmaps;
};

// A skin whose every pixel tells where it came from.
PixelImage NumberedSkin() {
  // Red is the column and green the row, each cast to 8 bits; red never wraps since x stays below
  // 227, and green wraps only past row 255, which the picture never reaches with its 11-row
  // offset.
  PixelImage skin(227, 328);
  for (int32_t y = 0; y < skin.height(); ++y) {
    for (int32_t x = 0; x < skin.width(); ++x)
      skin.Set(x, y, MakeColor(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7));
  }
  return skin;
}

// Starts from the blank state and puts 'X' at each given position, so StateWith({5, 46}) marks
// exactly positions 5 and 46.
StateString StateWith(std::initializer_list<int> positions) {
  StateString s = MakeBlankState();
  for (int p : positions) s[static_cast<size_t>(p)] = 'X';
  return s;
}

class HintDisplayTest : public ::testing::Test {
 protected:
  // The skin and a marker: a solid square with a white corner, so transparency shows.
  static MapResources SkinAndMarker() {
    MapResources r;
    r.bitmaps[kSkinBitmap] = NumberedSkin();
    PixelImage marker(23, 23, kMarkerColor);
    marker.Set(0, 0, kTransparentWhite);
    r.bitmaps[NimboDisplay::kMarkerBitmap] = marker;
    return r;
  }

  // One paint, as the window runs it after repaint requests: the refresh, then the drawing.
  const PixelImage& Paint() {
    // Refresh comes before the draw, as the window runs them.
    display.Refresh();
    ui::ImageCanvas canvas(picture);
    display.Paint(canvas);
    return picture;
  }
  Color Background(int32_t x, int32_t y) const {
    // The skin pixel that picture (x, y) shows when nothing covers it: the skin sits offset so
    // that picture (0, 0) shows skin (8, 11), that is MakeColor(8, 11, 7).
    return MakeColor(static_cast<uint8_t>(x + 8), static_cast<uint8_t>(y + 11), 7);
  }
  // Compares one pixel with the marker's solid colour, which no element, picture or skin pixel
  // uses.
  bool MarkerAt(Point p) const { return picture.At(p.x, p.y) == kMarkerColor; }

  MapResources resources = SkinAndMarker();
  PlayState play;
  ScanResults scan;
  CaptureState capture;
  Settings settings;
  int repaints = 0;
  NoticeBoard notices;
  // Tests change these members after construction and the paints follow them, so the display reads
  // the fixture's own objects; it is declared after them because members are built in declaration
  // order.
  NimboDisplay display{resources, play, scan, capture, settings, notices, [this] { ++repaints; }};
  // Each paint draws over what earlier paints left, which the before-and-after comparison in
  // RefreshSaysWhetherThePictureChanged relies on.
  PixelImage picture{220, 180};
};

TEST_F(HintDisplayTest, EmptyStateShowsOnlyTheSkinAndChangesNothing) {
  Paint();
  EXPECT_EQ(picture.At(0, 0), Background(0, 0));
  EXPECT_EQ(picture.At(218, 179), Background(218, 179));
  // A paint before any state leaves paint_count at 0 and the blink phase off.
  EXPECT_EQ(display.paint_count(), 0);
  EXPECT_FALSE(display.blink_phase());
}

TEST_F(HintDisplayTest, RequestsARepaintOnEveryStateAndHint) {
  // Each SetState and each ShowHint requests one repaint, even a hint with no actions.
  display.SetState(MakeBlankState());
  display.ShowHint({});
  EXPECT_EQ(repaints, 2);
}

TEST_F(HintDisplayTest, DrawsTheLowestFoundElement) {
  scan.ElementImages[5] = PixelImage(4, 4, kRed);
  scan.ElementImages[46] = PixelImage(4, 4, kBlue);
  // Both elements have images and are in the state, yet only element 5, the lower position, is
  // drawn at (60, 80); element 46's place at (60, 60) stays skin until 5 leaves the state.
  display.SetState(StateWith({5, 46}));
  Paint();
  EXPECT_EQ(picture.At(60, 80), kRed);
  EXPECT_EQ(picture.At(63, 83), kRed);
  EXPECT_EQ(picture.At(60, 60), Background(60, 60));

  display.SetState(StateWith({46}));
  Paint();
  EXPECT_EQ(picture.At(60, 60), kBlue);
  EXPECT_EQ(picture.At(60, 80), Background(60, 80));
}

TEST_F(HintDisplayTest, ElementPositionsBeyondTheButtonsAreNotElements) {
  scan.BoardPicture = PixelImage(10, 10, kGreen);
  scan.BoardPictureRect = {0, 0, 9, 9};
  // With only positions 47 and 58 set, the board picture still draws, its top-left at picture (1,
  // 6).
  display.SetState(StateWith({47, 58}));
  Paint();
  EXPECT_EQ(picture.At(1, 6), kGreen);
}

TEST_F(HintDisplayTest, BoardPictureIsReducedSideBySide) {
  const struct {
    Rect rect;
    Point drawn;
  } cases[] = {
      {{0, 0, 199, 399}, {200, 150}},
      {{100, 50, 599, 149}, {210, 100}},
      {{0, 0, 49, 49}, {50, 50}},
  };
  // Each side is capped on its own at 210 by 150 rather than scaled with the other: 200 by 400
  // draws 200 by 150, 500 by 100 draws 210 by 100, and 50 by 50 stays 50 by 50.
  for (const auto& c : cases) {
    const Point size{c.rect.right - c.rect.left + 1, c.rect.bottom - c.rect.top + 1};
    scan.BoardPicture = PixelImage(size.x, size.y, kGreen);
    scan.BoardPictureRect = c.rect;
    display.SetState(MakeBlankState());
    Paint();
    EXPECT_EQ(NimboDisplay::BoardPictureSize(c.rect), c.drawn);
    // The drawn rectangle starts at (1, 6), so its last pixel is (drawn.x, drawn.y + 5); one
    // column right and one row below show skin again.
    EXPECT_EQ(picture.At(1, 6), kGreen);
    EXPECT_EQ(picture.At(c.drawn.x, c.drawn.y + 5), kGreen);
    EXPECT_EQ(picture.At(c.drawn.x + 1, 6), Background(c.drawn.x + 1, 6));
    EXPECT_EQ(picture.At(1, c.drawn.y + 6), Background(1, c.drawn.y + 6));
  }
}

TEST_F(HintDisplayTest, AnswerPointIsMappedOntoTheBoardPicture) {
  const Rect board{300, 100, 699, 399};  // 400 x 300, drawn 210 x 150
  const struct {
    Point answer;
    Point marker;
  } cases[] = {
      {{300, 100}, {1, 6}},
      {{699, 399}, {210, 155}},
      {{500, 250}, {106, 81}},
  };
  // The cases fit a point taken relative to the board's top-left, scaled by drawn over board size
  // with truncation, then moved by (1, 6): (500, 250) gives 200 * 210 / 400 = 105 and 150 * 150 /
  // 300 = 75, so (106, 81); the far corner gives 209 and 149, so (210, 155).
  for (const auto& c : cases) EXPECT_EQ(NimboDisplay::MapToBoardPicture(c.answer, board), c.marker);
}

TEST_F(HintDisplayTest, MarkerHangsFromItsHotSpot) {
  scan.BoardPictureRect = {300, 100, 699, 399};
  play.SetAnswerPoint({300, 100});
  display.SetState(MakeBlankState());
  display.ShowHint({kClickAnswerPoint});
  EXPECT_EQ(display.marker(), (Point{1, 6}));
  Paint();
  // The icon covers (-11, -6) to (11, 16).
  EXPECT_TRUE(MarkerAt({0, 0}));
  // A marker at (1, 6) reaching from (-11, -6) puts its hot spot 12 pixels in from the icon's
  // top-left on each axis, and the icon spans 23 pixels, the bitmap's size.
  EXPECT_TRUE(MarkerAt({11, 16}));
  EXPECT_FALSE(MarkerAt({12, 16}));
  EXPECT_FALSE(MarkerAt({11, 17}));
}

TEST_F(HintDisplayTest, HintCodesPlaceTheMarker) {
  scan.BoardPictureRect = {0, 0, 99, 99};
  play.SetAnswerPoint({10, 20});
  const struct {
    std::vector<ActionCode> actions;
    Point marker;
    bool text;
  } cases[] = {
      {{5}, {60, 80}, false},           {{46, 5}, {60, 60}, false}, {{kClickAnswerPoint}, {11, 26}, false},
      {{kTypeAnswer}, kNoAnswer, true}, {{}, kNoAnswer, false},
  };
  // The first action decides: {46, 5} puts the marker at element 46's (60, 60). The answer-point
  // action maps (10, 20) on a 100 by 100 board, drawn at full size, to (11, 26); typing the answer
  // sets the text flag and places no marker.
  for (const auto& c : cases) {
    display.ShowHint(c.actions);
    EXPECT_EQ(display.marker(), c.marker);
    EXPECT_EQ(display.show_text(), c.text);
    // Each case ends with a state and a paint, so the next case starts without the previous marker
    // or text.
    display.SetState(MakeBlankState());
    Paint();  // drops the text again
  }
  play.SetAnswerPoint(kNoAnswer);
  // With no answer point, the answer-click action places no marker.
  display.ShowHint({kClickAnswerPoint});
  EXPECT_EQ(display.marker(), kNoAnswer);
}

TEST_F(HintDisplayTest, AnswerTextShowsInTheNextPaintOnly) {
  play.SetAnswerText("HELLO");
  display.SetState(MakeBlankState());
  // Counts red pixels in the lower band, rows from 134 and columns 25 to 184, where the answer
  // text is expected; the skin has no pure red there.
  auto red_pixels = [this] {
    int n = 0;
    for (int32_t y = 134; y < picture.height(); ++y) {
      for (int32_t x = 25; x < 185; ++x) n += picture.At(x, y) == kRed;
    }
    return n;
  };
  display.ShowHint({kTypeAnswer});
  Paint();
  EXPECT_GT(red_pixels(), 20);
  Paint();
  // The paint after the one showing the answer has no text in that band.
  EXPECT_EQ(red_pixels(), 0);
}

TEST_F(HintDisplayTest, NoticesShowInABandOverThePicturesButNotOverTheAnswer) {
  notices.Set(Notice::kNoQuestions, std::string(kNoQuestionsText));
  notices.Set(Notice::kServerUnreachable, ServerUnreachableText("https://updates.crosswordnimbo.example"));
  PixelImage alone(220, 180, MakeColor(1, 1, 1));
  ui::ImageCanvas alone_canvas(alone);
  // The band and its pixels are computed on a plain image holding the same notices, so
  // band_as_alone checks that the display draws the band exactly as it would alone, covering
  // whatever lies beneath.
  const WinRect band = NoticeBand(alone_canvas, notices.Texts(), NimboDisplay::kNoticeArea);
  PaintNotices(alone_canvas, notices.Texts(), NimboDisplay::kNoticeArea);
  // The band must overlap the picture area, or the board-picture check below would prove nothing.
  ASSERT_LT(band.top, NimboDisplay::kPictureOrigin.y + NimboDisplay::kPictureHeight);
  const auto band_as_alone = [&] {
    for (int32_t y = band.top; y < band.bottom; ++y) {
      for (int32_t x = band.left; x < band.right; ++x) {
        if (picture.At(x, y) != alone.At(x, y)) return false;
      }
    }
    return true;
  };

  // Before the first state, and over a board picture that reaches into the band.
  Paint();
  EXPECT_TRUE(band_as_alone());
  // Just above the band and just right of it the skin shows, so the band is drawn no larger than
  // NoticeBand reports.
  EXPECT_EQ(picture.At(0, band.top - 1), Background(0, band.top - 1));
  EXPECT_EQ(picture.At(band.right, band.top), Background(band.right, band.top));
  scan.BoardPicture = PixelImage(210, 150, kGreen);
  scan.BoardPictureRect = {0, 0, 209, 149};
  display.SetState(MakeBlankState());
  Paint();
  EXPECT_TRUE(band_as_alone());
  // The board picture fills the row just above the band, yet inside the band the notices replace
  // it.
  EXPECT_EQ(picture.At(1, band.top - 1), kGreen);

  // The paint that shows the answer leaves the band out.
  play.SetAnswerText("HELLO");
  display.ShowHint({kTypeAnswer});
  Paint();
  // The paint that shows the answer text does not draw the band; the next paint draws it again.
  EXPECT_FALSE(band_as_alone());
  Paint();
  EXPECT_TRUE(band_as_alone());
}

TEST_F(HintDisplayTest, WithoutAlwaysHintTheMarkerShowsOnce) {
  settings.AlwaysHint = false;
  display.SetState(MakeBlankState());
  display.ShowHint({5});
  Paint();
  EXPECT_TRUE(MarkerAt({60, 80}));
  // Without AlwaysHint, one paint draws the marker and clears it: marker() already reads
  // kNoAnswer, and the next paint shows skin.
  EXPECT_EQ(display.marker(), kNoAnswer);
  Paint();
  EXPECT_FALSE(MarkerAt({60, 80}));
}

TEST_F(HintDisplayTest, WithAlwaysHintTheMarkerBlinksForSevenPaints) {
  settings.AlwaysHint = true;
  display.SetState(MakeBlankState());
  display.ShowHint({5});
  std::vector<bool> shown;
  for (int i = 0; i < 9; ++i) {
    Paint();
    shown.push_back(MarkerAt({60, 80}));
  }
  // Seven paints alternate shown and hidden, starting shown; after that the marker stays off.
  EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false, true, false, true, false, false}));
}

TEST_F(HintDisplayTest, PlacingTheSameMarkerAgainKeepsTheBlinkPhase) {
  settings.AlwaysHint = true;
  display.SetState(MakeBlankState());
  display.ShowHint({5});
  Paint();
  ASSERT_TRUE(display.blink_phase());
  // The same place again keeps the phase set by the last paint, so this paint hides the marker.
  display.ShowHint({5});
  Paint();
  EXPECT_FALSE(MarkerAt({60, 80}));  // even blinking: off after on
  display.ShowHint({46});
  EXPECT_FALSE(display.blink_phase());  // a new place starts with the marker shown
  Paint();
  EXPECT_TRUE(MarkerAt({60, 60}));
}

TEST_F(HintDisplayTest, HeldCtrlShowsTheCursorPreviewAndHidesTheMarker) {
  scan.BoardPicture = PixelImage(100, 100, kGreen);
  scan.BoardPictureRect = {0, 0, 99, 99};
  capture.CursorPreview = PixelImage(76, 64, kMagenta);
  scan.CursorPreviewShown = true;
  display.SetState(MakeBlankState());
  display.ShowHint({5});
  Paint();
  // The 76 by 64 preview fills the whole 210 by 150 area from (1, 6) to (210, 155), not the
  // board's 100 by 100, and the marker is not drawn while it shows.
  EXPECT_EQ(picture.At(1, 6), kMagenta);
  EXPECT_EQ(picture.At(210, 155), kMagenta);
  EXPECT_EQ(picture.At(211, 155), Background(211, 155));
  EXPECT_FALSE(MarkerAt({60, 80}));

  scan.CursorPreviewShown = false;
  display.ShowHint({46});
  Paint();
  // With the preview off, the 100 by 100 board picture returns, skin shows beyond it, and the new
  // marker shows at (60, 60).
  EXPECT_EQ(picture.At(1, 6), kGreen);
  EXPECT_EQ(picture.At(150, 120), Background(150, 120));
  EXPECT_TRUE(MarkerAt({60, 60}));
}

// Refresh asks for a repaint exactly when the pixels change: each step is refreshed and painted,
// and its answer is checked against the pixels before and after it.
TEST_F(HintDisplayTest, RefreshSaysWhetherThePictureChanged) {
  // Without AlwaysHint a marker lasts one paint, so the next state clears it and that counts as a
  // change.
  settings.AlwaysHint = false;
  scan.BoardPicture = PixelImage(100, 100, kGreen);
  scan.BoardPictureRect = {0, 0, 99, 99};
  play.SetAnswerText("HELLO");
  const StateString blank = MakeBlankState();
  const struct Step {
    const char* what;
    std::function<void()> act;
    bool changed;
  } steps[] = {
      {"the first state", [&] { display.SetState(blank); }, true},
      {"the same state", [&] { display.SetState(blank); }, false},
      {"one board pixel", [&] { scan.BoardPicture->Set(50, 50, kBlue); }, true},
      {"the same board", [&] { display.SetState(blank); }, false},
      {"a marker", [&] { display.ShowHint({5}); }, true},
      {"the marker gone", [&] { display.SetState(blank); }, true},
      {"no marker", [&] { display.SetState(blank); }, false},
      {"a notice", [&] { notices.Set(Notice::kNoQuestions, "none"); }, true},
      {"the same notice", [&] { display.SetState(blank); }, false},
      {"the answer", [&] { display.ShowHint({kTypeAnswer}); }, true},
      {"the answer gone", [&] { display.SetState(blank); }, true},
      {"the cursor preview",
       [&] {
         capture.CursorPreview = PixelImage(76, 64, kMagenta);
         scan.CursorPreviewShown = true;
       },
       true},
      {"the same preview", [&] { display.SetState(blank); }, false},
      {"an element", [&] { scan.ElementImages[5] = PixelImage(4, 4, kRed); }, false},
      {"its state", [&] { display.SetState(StateWith({5})); }, true},
      {"the same element", [&] { display.SetState(StateWith({5})); }, false},
      {"no state", [&] { display.SetState(StateString()); }, true},
      {"still none", [&] { display.SetState(StateString()); }, false},
  };
  // before starts as the untouched picture, so the first state's paint must differ from it.
  PixelImage before = picture;
  for (const Step& step : steps) {
    step.act();
    // Refresh's answer is checked before drawing, then against whether the draw altered any pixel;
    // an element image alone changes nothing until the state names its position.
    EXPECT_EQ(display.Refresh(), step.changed) << step.what;
    ui::ImageCanvas canvas(picture);
    display.Paint(canvas);
    EXPECT_EQ(picture != before, step.changed) << step.what;
    before = picture;
  }
}

// A blinking marker changes the picture at every refresh until it is cleared; then nothing does.
TEST_F(HintDisplayTest, ABlinkingMarkerRepaintsUntilItIsCleared) {
  settings.AlwaysHint = true;
  display.SetState(MakeBlankState());
  display.ShowHint({5});
  std::vector<bool> changed;
  for (int i = 0; i < 10; ++i) changed.push_back(display.Refresh());
  // Shown and hidden in turn, drawn for the last time by the seventh refresh, gone at the eighth.
  EXPECT_EQ(changed, (std::vector<bool>{true, true, true, true, true, true, true, true, false, false}));
}

TEST_F(HintDisplayTest, WithoutSkinOrMarkerResourcesItStillDraws) {
  // Cleared before the second display is built, so both bitmap lookups come back empty; the panel
  // colour stands in for the skin, and a drawn red pointer for the marker icon.
  resources.bitmaps.clear();
  NimboDisplay bare(resources, play, scan, capture, settings, notices, [] {});
  bare.SetState(MakeBlankState());
  bare.ShowHint({5});
  bare.Refresh();
  ui::ImageCanvas canvas(picture);
  bare.Paint(canvas);
  EXPECT_EQ(picture.At(0, 0), NimboDisplay::kPanelColor);
  EXPECT_EQ(picture.At(60, 80), kRed);  // the drawn pointer
}

}  // namespace
}  // namespace nimbo::ui
