// The nimbo command: what the program sees in a picture, and the practice game.
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "command.h"

namespace {

void PrintHelp(std::FILE* out) {
  std::fputs("usage: nimbo <subcommand> [arguments]\n", out);
  auto commands = nimbo::tool::Commands();
  std::sort(commands.begin(), commands.end(),
            [](const auto& a, const auto& b) { return std::string(a.name) < b.name; });
  for (const auto& c : commands) std::fprintf(out, "  nimbo %s\n", c.usage);
}

}  // namespace

int main(int argc, char** argv) {
  // Screens, frames and canvases of a few megabytes are made and dropped at every play step.
  // glibc serves blocks that large with fresh mappings and returns freed heap tops to the
  // system, so every step paid its page faults again; keeping them in the heap lets the next
  // step reuse the pages.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  if (argc < 2) {
    std::fputs("nimbo: missing subcommand (see nimbo --help)\n", stderr);
    return 2;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintHelp(stdout);
    return 0;
  }
  std::string error;
  const int status = nimbo::tool::RunCommand(name, nimbo::tool::Args(argv + 2, argv + argc), &error);
  if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
  return status;
}
