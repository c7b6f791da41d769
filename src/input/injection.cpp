#include "input/injection.h"

#include <cmath>
#include <limits>
#include <string>

namespace nimbo {

namespace {

using platform::KeyEvent;
using platform::MouseEvent;
namespace mouse_flags = platform::mouse_flags;

constexpr std::string_view kTypeable = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.";
constexpr uint32_t kTypePauseFactor = 75;  // x PlaySpeed, after each typed key
constexpr uint32_t kClickHoldMinMs = 8;    // plus rand() mod 8
constexpr uint32_t kClickSettleMs = 20;    // before the cursor goes back
constexpr int32_t kMaxRandomCount = 30000;

void SendButton(Context& ctx, bool down) {
  const bool swapped = ctx.platform.input->ButtonsSwapped();
  MouseEvent e;
  if (swapped) {
    e.flags = down ? mouse_flags::kRightDown : mouse_flags::kRightUp;
  } else {
    e.flags = down ? mouse_flags::kLeftDown : mouse_flags::kLeftUp;
  }
  ctx.platform.input->SendMouse(e);
}

// rand() mod span; a span without room gives 0 instead of dividing by zero.
int32_t RandomOffset(Context& ctx, int32_t span) {
  return span > 0 ? ctx.random.Next() % span : 0;
}

}  // namespace

Point WindowToScreen(Context& ctx, platform::WindowHandle window, Point p) {
  const auto rect = ctx.platform.windows->WindowRect(window);
  if (!rect) return p;
  return {rect->left + p.x, rect->top + p.y};
}

bool PointInWindow(Context& ctx, platform::WindowHandle window, int32_t x, int32_t y) {
  const auto rect = ctx.platform.windows->WindowRect(window);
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

void MoveMouseTo(Context& ctx, int32_t x, int32_t y) {
  MouseEvent e;
  e.dx = AbsoluteCoordinate(x, ctx.platform.screen->ScreenWidth());
  e.dy = AbsoluteCoordinate(y, ctx.platform.screen->ScreenHeight());
  e.flags = mouse_flags::kMove | mouse_flags::kAbsolute;
  ctx.platform.input->SendMouse(e);
}

bool ClickAt(Context& ctx, platform::WindowHandle window, int32_t x, int32_t y) {
  if (!ctx.platform.windows->Exists(window)) return false;
  const Point user_cursor = ctx.platform.input->CursorPos();
  const Point target = WindowToScreen(ctx, window, {x, y});
  MoveMouseTo(ctx, target.x, target.y);
  // Plain sleeps: nothing may run between the press and the release.
  SendButton(ctx, true);
  ctx.platform.clock->Sleep(kClickHoldMinMs + static_cast<uint32_t>(ctx.random.Next() % 8));
  SendButton(ctx, false);
  ctx.platform.clock->Sleep(kClickSettleMs);
  MoveMouseTo(ctx, user_cursor.x, user_cursor.y);
  return true;
}

bool ClickRandomInRect(Context& ctx, platform::WindowHandle window, const Rect& r) {
  // The point is drawn before the window check, x first.
  const int32_t x = r.left + RandomOffset(ctx, r.right - r.left);
  const int32_t y = r.top + RandomOffset(ctx, r.bottom - r.top);
  return ClickAt(ctx, window, x, y);
}

void TypeText(Context& ctx, platform::WindowHandle window, std::string_view text) {
  if (window == platform::kNoWindow) return;
  for (const char c : text) {
    if (kTypeable.find(c) == std::string_view::npos) continue;
    const uint16_t key = c == '.' ? static_cast<uint16_t>(platform::vk::kBack)
                                  : static_cast<uint16_t>(c >= 'a' ? c - 'a' + 'A' : c);
    // Keys go to whatever window has the keyboard; drop them rather than type elsewhere.
    if (ctx.platform.windows->ForegroundWindow() != window) continue;
    const KeyEvent events[] = {{key, false}, {key, true}};
    ctx.platform.input->SendKeys(events);
    // Read at every key: a handler run inside the previous pause may have changed the speed.
    PumpWait(ctx, static_cast<uint32_t>(ctx.settings.PlaySpeed) * kTypePauseFactor);
  }
}

bool IsPrimaryButtonDown(Context& ctx) {
  const int button = ctx.platform.input->ButtonsSwapped() ? platform::vk::kRButton : platform::vk::kLButton;
  return (ctx.platform.input->AsyncKeyState(button) & 0x8000) != 0;
}

void PumpMessages(Context& ctx) {
  ctx.platform.pump->PumpMessages();
}

void PumpWait(Context& ctx, uint32_t ms) {
  platform::Clock& clock = *ctx.platform.clock;
  const uint32_t start = clock.TickCount();
  // Unsigned difference: correct across the tick counter's wrap.
  while (clock.TickCount() - start < ms) {
    PumpMessages(ctx);
    clock.Sleep(1);
  }
}

int32_t RandomIndex(Context& ctx, int32_t n) {
  if (n < 1 || n > kMaxRandomCount) {
    if (ctx.ShowMessage) ctx.ShowMessage("invalid random input", "bad random");
  }
  ctx.random.Seed(static_cast<uint32_t>(ctx.platform.clock->UnixSeconds()));
  const int32_t r = ctx.random.Next();
  // A count below 1 has no index to give; 0 keeps the caller inside a one-element list.
  const int32_t v = n > 0 ? r % n : 0;
  const int32_t result = ctx.random_mirror && n > 0 ? n - 1 - v : v;
  ctx.random_mirror = !ctx.random_mirror;
  return result;
}

}  // namespace nimbo
