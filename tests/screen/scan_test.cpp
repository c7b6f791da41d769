// The scan on the simulated desktop: early exits, the puzzle-screen work, the layouts' positions
// and the state kept from scan to scan.
#include <gtest/gtest.h>

#include "gfx/geometry.h"
#include "gfx/hash.h"
#include "screen/scan.h"
#include "world.h"

namespace nimbo::testing {
namespace {

namespace vk = platform::vk;

constexpr Point kPuzzle{800, 60};
constexpr Point kEnd{400, 200};
constexpr Point kSelection{200, 150};
constexpr Point kHomeIcon{970, 200};
constexpr Color kHighlight = 0xFF91CA;
constexpr Rect kHighlightBox{400, 200, 440, 222};  // inside the board (320, 130, 812, 621)
constexpr Rect kWhiteCell{600, 300, 640, 350};

const StateString kBlank(59, '.');

StateString With(std::initializer_list<int> positions) {
  StateString s = kBlank;
  for (int p : positions) s[static_cast<size_t>(p)] = 'X';
  return s;
}

struct Scans : ::testing::Test {
  World world;
  ScanResults& s = world.ctx.scan;
  GameScreen& screen = world.screen;

  Scans() {
    world.ctx.questionsLoaded = true;
    world.resources.bitmaps[303] = PixelImage(19, 34, 0xFFFFFF);  // the white cell
  }

  PixelImage PuzzleFrame(bool highlight = true, bool cell = true) {
    PixelImage f = BlankFrame(world);
    world.StampReference(f, 157, kPuzzle);
    if (highlight) FillRect(f, kHighlightBox, kHighlight);
    if (cell) FillRect(f, kWhiteCell, 0xFFFFFF);
    DrawClueText(f, kPuzzle, 0, {1, 5});
    DrawClueText(f, kPuzzle, 4, {2});
    return f;
  }
  PixelImage EndFrame(std::initializer_list<int> refs) {
    PixelImage f = BlankFrame(world);
    world.StampReference(f, 314, kEnd);
    const auto rects = MakeActionRects(kEnd);
    for (int ref : refs) {
      const int entry = ref == 315   ? 10
                        : ref == 317 ? 9
                        : ref == 322 ? 7
                        : ref == 328 ? 5
                        : ref == 309 ? 11
                                     : 8;
      world.StampReference(f, ref, RectCenter(rects[static_cast<size_t>(entry)]));
    }
    return f;
  }
  // Scans until the game is located with `layout` (the search cycle may need a few calls).
  StateString ScanUntil(int32_t screen_layout) { return ScanUntil(screen, screen_layout); }
  StateString ScanUntil(GameScreen& with, int32_t screen_layout) {
    StateString out;
    for (int i = 0; i < 8; ++i) {
      out = with.Scan();
      if (world.ctx.area.GameLocated && s.ScreenLayout == screen_layout) return out;
    }
    ADD_FAILURE() << "layout " << screen_layout << " not located";
    return out;
  }
};

TEST_F(Scans, NothingBeforeTheQuestionsAreLoaded) {
  world.ctx.questionsLoaded = false;
  world.Show(EndFrame({315}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(screen.Scan(), kBlank);
  EXPECT_FALSE(screen.frame().valid());  // not even searched
}

TEST_F(Scans, PuzzleScreenSettlesOnceThenReportsItsResults) {
  world.files.Put("mps.txt", "");
  world.Show(PuzzleFrame());
  EXPECT_EQ(screen.Scan(), kBlank);  // step 1 of the search cycle: not found
  const uint32_t before = world.backend.clock.TickCount();
  EXPECT_EQ(screen.Scan(), kBlank);  // found: the settle wait
  EXPECT_GE(world.backend.clock.TickCount() - before, 1500u);
  EXPECT_FALSE(s.SettlePending);

  EXPECT_EQ(screen.Scan(), kBlank);
  EXPECT_EQ(s.HighlightCenters, (std::vector<Point>{RectCenter(kHighlightBox)}));
  ASSERT_EQ(s.BlankCells.size(), 1u);
  EXPECT_TRUE(PointInRect(kWhiteCell, s.BlankCells[0]));
  EXPECT_EQ(s.ClueLines.size(), 2u);
  EXPECT_EQ(s.ClueLines[0], "01-05-,01-05-,01-05-,01-05-,01-05-,01-05-,01-05-,01-05-,01-05-,");
  EXPECT_EQ(s.PuzzleKey.substr(0, 2), "0x");
  EXPECT_FALSE(s.PuzzleKnown);
  EXPECT_EQ(s.BoardRect, BoardRectAt(kPuzzle));
  EXPECT_EQ(s.BoardOrigin, kPuzzle);
  ASSERT_TRUE(s.BoardPicture.has_value());
  EXPECT_EQ(s.BoardPicture->width(), 493);
  EXPECT_EQ(s.BoardPictureRect, BoardRectAt(kPuzzle));
}

// Counts live-screen reads on their way to the desktop.
class CountingScreen : public platform::ScreenSource {
 public:
  explicit CountingScreen(platform::ScreenSource& inner) : inner_(inner) {}
  PixelImage Capture(const Rect& r) override {
    ++captures;
    return inner_.Capture(r);
  }
  int32_t ScreenWidth() override { return inner_.ScreenWidth(); }
  int32_t ScreenHeight() override { return inner_.ScreenHeight(); }
  int captures = 0;

 private:
  platform::ScreenSource& inner_;
};

TEST_F(Scans, SteadyPuzzleScanReadsTheScreenOnce) {
  CountingScreen counting(*world.ctx.platform.screen);
  world.ctx.platform.screen = &counting;
  GameScreen counted(world.ctx);  // takes its services now: reads the screen through the counter
  world.files.Put("mps.txt", "");
  world.Show(PuzzleFrame());
  ScanUntil(counted, layout::kPuzzle);
  counted.Scan();  // past the settle wait
  counting.captures = 0;
  counted.Scan();
  EXPECT_EQ(world.ctx.area.SearchPhase, 7);  // the steady search around the last match
  EXPECT_EQ(s.ClueLines.size(), 2u);         // the clue lines, board and detectors were all read
  ASSERT_TRUE(s.BoardPicture.has_value());
  EXPECT_EQ(counting.captures, 1);
}

TEST_F(Scans, HighlightWithANearBlackPixelInsideIsNoHighlight) {
  struct Case {
    Point black;
    bool highlight;
  };
  for (const Case c : {Case{{402, 202}, false}, Case{{438, 220}, false}, Case{{401, 210}, true},
                       Case{{400, 200}, true}, Case{{420, 221}, true}}) {
    World w;
    w.ctx.questionsLoaded = true;
    w.ctx.scan.SettlePending = false;
    PixelImage f = BlankFrame(w);
    w.StampReference(f, 157, kPuzzle);
    FillRect(f, kHighlightBox, kHighlight);
    f.Set(c.black.x, c.black.y, MakeColor(25, 25, 25));
    w.Show(f);
    w.screen.Scan();
    w.screen.Scan();
    EXPECT_EQ(w.ctx.scan.HighlightCenters.size(), c.highlight ? 1u : 0u) << c.black.x << "," << c.black.y;
  }
}

TEST_F(Scans, BoardColoursAtTheirTolerances) {
  struct Case {
    Color highlight;
    Color cell;
    size_t highlights;
    size_t cells;
  };
  // Highlight within 25 per channel; a blank cell is any 19 x 34 area of channels 160 or more.
  const Case cases[] = {
      {MakeColor(202 - 25, 145, 255), MakeColor(160, 160, 160), 1, 1},
      {MakeColor(202 - 26, 145, 255), MakeColor(159, 255, 255), 0, 0},
      {MakeColor(202, 145 + 25, 255 - 25), MakeColor(255, 160, 255), 1, 1},
      {MakeColor(202, 145, 255 - 26), MakeColor(255, 255, 159), 0, 0},
  };
  for (const auto& c : cases) {
    World w;
    w.ctx.questionsLoaded = true;
    w.ctx.scan.SettlePending = false;
    w.resources.bitmaps[303] = PixelImage(19, 34, 0xFFFFFF);
    PixelImage f = BlankFrame(w);
    w.StampReference(f, 157, kPuzzle);
    FillRect(f, kHighlightBox, c.highlight);
    FillRect(f, kWhiteCell, c.cell);
    w.Show(f);
    w.screen.Scan();
    w.screen.Scan();
    ASSERT_EQ(w.ctx.scan.ScreenLayout, layout::kPuzzle);
    EXPECT_EQ(w.ctx.scan.HighlightCenters.size(), c.highlights) << std::hex << c.highlight;
    EXPECT_EQ(w.ctx.scan.BlankCells.size(), c.cells) << std::hex << c.cell;
  }
}

TEST_F(Scans, Position12OnlyWithoutHighlightCellOrPendingVote) {
  PixelImage f = PuzzleFrame(false, false);
  world.StampReference(f, 306, RectCenter(MakeActionRects(kPuzzle)[12]));
  world.Show(f);
  ScanUntil(layout::kPuzzle);
  // The first puzzle scan keeps VotePending from the reset: 12 is not looked at.
  EXPECT_EQ(s.ScanState[12], '.');
  s.VotePending = false;
  EXPECT_EQ(screen.Scan(), With({12}));

  // With a blank cell showing, position 12 keeps its value even when the button is gone.
  PixelImage g = PuzzleFrame(false, true);
  world.Show(g);
  EXPECT_EQ(screen.Scan(), With({12}));
}

TEST_F(Scans, Position6OnlyWhileAutoPlayWantsAnUnansweredClue) {
  PixelImage f = PuzzleFrame();
  world.StampReference(f, 324, RectCenter(MakeActionRects(kPuzzle)[6]));
  world.Show(f);
  s.SettlePending = false;
  ScanUntil(layout::kPuzzle);
  EXPECT_EQ(s.ScanState[6], '.');
  world.ctx.play.ClueUnanswered = true;
  world.ctx.play.AutoPlayOn = true;
  world.ctx.play.PlayHintMode = true;
  screen.Scan();
  EXPECT_EQ(s.ScanState[6], '.');
  world.ctx.play.PlayHintMode = false;
  EXPECT_EQ(screen.Scan(), With({6}));
  EXPECT_TRUE(s.ElementImages[6].has_value());
}

TEST_F(Scans, EndOfGamePositionsAndEntry46FromEntry8) {
  world.Show(EndFrame({315, 328, 320}));
  const StateString state = ScanUntil(layout::kEndOfGame);
  EXPECT_EQ(state, With({5, 10, 46}));
  EXPECT_EQ(screen.game.ActionRects[46], screen.game.ActionRects[8]);
  EXPECT_EQ(screen.game.ActionRects[8], MakeActionRects(kEnd)[8]);
  for (int n : {5, 10, 46}) EXPECT_TRUE(s.ElementImages[static_cast<size_t>(n)].has_value()) << n;
  EXPECT_FALSE(s.ElementImages[7].has_value());
  // Leaving the puzzle screen reset its state.
  EXPECT_EQ(s.PuzzleKey, "unknown");
  EXPECT_TRUE(s.VotePending);
  EXPECT_EQ(s.VotePoint, (Point{-1, -1}));
}

TEST_F(Scans, StateIsKeptAcrossLayouts) {
  world.files.Put("mps.txt", "");
  world.Show(EndFrame({315}));
  EXPECT_EQ(ScanUntil(layout::kEndOfGame), With({10}));
  const PixelImage element10 = *s.ElementImages[10];

  world.Show(PuzzleFrame());
  ScanUntil(layout::kPuzzle);               // may be the settle wait
  const StateString state = screen.Scan();  // a normal puzzle scan
  EXPECT_EQ(s.ScreenLayout, layout::kPuzzle);
  EXPECT_EQ(state, With({10}));  // written on the end-of-game screen, kept since
  EXPECT_TRUE(*s.ElementImages[10] == element10);

  // Held mouse button: the kept state, whatever shows now.
  world.backend.desktop.SetPhysicalKey(vk::kLButton, true);
  world.Show(EndFrame({}));
  EXPECT_EQ(screen.Scan(), With({10}));
  world.backend.desktop.SetPhysicalKey(vk::kLButton, false);
  EXPECT_EQ(ScanUntil(layout::kEndOfGame), kBlank);
}

// A screen that went before any scan saw it go leaves its mark: pressed while another screen
// shows, the mark is taken as gone after a few presses; pressed while its own screen shows, never.
TEST_F(Scans, AMarkWhoseScreenWentIsPressedAFewTimesThenTakenAsGone) {
  world.files.Put("mps.txt", "");
  world.Show(EndFrame({315}));
  EXPECT_EQ(ScanUntil(layout::kEndOfGame), With({10}));
  for (int i = 0; i < 2 * kStalePressLimit; ++i) screen.Execute({10});
  EXPECT_EQ(screen.Scan(), With({10}));

  world.Show(PuzzleFrame());
  ScanUntil(layout::kPuzzle);
  for (int press = 1; press < kStalePressLimit; ++press) {
    screen.Execute({10});
    EXPECT_EQ(screen.Scan(), With({10})) << "after press " << press;
  }
  screen.Execute({kClickAnswerPoint});  // not a press of a mark
  EXPECT_EQ(screen.Scan(), With({10}));
  screen.Execute({10});
  EXPECT_EQ(screen.Scan(), kBlank);

  // Its screen back: evaluated afresh, and a new stale stretch counts from zero.
  world.Show(EndFrame({315}));
  EXPECT_EQ(ScanUntil(layout::kEndOfGame), With({10}));
  world.Show(PuzzleFrame());
  ScanUntil(layout::kPuzzle);
  for (int press = 1; press < kStalePressLimit; ++press) screen.Execute({10});
  EXPECT_EQ(screen.Scan(), With({10}));
}

TEST_F(Scans, UnknownPictureKeyForgetsTheAnswerAndReportsNothing) {
  PixelImage f = PuzzleFrame();
  world.StampReference(f, 324, RectCenter(MakeActionRects(kPuzzle)[6]));
  ForgeRegionHash(f, kPuzzle, kNoHash);
  world.Show(f);
  s.SettlePending = false;
  world.ctx.play.ClueUnanswered = true;
  world.ctx.play.AutoPlayOn = true;
  world.ctx.play.SetAnswerPoint({10, 10});
  EXPECT_EQ(ScanUntil(layout::kPuzzle), kBlank);
  EXPECT_EQ(s.ScanState, With({6}));  // detectors ran before the stop
  EXPECT_EQ(world.ctx.play.AnswerPoint(), (Point{-1, -1}));
  EXPECT_EQ(s.BoardRect, (Rect{-1, -1, -1, -1}));
}

TEST_F(Scans, SelectionScreenPaleItemOrEveryTickedItem) {
  const Rect area = SelectionRectAt(kSelection);
  // Ticked items only: all of them, in raster order of the search.
  PixelImage f = BlankFrame(world);
  world.StampReference(f, 311, kSelection);
  const std::vector<Point> ticks = {{300, 250}, {260, 300}, {400, 300}};
  for (Point p : ticks) world.StampReference(f, 313, p);
  world.Show(f);
  ScanUntil(layout::kSelection);
  EXPECT_EQ(s.PickPoints, (std::vector<Point>{{300, 250}, {260, 300}, {400, 300}}));
  EXPECT_EQ(s.BoardPictureRect, area);

  // A pale item with its colour beside the centre: that item alone.
  PixelImage g = f;
  world.StampReference(g, 312, {500, 400});
  g.Set(502, 401, 0xCDE7FF);
  world.Show(g);
  screen.Scan();
  EXPECT_EQ(s.PickPoints, (std::vector<Point>{{500, 400}}));
  // Without the colour the pale item does not count.
  g.Set(502, 401, world.resources.bitmaps[312].At(10, 9));
  world.Show(g);
  screen.Scan();
  EXPECT_EQ(s.PickPoints.size(), 3u);

  // Another layout empties the points and forgets the engine's answer.
  world.ctx.play.SetAnswerPoint({300, 250});
  world.ctx.play.AnswerRequested = true;
  world.Show(EndFrame({}));
  ScanUntil(layout::kEndOfGame);
  EXPECT_TRUE(s.PickPoints.empty());
  EXPECT_EQ(world.ctx.play.AnswerPoint(), (Point{-1, -1}));
  EXPECT_FALSE(world.ctx.play.AnswerRequested);
}

TEST_F(Scans, TickedItemThatSurvivesItsOutlineIsCountedOnce) {
  // A tick whose centre is green enough to match the outline at tolerance 165.
  PixelImage tick = NoisePicture(313, 18, 16);
  FillRect(tick, {7, 6, 11, 10}, MakeColor(40, 200, 40));
  world.resources.bitmaps[313] = tick;
  PixelImage f = BlankFrame(world);
  world.StampReference(f, 311, kSelection);
  Stamp(f, tick, {300, 250});
  world.Show(f);
  ScanUntil(layout::kSelection);
  EXPECT_EQ(s.PickPoints, (std::vector<Point>{{300, 250}}));
}

TEST_F(Scans, OverlayLayoutFindsItsButtonsAndTheHomePageNone) {
  // A fitted Chrome page with the home icon: layout 36.
  PixelImage home = BlankFrame(world);
  world.StampReference(home, 988, kHomeIcon);
  world.Show(home);
  sim::WindowAttributes page;
  page.class_name = "Chrome_RenderWidgetHostHWND";
  page.rect = {110, 120, 958, 720};
  page.parent = world.browser;
  world.backend.desktop.CreateWindow(page);
  s.ScanState = With({10});
  ScanUntil(layout::kHomePage);
  EXPECT_EQ(screen.Scan(), With({10}));  // nothing evaluated

  // The icon covered by an overlay with its buttons: layout 37, at the icon's last place.
  PixelImage overlay = BlankFrame(world);
  const auto rects = MakeActionRects(kHomeIcon);
  world.StampReference(overlay, 991, {500, 250});
  world.StampReference(overlay, 987, RectCenter(rects[1]));
  world.Show(overlay);
  EXPECT_EQ(ScanUntil(layout::kOverlay), With({1, 10, 15}));
  EXPECT_EQ(screen.game.ActionRects[15], (Rect{410, 235, 550, 265}));
  const Point p1 = RectCenter(rects[1]);
  EXPECT_EQ(screen.game.ActionRects[1], (Rect{p1.x - 70, p1.y - 15, p1.x + 70, p1.y + 15}));
  // The element picture is taken after the move, from the moved rectangle.
  ASSERT_TRUE(s.ElementImages[15].has_value());
  EXPECT_EQ(s.ElementImages[15]->width(), 141);
}

TEST_F(Scans, CursorPreviewWhileCtrlIsHeld) {
  world.Show(EndFrame({}));
  world.backend.desktop.SetPhysicalKey(vk::kControl, true);
  ScanUntil(layout::kEndOfGame);
  EXPECT_TRUE(s.CursorPreviewShown);
  ASSERT_TRUE(world.ctx.capture.CursorPreview.has_value());
  EXPECT_EQ(world.ctx.capture.CursorPreview->width(), 76);
  EXPECT_EQ(world.ctx.capture.CursorPreview->height(), 64);
  world.backend.desktop.SetPhysicalKey(vk::kControl, false);
  screen.Scan();
  EXPECT_FALSE(s.CursorPreviewShown);
  EXPECT_FALSE(world.ctx.capture.CursorPreview.has_value());
}

}  // namespace
}  // namespace nimbo::testing
