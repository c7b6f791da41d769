// Davovozo.dll, the program's support library: feature request, website, instructions, bug
// report. Plain C names (see davovozo.def), so that any program can find them.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>

#include "davovozo/bug_report.h"
#include "settings/links.h"
#include "win32/backend.h"

namespace {

constexpr const char* kInstructionsPage = "instructions.html";

void Open(const std::string& target) {
  ShellExecuteA(nullptr, "open", target.c_str(), nullptr, nullptr, SW_SHOW);
}

nimbo::Links ReadLinks() {
  return nimbo::LoadLinks(*nimbo::win32::CreateFiles());
}

}  // namespace

extern "C" {

// A feature request goes through the maker's contact page.
__declspec(dllexport) void __cdecl RequestAFeature() {
  Open(nimbo::ContactPage(ReadLinks()));
}

__declspec(dllexport) void __cdecl Forum() {
  Open(ReadLinks().Website);
}

// The instructions page shipped beside the program.
__declspec(dllexport) void __cdecl HelpFile() {
  const auto owned = nimbo::win32::CreateFiles();
  nimbo::platform::Files& files = *owned;
  const std::string page = files.Join(files.ProgramFolder(), kInstructionsPage);
  if (!files.Exists(page)) {
    const std::string text = "The instructions page is missing:\n" + page;
    MessageBoxA(nullptr, text.c_str(), "Crossword Nimbo", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    return;
  }
  Open(page);
}

__declspec(dllexport) void __cdecl BugReport(const char* text, HWND window) {
  davovozo::RunBugReport(text, window);
}

}  // extern "C"
