// Reaches another program's window the way the core does, through the Win32 backend, for the
// shell tests under Wine:
//   window_tool.exe resize CLASS TITLE WIDTH HEIGHT
//   window_tool.exe capture CLASS TITLE OUT.bmp   the window's snapshot, as the scan takes it
//   window_tool.exe click CLASS TITLE X Y         a click at window point X, Y, as the executor
//                                                 sends one
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gfx/bmp.h"
#include "input/injection.h"
#include "screen/capture.h"
#include "win32/backend.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: window_tool.exe resize CLASS TITLE WIDTH HEIGHT | capture CLASS TITLE OUT.bmp | "
               "click CLASS TITLE X Y\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace nimbo;
  if (argc < 4) return Usage();
  const std::string command = argv[1];
  const auto backend = win32::CreatePlatform();
  const platform::Platform& p = backend->platform();
  const platform::WindowHandle w = p.windows->FindWindow(argv[2], argv[3]);
  if (w == platform::kNoWindow) {
    std::fprintf(stderr, "window_tool.exe: no window of class %s titled %s\n", argv[2], argv[3]);
    return 1;
  }
  if (command == "resize" && argc == 6) {
    return p.windows->SetWindowSize(w, std::atoi(argv[4]), std::atoi(argv[5])) ? 0 : 1;
  }
  if (command == "capture" && argc == 5) {
    PixelImage frame;
    SnapshotWindow(*p.windows, *p.screen, w, frame);
    if (!frame.valid()) return 1;
    const std::string bytes = EncodeBmp(frame);
    FILE* file = std::fopen(argv[4], "wb");
    if (file == nullptr) return 1;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written ? 0 : 1;
  }
  if (command == "click" && argc == 6) {
    Random random;
    const InputServices io{*p.windows, *p.screen, *p.input, *p.clock, *p.pump, random};
    return ClickAt(io, w, std::atoi(argv[4]), std::atoi(argv[5])) ? 0 : 1;
  }
  return Usage();
}
