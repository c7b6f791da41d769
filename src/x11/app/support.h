// What the Windows program's support library does for it, on Linux: opening a page with the
// desktop's handler (xdg-open), the instructions page beside the program, the report folder of a
// bug report. Programs are run from an argument vector, never through a shell.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace nimbo::x11app {

// The full path of `program` on PATH (or `program` itself when it holds a '/' and can be run);
// nullopt when there is none.
std::optional<std::string> FindProgram(const std::string& program);

// Runs xdg-open with `target` as its one argument, detached. False when xdg-open is not installed
// or could not be started.
bool OpenWithDesktop(const std::string& target);

// A program run with its output read back, as the browse button's file chooser is.
class ChildProcess {
 public:
  // Started from `argv` (argv[0] found on PATH); running() is false when it could not start.
  explicit ChildProcess(const std::vector<std::string>& argv);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool running() const { return pid_ > 0; }
  // Reads what the program wrote without waiting; once it has ended, its output and whether it
  // exited with status 0.
  std::optional<std::pair<bool, std::string>> Poll();

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string output_;
};

// "BugReport-YYYYMMDD-HHMMSS" in `parent`, made anew (with "-2", "-3", ... when one of that second
// exists); empty when none could be made.
std::string MakeReportFolder(const std::string& parent);

}  // namespace nimbo::x11app
