#include "x11/keys.h"

#include <X11/keysym.h>

#include <array>

#include "platform/platform.h"

namespace nimbo::x11 {

namespace {

struct KeyPair {
  uint16_t vk;
  unsigned long keysym;
};

// Keys other than letters and digits, which map by their ranges.
constexpr std::array<KeyPair, 17> kKeys{{
    {platform::vk::kBack, XK_BackSpace},
    {0x09, XK_Tab},
    {0x0D, XK_Return},
    {0x10, XK_Shift_L},
    {platform::vk::kControl, XK_Control_L},
    {0x12, XK_Alt_L},
    {0x1B, XK_Escape},
    {0x20, XK_space},
    {0x25, XK_Left},
    {0x26, XK_Up},
    {0x27, XK_Right},
    {0x28, XK_Down},
    {0x2E, XK_Delete},
    {0xBB, XK_equal},  // the plus key: = unshifted
    {0xBD, XK_minus},
    {platform::vk::kOem5, XK_backslash},
    {0xA2, XK_Control_L},  // the left Control key by its own code
}};

}  // namespace

unsigned long KeysymOfVirtualKey(uint16_t vk) {
  if (vk >= 'A' && vk <= 'Z') return XK_a + (vk - 'A');
  if (vk >= '0' && vk <= '9') return XK_0 + (vk - '0');
  for (const KeyPair& k : kKeys) {
    if (k.vk == vk) return k.keysym;
  }
  return 0;
}

uint16_t VirtualKeyOfKeysym(unsigned long keysym) {
  if (keysym >= XK_a && keysym <= XK_z) return static_cast<uint16_t>('A' + (keysym - XK_a));
  if (keysym >= XK_A && keysym <= XK_Z) return static_cast<uint16_t>('A' + (keysym - XK_A));
  if (keysym >= XK_0 && keysym <= XK_9) return static_cast<uint16_t>('0' + (keysym - XK_0));
  if (keysym == XK_Control_R) return platform::vk::kControl;
  if (keysym == XK_plus) return 0xBB;
  for (const KeyPair& k : kKeys) {
    if (k.keysym == keysym) return k.vk;
  }
  return 0;
}

}  // namespace nimbo::x11
