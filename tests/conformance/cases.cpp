// The platform behaviours the core relies on, written once and run on every backend.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "conformance/fixture.h"
#include "input/injection.h"
#include "platform/waits.h"

namespace nimbo::conformance {

namespace {

using platform::KeyEvent;
using platform::kNoWindow;
using platform::MouseEvent;
using platform::WindowHandle;
namespace mouse_flags = platform::mouse_flags;
namespace vk = platform::vk;

// Formats any value with an output operator; the helpers below build failure messages from it.
template <typename T>
std::string Str(const T& v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

std::string Str(Point p) {
  return "(" + Str(p.x) + ", " + Str(p.y) + ")";
}

// A key prints its virtual-key code and direction; a mouse event is primary only when its button
// is kLButton, and prints where it landed in window coordinates.
std::string Str(const Received& r) {
  if (r.is_key) return std::string("key ") + Str(r.vk) + (r.down ? " down" : " up");
  return std::string(r.button == vk::kLButton ? "primary" : "secondary") +
         (r.down ? " down at " : " up at ") + Str(r.window_pt);
}

std::string Str(const std::vector<Received>& list) {
  std::string out = "[";
  // Anything past the opening bracket means an item is already written, so a separator goes first.
  for (const Received& r : list) out += (out.size() > 1 ? ", " : "") + Str(r);
  return out + "]";
}

std::string Hex(uint64_t v) {
  std::ostringstream out;
  out << "0x" << std::hex << v;
  return out.str();
}

// Only records the message; a case keeps going after a failed check, so one run can report several
// failures.
void Expect(Outcome& f, bool ok, const std::string& what) {
  if (!ok) f.failures.push_back(what);
}

// A picture no two neighbouring pixels of which are alike, so that an offset or a flip shows.
PixelImage Pattern(int32_t width, int32_t height, uint8_t seed) {
  // Red rises by 7 per column and green by 13 per row, so neighbours differ; the seed shifts both.
  // For x 1, y 0, seed 9: red 16, green 27, blue (1 xor 0) times 5 plus 40, 45. Channels wrap at
  // 256.
  PixelImage image(width, height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      image.Set(x, y,
                MakeColor(static_cast<uint8_t>(x * 7 + seed), static_cast<uint8_t>(y * 13 + seed * 3),
                          static_cast<uint8_t>((x ^ y) * 5 + 40)));
    }
  }
  return image;
}

WindowHandle MakeTopLevel(Fixture& fx, const std::string& class_name, const std::string& title, WinRect rect,
                          uint8_t seed = 1) {
  // A top-level window whose picture is a pattern of exactly its size.
  return fx.MakeWindow({class_name, title, rect, kNoWindow, Pattern(rect.width(), rect.height(), seed)});
}

// --- Timers and the pump -------------------------------------------------------------------

void TimerRestartsWhenSetAgain(Fixture& fx, Outcome& f) {
  auto p = fx.platform();
  int fired = 0;
  fx.SetTimerHandler([&](int id) { fired += id == 7 ? 1 : 0; });
  // Set at 0 and again at 300, the new period ends at 700: the pump at 500 must see nothing, the
  // pump at 800 exactly one firing.
  p.timers->SetTimer(7, 400);
  fx.LetTimePass(300);
  p.timers->SetTimer(7, 400);  // restarts the period: nothing is due 400 ms after the first set
  fx.LetTimePass(200);
  p.pump->PumpMessages();
  Expect(f, fired == 0, "a timer set again fired on its first period (fired " + Str(fired) + " times)");
  fx.LetTimePass(300);
  p.pump->PumpMessages();
  Expect(f, fired == 1, "a timer set again fired " + Str(fired) + " times one new period later, not once");
  // After the kill, 500 ms and a pump must bring nothing.
  p.timers->KillTimer(7);
  fx.LetTimePass(500);
  p.pump->PumpMessages();
  Expect(f, fired == 1, "a killed timer fired");
}

void TimerFiresOnlyThroughThePump(Fixture& fx, Outcome& f) {
  auto p = fx.platform();
  int fired = 0;
  fx.SetTimerHandler([&](int) { ++fired; });
  p.timers->SetTimer(3, 50);
  // 300 ms of a 50 ms timer is six periods, all passed without a pump.
  fx.LetTimePass(300);
  Expect(f, fired == 0, "a timer fired while nobody pumped messages");
  p.pump->PumpMessages();
  // Periods missed while nobody pumped do not pile up: one message stands for them all.
  Expect(f, fired == 1,
         "six periods without a pump fired " + Str(fired) + " times at the next pump, not once");
  p.timers->KillTimer(3);
}

void HandlerPumpsReentrantly(Fixture& fx, Outcome& f) {
  auto p = fx.platform();
  std::vector<std::string> log;
  int depth = 0;
  // The depth guard keeps a nested call from re-running the body, so only the outer call for timer
  // 1 starts timer 2 and pumps.
  fx.SetTimerHandler([&](int id) {
    log.push_back(Str(id) + (depth > 0 ? " inside" : ""));
    if (id != 1 || depth > 0) return;
    ++depth;
    // Timer 1 is killed before the nested pump, so only timer 2 can fire inside it and no second 1
    // appears.
    p.timers->KillTimer(1);
    p.timers->SetTimer(2, 50);
    fx.LetTimePass(150);
    p.pump->PumpMessages();  // the wait of a handler dispatches other timers meanwhile
    --depth;
    log.push_back("1 done");
  });
  p.timers->SetTimer(1, 50);
  fx.LetTimePass(100);
  p.pump->PumpMessages();
  p.timers->KillTimer(2);
  std::string seen;
  for (const auto& s : log) seen += "[" + s + "]";
  // Timer 2 must be dispatched inside timer 1's handler, before that handler finished.
  Expect(f, seen == "[1][2 inside][1 done]", "timer 2 set by timer 1's handler, handler pumping: " + seen);
}

// A wait for messages sleeps until one comes: a due timer wakes it long before its limit, the
// limit ends it when nothing comes, and a PumpWait over it still dispatches every timer it
// waits through.
void WaitForMessagesWakesForATimer(Fixture& fx, Outcome& f) {
  auto p = fx.platform();
  int fired = 0;
  fx.SetTimerHandler([&](int id) { fired += id == 9 ? 1 : 0; });
  constexpr uint32_t kLongMs = 5000;
  // Nothing pending: the limit ends the wait (a backend may end it sooner).
  uint32_t start = p.clock->TickCount();
  // Only a bound of 5000 ms is checked, since a backend may end the wait early.
  p.pump->WaitForMessages(*p.clock, 100);
  const uint32_t idle = p.clock->TickCount() - start;
  Expect(f, idle < kLongMs, "a wait of 100 ms with nothing pending took " + Str(idle) + " ms");
  // A 20 ms timer against a 5 s limit: the wait must end well before the limit.
  p.timers->SetTimer(9, 20);
  start = p.clock->TickCount();
  p.pump->WaitForMessages(*p.clock, kLongMs);
  const uint32_t waited = p.clock->TickCount() - start;
  Expect(f, waited < kLongMs,
         "a timer due in 20 ms did not end a wait of 5 s (waited " + Str(waited) + " ms)");
  fired = 0;
  start = p.clock->TickCount();
  // PumpWait must last its whole 300 ms and dispatch the 20 ms timer at least twice, so it pumps
  // more than once while waiting.
  PumpWait(*p.clock, *p.pump, 300);
  const uint32_t pumped = p.clock->TickCount() - start;
  p.timers->KillTimer(9);
  Expect(f, pumped >= 300, "PumpWait(300) returned after " + Str(pumped) + " ms");
  Expect(f, fired >= 2, "a 20 ms timer fired " + Str(fired) + " times in PumpWait(300)");
}

// --- Screen --------------------------------------------------------------------------------

void CaptureShowsTheWindowsPixels(Fixture& fx, Outcome& f) {
  auto p = fx.platform();
  const WinRect rect{100, 120, 164, 168};
  const PixelImage picture = Pattern(rect.width(), rect.height(), 9);
  fx.MakeWindow({"NimboConfPicture", "picture", rect, kNoWindow, picture});
  fx.Settle();
  // Capture takes inclusive corners, hence right - 1 and bottom - 1: this 64 by 48 window gives a
  // 64 by 48 shot.
  const PixelImage shot = p.screen->Capture({rect.left, rect.top, rect.right - 1, rect.bottom - 1});
  Expect(f, shot.width() == picture.width() && shot.height() == picture.height(),
         "capture of the window is " + Str(shot.width()) + "x" + Str(shot.height()));
  // The row loop stops at the first recorded failure, so a size mismatch skips the compare and
  // only the first differing pixel is reported.
  for (int32_t y = 0; y < picture.height() && f.failures.empty(); ++y) {
    for (int32_t x = 0; x < picture.width(); ++x) {
      if (shot.At(x, y) != picture.At(x, y)) {
        f.failures.push_back("pixel " + Str(Point{x, y}) + " reads " + Hex(shot.At(x, y)) +
                             ", the window shows " + Hex(picture.At(x, y)));
        break;
      }
    }
  }
  // A rectangle hanging off the top-left corner of the screen, over a window there: the part
  // outside reads black, the part inside shows the window where it is.
  const WinRect corner_rect{0, 0, 16, 16};
  const PixelImage corner_picture = Pattern(corner_rect.width(), corner_rect.height(), 4);
  fx.MakeWindow({"NimboConfCorner", "corner", corner_rect, kNoWindow, corner_picture});
  fx.Settle();
  const int32_t w = p.screen->ScreenWidth();
  const int32_t h = p.screen->ScreenHeight();
  Expect(f, w > 0 && h > 0, "screen size " + Str(w) + "x" + Str(h));
  // Corners -3,-2 to 4,5 give 8 by 8; shot pixel x,y is screen x-3,y-2, so 3,2 is the screen's 0,0
  // and 7,7 is 4,5, while 0,0, 2,7 and 7,1 lie off the screen and must read 0.
  const PixelImage corner = p.screen->Capture({-3, -2, 4, 5});
  Expect(f, corner.width() == 8 && corner.height() == 8, "a capture off the screen has the rectangle's size");
  // The pixel checks run only on a valid capture.
  if (corner.valid()) {
    Expect(f, corner.At(0, 0) == 0 && corner.At(2, 7) == 0 && corner.At(7, 1) == 0,
           "pixels off the screen read " + Hex(corner.At(0, 0)) + ", " + Hex(corner.At(2, 7)) + ", " +
               Hex(corner.At(7, 1)) + ", not black");
    Expect(f, corner.At(3, 2) == corner_picture.At(0, 0) && corner.At(7, 7) == corner_picture.At(4, 5),
           "the screen's corner reads " + Hex(corner.At(3, 2)) + " and " + Hex(corner.At(7, 7)) +
               " in a capture hanging off it, the window there shows " + Hex(corner_picture.At(0, 0)) +
               " and " + Hex(corner_picture.At(4, 5)));
  }
  // Right 9 lies left of left 10, so the capture must come back invalid.
  Expect(f, !p.screen->Capture({10, 10, 9, 20}).valid(), "an inverted rectangle gives a valid image");
}

// The first pixel where `shot` differs from `want` shifted by `at`, or "" when none does.
std::string FirstDifference(const PixelImage& shot, const PixelImage& want, Point at = {0, 0}) {
  // Walks the shot's own size, so want must cover the shot moved by at; it returns at the first
  // mismatch.
  for (int32_t y = 0; y < shot.height(); ++y) {
    for (int32_t x = 0; x < shot.width(); ++x) {
      if (shot.At(x, y) != want.At(x + at.x, y + at.y))
        return "pixel " + Str(Point{x, y}) + " reads " + Hex(shot.At(x, y)) + ", not " +
               Hex(want.At(x + at.x, y + at.y));
    }
  }
  return "";
}

// The scan captures into the same image at every step: each capture reads the screen afresh,
// whatever the image held and whatever size it had, and what lies off the screen reads black
// even where the capture before showed a window.
void CaptureIntoReadsAfresh(Fixture& fx, Outcome& f) {
  auto p = fx.platform();
  const WinRect a_rect{100, 120, 164, 168};
  const WinRect b_rect{300, 220, 364, 268};
  const PixelImage a = Pattern(a_rect.width(), a_rect.height(), 2);
  const PixelImage b = Pattern(b_rect.width(), b_rect.height(), 4);
  fx.MakeWindow({"NimboConfIntoA", "a", a_rect, kNoWindow, a});
  fx.MakeWindow({"NimboConfIntoB", "b", b_rect, kNoWindow, b});
  fx.Settle();
  // Turns a window's exclusive rectangle into the inclusive one Capture takes.
  const auto inside = [](const WinRect& r) { return Rect{r.left, r.top, r.right - 1, r.bottom - 1}; };
  // One image reused by every capture below; each check shows whether the capture before left
  // anything behind.
  PixelImage shot;
  p.screen->CaptureInto(inside(a_rect), shot);
  std::string diff = FirstDifference(shot, a);
  Expect(f, diff.empty(), "the first capture of window a: " + diff);
  p.screen->CaptureInto(inside(b_rect), shot);
  Expect(f, shot.width() == b.width() && shot.height() == b.height(), "the second capture changed size");
  diff = FirstDifference(shot, b);
  Expect(f, diff.empty(), "window b captured into the image that held window a: " + diff);
  // As large again, hanging off the screen's top-left corner by 3 and 2 pixels.
  const int32_t w = b.width();
  const int32_t h = b.height();
  // Width w-4+3+1 = w and height h-3+2+1 = h, so the image still holds b's pixels where columns x
  // < 3 and rows y < 2, now off the screen, must read 0.
  p.screen->CaptureInto({-3, -2, w - 4, h - 3}, shot);
  std::string lit;
  // The break ends a row; a non-empty lit ends the outer loop.
  for (int32_t y = 0; y < h && lit.empty(); ++y) {
    for (int32_t x = 0; x < w; ++x) {
      if ((x < 3 || y < 2) && shot.At(x, y) != 0) {
        lit = "pixel " + Str(Point{x, y}) + " off the screen reads " + Hex(shot.At(x, y));
        break;
      }
    }
  }
  Expect(f, lit.empty(), "after a capture of window b: " + lit);
  // Smaller, into the same image: the size follows the rectangle.
  p.screen->CaptureInto({a_rect.left + 5, a_rect.top + 7, a_rect.left + 24, a_rect.top + 16}, shot);
  // Corners 105,127 to 124,136 give 20 by 10, compared below with window a offset by 5,7.
  Expect(f, shot.width() == 20 && shot.height() == 10,
         "a 20x10 capture into a larger image is " + Str(shot.width()) + "x" + Str(shot.height()));
  // Compared only at the right size, since FirstDifference walks the shot's size.
  if (shot.width() == 20 && shot.height() == 10) {
    diff = FirstDifference(shot, a, {5, 7});
    Expect(f, diff.empty(), "part of window a captured into a larger image: " + diff);
  }
}

// --- Input ---------------------------------------------------------------------------------

void ClickLandsWhereAimed(Fixture& fx, Outcome& f) {
  auto p = fx.platform();
  const WinRect rect{200, 150, 360, 270};
  const WindowHandle w = MakeTopLevel(fx, "NimboConfClick", "click", rect);
  const int32_t sw = p.screen->ScreenWidth();
  const int32_t sh = p.screen->ScreenHeight();
  for (const bool swapped : {false, true}) {
    // A backend that does not swap sent input gets a note, not a failure, and the swapped pass is
    // skipped.
    if (swapped && !fx.SentInputFollowsSwap()) {
      f.notes.push_back(
          "this backend does not apply the button swap to input sent; swapped order not checked");
      continue;
    }
    fx.SetSwapButtons(swapped);
    Expect(f, p.input->ButtonsSwapped() == swapped, "ButtonsSwapped does not follow the user's choice");
    fx.Settle();
    // Drops what the window received before, so only this click's events are compared.
    fx.TakeReceived(w);
    // An inner point and the first and last pixels of the 160 by 120 window.
    for (const Point aim : {Point{17, 23}, Point{0, 0}, Point{159, 119}}) {
      const Point screen{rect.left + aim.x, rect.top + aim.y};
      // The primary button is the right one when the user swapped them (as the core sends it).
      const uint32_t down = swapped ? mouse_flags::kRightDown : mouse_flags::kLeftDown;
      const uint32_t up = swapped ? mouse_flags::kRightUp : mouse_flags::kLeftUp;
      // An absolute move scaled to the screen size, then press and release where the cursor
      // already is.
      p.input->SendMouse({AbsoluteCoordinate(screen.x, sw), AbsoluteCoordinate(screen.y, sh),
                          mouse_flags::kMove | mouse_flags::kAbsolute});
      p.input->SendMouse({0, 0, down});
      p.input->SendMouse({0, 0, up});
      fx.Settle();
      const std::string where = std::string(swapped ? "swapped" : "normal") + " buttons, aim " + Str(aim);
      Expect(f, p.input->CursorPos() == screen,
             where + ": cursor at " + Str(p.input->CursorPos()) + ", aimed at " + Str(screen));
      // Whatever flags were sent, the window must see a primary down then up at the aim in its own
      // coordinates.
      const std::vector<Received> want{{false, vk::kLButton, 0, true, aim},
                                       {false, vk::kLButton, 0, false, aim}};
      const std::vector<Received> got = fx.TakeReceived(w);
      Expect(f, got == want, where + ": window received " + Str(got) + ", want " + Str(want));
    }
  }
  // Restores the normal order for the checks after it.
  fx.SetSwapButtons(false);
  p.input->SetCursorPos({5, 6});
  Expect(f, p.input->CursorPos() == (Point{5, 6}),
         "SetCursorPos(5, 6) left the cursor at " + Str(p.input->CursorPos()));
}

void TypedKeysArriveInOrder(Fixture& fx, Outcome& f) {
  auto p = fx.platform();
  const WindowHandle w = MakeTopLevel(fx, "NimboConfKeys", "keys", {300, 300, 400, 380});
  fx.Settle();
  // Made the foreground first, so the keys go to this window.
  p.windows->SetForegroundWindow(w);
  fx.Settle();
  fx.TakeReceived(w);
  const std::vector<KeyEvent> keys{{'C', false},          {'C', true},        {'A', false},
                                   {'A', true},           {vk::kBack, false}, {vk::kBack, true},
                                   {vk::kControl, false}, {vk::kZero, false}, {vk::kZero, true},
                                   {vk::kControl, true},  {'T', false},       {'T', true}};
  p.input->SendKeys(keys);
  fx.Settle();
  std::vector<Received> want;
  // Each key must arrive in order with its code, key_up mapping to down false.
  for (const KeyEvent& k : keys) want.push_back({true, 0, k.vk, !k.key_up, {}});
  const std::vector<Received> got = fx.TakeReceived(w);
  Expect(f, got == want, "keys received " + Str(got) + ", sent " + Str(want));
}

void SentReleaseEndsTheUsersHold(Fixture& fx, Outcome& f) {
  auto p = fx.platform();
  const WinRect rect{200, 150, 360, 270};
  MakeTopLevel(fx, "NimboConfHold", "hold", rect);
  fx.Settle();
  // 40 pixels beyond the window's bottom-right corner.
  const Point aside{rect.right + 40, rect.bottom + 40};  // over none of the windows
  fx.HoldPrimaryButton(true, aside);
  fx.Settle();
  // The high bit 0x8000 of the async state marks the button as down.
  Expect(f, (p.input->AsyncKeyState(vk::kLButton) & 0x8000) != 0,
         "the user's hold does not show in the key state");
  // A click of the program's while the user holds the button: one state per button, so its
  // release ends the hold as far as anyone can tell.
  p.input->SendMouse({0, 0, mouse_flags::kLeftDown});
  p.input->SendMouse({0, 0, mouse_flags::kLeftUp});
  fx.Settle();
  Expect(f, (p.input->AsyncKeyState(vk::kLButton) & 0x8000) == 0,
         "the button still reads down after a release was sent during the user's hold");
  // The user's own release afterwards must leave the button up.
  fx.HoldPrimaryButton(false, aside);
  fx.Settle();
  Expect(f, (p.input->AsyncKeyState(vk::kLButton) & 0x8000) == 0,
         "the button reads down after the user let go");
}

// --- Windows -------------------------------------------------------------------------------

void FindWindowMatchesClassAndTitle(Fixture& fx, Outcome& f) {
  auto p = fx.platform();
  const WindowHandle a = MakeTopLevel(fx, "NimboConfFindA", "First title", {10, 10, 60, 60});
  const WindowHandle b = MakeTopLevel(fx, "NimboConfFindB", "Second title", {70, 10, 120, 60});
  fx.MakeWindow({"NimboConfFindC", "Child title", {20, 20, 40, 40}, a, Pattern(20, 20, 3)});
  fx.Settle();
  Expect(f, p.windows->FindWindow("NimboConfFindA", "First title") == a,
         "FindWindow misses the first window");
  Expect(f, p.windows->FindWindow("NimboConfFindB", "Second title") == b,
         "FindWindow misses the second window");
  Expect(f, p.windows->FindWindow("NimboConfFindA", "Second title") == kNoWindow,
         "FindWindow matched a window whose title differs");
  // A child is not found even with its exact class and title.
  Expect(f, p.windows->FindWindow("NimboConfFindC", "Child title") == kNoWindow,
         "FindWindow found a child window");
  // The length cuts the result: 9 characters of NimboConfFindA, 6 of Second title.
  Expect(f, p.windows->ClassName(a, 9) == "NimboConf",
         "ClassName cut to 9 gives '" + p.windows->ClassName(a, 9) + "'");
  Expect(f, p.windows->Title(b, 6) == "Second", "Title cut to 6 gives '" + p.windows->Title(b, 6) + "'");
  Expect(f, p.windows->Title(b, 200) == "Second title", "Title gives '" + p.windows->Title(b, 200) + "'");
  const auto tops = p.windows->TopLevelWindows();
  const auto ia = std::find(tops.begin(), tops.end(), a);
  const auto ib = std::find(tops.begin(), tops.end(), b);
  // The window made later must come earlier in the list.
  Expect(f, ia != tops.end() && ib != tops.end() && ib < ia,
         "TopLevelWindows does not list the newer window above the older one");
}

void WindowFromPointFindsTheDeepestChild(Fixture& fx, Outcome& f) {
  auto p = fx.platform();
  const WinRect top_rect{400, 100, 600, 260};
  const WindowHandle top = MakeTopLevel(fx, "NimboConfTop", "top", top_rect);
  const WindowHandle child =
      fx.MakeWindow({"NimboConfChild", "", {420, 130, 560, 240}, top, Pattern(140, 110, 5)});
  const WindowHandle grandchild =
      fx.MakeWindow({"NimboConfGrand", "", {440, 150, 480, 190}, child, Pattern(40, 40, 7)});
  const WindowHandle hidden =
      fx.MakeWindow({"NimboConfHidden", "", {500, 150, 540, 190}, child, Pattern(40, 40, 8)});
  // Hidden, so WindowFromPoint must pass over it to the child below.
  fx.Hide(hidden);
  fx.Settle();
  // The grandchild covers x 440 to 479 and y 150 to 189, so 480 already belongs to the child.
  const struct {
    Point at;
    WindowHandle want;
    const char* what;
  } cases[] = {
      {{450, 160}, grandchild, "the grandchild"},
      {{440, 150}, grandchild, "the grandchild's top-left pixel"},
      {{479, 189}, grandchild, "the grandchild's bottom-right pixel"},
      {{480, 189}, child, "just right of the grandchild"},
      {{510, 160}, child, "the hidden grandchild"},
      {{405, 105}, top, "the top-level window outside its child"},
  };
  for (const auto& c : cases) {
    const WindowHandle got = p.windows->WindowFromPoint(c.at);
    Expect(f, got == c.want,
           std::string("WindowFromPoint over ") + c.what + " gives " + Hex(got) + ", want " + Hex(c.want));
  }
  Expect(f, p.windows->Parent(grandchild) == child && p.windows->Parent(child) == top,
         "Parent does not walk grandchild -> child -> top");
  Expect(f, p.windows->Parent(top) == kNoWindow, "a top-level window has a parent");
  const auto kids = p.windows->ChildWindows(top);
  // Lists all descendants, child first: child, grandchild and the hidden one make three.
  Expect(f, kids.size() == 3 && kids[0] == child,
         "ChildWindows of the top lists " + Str(kids.size()) + " windows");
  Expect(f, std::find(kids.begin(), kids.end(), grandchild) != kids.end(),
         "ChildWindows misses the grandchild");
  Expect(f, p.windows->IsVisible(child) && !p.windows->IsVisible(hidden), "IsVisible wrong for a child");
  const auto r = p.windows->WindowRect(grandchild);
  Expect(f, r && *r == (WinRect{440, 150, 480, 190}), "a child's WindowRect is not in screen coordinates");
  // A child has no frame; a top-level window's client area lies inside its outer rectangle,
  // whatever frame the system draws around it.
  const auto client = p.windows->ClientRect(grandchild);
  // A borderless child's client area equals its screen rectangle; a top-level one need only lie
  // inside its frame.
  Expect(f, client && r && *client == *r, "a borderless child's ClientRect is not its WindowRect");
  const auto outer = p.windows->WindowRect(top);
  const auto inner = p.windows->ClientRect(top);
  Expect(f,
         outer && inner && inner->left >= outer->left && inner->top >= outer->top &&
             inner->right <= outer->right && inner->bottom <= outer->bottom && inner->width() > 0 &&
             inner->height() > 0,
         "a top-level window's ClientRect does not lie inside its WindowRect");
}

void ForegroundFollowsActivation(Fixture& fx, Outcome& f) {
  auto p = fx.platform();
  const WindowHandle a = MakeTopLevel(fx, "NimboConfFgA", "a", {10, 300, 110, 400});
  fx.Settle();
  const WindowHandle b = MakeTopLevel(fx, "NimboConfFgB", "b", {150, 300, 250, 400});
  fx.Settle();
  // The window shown later becomes the foreground without being asked.
  Expect(f, p.windows->ForegroundWindow() == b, "a new window shown is not the foreground");
  Expect(f, p.windows->SetForegroundWindow(a), "SetForegroundWindow failed");
  fx.Settle();
  Expect(f, p.windows->ForegroundWindow() == a, "SetForegroundWindow did not make the window the foreground");
  // A press of the primary button on an inactive window activates it.
  const int32_t sw = p.screen->ScreenWidth();
  const int32_t sh = p.screen->ScreenHeight();
  // 200,350 lies inside b's rectangle 150,300 to 250,400, so the click lands on the inactive b.
  p.input->SendMouse({AbsoluteCoordinate(200, sw), AbsoluteCoordinate(350, sh),
                      mouse_flags::kMove | mouse_flags::kAbsolute});
  p.input->SendMouse({0, 0, mouse_flags::kLeftDown});
  p.input->SendMouse({0, 0, mouse_flags::kLeftUp});
  fx.Settle();
  Expect(f, p.windows->ForegroundWindow() == b, "a click on an inactive window did not activate it");
  const auto tops = p.windows->TopLevelWindows();
  const auto ia = std::find(tops.begin(), tops.end(), a);
  const auto ib = std::find(tops.begin(), tops.end(), b);
  Expect(f, ia != tops.end() && ib != tops.end() && ib < ia, "the activated window is not above the other");
}

// --- Files ---------------------------------------------------------------------------------

void FileReplace(Fixture& fx, Outcome& f) {
  auto p = fx.platform();
  const std::string dir = fx.TempFolder();
  const std::string a = p.files->Join(dir, "new.txt");
  const std::string b = p.files->Join(dir, "old.txt");
  Expect(f, !p.files->Read(a).has_value() && !p.files->Exists(a), "a missing file reads");
  // Seven bytes with CR, LF and a NUL, the length given so the NUL is kept; the reads below must
  // return them unchanged.
  Expect(f, p.files->Write(a, std::string("new\r\n\0x", 7)) && p.files->Write(b, "old"), "writing failed");
  // A move without replace onto an existing file must fail and leave the target as it was.
  Expect(f, !p.files->Move(a, b, false), "a move without replace overwrote an existing file");
  Expect(f, p.files->Read(b) == std::optional<std::string>("old"), "a refused move changed the target");
  Expect(f, p.files->Move(a, b, true), "a move with replace failed");
  Expect(f, p.files->Read(b) == std::optional<std::string>(std::string("new\r\n\0x", 7)),
         "the replaced file does not hold the moved bytes exactly");
  Expect(f, !p.files->Exists(a), "the moved file is still there");
  Expect(f, p.files->Move(b, a, false) && p.files->Exists(a), "a move to a free name failed");
  // Delete reports true once and false for a file already gone.
  Expect(f, p.files->Delete(a) && !p.files->Exists(a) && !p.files->Delete(a), "Delete misreports");
}

// Every data file is read with a limit: a file over it reads as nothing, and one that never ends
// is refused once its bytes pass the limit, not read until memory runs out.
void BoundedReadRefusesPastTheLimit(Fixture& fx, Outcome& f) {
  auto p = fx.platform();
  const std::string ten = p.files->Join(fx.TempFolder(), "ten.txt");
  Expect(f, p.files->Write(ten, "0123456789"), "writing failed");
  // The limit is inclusive: ten bytes read whole with a limit of 10 and are refused with 9.
  Expect(f, p.files->ReadAtMost(ten, 10) == std::optional<std::string>("0123456789"),
         "a file of exactly the limit did not read whole");
  Expect(f, !p.files->ReadAtMost(ten, 9).has_value(), "a file one byte over the limit was read");
  Expect(f, !p.files->ReadAtMost(p.files->Join(fx.TempFolder(), "none.txt"), 10).has_value(),
         "a missing file was read");
  p.files->Delete(ten);
  const std::string endless = fx.EndlessFile();
  // An empty path means the fixture has no endless file; that is noted and the check skipped.
  if (endless.empty()) {
    f.notes.push_back("no endless file here: the read past the limit is not checked");
    return;
  }
  Expect(f, !p.files->ReadAtMost(endless, 100).has_value(), "an endless file was read");
}

}  // namespace

const std::vector<Case>& Cases() {
  // Built once on first call; RunCases filters by these names.
  static const std::vector<Case> cases{
      {"timer_restarts_when_set_again", TimerRestartsWhenSetAgain},
      {"timer_fires_only_through_the_pump", TimerFiresOnlyThroughThePump},
      {"handler_pumps_reentrantly", HandlerPumpsReentrantly},
      {"wait_for_messages_wakes_for_a_timer", WaitForMessagesWakesForATimer},
      {"capture_shows_the_windows_pixels", CaptureShowsTheWindowsPixels},
      {"capture_into_reads_afresh", CaptureIntoReadsAfresh},
      {"click_lands_where_aimed", ClickLandsWhereAimed},
      {"typed_keys_arrive_in_order", TypedKeysArriveInOrder},
      {"sent_release_ends_the_users_hold", SentReleaseEndsTheUsersHold},
      {"find_window_matches_class_and_title", FindWindowMatchesClassAndTitle},
      {"window_from_point_finds_the_deepest_child", WindowFromPointFindsTheDeepestChild},
      {"foreground_follows_activation", ForegroundFollowsActivation},
      {"file_replace", FileReplace},
      {"bounded_read_refuses_past_the_limit", BoundedReadRefusesPastTheLimit},
  };
  return cases;
}

int RunCases(const std::function<std::unique_ptr<Fixture>()>& make, const std::string& filter,
             const std::function<void(const Case&, const Outcome&)>& report) {
  int failed = 0;
  for (const Case& c : Cases()) {
    // The filter matches any part of the name; an empty one runs every case.
    if (!filter.empty() && std::string(c.name).find(filter) == std::string::npos) continue;
    Outcome outcome;
    {
      // Each case gets a fresh fixture that lives only for this block, so its teardown runs before
      // the outcome is reported.
      const auto fixture = make();
      c.run(*fixture, outcome);
    }
    // Counts cases with at least one failure; notes never count.
    failed += outcome.failures.empty() ? 0 : 1;
    report(c, outcome);
  }
  return failed;
}

}  // namespace nimbo::conformance
