// Window discovery: the candidate filter, the choice in Z order and the remembered window.
#include <gtest/gtest.h>

#include "screen/windows.h"
#include "world.h"

namespace nimbo::testing {
namespace {

using platform::kNoWindow;
using platform::WindowHandle;

// One row of the filter table: a single window's class, title, rectangle and state, and whether it
// must be the only window the enumeration returns.
struct FilterCase {
  const char* name;
  std::string class_name;
  std::string title;
  WinRect rect;
  bool visible;
  bool minimized;
  bool candidate;
};

TEST(CandidateFilter, Table) {
  // The sizes mark the limits: right minus left of 461 - 10 = 451 and bottom minus top of 411 - 10
  // = 401 pass, while one pixel less in either direction fails. A class ending in "Button" is
  // excluded but "mybuttonbar" is not, and the store title is excluded only in its exact case.
  const FilterCase cases[] = {
      {"browser", "Chrome_WidgetWin_1", "Cove", {0, 0, 1024, 768}, true, false, true},
      {"exactly 451 x 401", "IEFrame", "Cove", {10, 10, 461, 411}, true, false, true},
      {"450 wide", "IEFrame", "Cove", {10, 10, 460, 411}, true, false, false},
      {"400 high", "IEFrame", "Cove", {10, 10, 461, 410}, true, false, false},
      {"untitled", "MozillaWindowClass", "", {0, 0, 1024, 768}, true, false, false},
      {"hidden", "MozillaWindowClass", "Cove", {0, 0, 1024, 768}, false, false, false},
      {"minimised", "MozillaWindowClass", "Cove", {0, 0, 1024, 768}, true, true, false},
      {"class ending in Button", "ToolbarButton", "Tools", {0, 0, 1024, 768}, true, false, false},
      {"lower-case button", "mybuttonbar", "Tools", {0, 0, 1024, 768}, true, false, true},
      {"dialog", "#32770", "Options", {0, 0, 1024, 768}, true, false, false},
      {"last excluded entry", "Qt5QWindowIcon", "Qt", {0, 0, 1024, 768}, true, false, false},
      {"store title", "ApplicationFrameWindow", "Microsoft Store", {0, 0, 1024, 768}, true, false, false},
      {"store in lower case",
       "ApplicationFrameWindow",
       "microsoft store",
       {0, 0, 1024, 768},
       true,
       false,
       true},
  };
  // Each case builds its own World, so the window under test is the only one created here. A
  // candidate must come back alone, and a rejected window must not come back as that single entry.
  for (const auto& c : cases) {
    World world;
    sim::WindowAttributes desc;
    desc.class_name = c.class_name;
    desc.title = c.title;
    desc.rect = c.rect;
    desc.visible = c.visible;
    desc.minimized = c.minimized;
    const WindowHandle w = world.backend.desktop.CreateWindow(desc);
    const auto list = EnumCandidateWindows(*world.ctx.platform.windows);
    EXPECT_EQ(list.size() == 1 && list[0] == w, c.candidate) << c.name;
  }
}

TEST(CandidateFilter, EveryExcludedPartExcludesAndIsCaseSensitive) {
  // Wrapping each excluded part in "x" and "y" shows that a part anywhere inside the class name is
  // enough to exclude it.
  for (std::string_view part : kGameWindowQuery.excluded_class_parts) {
    EXPECT_TRUE(IsExcludedClass("x" + std::string(part) + "y")) << part;
  }
  // The three browser classes used throughout these tests must never be excluded, and neither must
  // the lower-case "progman".
  EXPECT_FALSE(IsExcludedClass("Chrome_WidgetWin_1"));
  EXPECT_FALSE(IsExcludedClass("IEFrame"));
  EXPECT_FALSE(IsExcludedClass("MozillaWindowClass"));
  EXPECT_FALSE(IsExcludedClass("progman"));
}

// The untitled tool window and the window 400 wide both fail the filter shown in the table, so the
// browser is the choice whatever their Z order.
TEST(FindGameWindow, ChoosesTheTopmostCandidateInZOrder) {
  World world;
  const WindowHandle browser = world.AddWindow("Chrome_WidgetWin_1", {0, 0, 1024, 768});
  world.AddWindow("Afx:tool", {0, 0, 1024, 768}, nullptr, "");     // untitled tool window
  world.AddWindow("Notepad", {0, 0, 400, 900}, nullptr, "notes");  // too narrow
  ASSERT_TRUE(world.screen.FindGameWindow());
  EXPECT_EQ(world.screen.game.handle, browser);
  EXPECT_TRUE(world.screen.IsGameWindowFound());
}

// The program's own window passes the size and title rules, so only the main_window check keeps it
// from being chosen.
TEST(FindGameWindow, SkipsTheProgramsOwnWindowAndFailsWithoutCandidates) {
  World world;
  const WindowHandle browser = world.AddWindow("Chrome_WidgetWin_1", {0, 0, 1024, 768});
  world.ctx.main_window = world.AddWindow("NimboMain", {0, 0, 600, 500});
  ASSERT_TRUE(world.screen.FindGameWindow());
  EXPECT_EQ(world.screen.game.handle, browser);

  // With the browser minimised no candidate is left, and a failed search also clears game.handle.
  world.backend.desktop.SetMinimized(browser, true);
  EXPECT_FALSE(world.screen.FindGameWindow());
  EXPECT_EQ(world.screen.game.handle, kNoWindow);
}

// The origin is relative to the window's top-left corner: (100, 50) plus (800, 60) gives the
// screen point (900, 110) that is checked.
TEST(FindGameWindow, ConfirmsTheWindowByWhatShowsAtTheOrigin) {
  World world;
  const WindowHandle browser = world.AddWindow("Chrome_WidgetWin_1", {100, 50, 1100, 750});
  world.screen.game.origin = {800, 60};  // screen point (900, 110)
  ASSERT_TRUE(world.screen.FindGameWindow());
  EXPECT_EQ(world.ctx.area.RememberedGameWindow, browser);

  // An untitled window (no candidate) covering that point: the call fails and forgets.
  World covered;
  covered.AddWindow("Chrome_WidgetWin_1", {100, 50, 1100, 750});
  // The floating window spans 850 to 950 and 100 to 150, so it covers (900, 110). Its empty title
  // makes it no candidate, and the confirmation fails.
  covered.AddWindow("Floating", {850, 100, 950, 150}, nullptr, "");
  covered.screen.game.origin = {800, 60};
  EXPECT_FALSE(covered.screen.FindGameWindow());
  EXPECT_EQ(covered.screen.game.handle, kNoWindow);
  EXPECT_EQ(covered.ctx.area.RememberedGameWindow, kNoWindow);
}

TEST(FindGameWindow, RemembersAWindowUntilItIsMinimised) {
  World world;
  const WindowHandle a = world.AddWindow("Chrome_WidgetWin_1", {100, 50, 1100, 750});
  world.screen.game.origin = {800, 60};
  ASSERT_TRUE(world.screen.FindGameWindow());
  ASSERT_EQ(world.ctx.area.RememberedGameWindow, a);

  // Another browser comes on top: the remembered one is still returned, without enumeration.
  const WindowHandle b = world.AddWindow("MozillaWindowClass", {0, 0, 1200, 900});
  ASSERT_TRUE(world.screen.FindGameWindow());
  EXPECT_EQ(world.screen.game.handle, a);

  // Minimised: the remembered window is not used; with the origin known the call fails once
  // and forgets it, and the next call confirms the topmost candidate afresh.
  world.backend.desktop.SetMinimized(a, true);
  EXPECT_FALSE(world.screen.FindGameWindow());
  EXPECT_EQ(world.ctx.area.RememberedGameWindow, kNoWindow);
  ASSERT_TRUE(world.screen.FindGameWindow());
  EXPECT_EQ(world.screen.game.handle, b);
  EXPECT_EQ(world.ctx.area.RememberedGameWindow, b);
}

TEST(FindGameWindow, StaleMemoryIsIgnoredWhileTheOriginIsUnknown) {
  World world;
  const WindowHandle a = world.AddWindow("Chrome_WidgetWin_1", {100, 50, 1100, 750});
  const WindowHandle b = world.AddWindow("IEFrame", {0, 0, 1200, 900});
  // The memory is set by hand while game.origin stays unset. The hidden window is skipped, but the
  // stored handle is not cleared, which shows no confirmation ran.
  world.ctx.area.RememberedGameWindow = a;
  world.backend.desktop.ShowWindow(a, false);
  ASSERT_TRUE(world.screen.FindGameWindow());
  EXPECT_EQ(world.screen.game.handle, b);
  EXPECT_EQ(world.ctx.area.RememberedGameWindow, a);
}

TEST(WindowTree, ChildByClassAndTopLevel) {
  World world;
  const WindowHandle top = world.AddWindow("Chrome_WidgetWin_1", {0, 0, 1000, 700});
  // Every child gets the same rectangle, so the lookups below can only tell them apart by class
  // and parent.
  auto child = [&](WindowHandle parent, const std::string& cls) {
    sim::WindowAttributes desc;
    desc.class_name = cls;
    desc.rect = {10, 80, 990, 690};
    desc.parent = parent;
    return world.backend.desktop.CreateWindow(desc);
  };
  const WindowHandle unnamed = child(top, "");
  const WindowHandle page = child(top, "Chrome_RenderWidgetHostHWND");
  const WindowHandle deep = child(page, "Inner");
  (void)unnamed;
  // The class lookup ignores case and reaches grandchildren: "INNER" finds the window whose parent
  // is the page.
  EXPECT_EQ(FindChildByClass(*world.ctx.platform.windows, top, "chrome_renderwidgethosthwnd"), page);
  EXPECT_EQ(FindChildByClass(*world.ctx.platform.windows, top, "INNER"), deep);
  EXPECT_EQ(FindChildByClass(*world.ctx.platform.windows, top, "Missing"), kNoWindow);
  // The top-level lookup walks up through parents, and a window with no parent is its own top
  // level.
  EXPECT_EQ(TopLevelWindowOf(*world.ctx.platform.windows, deep), top);
  EXPECT_EQ(TopLevelWindowOf(*world.ctx.platform.windows, top), top);
}

TEST(BringGameToFront, MakesTheChosenWindowTheForeground) {
  World world;
  const WindowHandle browser = world.AddWindow("Chrome_WidgetWin_1", {0, 0, 1024, 768});
  const WindowHandle other = world.AddWindow("Notepad", {0, 0, 300, 300}, nullptr, "notes");
  // The other window is made foreground first, so the final check can only pass if
  // BringGameToFront changed the foreground.
  world.backend.desktop.SetForegroundWindow(other);
  ASSERT_TRUE(world.screen.FindGameWindow());
  world.screen.BringGameToFront();
  EXPECT_EQ(world.backend.desktop.ForegroundWindow(), browser);
}

}  // namespace
}  // namespace nimbo::testing
