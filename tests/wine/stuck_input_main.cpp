// The stuck-input table on the Win32 backend, as a Windows console program:
// stuck_input.exe [--ask-x]. Prints one line per run; exits 1 when any run failed. With
// --ask-x it asks its driver after every run, on standard output, what the X server holds down,
// and reads the answer (a line: "none", or what is held) from standard input.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "conformance/stuck_input.h"
#include "wine/win32_fixture.h"

namespace {

std::vector<std::string> AskTheXServer() {
  std::printf("x-held?\n");
  std::fflush(stdout);
  char line[1024];
  if (!std::fgets(line, sizeof line, stdin)) return {"no answer from the driver about the X server"};
  std::string answer(line);
  while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
  if (answer == "none") return {};
  return {"the X server holds down: " + answer};
}

}  // namespace

int main(int argc, char** argv) {
  using namespace nimbo::conformance;
  const bool ask_x = argc > 1 && std::strcmp(argv[1], "--ask-x") == 0;
  const DWORD started = GetTickCount();
  int runs = 0;
  const int failed =
      RunStuckInput(MakeWin32Fixture, ask_x ? HeldElsewhere(AskTheXServer) : HeldElsewhere(),
                    [&runs](const std::string& run, const Outcome& outcome) {
                      ++runs;
                      std::printf("%s %s\n", outcome.failures.empty() ? "ok  " : "FAIL", run.c_str());
                      for (const std::string& f : outcome.failures) std::printf("      %s\n", f.c_str());
                      std::fflush(stdout);
                    });
  std::printf("%d of %d runs failed (%lu ms)\n", failed, runs,
              static_cast<unsigned long>(GetTickCount() - started));
  return failed == 0 && runs > 0 ? 0 : 1;
}
