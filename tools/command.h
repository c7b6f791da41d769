// Subcommands of the nimbo tool register themselves here; each lives in its own cmd_*.cpp.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace nimbo::tool {

// Thrown for bad arguments or unreadable input: main prints "nimbo: <what>" and exits 2.
struct UsageError {
  std::string message;
};

using Args = std::vector<std::string>;  // the words after the subcommand's name
using Handler = std::function<int(const Args&)>;

struct Command {
  const char* name;
  const char* usage;  // one line, shown by --help
  Handler run;
};

// Registers at static-initialisation time; returns true so it can initialise a constant.
bool Register(Command command);
const std::vector<Command>& Commands();

}  // namespace nimbo::tool

#define NIMBO_COMMAND(ident, name, usage, fn) \
  static const bool ident##_registered = ::nimbo::tool::Register({name, usage, fn})
