// The platform behaviour table on the Win32 backend, as a Windows console program:
// conformance.exe [name filter]. Prints one line per case; exits 1 when any case failed.
#include <windows.h>

#include <cstdio>
#include <string>

#include "wine/win32_fixture.h"

int main(int argc, char** argv) {
  using namespace nimbo::conformance;
  const std::string filter = argc > 1 ? argv[1] : "";
  DWORD started = GetTickCount();
  const int failed = RunCases(MakeWin32Fixture, filter, [&started](const Case& c, const Outcome& outcome) {
    const DWORD now = GetTickCount();
    std::printf("%s %s (%lu ms)\n", outcome.failures.empty() ? "ok  " : "FAIL", c.name,
                static_cast<unsigned long>(now - started));
    started = now;
    for (const std::string& f : outcome.failures) std::printf("      %s\n", f.c_str());
    for (const std::string& n : outcome.notes) std::printf("      note: %s\n", n.c_str());
    std::fflush(stdout);
  });
  std::printf("%d failed\n", failed);
  return failed == 0 ? 0 : 1;
}
