// The platform behaviour table on the Win32 backend, as a Windows console program:
// conformance.exe [name filter]. Prints one line per case; exits 1 when any case failed.
#include <cstdio>
#include <string>

#include "wine/win32_fixture.h"

int main(int argc, char** argv) {
  using namespace nimbo::conformance;
  const std::string filter = argc > 1 ? argv[1] : "";
  const int failed = RunCases(MakeWin32Fixture, filter, [](const Case& c, const Outcome& outcome) {
    std::printf("%s %s\n", outcome.failures.empty() ? "ok  " : "FAIL", c.name);
    for (const std::string& f : outcome.failures) std::printf("      %s\n", f.c_str());
    for (const std::string& n : outcome.notes) std::printf("      note: %s\n", n.c_str());
    std::fflush(stdout);
  });
  std::printf("%d failed\n", failed);
  return failed == 0 ? 0 : 1;
}
