// The platform behaviour table and the stuck-input table on the X11 backend, run on the display
// in DISPLAY: x11_conformance [--get-image] [NAME_FILTER] | --stuck-input. Prints one line per
// case or run; exits 1 when any failed, 77 when there is no display. --get-image reads the screen
// with XGetImage, the way taken where shared memory is out of reach.
#include <chrono>
#include <cstdio>
#include <string>

#include "conformance/stuck_input.h"
#include "x11/x11_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

long MsSince(Clock::time_point t) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

void Print(const char* what, const nimbo::conformance::Outcome& outcome, long ms) {
  std::printf("%s %s (%ld ms)\n", outcome.failures.empty() ? "ok  " : "FAIL", what, ms);
  for (const std::string& f : outcome.failures) std::printf("      %s\n", f.c_str());
  for (const std::string& n : outcome.notes) std::printf("      note: %s\n", n.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace nimbo::conformance;
  if (!MakeX11Fixture()) {
    std::fprintf(stderr, "SKIPPED: no X display\n");
    return 77;
  }
  int first = 1;
  auto capture = nimbo::x11::CaptureMethod::kSharedMemory;
  if (argc > 1 && std::string(argv[1]) == "--get-image") {
    capture = nimbo::x11::CaptureMethod::kGetImage;
    first = 2;
  }
  const std::string arg = argc > first ? argv[first] : "";
  const auto make = [capture] { return MakeX11Fixture(capture); };
  auto started = Clock::now();
  int runs = 0;
  int failed = 0;
  if (arg == "--stuck-input") {
    failed = RunStuckInput(make, {}, [&](const std::string& run, const Outcome& outcome) {
      ++runs;
      Print(run.c_str(), outcome, MsSince(started));
      started = Clock::now();
    });
  } else {
    failed = RunCases(make, arg, [&](const Case& c, const Outcome& outcome) {
      ++runs;
      Print(c.name, outcome, MsSince(started));
      started = Clock::now();
    });
  }
  std::printf("%d of %d failed\n", failed, runs);
  return failed == 0 && runs > 0 ? 0 : 1;
}
