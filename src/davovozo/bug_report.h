// The "Send Bug Report" window: the user describes what went wrong; Send saves a report folder
// beside the program (the text, a screenshot of the game's window, the program's version) and
// says where it is.
#pragma once

#include <windows.h>

#include <string>

namespace davovozo {

// Shows the window and returns when it has closed, dispatching every message of the thread
// meanwhile. `origin` says where the report was asked for; `game` (may be null or stale) is the
// window whose picture goes with the report, taken as the window opens.
void RunBugReport(const char* origin, HWND game);

// The class and title other programs look for while a report is being written.
constexpr const char* kBugReportClass = "libBRDlg";
constexpr const char* kBugReportTitle = "Send Bug Report";

// A new folder in `parent` named after the local time, "BugReport-YYYYMMDD-HHMMSS", with "-2",
// "-3", ... when that exists; empty when none could be made.
std::string MakeReportFolder(const std::string& parent);

// "Crossword Nimbo 4.4.0.0": the running program's name and file version from its version
// resource.
std::string ProgramVersion();

}  // namespace davovozo
