// Placeholder entry point of the Windows program: proves the core links into a Win32 build.
#include <windows.h>

#include "screen/model.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const auto rects = nimbo::MakeActionRects({700, 500});
  return rects[5].left == 909 ? 0 : 1;
}
