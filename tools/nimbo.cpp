// The nimbo command: what the program sees in a picture, and the practice game.
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "command.h"
#include "linux/read_file.h"

namespace {

void PrintHelp(std::FILE* out) {
  std::fputs("usage: nimbo <subcommand> [arguments]\n", out);
  auto commands = nimbo::tool::Commands();
  std::sort(commands.begin(), commands.end(),
            [](const auto& a, const auto& b) { return std::string(a.name) < b.name; });
  for (const auto& c : commands) std::fprintf(out, "  nimbo %s\n      %s\n", c.usage, c.summary);
  std::fputs(
      "nimbo <subcommand> --help (or nimbo help <subcommand>) tells what its arguments and options mean.\n"
      "Images are BMP or PNG files, taken as the browser window's snapshot. Colours are 0x00BBGGRR hex\n"
      "(a bare hex number is read blue, green, red: the byte order the program keeps), that number in\n"
      "decimal, or '#RRGGBB' as an image viewer shows it. Rectangles are L,T,R,B or \"L T R B\" (as\n"
      "bounds prints them), inclusive, in image coordinates.\n"
      "Exit status: 0 with an answer on stdout (warnings, if any, on stderr); 2 with a one-line reason on\n"
      "stderr for bad arguments or unreadable input; play exits 1 when the run falls short.\n",
      out);
}

// The heap's first 32 MiB, backed in one call: headless play touches some 40 MB in its first
// minutes (screens, frames, kept answers), and a page first written costs a fault each (see
// PopulatePages). The block is freed at once and stays in the heap (see the trim threshold), so
// later blocks are carved from pages already there.
void PopulateHeap(size_t bytes) {
  void* block = std::malloc(bytes);
  if (block == nullptr) return;
  nimbo::linux_backend::PopulatePages(block, bytes);
  std::free(block);
}

}  // namespace

int main(int argc, char** argv) {
  // Screens, frames and canvases of a few megabytes are made and dropped at every play step.
  // glibc serves blocks that large with fresh mappings and returns freed heap tops to the
  // system, so every step paid its page faults again; keeping them in the heap lets the next
  // step reuse the pages.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  PopulateHeap(size_t{32} << 20);
  if (argc < 2) {
    std::fputs("nimbo: missing subcommand (see nimbo --help)\n", stderr);
    return 2;
  }
  const std::string name = argv[1];
  std::string error;
  int status = 0;
  if (name == "--help" || name == "-h" || name == "help") {
    if (argc == 2) {
      PrintHelp(stdout);
      return 0;
    }
    // "nimbo help scan": the subcommand's own help.
    status = nimbo::tool::RunCommand(argv[2], {"--help"}, &error);
  } else {
    status = nimbo::tool::RunCommand(name, nimbo::tool::Args(argv + 2, argv + argc), &error);
  }
  if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
  return status;
}
