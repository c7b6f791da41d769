/*
 * Tests the simulated desktop. A fixture builds a 640 x 480 desktop on a virtual clock, and a
 * recording client paints and logs what it is told. Steps drive window creation, input and time
 * through the desktop. Checks then read Z order, the foreground, hit testing, the composed screen,
 * captures, client logs and the recorded input. Several tests run ordered steps whose later checks
 * depend on the state left by earlier ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sim/backend.h"

namespace nimbo::sim {
namespace {

namespace mf = platform::mouse_flags;
namespace vk = platform::vk;
using platform::kNoWindow;

// Pure primaries and an odd marker colour, so each checked pixel shows which window, or which
// window corner, drew it.
constexpr Color kRed = MakeColor(0xFF, 0, 0);
constexpr Color kGreen = MakeColor(0, 0xFF, 0);
constexpr Color kBlue = MakeColor(0, 0, 0xFF);
constexpr Color kMarker = MakeColor(0x12, 0x34, 0x56);
// The value Capture returns for pixels that lie outside the screen.
constexpr Color kBlack = 0;

// Paints one colour with a marker pixel at its top-left and bottom-right corners, and records
// what it is told.
class RecordingClient : public WindowClient {
 public:
  // Green unless told otherwise, so tests that only need a client can take the default.
  explicit RecordingClient(Color color = kGreen) : color_(color) {}
  // Fills the whole canvas and then overwrites the two corners, so a capture of one marker pixel
  // locates a window's origin or its current size; paints counts calls so the repaint tests can
  // see when a cached picture was reused.
  void Paint(PixelImage& canvas) override {
    ++paints;
    for (int32_t y = 0; y < canvas.height(); ++y) {
      for (int32_t x = 0; x < canvas.width(); ++x) canvas.Set(x, y, color_);
    }
    canvas.Set(0, 0, kMarker);
    // On a 1 x 1 canvas both markers land on the same pixel.
    canvas.Set(canvas.width() - 1, canvas.height() - 1, kMarker);
  }
  // Points arrive relative to the window: with the window at (100, 50), a cursor at (150, 70) is
  // recorded as (50, 20).
  void OnMouseMove(Point p) override { moves.push_back(p); }
  void OnMouseButton(int button, bool down, Point p) override { buttons.push_back({button, down, p}); }
  void OnKey(uint16_t key, bool down) override { keys.push_back({key, down}); }
  // Stored as a Point whose x is the new width and whose y is the new height.
  void OnResize(int32_t w, int32_t h) override { resizes.push_back({w, h}); }
  void OnTime(uint32_t now) override { times.push_back(now); }
  // Only changes what the next Paint draws; without an invalidation the desktop keeps showing the
  // old picture.
  void set_color(Color color) { color_ = color; }

  // The defaulted equality lets EXPECT_EQ compare whole vectors of recorded buttons.
  struct Button {
    int button;
    bool down;
    Point at;
    friend bool operator==(const Button&, const Button&) = default;
  };
  struct Key {
    uint16_t vk;
    // True for a press, which is the opposite sense to the key_up field of a platform::KeyEvent.
    bool down;
    friend bool operator==(const Key&, const Key&) = default;
  };
  int paints = 0;
  std::vector<Point> moves;
  std::vector<Button> buttons;
  std::vector<Key> keys;
  std::vector<Point> resizes;
  std::vector<uint32_t> times;

 private:
  Color color_;
};

class DesktopTest : public ::testing::Test {
 protected:
  // The desktop keeps the clock it is given, and clock is declared before desktop so it is
  // constructed first; swapping the two member declarations would hand over an unconstructed
  // clock.
  DesktopTest() : desktop(kWidth, kHeight, clock) {}

  // Defaults give a visible, client-less top-level window; the result is kNoWindow when the
  // desktop refuses the window, for instance under a destroyed parent.
  WindowHandle Make(const WinRect& r, WindowClient* client = nullptr, WindowHandle parent = kNoWindow,
                    std::string class_name = "Frame", std::string title = "Window") {
    WindowAttributes desc;
    desc.class_name = std::move(class_name);
    desc.title = std::move(title);
    desc.rect = r;
    desc.parent = parent;
    desc.client = client;
    return desktop.CreateWindow(desc);
  }

  // One absolute move to a screen pixel, normalised the way the program does it.
  void MoveTo(Point p) {
    // Scales each axis by 65535 / (size - 1) and truncates: x = 150 gives 65535 / 639 * 150 =
    // 15383.8, sent as 15383, which the desktop maps back to pixel 150.
    desktop.SendMouse({static_cast<int32_t>(65535.0 / (kWidth - 1) * p.x),
                       static_cast<int32_t>(65535.0 / (kHeight - 1) * p.y), mf::kMove | mf::kAbsolute});
  }
  // Zero offsets without kMove, so the cursor stays where it is and only the button flags act.
  void Press(uint32_t flags) { desktop.SendMouse({0, 0, flags}); }

  static constexpr int32_t kWidth = 640;
  static constexpr int32_t kHeight = 480;
  VirtualClock clock;
  Desktop desktop;
};

// --- Z order and foreground

TEST_F(DesktopTest, ZOrderAndForegroundFollowEachStep) {
  // Each new visible top-level window goes on top and takes the foreground, giving the first
  // step's expectation.
  const WindowHandle a = Make({0, 0, 100, 100});
  const WindowHandle b = Make({0, 0, 100, 100});
  const WindowHandle c = Make({0, 0, 100, 100});
  // z lists the top-level windows from the top down.
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<WindowHandle> z;
    WindowHandle foreground;
  };
  // The steps run in order on one desktop, so each step's expectation includes the effect of the
  // steps before it; a hidden window keeps its place in the Z order and is only skipped when the
  // foreground passes on.
  const std::vector<Step> steps = {
      {"created in order a, b, c", [] {}, {c, b, a}, c},
      {"SetForegroundWindow raises and activates", [&] { desktop.SetForegroundWindow(a); }, {a, c, b}, a},
      {"BringToTop raises only", [&] { desktop.BringToTop(b); }, {b, a, c}, a},
      {"hiding the foreground passes it on", [&] { desktop.ShowWindow(a, false); }, {b, a, c}, b},
      {"minimising the foreground passes it on", [&] { desktop.SetMinimized(b, true); }, {b, a, c}, c},
      {"restoring activates", [&] { desktop.SetMinimized(b, false); }, {b, a, c}, b},
      {"destroying the foreground passes it on", [&] { desktop.DestroyWindow(b); }, {a, c}, c},
      {"showing does not activate", [&] { desktop.ShowWindow(a, true); }, {a, c}, c},
      {"nothing shown leaves no foreground",
       [&] {
         desktop.ShowWindow(a, false);
         desktop.ShowWindow(c, false);
       },
       {a, c},
       kNoWindow},
  };
  for (const Step& step : steps) {
    // Names the step in any failure reported inside this iteration.
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(desktop.TopLevelWindows(), step.z);
    EXPECT_EQ(desktop.ForegroundWindow(), step.foreground);
  }
  // After destruction the handle is refused everywhere: it is not found, cannot be activated, and
  // has no rect.
  EXPECT_FALSE(desktop.Exists(b));
  EXPECT_FALSE(desktop.SetForegroundWindow(b));
  EXPECT_FALSE(desktop.WindowRect(b).has_value());
}

TEST_F(DesktopTest, WindowsCreatedHiddenOrMinimisedDoNotTakeTheForeground) {
  const WindowHandle shown = Make({0, 0, 100, 100});
  WindowAttributes hidden;
  hidden.rect = {0, 0, 100, 100};
  hidden.visible = false;
  // The copy starts hidden, so visible is switched back on to isolate the effect of the minimised
  // flag.
  WindowAttributes minimized = hidden;
  minimized.visible = true;
  minimized.minimized = true;
  desktop.CreateWindow(hidden);
  desktop.CreateWindow(minimized);
  EXPECT_EQ(desktop.ForegroundWindow(), shown);
}

// The third window, created last, is on top and in the foreground until the child is activated.
TEST_F(DesktopTest, ChildOfAnotherTopLevelActivatesItsTopLevel) {
  const WindowHandle top = Make({0, 0, 300, 300});
  const WindowHandle child = Make({10, 10, 50, 50}, nullptr, top);
  Make({0, 0, 100, 100});
  EXPECT_TRUE(desktop.SetForegroundWindow(child));
  // Activating a child raises and activates the top-level window it belongs to, not the child
  // itself.
  EXPECT_EQ(desktop.ForegroundWindow(), top);
  EXPECT_EQ(desktop.TopLevelWindows().front(), top);
}

// --- the window tree and WindowFromPoint

TEST_F(DesktopTest, WindowFromPointFindsTheDeepestShownWindow) {
  // under is created first, so top covers it where their rects overlap between x 350 and 400.
  const WindowHandle under = Make({350, 0, 600, 300});
  const WindowHandle top = Make({0, 0, 400, 300});
  const WindowHandle child = Make({10, 10, 110, 110}, nullptr, top);
  const WindowHandle grandchild = Make({20, 20, 50, 50}, nullptr, child);
  const WindowHandle hidden_child = Make({200, 10, 300, 110}, nullptr, top);
  desktop.ShowWindow(hidden_child, false);

  struct Case {
    Point at;
    WindowHandle expected;
  };
  // Rects exclude their right and bottom edges, a hidden child is passed over in favour of its
  // parent, and an empty on-screen point gives the desktop window while an off-screen point gives
  // kNoWindow.
  const Case cases[] = {{{25, 25}, grandchild},
                        {{60, 60}, child},
                        {{5, 5}, top},
                        {{250, 50}, top},
                        {{399, 50}, top},
                        {{400, 50}, under},  // right edge is outside
                        {{450, 299}, under},
                        {{450, 300}, desktop.DesktopWindow()},
                        {{639, 479}, desktop.DesktopWindow()},
                        {{-1, 0}, kNoWindow},
                        {{640, 0}, kNoWindow}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "point " << c.at.x << "," << c.at.y);
    EXPECT_EQ(desktop.WindowFromPoint(c.at), c.expected);
  }

  // A minimised window is skipped together with its children, which exposes the desktop and the
  // window below.
  desktop.SetMinimized(top, true);
  EXPECT_EQ(desktop.WindowFromPoint({25, 25}), desktop.DesktopWindow());
  EXPECT_EQ(desktop.WindowFromPoint({360, 25}), under);
}

TEST_F(DesktopTest, ParentsChildrenAndVisibility) {
  const WindowHandle top = Make({0, 0, 400, 300});
  const WindowHandle first = Make({10, 10, 110, 110}, nullptr, top);
  const WindowHandle inner = Make({20, 20, 50, 50}, nullptr, first);
  const WindowHandle second = Make({200, 10, 300, 110}, nullptr, top);
  const WindowHandle other = Make({0, 0, 10, 10});

  EXPECT_EQ(desktop.Parent(inner), first);
  EXPECT_EQ(desktop.Parent(first), top);
  EXPECT_EQ(desktop.Parent(top), kNoWindow);
  EXPECT_NE(desktop.DesktopWindow(), kNoWindow);
  EXPECT_TRUE(desktop.Exists(desktop.DesktopWindow()));
  // Depth first, topmost sibling first.
  EXPECT_EQ(desktop.ChildWindows(top), (std::vector<WindowHandle>{second, first, inner}));
  // The desktop window's descendants include every window, with the top-level windows taken in Z
  // order.
  EXPECT_EQ(desktop.ChildWindows(desktop.DesktopWindow()),
            (std::vector<WindowHandle>{other, top, second, first, inner}));
  EXPECT_EQ(desktop.TopLevelWindows(), (std::vector<WindowHandle>{other, top}));

  desktop.ShowWindow(top, false);
  // IsVisible also looks at ancestors, so showing top again makes inner visible without touching
  // inner itself.
  EXPECT_FALSE(desktop.IsVisible(inner)) << "a hidden parent hides its descendants";
  desktop.ShowWindow(top, true);
  EXPECT_TRUE(desktop.IsVisible(inner));

  // Destroying a window also destroys all of its descendants.
  desktop.DestroyWindow(top);
  EXPECT_FALSE(desktop.Exists(first));
  EXPECT_FALSE(desktop.Exists(inner));
  EXPECT_TRUE(desktop.ChildWindows(top).empty());
  EXPECT_EQ(Make({0, 0, 5, 5}, nullptr, top), kNoWindow) << "no child of a destroyed window";
}

TEST_F(DesktopTest, MovingAWindowMovesItsChildrenResizingDoesNot) {
  RecordingClient client;
  const WindowHandle top = Make({0, 0, 400, 300}, &client);
  // Child rects are given in screen coordinates, not relative to the parent.
  const WindowHandle child = Make({10, 10, 110, 110}, nullptr, top);
  const WindowHandle inner = Make({20, 20, 50, 50}, nullptr, child);
  // Stays above top, so a resize that raised top would change the Z order that is checked below.
  Make({500, 0, 600, 100});  // on top, so Z order can be checked

  // The whole subtree moves by (100, 50): inner goes from (20, 20, 50, 50) to (120, 70, 150, 100).
  desktop.MoveWindow(top, {100, 50, 500, 350});
  EXPECT_EQ(desktop.WindowRect(inner), (WinRect{120, 70, 150, 100}));
  EXPECT_TRUE(client.resizes.empty()) << "a pure move is no resize";

  const auto z = desktop.TopLevelWindows();
  // The left and top stay and only the right and bottom move; the child keeps its place at (110,
  // 60), nothing is raised, and the client hears the new size once.
  EXPECT_TRUE(desktop.SetWindowSize(top, 200, 100));
  EXPECT_EQ(desktop.WindowRect(top), (WinRect{100, 50, 300, 150}));
  EXPECT_EQ(desktop.WindowRect(child), (WinRect{110, 60, 210, 160}));
  EXPECT_EQ(desktop.TopLevelWindows(), z);
  EXPECT_EQ(client.resizes, (std::vector<Point>{{200, 100}}));
  // 0x7777 is a handle the desktop never gave out.
  EXPECT_FALSE(desktop.SetWindowSize(0x7777, 10, 10));
}

TEST_F(DesktopTest, NamesAreCutAndFindWindowIsExact) {
  const WindowHandle w = Make({0, 0, 10, 10}, nullptr, kNoWindow, "libBRDlg", "Send Bug Report");
  WindowAttributes hidden;
  hidden.class_name = "Hidden";
  hidden.title = "Behind";
  hidden.visible = false;
  const WindowHandle h = desktop.CreateWindow(hidden);

  // The second argument caps the returned length, so 3 gives "lib" and 0 gives an empty string; an
  // unknown handle also gives an empty string.
  EXPECT_EQ(desktop.ClassName(w, 99), "libBRDlg");
  EXPECT_EQ(desktop.ClassName(w, 3), "lib");
  EXPECT_EQ(desktop.Title(w, 4), "Send");
  EXPECT_EQ(desktop.Title(w, 0), "");
  EXPECT_EQ(desktop.Title(0x7777, 249), "");
  // FindWindow needs both names to match exactly and case-sensitively, and it searches hidden
  // windows as well.
  EXPECT_EQ(desktop.FindWindow("libBRDlg", "Send Bug Report"), w);
  EXPECT_EQ(desktop.FindWindow("libBRDlg", "Send Bug"), kNoWindow);
  EXPECT_EQ(desktop.FindWindow("libbrdlg", "Send Bug Report"), kNoWindow);
  EXPECT_EQ(desktop.FindWindow("Hidden", "Behind"), h) << "hidden windows are found too";
  // A changed title is what later searches match against.
  desktop.SetTitle(w, "Other");
  EXPECT_EQ(desktop.FindWindow("libBRDlg", "Send Bug Report"), kNoWindow);
}

// --- the composed screen and capture

TEST_F(DesktopTest, ScreenIsComposedBottomUp) {
  RecordingClient back(kRed);
  RecordingClient front(kGreen);
  RecordingClient inset(kBlue);
  const WindowHandle b = Make({10, 10, 60, 60}, &back);
  const WindowHandle f = Make({40, 40, 100, 100}, &front);
  // A child with a client paints over its parent, clipped to it; one without paints nothing.
  Make({90, 90, 120, 120}, &inset, f);
  // Has no client, so the parent's picture shows through its area.
  Make({50, 60, 80, 70}, nullptr, f);
  WindowAttributes plain;
  plain.rect = {200, 200, 210, 210};
  // A window without a client shows its fill colour.
  plain.fill = kBlue;
  desktop.CreateWindow(plain);

  struct Case {
    Point at;
    Color expected;
  };
  // Windows are drawn from the bottom of the Z order up, so front covers back between 40 and 59,
  // and inset covers front's own bottom-right marker at (99, 99).
  const Case cases[] = {
      {{0, 0}, Desktop::kDefaultBackground},
      {{10, 10}, kMarker},  // the back window's own corner
      {{20, 20}, kRed},
      {{59, 59}, kGreen},  // overlapped by the front window
      {{60, 30}, Desktop::kDefaultBackground},
      {{40, 40}, kMarker},
      {{65, 65}, kGreen},                         // the client-less child shows its parent
      {{90, 90}, kMarker},                        // the child's corner
      {{99, 99}, kBlue},                          // child over the parent's bottom-right corner
      {{100, 100}, Desktop::kDefaultBackground},  // clipped by the parent
      {{205, 205}, kBlue},                        // a window without a client shows its fill
  };
  const PixelImage& screen = desktop.Screen();
  ASSERT_EQ(screen.width(), kWidth);
  ASSERT_EQ(screen.height(), kHeight);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pixel " << c.at.x << "," << c.at.y);
    EXPECT_EQ(screen.At(c.at.x, c.at.y), c.expected);
  }

  // Minimising front uncovers back's bottom-right marker, which sits at (59, 59) because back ends
  // at 60.
  desktop.SetMinimized(f, true);
  EXPECT_EQ(desktop.Screen().At(59, 59), kMarker);
  desktop.ShowWindow(b, false);
  EXPECT_EQ(desktop.Screen().At(20, 20), Desktop::kDefaultBackground);
}

TEST_F(DesktopTest, WindowsRepaintOnlyWhenInvalidated) {
  RecordingClient client(kRed);
  const WindowHandle w = Make({10, 10, 60, 60}, &client);
  // The first capture composes and paints once; the second reuses the picture.
  desktop.Capture({0, 0, 99, 99});
  desktop.Capture({0, 0, 99, 99});
  EXPECT_EQ(client.paints, 1);

  // A move without a size change keeps the cached picture, so the marker appears at the new left
  // and top without another Paint.
  desktop.MoveWindow(w, {20, 10, 70, 60});  // moved, not resized: the picture is reused
  EXPECT_EQ(desktop.Capture({20, 10, 20, 10}).At(0, 0), kMarker);
  EXPECT_EQ(client.paints, 1);

  desktop.Invalidate(w);
  desktop.Compose();
  EXPECT_EQ(client.paints, 2);
  // A new size forces a repaint, and the bottom-right marker lands at (20 + 29, 10 + 29) = (49,
  // 39).
  desktop.SetWindowSize(w, 30, 30);
  EXPECT_EQ(desktop.Capture({49, 39, 49, 39}).At(0, 0), kMarker) << "painted at the new size";
  EXPECT_EQ(client.paints, 3);
  desktop.SetForegroundWindow(w);
  // The second field of a KeyEvent is key_up, so false is a press; it goes to the foreground
  // window, and the next composition repaints that window.
  desktop.SendKeys(std::vector<platform::KeyEvent>{{0x41, false}});
  desktop.Compose();
  EXPECT_EQ(client.paints, 4) << "input may change what a client shows";
}

// Only the invalidated window's area is composed again, and there the windows above it still
// cover it: the screen equals a whole composition of the same windows.
TEST_F(DesktopTest, AnInvalidatedWindowIsComposedAgainUnderTheWindowsAboveIt) {
  RecordingClient below(kRed), above(kBlue), apart(kGreen);
  const WinRect rects[] = {{10, 10, 60, 60}, {40, 40, 90, 90}, {200, 10, 250, 60}};
  RecordingClient* clients[] = {&below, &above, &apart};
  std::vector<WindowHandle> windows;
  for (int i = 0; i < 3; ++i) windows.push_back(Make(rects[i], clients[i]));
  // Composes once so that all three clients have painted before anything is invalidated.
  desktop.Screen();
  below.set_color(kGreen);
  // apart keeps showing its old green picture because only below is invalidated.
  apart.set_color(kRed);  // changed without an invalidation: the old picture stays
  desktop.Invalidate(windows[0]);
  // Only below's area is repainted, and the window above still covers the overlap between 40 and
  // 59.
  const PixelImage screen = desktop.Compose();
  EXPECT_EQ(below.paints, 2);
  EXPECT_EQ(above.paints, 1);
  EXPECT_EQ(apart.paints, 1);
  EXPECT_EQ(screen.At(20, 20), kGreen);
  EXPECT_EQ(screen.At(50, 50), kBlue) << "the window above still covers the overlap";
  EXPECT_EQ(screen.At(220, 20), kGreen);

  // Set back to green so that apart paints for a fresh desktop exactly what the cached picture
  // shows.
  apart.set_color(kGreen);
  VirtualClock other_clock;
  Desktop whole(kWidth, kHeight, other_clock);
  // The designated initialisers follow the declaration order of WindowAttributes, as C++ requires;
  // fill is left at its default.
  for (int i = 0; i < 3; ++i)
    whole.CreateWindow({.class_name = "Frame",
                        .title = "",
                        .rect = rects[i],
                        .parent = kNoWindow,
                        .visible = true,
                        .minimized = false,
                        .client = clients[i]});
  // A full composition of the same three windows must equal the partially recomposed screen pixel
  // for pixel.
  EXPECT_EQ(whole.Compose(), screen);
}

TEST_F(DesktopTest, CaptureIsInclusiveAndBlackOffScreen) {
  RecordingClient client(kRed);
  Make({0, 0, kWidth, kHeight}, &client);

  // Both corners of the rect are included, so equal corners give a 1 x 1 image.
  const PixelImage one = desktop.Capture({10, 20, 10, 20});
  ASSERT_EQ(one.width(), 1);
  ASSERT_EQ(one.height(), 1);
  EXPECT_EQ(one.At(0, 0), kRed);

  // x runs from -2 to 1 and y from -1 to 1, which gives 4 x 3; pixel (2, 1) is screen (0, 0) and
  // pixel (3, 2) is screen (1, 1).
  const PixelImage corner = desktop.Capture({-2, -1, 1, 1});
  ASSERT_EQ(corner.width(), 4);
  ASSERT_EQ(corner.height(), 3);
  EXPECT_EQ(corner.At(0, 0), kBlack);
  EXPECT_EQ(corner.At(1, 1), kBlack);
  EXPECT_EQ(corner.At(2, 1), kMarker);  // screen (0, 0)
  EXPECT_EQ(corner.At(3, 2), kRed);

  // Only (0, 0) of this capture is on the screen, and it holds the full-screen window's
  // bottom-right marker.
  const PixelImage edge = desktop.Capture({kWidth - 1, kHeight - 1, kWidth, kHeight});
  EXPECT_EQ(edge.At(0, 0), kMarker);
  EXPECT_EQ(edge.At(1, 0), kBlack);
  EXPECT_EQ(edge.At(1, 1), kBlack);

  const PixelImage away = desktop.Capture({5000, 5000, 5003, 5001});
  ASSERT_EQ(away.width(), 4);
  EXPECT_EQ(away.At(3, 1), kBlack);

  // A right edge before the left, or a bottom before the top, gives an invalid image instead of an
  // empty one.
  EXPECT_FALSE(desktop.Capture({10, 10, 9, 10}).valid());
  EXPECT_FALSE(desktop.Capture({10, 10, 10, 9}).valid());
  EXPECT_FALSE(desktop.Capture({INT32_MIN, 0, INT32_MAX, 0}).valid()) << "no allocation of gigabytes";
}

// --- mouse input

TEST(AbsoluteMoves, TheProgramsNormalisationRoundTripsForEveryPixel) {
  // Every pixel of each axis size, the 2-pixel axis included, must come back unchanged through the
  // program's truncating normalisation.
  for (int32_t pixels : {1280, 1024, 1920, 1080, 800, 2}) {
    for (int32_t x = 0; x < pixels; ++x) {
      const auto dx = static_cast<int32_t>(std::trunc(65535.0 / (pixels - 1) * x));
      ASSERT_EQ(Desktop::AbsoluteToPixel(dx, pixels), x) << "axis of " << pixels << " pixels, dx " << dx;
    }
  }
  EXPECT_EQ(Desktop::AbsoluteToPixel(0, 1280), 0);
  EXPECT_EQ(Desktop::AbsoluteToPixel(65535, 1280), 1279);
  // Values past 65535 clamp to the last pixel, negative values clamp to 0, and a 1-pixel axis
  // always maps to 0.
  EXPECT_EQ(Desktop::AbsoluteToPixel(70000, 1280), 1279);
  EXPECT_EQ(Desktop::AbsoluteToPixel(-5, 1280), 0);
  EXPECT_EQ(Desktop::AbsoluteToPixel(40000, 1), 0);
}

TEST_F(DesktopTest, MovesPlaceTheCursorAndReachTheWindowUnderIt) {
  RecordingClient client;
  Make({100, 50, 300, 250}, &client);
  MoveTo({150, 70});
  EXPECT_EQ(desktop.CursorPos(), (Point{150, 70}));
  // A move without kAbsolute is relative: from (150, 70), (-200, 5) would give (-50, 75), which is
  // clamped to (0, 75).
  desktop.SendMouse({-200, 5, mf::kMove});  // relative, stops at the screen's edge
  EXPECT_EQ(desktop.CursorPos(), (Point{0, 75}));
  desktop.SetCursorPos({120, 60});
  // SetCursorPos clamps as well, so (5000, -3) becomes (639, 0).
  desktop.SetCursorPos({5000, -3});
  EXPECT_EQ(desktop.CursorPos(), (Point{kWidth - 1, 0}));
  // The client is told only of positions inside it: (150, 70) and (120, 60), relative to its
  // origin at (100, 50); (0, 75) and (639, 0) lie outside it.
  EXPECT_EQ(client.moves, (std::vector<Point>{{50, 20}, {20, 10}}));
  ASSERT_EQ(desktop.sent().size(), 2u) << "SetCursorPos is not an input event";
  // Each recorded event keeps the cursor position that resulted from it.
  EXPECT_EQ(desktop.sent()[0].cursor, (Point{150, 70}));
}

TEST_F(DesktopTest, ButtonsActAtTheCursorAndActivateTheWindow) {
  RecordingClient back_client;
  RecordingClient front_client;
  const WindowHandle back = Make({0, 0, 200, 200}, &back_client);
  const WindowHandle child = Make({10, 10, 50, 50}, nullptr, back);
  const WindowHandle front = Make({100, 0, 300, 200}, &front_client);
  ASSERT_EQ(desktop.ForegroundWindow(), front);

  MoveTo({20, 30});  // over the child of the back window
  // The child has no client, so a button press on it is delivered to the client of back.
  ASSERT_EQ(desktop.WindowFromPoint(desktop.CursorPos()), child);
  Press(mf::kLeftDown);
  // A press activates and raises the top-level window under the cursor.
  EXPECT_EQ(desktop.ForegroundWindow(), back);
  EXPECT_EQ(desktop.TopLevelWindows().front(), back);
  Press(mf::kLeftUp);
  using B = RecordingClient::Button;
  EXPECT_EQ(back_client.buttons,
            (std::vector<B>{{vk::kLButton, true, {20, 30}}, {vk::kLButton, false, {20, 30}}}));
  EXPECT_TRUE(front_client.buttons.empty());

  // Clicking the empty desktop changes nothing; a move with a button in one event moves first.
  MoveTo({400, 400});
  // (400, 400) lies outside every window, so the click reaches the desktop window and the
  // foreground stays.
  Press(mf::kLeftDown | mf::kLeftUp);
  EXPECT_EQ(desktop.ForegroundWindow(), back);
  // A single event that moves to x = 250 and then presses and releases; front lies under that
  // point and hears the click at (150, 0) relative to its origin.
  desktop.SendMouse({static_cast<int32_t>(65535.0 / (kWidth - 1) * 250), 0,
                     mf::kMove | mf::kAbsolute | mf::kLeftDown | mf::kLeftUp});
  EXPECT_EQ(desktop.ForegroundWindow(), front);
  EXPECT_EQ(front_client.buttons,
            (std::vector<B>{{vk::kLButton, true, {150, 0}}, {vk::kLButton, false, {150, 0}}}));
}

// The window hears the primary button whichever physical button it is; key state reads the
// physical one.
TEST_F(DesktopTest, SwappedButtonsReachTheWindowAsThePrimaryButton) {
  RecordingClient client;
  Make({0, 0, 200, 200}, &client);
  EXPECT_FALSE(desktop.ButtonsSwapped());
  desktop.SetSwapButtons(true);
  EXPECT_TRUE(desktop.ButtonsSwapped());

  MoveTo({10, 10});
  // With the buttons swapped, the physical right button reaches the window as kLButton, while
  // AsyncKeyState still reports the physical kRButton in bit 0x8000.
  Press(mf::kRightDown);
  EXPECT_EQ(desktop.AsyncKeyState(vk::kRButton) & 0x8000, 0x8000);
  EXPECT_EQ(desktop.AsyncKeyState(vk::kLButton), 0);
  Press(mf::kRightUp);
  EXPECT_EQ(desktop.AsyncKeyState(vk::kRButton), 0);
  using B = RecordingClient::Button;
  EXPECT_EQ(client.buttons,
            (std::vector<B>{{vk::kLButton, true, {10, 10}}, {vk::kLButton, false, {10, 10}}}));
}

// A client may close its own window from an input handler (a dialog's OK button does).
TEST_F(DesktopTest, AClientMayDestroyItsWindowWhileHandlingInput) {
  struct ClosingClient : RecordingClient {
    // Overrides the recording handlers, so this client records neither the buttons nor the keys it
    // receives.
    Desktop* desktop = nullptr;
    WindowHandle self = kNoWindow;
    void OnMouseButton(int, bool down, Point) override {
      if (down) desktop->DestroyWindow(self);
    }
    void OnKey(uint16_t, bool) override { desktop->DestroyWindow(self); }
  };
  RecordingClient below;
  Make({0, 0, 100, 100}, &below);
  ClosingClient closing;
  closing.desktop = &desktop;
  closing.self = Make({0, 0, 100, 100}, &closing);
  MoveTo({10, 10});
  // The press destroys closing, so the release in the same event hits below, the window now under
  // the cursor.
  Press(mf::kLeftDown | mf::kLeftUp);
  EXPECT_FALSE(desktop.Exists(closing.self));
  using B = RecordingClient::Button;
  EXPECT_EQ(below.buttons, (std::vector<B>{{vk::kLButton, false, {10, 10}}})) << "the release lands below";

  closing.self = Make({0, 0, 100, 100}, &closing);
  const platform::KeyEvent keys[] = {{0x41, false}, {0x41, true}};
  // The first key destroys closing, the foreground passes to below, and below receives the key-up,
  // recorded with down false.
  desktop.SendKeys(keys);
  EXPECT_FALSE(desktop.Exists(closing.self));
  using K = RecordingClient::Key;
  EXPECT_EQ(below.keys, (std::vector<K>{{0x41, false}})) << "the new foreground gets the rest";
}

// --- keys

TEST_F(DesktopTest, KeyStateIsHeldPhysicallyOrBetweenSyntheticDownAndUp) {
  // Bit 0x8000 reports a key as held, whether it is held physically or between a synthetic down
  // and up.
  EXPECT_EQ(desktop.AsyncKeyState(vk::kLButton), 0);
  desktop.SetPhysicalKey(vk::kLButton, true);
  EXPECT_EQ(desktop.AsyncKeyState(vk::kLButton), 0x8000);
  desktop.SetPhysicalKey(vk::kLButton, false);
  EXPECT_EQ(desktop.AsyncKeyState(vk::kLButton), 0);

  const platform::KeyEvent down[] = {{vk::kControl, false}};
  const platform::KeyEvent up[] = {{vk::kControl, true}};
  desktop.SendKeys(down);
  EXPECT_EQ(desktop.AsyncKeyState(vk::kControl), 0x8000);
  desktop.SendKeys(up);
  EXPECT_EQ(desktop.AsyncKeyState(vk::kControl), 0);
  // Codes outside the key table read as not held.
  EXPECT_EQ(desktop.AsyncKeyState(-1), 0);
  EXPECT_EQ(desktop.AsyncKeyState(300), 0);
}

TEST_F(DesktopTest, KeysGoToTheForegroundWindowOnly) {
  RecordingClient first;
  RecordingClient second;
  const WindowHandle a = Make({0, 0, 100, 100}, &first);
  Make({0, 0, 100, 100}, &second);
  desktop.SetForegroundWindow(a);

  // key_up false means a press, so the client records the inverted down values.
  const platform::KeyEvent chord[] = {
      {vk::kControl, false}, {vk::kZero, false}, {vk::kZero, true}, {vk::kControl, true}};
  desktop.SendKeys(chord);
  using K = RecordingClient::Key;
  EXPECT_EQ(
      first.keys,
      (std::vector<K>{{vk::kControl, true}, {vk::kZero, true}, {vk::kZero, false}, {vk::kControl, false}}));
  EXPECT_TRUE(second.keys.empty());

  desktop.ShowWindow(a, false);
  // Hiding a passed the foreground to the other window, and hiding that window leaves no
  // foreground.
  desktop.ShowWindow(desktop.ForegroundWindow(), false);
  ASSERT_EQ(desktop.ForegroundWindow(), kNoWindow);
  const platform::KeyEvent back[] = {{vk::kBack, false}, {vk::kBack, true}};
  desktop.SendKeys(back);
  EXPECT_EQ(first.keys.size(), 4u);
  EXPECT_TRUE(second.keys.empty());
  // Four chord events plus two undelivered Back events give six recorded events.
  ASSERT_EQ(desktop.sent().size(), 6u) << "every event is recorded, delivered or not";
  EXPECT_TRUE(desktop.sent()[5].is_key);
  EXPECT_EQ(desktop.sent()[5].key.vk, vk::kBack);
  EXPECT_TRUE(desktop.sent()[5].key.key_up);
}

// --- time

TEST_F(DesktopTest, ClientsHearTimePassOnce) {
  RecordingClient shared;
  Make({0, 0, 10, 10}, &shared);
  // The same client is attached to two windows and must still hear each advance of time only once.
  Make({20, 0, 30, 10}, &shared);
  // Sleeping on the virtual clock advances it and notifies the desktop.
  clock.Sleep(40);
  EXPECT_EQ(shared.times, (std::vector<uint32_t>{clock.TickCount()}));
}

TEST(DesktopClock, TheDesktopUnhooksFromTheClockWhenDestroyed) {
  VirtualClock clock;
  int earlier = 0;
  // Installed before the desktop exists; the desktop must keep calling it while the desktop is
  // alive and leave it in place when the desktop is destroyed.
  clock.on_advance = [&](uint32_t) { ++earlier; };
  {
    Desktop desktop(100, 100, clock);
    RecordingClient client;
    WindowAttributes desc;
    desc.client = &client;
    desktop.CreateWindow(desc);
    clock.Advance(5);
    EXPECT_EQ(client.times.size(), 1u);
  }
  clock.Advance(5);  // would reach the destroyed desktop if still hooked
  // earlier heard both advances and the client only the first one, so the desktop passed calls on
  // to the earlier hook and did not replace it.
  EXPECT_EQ(earlier, 2);
}

}  // namespace
}  // namespace nimbo::sim
