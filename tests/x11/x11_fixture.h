// The conformance fixture on the X11 backend: windows made on a connection of the fixture's
// own, as another program makes them, on the display in DISPLAY (a virtual one with openbox).
#pragma once

#include <memory>

#include "conformance/fixture.h"

namespace nimbo::conformance {

// Nullptr when the display cannot be opened.
std::unique_ptr<Fixture> MakeX11Fixture();

}  // namespace nimbo::conformance
