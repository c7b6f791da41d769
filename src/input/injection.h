// Synthetic mouse and keyboard input for the game's browser window, the primary-button check
// that hands the game back to the user, the waits and the random index.
//
// Points passed in are window coordinates: measured from the outer top-left corner of the
// browser window, as in the FrameSnapshot. Everything here runs on the main window's thread.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/context.h"
#include "gfx/image.h"
#include "platform/platform.h"

namespace nimbo {

// The screen point of a window point (the window's outer rectangle; offset 0 when the window
// has no rectangle).
Point WindowToScreen(Context& ctx, platform::WindowHandle window, Point p);

// True when 0 <= x <= width and 0 <= y <= height of the window (both edges included); false
// when the window has no rectangle.
bool PointInWindow(Context& ctx, platform::WindowHandle window, int32_t x, int32_t y);

// An absolute-move coordinate (0..65535 across `screen_size` pixels) for pixel `pixel`.
int32_t AbsoluteCoordinate(int32_t pixel, int32_t screen_size);

// One absolute move event to the screen point (x, y).
void MoveMouseTo(Context& ctx, int32_t x, int32_t y);

// Move, primary button down, hold 8..15 ms, up, wait 20 ms, move the cursor back to where the
// user had it. False (nothing sent) when the window no longer exists.
bool ClickAt(Context& ctx, platform::WindowHandle window, int32_t x, int32_t y);

// ClickAt a random point of `r`, right and bottom excluded. A rectangle without width (or
// height) clicks its left (or top) edge.
bool ClickRandomInRect(Context& ctx, platform::WindowHandle window, const Rect& r);

// Types the letters (either case, no Shift) and full stops (Backspace) of `text`, skipping
// every other character, each key followed by a PlaySpeed x 75 ms pause. A key is dropped
// while another window has the keyboard.
void TypeText(Context& ctx, platform::WindowHandle window, std::string_view text);

// True while the user physically holds the primary mouse button (the right one when the
// buttons are swapped).
bool IsPrimaryButtonDown(Context& ctx);

// Dispatches every pending message of the main window's thread.
void PumpMessages(Context& ctx);

// Waits at least `ms` milliseconds, dispatching messages meanwhile; handlers may run
// re-entrantly. A wait of 0 returns at once.
void PumpWait(Context& ctx, uint32_t ms);

// An index 0 <= i < n for n in 1..30000, reseeded from the clock's seconds at every call;
// alternate calls give mirror images (n - 1 - i). A count outside that range shows the
// "bad random" message; a count below 1 then gives 0.
int32_t RandomIndex(Context& ctx, int32_t n);

}  // namespace nimbo
