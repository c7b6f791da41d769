// The application: it runs the main window modally and ends with it.
#pragma once

#include <windows.h>

namespace nimbo::win32app {

class CBaseTemplateApp {
 public:
  explicit CBaseTemplateApp(HINSTANCE instance) : instance_(instance) {}

  // Registers the common controls the dialogs use, runs the main window modally and destroys
  // it when it ends. Returns FALSE: the application has no message loop of its own.
  BOOL InitInstance();

 private:
  HINSTANCE instance_;
};

}  // namespace nimbo::win32app
