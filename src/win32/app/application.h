// The application: it runs the main window modally and ends with it.
#pragma once

#include <windows.h>

#include <string>

namespace nimbo::win32app {

class CBaseTemplateApp {
 public:
  // `command_line`: the program's arguments, where "--account FILE" asks for the step account.
  CBaseTemplateApp(HINSTANCE instance, const char* command_line)
      : instance_(instance), command_line_(command_line != nullptr ? command_line : "") {}

  // Registers the common controls the dialogs use, runs the main window modally and destroys
  // it when it ends. Returns FALSE: the application has no message loop of its own.
  BOOL InitInstance();

 private:
  HINSTANCE instance_;
  std::string command_line_;
};

}  // namespace nimbo::win32app
