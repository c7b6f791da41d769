// Synthetic mouse and keyboard input for the game's browser window.
//
// Points passed in are window coordinates: measured from the outer top-left corner of the
// browser window, as in the scan's frame. Everything here runs on the main window's thread.
#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/image.h"
#include "input/random.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace nimbo {

// The services and the generator a click or a typed key goes through.
struct InputServices {
  platform::WindowSystem& windows;
  platform::ScreenSource& screen;
  platform::Input& input;
  platform::Clock& clock;
  platform::MessagePump& pump;
  Random& random;
};

// True when 0 <= x <= width and 0 <= y <= height of the window (both edges included); false
// when the window has no rectangle.
bool PointInWindow(platform::WindowSystem& windows, platform::WindowHandle window, int32_t x, int32_t y);

// An absolute-move coordinate (0..65535 across `screen_size` pixels) for pixel `pixel`.
int32_t AbsoluteCoordinate(int32_t pixel, int32_t screen_size);

// One absolute move event to the screen point (x, y).
void MoveMouseTo(platform::Input& input, platform::ScreenSource& screen, int32_t x, int32_t y);

// Move, primary button down, hold 8..15 ms, up, wait 20 ms, move the cursor back to where the
// user had it. False (nothing sent) when the window no longer exists.
bool ClickAt(const InputServices& io, platform::WindowHandle window, int32_t x, int32_t y);

// ClickAt a random point of `r`, right and bottom excluded. A rectangle without width (or
// height) clicks its left (or top) edge.
bool ClickRandomInRect(const InputServices& io, platform::WindowHandle window, const Rect& r);

// Types the letters (either case, no Shift) and full stops (Backspace) of `text`, skipping
// every other character, each key followed by a PlaySpeed x 75 ms pause. PlaySpeed is read at
// every key: a handler run inside a pause may change it. A key is dropped while another
// window has the keyboard.
void TypeText(const InputServices& io, const Settings& settings, platform::WindowHandle window,
              std::string_view text);

}  // namespace nimbo
