// Crossword Nimbo, the Windows program.
#include <windows.h>

#include "win32/app/application.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  nimbo::win32app::CBaseTemplateApp app(instance);
  app.InitInstance();
  return 0;
}
