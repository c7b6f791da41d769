// Window messages in the seam's terms.
#pragma once

#include <windows.h>

#include <optional>

#include "gfx/image.h"
#include "platform/platform.h"

namespace nimbo::win32 {

struct ButtonMessage {
  int button;  // platform::vk::kLButton for the primary button (WM_LBUTTON*), kRButton for the other
  bool down;
};

// The button and direction of WM_LBUTTONDOWN/UP and WM_RBUTTONDOWN/UP; nullopt for any other.
inline std::optional<ButtonMessage> ButtonOf(UINT msg) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      return ButtonMessage{platform::vk::kLButton, msg == WM_LBUTTONDOWN};
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return ButtonMessage{platform::vk::kRButton, msg == WM_RBUTTONDOWN};
    default:
      return std::nullopt;
  }
}

// The client point of a mouse message; signed, as a captured pointer may be left or above.
inline Point PointOf(LPARAM lp) {
  return {static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))};
}

}  // namespace nimbo::win32
