// The support library Davovozo.dll beside the program: feature request, website, instructions
// and bug report. It is loaded by its full path when the program starts. Without it (or with a
// file that lacks one of the four functions) the program runs on, and each of these commands
// says in a message box that the library is missing.
#pragma once

#include <windows.h>

#include <string>

namespace nimbo::win32app {

class SupportLibrary {
 public:
  explicit SupportLibrary(const std::string& program_folder);
  virtual ~SupportLibrary();
  SupportLibrary(const SupportLibrary&) = delete;
  SupportLibrary& operator=(const SupportLibrary&) = delete;

  bool loaded() const { return module_ != nullptr; }
  const std::string& path() const { return path_; }

  void RequestAFeature();
  void Forum();
  void HelpFile();
  // Returns when the "Send Bug Report" window has closed; the thread's messages (the main
  // window's timers among them) are dispatched meanwhile. `browser` may be null.
  void BugReport(const char* origin, HWND browser);

 private:
  using VoidFn = void(__cdecl*)();
  using BugReportFn = void(__cdecl*)(const char*, HWND);

  void SayMissing() const;

  std::string path_;
  HMODULE module_ = nullptr;
  VoidFn request_a_feature_ = nullptr;
  VoidFn forum_ = nullptr;
  VoidFn help_file_ = nullptr;
  BugReportFn bug_report_ = nullptr;
};

}  // namespace nimbo::win32app
