// The program's virtual-key codes (Windows' numbering) and X keysyms, both ways.
#pragma once

#include <cstdint>

namespace nimbo::x11 {

// The keysym a virtual key types (the unshifted one for letters); 0 for a key without one.
unsigned long KeysymOfVirtualKey(uint16_t vk);
// The virtual key of a keysym, letters of either case alike; 0 for a keysym without one.
uint16_t VirtualKeyOfKeysym(unsigned long keysym);

}  // namespace nimbo::x11
