// Changes another program's window the way the core does, through the Win32 backend, for the
// shell tests under Wine: window_tool.exe resize CLASS TITLE WIDTH HEIGHT
#include <cstdio>
#include <cstdlib>
#include <string>

#include "win32/backend.h"

int main(int argc, char** argv) {
  if (argc != 6 || std::string(argv[1]) != "resize") {
    std::fprintf(stderr, "usage: window_tool.exe resize CLASS TITLE WIDTH HEIGHT\n");
    return 2;
  }
  const auto backend = nimbo::win32::CreatePlatform();
  nimbo::platform::WindowSystem& windows = *backend->platform().windows;
  const nimbo::platform::WindowHandle w = windows.FindWindow(argv[2], argv[3]);
  if (w == nimbo::platform::kNoWindow) {
    std::fprintf(stderr, "window_tool.exe: no window of class %s titled %s\n", argv[2], argv[3]);
    return 1;
  }
  return windows.SetWindowSize(w, std::atoi(argv[4]), std::atoi(argv[5])) ? 0 : 1;
}
