// The platform behaviour table's fixture on the Win32 backend: plain popup windows of this
// thread that paint a picture and record the input messages they receive.
#pragma once

#include <memory>

#include "conformance/fixture.h"

namespace nimbo::conformance {

std::unique_ptr<Fixture> MakeWin32Fixture();

}  // namespace nimbo::conformance
