// The detector table on synthetic frames: each detector, relocation, search order, and the
// clue-line markers.
#include <gtest/gtest.h>

#include <algorithm>

#include "gfx/geometry.h"
#include "gfx/references.h"
#include "screen/detectors.h"
#include "screen/scan.h"
#include "world.h"

namespace nimbo::testing {
namespace {

// Default game origin for Frames; the marker test derives its expected rectangles as this point
// plus fixed offsets.
constexpr Point kOrigin{800, 100};

// A blank world with the game window placed at an origin and its action rectangles built from that
// origin. Pictures are stamped into `frame`, but the detectors search `seen`, so each change needs
// a Use() before it can be detected.
struct Frames {
  World world;
  PixelImage frame{1500, 800, kBackground};
  GameWindow& screen = world.screen.game;
  PixelImage seen;  // the frame the detectors search

  explicit Frames(Point origin = kOrigin) {
    world.Show(BlankFrame(world));
    screen.handle = world.browser;
    screen.origin = origin;
    screen.SetActionRects();
    // Entry 46 is searched in entry 8's rectangle here, not in its own {759, 670, 885, 724}. The
    // tolerance test redoes this after every SetActionRects so that both stay in step.
    screen.ActionRects[46] = screen.ActionRects[8];
  }
  // Copies the frame into the searched image. Without it, a detector still sees the picture from
  // before the last stamp.
  void Use() { seen = frame; }
  // Answers 'X' for a hit and '.' for a miss, or for a position with no detector. The scan results
  // go along because a hit can move the click rectangle and empty that position's ElementImages
  // entry.
  char Detect(int position) {
    return DetectElement(world.resources, seen, screen.ActionRects, world.ctx.scan, position);
  }
  // Besides answering 'X' or '.', this writes the rectangle for the chosen half into
  // ActionRects[marker], even on a miss.
  char Marker(int marker, int half) {
    return DetectClueMarker(world.resources, seen, screen.origin, screen.ActionRects, marker, half);
  }
  void ReadLines() {
    ReadClueLines(world.resources, seen, screen.origin, screen.ActionRects, world.ctx.scan);
  }
  // Shows whether a reference id was ever loaded, so a test can tell that the search stopped
  // before reaching later pictures.
  bool Loaded(int id) const {
    const auto& loads = world.resources.loads;
    return std::find(loads.begin(), loads.end(), id) != loads.end();
  }
};

// The rectangles every detector and click is measured by, checked against known window
// positions: the detector tests below place their pictures by these same rectangles.
TEST(ActionRects, PlacedAtTheOrigin) {
  // Each expected rectangle is a fixed offset from this origin; for example, entry 1 is the origin
  // plus (-553, 290, -235, 511).
  const Point o{700, 500};
  const ActionRectTable rects = MakeActionRects(o);
  const std::pair<int, Rect> placed[] = {
      {1, {147, 790, 465, 1011}},  {5, {909, 764, 1081, 826}},   {6, {-8, 645, 91, 682}},
      {7, {1035, 772, 1205, 833}}, {8, {911, 910, 1080, 973}},   {9, {1102, 770, 1288, 836}},
      {10, {372, 804, 539, 863}},  {11, {1110, 937, 1280, 998}}, {12, {468, 485, 574, 521}},
      {15, {91, 440, 517, 683}},   {46, {759, 670, 885, 724}},
  };
  for (const auto& [n, r] : placed) EXPECT_EQ(rects[static_cast<size_t>(n)], r) << "entry " << n;
  // Entries with no placement keep the default rectangle {0, 10, 0, 10}.
  for (int n : {0, 2, 13, 45, 51, 58}) EXPECT_EQ(rects[static_cast<size_t>(n)], (Rect{0, 10, 0, 10})) << n;
  EXPECT_EQ(BoardRectAt(o), (Rect{220, 570, 712, 1061}));
  EXPECT_EQ(ClueBlockRectAt(o), (Rect{-22, 747, 127, 763}));
  EXPECT_EQ(CluePanelRectAt(o), (Rect{-64, 682, 202, 921}));
  EXPECT_EQ(PictureRegionRectAt(o), (Rect{-60, 734, 162, 862}));
}

// Every detector is tried with each of its two pictures in a fresh world. A blank frame must miss,
// and the picture stamped at the centre of the detector's rectangle entry must hit. The rectangle
// entry can differ from the detector's position.
TEST(Detectors, EachFindsEitherPictureInItsRectangleOnly) {
  for (const Detector& d : DetectorTable()) {
    for (int ref : {d.first_ref, d.second_ref}) {
      Frames f;
      f.Use();
      EXPECT_EQ(f.Detect(d.position), '.') << d.position;
      f.world.StampReference(f.frame, ref, RectCenter(f.screen.ActionRects[d.rect_entry]));
      f.Use();
      EXPECT_EQ(f.Detect(d.position), 'X') << d.position << " ref " << ref;
    }
  }
  Frames f;
  f.Use();
  // A position with no table entry answers '.' rather than failing.
  EXPECT_EQ(f.Detect(3), '.');  // no detector at this position
}

// Each detector's own tolerance and share of pixels allowed off: a picture whose pixels are
// all exactly `tolerance` off still matches, one more is a miss; a percent detector still
// matches with a few pixels short of its share far off, and misses a few pixels beyond it.
TEST(Detectors, ToleranceAndPercentOfEach) {
  // `tolerance` is the largest per-channel difference still accepted. `percent` is the share of
  // pixels allowed beyond it.
  struct Case {
    int position;
    int ref;
    int32_t tolerance;
    int32_t percent;  // 0: exact
  };
  const Case cases[] = {
      {1, 987, 55, 20},  {15, 991, 55, 20}, {15, 989, 55, 20}, {5, 328, 25, 10},
      {7, 322, 25, 10},  {9, 317, 45, 10},  {10, 315, 25, 0},  {11, 309, 25, 10},
      {46, 320, 25, 10}, {6, 324, 25, 10},  {12, 306, 55, 10},
  };
  for (const auto& c : cases) {
    Frames f;
    const PixelImage ref = f.world.AddReference(c.ref);
    const int area = ref.width() * ref.height();
    const Point at = RectCenter(f.screen.ActionRects[static_cast<size_t>(c.position)]);
    auto detect = [&](const PixelImage& picture) {
      // A hit on an overlay button moves its rectangle, so the table is rebuilt before each try.
      // Otherwise the next try would search the moved rectangle. The stamp point `at` was taken
      // once, before any move.
      f.screen.SetActionRects();  // a hit may have moved the rectangle
      f.screen.ActionRects[46] = f.screen.ActionRects[8];
      Stamp(f.frame, picture, at);
      f.Use();
      return f.Detect(c.position);
    };
    EXPECT_EQ(detect(Darker(ref, area, c.tolerance)), 'X') << c.ref;
    EXPECT_EQ(detect(Darker(ref, area, c.tolerance + 1)), '.') << c.ref;
    // The share uses integer division. For example, a 400-pixel picture at 10 % gives 40, so 38
    // pixels far off still match and 42 miss. At 0 % the share is 0, so only the +2 case runs, and
    // two far-off pixels already miss.
    const int share = area * c.percent / 100;
    if (c.percent > 0) {
      EXPECT_EQ(detect(Darker(ref, share - 2, 80)), 'X') << c.ref;
    }
    EXPECT_EQ(detect(Darker(ref, share + 2, 80)), '.') << c.ref;
  }
}

TEST(Detectors, PicturesOutsideTheRectangleAreNotSeen) {
  Frames f;
  const Rect r = f.screen.ActionRects[5];
  // ReferenceSizeOf gives the width and height as a Point; value() throws if the id has no size.
  const Point ref = ReferenceSizeOf(328).value();
  // One pixel over the right edge.
  f.world.StampReference(f.frame, 328, {r.right - ref.x / 2 + 1, (r.top + r.bottom) / 2});
  f.Use();
  EXPECT_EQ(f.Detect(5), '.');
}

// On a hit, an overlay button's click rectangle is rebuilt around where its picture was found, and
// its stored element image is dropped. Pictures 991 and 992 at (500, 300) give {410, 285, 550,
// 315}, a 140 x 30 box centred at (480, 300). Pictures 989 and 990 centre the same box on (500,
// 300).
TEST(Detectors, OverlayButtonsMoveTheirClickRectangle) {
  struct Case {
    int position;
    int ref;
    Point at;
    Rect moved;
    Point origin;
  };
  const Case cases[] = {
      {15, 991, {500, 300}, {410, 285, 550, 315}, {800, 300}},
      {15, 992, {500, 300}, {410, 285, 550, 315}, {800, 300}},
      {15, 989, {500, 300}, {430, 285, 570, 315}, {800, 300}},
      {15, 990, {500, 300}, {430, 285, 570, 315}, {800, 300}},
      {1, 987, {400, 400}, {330, 385, 470, 415}, {800, 100}},
      {1, 986, {400, 400}, {330, 385, 470, 415}, {800, 100}},
  };
  for (const auto& c : cases) {
    Frames f(c.origin);
    f.world.StampReference(f.frame, c.ref, c.at);
    f.Use();
    // A placeholder image, so the test can see the hit empty this entry.
    f.world.ctx.scan.ElementImages[static_cast<size_t>(c.position)] = PixelImage(2, 2);
    EXPECT_EQ(f.Detect(c.position), 'X') << c.ref;
    EXPECT_EQ(f.screen.ActionRects[static_cast<size_t>(c.position)], c.moved) << c.ref;
    EXPECT_FALSE(f.world.ctx.scan.ElementImages[static_cast<size_t>(c.position)].has_value()) << c.ref;
  }
}

// Both 991 and 989 are on screen. Only 991 is ever loaded, and the rectangle is the one 991 gives,
// so the search stops at the first picture found.
TEST(Detectors, TheFirstPictureFoundEndsTheSearch) {
  Frames f({800, 300});
  f.world.StampReference(f.frame, 991, {500, 300});
  f.world.StampReference(f.frame, 989, {300, 260});
  f.Use();
  EXPECT_EQ(f.Detect(15), 'X');
  EXPECT_TRUE(f.Loaded(991));
  EXPECT_FALSE(f.Loaded(992));
  EXPECT_FALSE(f.Loaded(989));
  EXPECT_EQ(f.screen.ActionRects[15], (Rect{410, 285, 550, 315}));
}

TEST(Detectors, ExactDetectorMissesWhereAPercentDetectorStillMatches) {
  // Detector 10 is exact at tolerance 25; detector 5 allows 10 % of its pixels off.
  Frames f;
  PixelImage p10 = f.world.AddReference(315);
  PixelImage p5 = f.world.AddReference(328);
  // Changes only the red channel of one pixel. The calls add up, so the second call on p10 leaves
  // that pixel 26 off.
  auto off_by = [](PixelImage& p, int delta) {
    const Color c = p.At(3, 3);
    p.Set(3, 3, MakeColor(static_cast<uint8_t>(RedOf(c) + delta), GreenOf(c), BlueOf(c)));
  };
  off_by(p10, 25);
  Stamp(f.frame, p10, RectCenter(f.screen.ActionRects[10]));
  f.Use();
  // One pixel off by exactly the tolerance still matches an exact detector.
  EXPECT_EQ(f.Detect(10), 'X');
  off_by(p10, 1);  // 26 off
  Stamp(f.frame, p10, RectCenter(f.screen.ActionRects[10]));
  f.Use();
  // One pixel past the tolerance is enough to miss when no share of pixels may be off.
  EXPECT_EQ(f.Detect(10), '.');
  off_by(p5, 40);
  Stamp(f.frame, p5, RectCenter(f.screen.ActionRects[5]));
  f.Use();
  // A pixel 40 off exceeds detector 5's tolerance of 25, but one pixel is well within its 10 %
  // share.
  EXPECT_EQ(f.Detect(5), 'X');
}

// The marker and the half choose the rectangle, which is stored before the search. For example,
// the upper marker in half 0 at (800, 100) gives {264, 342, 290, 400}.
TEST(ClueMarkers, StoreTheirRectangleForTheHalfAndSearchIt) {
  struct Case {
    int marker;
    int half;
    Rect offsets;
    int ref;
  };
  const Case cases[] = {
      {kUpperMarker, 0, {-536, 242, -510, 300}, 298},
      {kUpperMarker, 1, {-533, 436, -509, 485}, 299},
      {kLowerMarker, 0, {-531, 315, -510, 364}, 300},
      {kLowerMarker, 1, {-531, 503, -508, 556}, 301},
  };
  for (const auto& c : cases) {
    Frames f;
    const Rect expected{kOrigin.x + c.offsets.left, kOrigin.y + c.offsets.top, kOrigin.x + c.offsets.right,
                        kOrigin.y + c.offsets.bottom};
    f.Use();
    EXPECT_EQ(f.Marker(c.marker, c.half), '.');
    EXPECT_EQ(f.screen.ActionRects[static_cast<size_t>(c.marker)], expected);
    f.world.StampReference(f.frame, c.ref, RectCenter(expected));
    f.Use();
    EXPECT_EQ(f.Marker(c.marker, c.half), 'X');
    // The other half stores a different rectangle, which does not contain the stamped picture.
    EXPECT_EQ(f.Marker(c.marker, 1 - c.half), '.');
  }
}

TEST(ReadClueLines, MarkersShiftTheirHalfAndSelectionFollowsTheBackground) {
  Frames f;
  const std::vector<int> text = {1, 2, 30};
  // Line 0 plain; line 1 empty; line 2 selected; lower half drawn 5 higher (upper marker)
  // except that line 4 is read with both markers.
  DrawClueText(f.frame, kOrigin, 0, text);
  const Rect line2 = ClueLineRectAt(kOrigin, 2);
  // A 20 x 5 block, which is exactly 100 pixels of the selection colour.
  FillRect(f.frame, {line2.left + 100, line2.top, line2.left + 119, line2.top + 4}, 0x6E634A);  // 100 px
  DrawClueText(f.frame, kOrigin, 2, text);
  for (int line = 3; line < 6; ++line) DrawClueText(f.frame, kOrigin, line, {line}, -5);
  f.world.StampReference(
      f.frame, 299, RectCenter(Rect{kOrigin.x - 533, kOrigin.y + 436, kOrigin.x - 509, kOrigin.y + 485}));
  f.Use();
  f.ReadLines();
  const auto& s = f.world.ctx.scan;
  ASSERT_EQ(s.ClueLines.size(), 5u);
  EXPECT_EQ(s.ClueLines[0],
            "01-02-30-,01-02-30-,01-02-30-,01-02-30-,01-02-30-,01-02-30-,01-02-30-,01-02-30-,"
            "01-02-30-,");
  EXPECT_EQ(s.ClueLineSelected, (std::vector<bool>{false, true, false, false, false}));
  EXPECT_EQ(s.ClueLines[2], "03-,03-,03-,03-,03-,03-,03-,03-,03-,");

  // Both markers of the lower half: the moves cancel out and the rows are 485..493 for line 4.
  f.world.StampReference(
      f.frame, 301, RectCenter(Rect{kOrigin.x - 531, kOrigin.y + 503, kOrigin.x - 508, kOrigin.y + 556}));
  FillRect(f.frame, GrowRect(ClueLineRectAt(kOrigin, 4), 6), kBackground);
  DrawClueText(f.frame, kOrigin, 4, {7});
  f.Use();
  f.ReadLines();
  // 100 + 485 = 585.
  EXPECT_EQ(ClueLineRectAt(kOrigin, 4).top, kOrigin.y + 485);
  EXPECT_EQ(s.ClueLines[3], "07-,07-,07-,07-,07-,07-,07-,07-,07-,");
  // 99 selected pixels do not make a line selected.
  f.frame.Set(line2.left + 100, line2.top, kBackground);
  f.Use();
  f.ReadLines();
  EXPECT_FALSE(f.world.ctx.scan.ClueLineSelected[1]);
}

}  // namespace
}  // namespace nimbo::testing
