// The nimbo command: what the program sees in a picture, and the practice game.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "command.h"

namespace nimbo::tool {

static std::vector<Command>& Registry() {
  static std::vector<Command> commands;
  return commands;
}

bool Register(Command command) {
  Registry().push_back(std::move(command));
  return true;
}

const std::vector<Command>& Commands() {
  return Registry();
}

}  // namespace nimbo::tool

namespace {

// A message stays one line whatever it echoes: control bytes become \n, \r, \t or \xHH.
std::string OneLine(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20 || u == 0x7F) {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

void PrintHelp(std::FILE* out) {
  std::fputs("usage: nimbo <subcommand> [arguments]\n", out);
  auto commands = nimbo::tool::Commands();
  std::sort(commands.begin(), commands.end(),
            [](const auto& a, const auto& b) { return std::string(a.name) < b.name; });
  for (const auto& c : commands) std::fprintf(out, "  nimbo %s\n", c.usage);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("nimbo: missing subcommand (see nimbo --help)\n", stderr);
    return 2;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintHelp(stdout);
    return 0;
  }
  for (const auto& c : nimbo::tool::Commands()) {
    if (name != c.name) continue;
    try {
      return c.run(nimbo::tool::Args(argv + 2, argv + argc));
    } catch (const nimbo::tool::UsageError& e) {
      std::fprintf(stderr, "nimbo %s: %s\n", c.name, OneLine(e.message).c_str());
      return 2;
    }
  }
  std::fprintf(stderr, "nimbo: unknown subcommand '%s'\n", OneLine(name).c_str());
  return 2;
}
