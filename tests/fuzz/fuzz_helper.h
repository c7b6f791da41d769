// What the fuzz harnesses share: splitting one input into parts, checks that fail the run, and
// paths of our own fixtures. Each harness defines LLVMFuzzerTestOneInput; libFuzzer drives it in
// the `fuzz` preset, replay_main.cpp runs it over saved inputs in the test build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace nimbo::fuzz {

// Parts of one input are separated by this line, so that seeds stay readable text.
constexpr std::string_view kSeparator = "\n==\n";

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The input cut at each separator into at most `count` parts, missing ones empty; the last
// part holds the rest.
inline std::vector<std::string_view> Parts(std::string_view input, size_t count) {
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < count) {
    const size_t at = input.find(kSeparator);
    if (at == std::string_view::npos) break;
    parts.push_back(input.substr(0, at));
    input.remove_prefix(at + kSeparator.size());
  }
  parts.push_back(input);
  parts.resize(count);
  return parts;
}

// A file of the source tree: fixtures, reference pictures.
inline std::string SourcePath(std::string_view relative) {
  return std::string(NIMBO_SOURCE_DIR) + "/" + std::string(relative);
}

// Sends what a command prints to /dev/null, once: harnesses check results, not the printing.
inline void SilenceStdout() {
  static FILE* const silenced = std::freopen("/dev/null", "w", stdout);
  (void)silenced;
}

[[noreturn]] inline void CheckFailed(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
  std::abort();
}

}  // namespace nimbo::fuzz

// Fails the run (libFuzzer keeps the input) when `condition` does not hold.
#define NIMBO_FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::nimbo::fuzz::CheckFailed(#condition, __FILE__, __LINE__))

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
