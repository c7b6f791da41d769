#include "input/injection.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/waits.h"
#include "screen/windows.h"

namespace nimbo {

namespace {

using platform::KeyEvent;
using platform::MouseEvent;
namespace mouse_flags = platform::mouse_flags;

constexpr std::string_view kTypeable = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.";
constexpr uint32_t kTypePauseFactor = 75;  // x PlaySpeed, after each typed key
constexpr uint32_t kClickHoldMinMs = 8;    // plus rand() mod 8
constexpr uint32_t kClickSettleMs = 20;    // before the cursor goes back

void SendButton(platform::Input& input, bool down) {
  const bool swapped = input.ButtonsSwapped();
  MouseEvent e;
  if (swapped) {
    e.flags = down ? mouse_flags::kRightDown : mouse_flags::kRightUp;
  } else {
    e.flags = down ? mouse_flags::kLeftDown : mouse_flags::kLeftUp;
  }
  input.SendMouse(e);
}

// rand() mod span; a span without room gives 0 instead of dividing by zero.
int32_t RandomOffset(Random& random, int32_t span) {
  return span > 0 ? random.Next() % span : 0;
}

}  // namespace

bool PointInWindow(platform::WindowSystem& windows, platform::WindowHandle window, int32_t x, int32_t y) {
  const auto rect = windows.WindowRect(window);
  if (!rect) return false;
  return x >= 0 && x <= rect->width() && y >= 0 && y <= rect->height();
}

int32_t AbsoluteCoordinate(int32_t pixel, int32_t screen_size) {
  // The quotient first, then the product, then truncation toward zero, all in double. A
  // one-pixel display would divide by zero; treat it as two pixels wide.
  const double scale = 65535.0 / static_cast<double>(screen_size > 1 ? screen_size - 1 : 1);
  const double v = std::trunc(scale * static_cast<double>(pixel));
  constexpr double kMin = std::numeric_limits<int32_t>::min();
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v < kMin ? kMin : (v > kMax ? kMax : v));
}

void MoveMouseTo(platform::Input& input, platform::ScreenSource& screen, int32_t x, int32_t y) {
  MouseEvent e;
  e.dx = AbsoluteCoordinate(x, screen.ScreenWidth());
  e.dy = AbsoluteCoordinate(y, screen.ScreenHeight());
  e.flags = mouse_flags::kMove | mouse_flags::kAbsolute;
  input.SendMouse(e);
}

bool ClickAt(const InputServices& io, platform::WindowHandle window, int32_t x, int32_t y) {
  if (!io.windows.Exists(window)) return false;
  const Point user_cursor = io.input.CursorPos();
  const Point target = WindowToScreen(io.windows, window, {x, y});
  MoveMouseTo(io.input, io.screen, target.x, target.y);
  // Plain sleeps: nothing may run between the press and the release.
  SendButton(io.input, true);
  io.clock.Sleep(kClickHoldMinMs + static_cast<uint32_t>(io.random.Next() % 8));
  SendButton(io.input, false);
  io.clock.Sleep(kClickSettleMs);
  MoveMouseTo(io.input, io.screen, user_cursor.x, user_cursor.y);
  return true;
}

bool ClickRandomInRect(const InputServices& io, platform::WindowHandle window, const Rect& r) {
  // The point is drawn before the window check, x first.
  const int32_t x = r.left + RandomOffset(io.random, r.right - r.left);
  const int32_t y = r.top + RandomOffset(io.random, r.bottom - r.top);
  return ClickAt(io, window, x, y);
}

void TypeText(const InputServices& io, const Settings& settings, platform::WindowHandle window,
              std::string_view text) {
  if (window == platform::kNoWindow) return;
  for (const char c : text) {
    if (kTypeable.find(c) == std::string_view::npos) continue;
    const uint16_t key = c == '.' ? static_cast<uint16_t>(platform::vk::kBack)
                                  : static_cast<uint16_t>(c >= 'a' ? c - 'a' + 'A' : c);
    // Keys go to whatever window has the keyboard; drop them rather than type elsewhere.
    if (io.windows.ForegroundWindow() != window) continue;
    const KeyEvent events[] = {{key, false}, {key, true}};
    io.input.SendKeys(events);
    // Read at every key: a handler run inside the previous pause may have changed the speed.
    PumpWait(io.clock, io.pump, static_cast<uint32_t>(settings.PlaySpeed) * kTypePauseFactor);
  }
}

}  // namespace nimbo
