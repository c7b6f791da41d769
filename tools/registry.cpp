// The table of subcommands and the one way to run one.
#include <cstdio>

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

int RunCommand(const std::string& name, const Args& args, std::string* error) {
  for (const auto& c : Commands()) {
    if (name != c.name) continue;
    try {
      return c.run(args);
    } catch (const UsageError& e) {
      *error = "nimbo " + std::string(c.name) + ": " + OneLine(e.message);
      return 2;
    }
  }
  *error = "nimbo: unknown subcommand '" + OneLine(name) + "'";
  return 2;
}

}  // namespace nimbo::tool
