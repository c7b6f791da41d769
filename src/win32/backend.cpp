// The Windows backend of the platform seam (grows with the Windows program).
#include <windows.h>

#include <cstdint>

namespace nimbo::win32 {

// The desktop window's handle value, as the platform seam sees it.
std::uintptr_t DesktopHandle() {
  return reinterpret_cast<std::uintptr_t>(GetDesktopWindow());
}

}  // namespace nimbo::win32
