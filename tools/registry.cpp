// The table of subcommands and the one way to run one.
#include <cstdio>

#include "command.h"

namespace nimbo::tool {

// Constructed on first call, so the table exists whenever Register runs, even during static
// initialization.
static std::vector<Command>& Registry() {
  static std::vector<Command> commands;
  return commands;
}

// The subcommand that runs, for the prefix of its warnings.
static const Command* running = nullptr;

// Always returns true; a repeated name is appended again, and RunCommand runs only the first entry
// with that name.
bool Register(Command command) {
  Registry().push_back(std::move(command));
  return true;
}

const std::vector<Command>& Commands() {
  return Registry();
}

// Turns newline, carriage return and tab into \n, \r, \t and other control bytes into \xNN (byte
// 0x1B becomes \x1b), so a message stays on one line; bytes 0x80 and above pass unchanged.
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

void Warn(std::string_view message) {
  const std::string name = running != nullptr ? std::string(" ") + running->name : "";
  std::fprintf(stderr, "nimbo%s: warning: %s\n", name.c_str(), OneLine(message).c_str());
}

std::string HelpOf(const Command& command) {
  return "usage: nimbo " + std::string(command.usage) + "\n" + command.help;
}

int RunCommand(const std::string& name, const Args& args, std::string* error) {
  for (const auto& c : Commands()) {
    if (name != c.name) continue;
    // A help flag anywhere among the arguments prints help and returns 0 before run is called.
    for (const auto& word : args) {
      if (word == "--help" || word == "-h") {
        std::fputs(HelpOf(c).c_str(), stdout);
        return 0;
      }
    }
    // Set while run executes, so Warn names the subcommand.
    running = &c;
    try {
      const int status = c.run(args);
      running = nullptr;
      return status;
    } catch (const UsageError& e) {
      running = nullptr;
      *error = "nimbo " + std::string(c.name) + ": " + OneLine(e.message);
      if (e.show_usage) *error += "; usage: nimbo " + std::string(c.usage);
      // Usage errors and unknown names both return 2 and leave the text in *error for the caller
      // to print.
      return 2;
    }
  }
  *error = "nimbo: unknown subcommand '" + OneLine(name) + "' (nimbo --help lists them)";
  return 2;
}

}  // namespace nimbo::tool
