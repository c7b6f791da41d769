// Subcommands of the nimbo tool register themselves here; each lives in its own cmd_*.cpp.
#pragma once

#include <functional>
#include <string>
#include <string_view>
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

// A message stays one line whatever it echoes: control bytes become \n, \r, \t or \xHH.
std::string OneLine(std::string_view text);

// Runs the subcommand `name` and returns its exit status. For a UsageError or an unknown name
// the status is 2 and `error` holds the one-line message for stderr.
int RunCommand(const std::string& name, const Args& args, std::string* error);

}  // namespace nimbo::tool

#define NIMBO_COMMAND(ident, name, usage, fn) \
  static const bool ident##_registered = ::nimbo::tool::Register({name, usage, fn})
