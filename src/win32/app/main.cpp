// Crossword Nimbo, the Windows program.
#include <windows.h>

#include "win32/app/application.h"
#include "win32/app/single_instance.h"

namespace {

// How long a second start waits for the first program's window, which may still be starting.
constexpr uint32_t kFirstWindowWaitMs = 5000;

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int) {
  // Two programs would write the same data files and both drive the game.
  nimbo::win32app::SingleInstance single;
  if (!single.first()) {
    nimbo::win32app::SingleInstance::ShowFirst(kFirstWindowWaitMs);
    return 0;
  }
  nimbo::win32app::CBaseTemplateApp app(instance, command_line);
  app.InitInstance();
  return 0;
}
