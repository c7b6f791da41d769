// The conformance fixture on the X11 backend: windows made on a connection of the fixture's
// own, as another program makes them, on the display in DISPLAY (a virtual one with openbox).
#pragma once

#include <memory>

#include "conformance/fixture.h"
#include "x11/backend.h"

namespace nimbo::conformance {

// Nullptr when the display cannot be opened. `capture` chooses how the backend reads the screen.
std::unique_ptr<Fixture> MakeX11Fixture(x11::CaptureMethod capture = x11::CaptureMethod::kAuto);

}  // namespace nimbo::conformance
