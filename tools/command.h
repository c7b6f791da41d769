// Subcommands of the nimbo tool register themselves here; each lives in its own cmd_*.cpp.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nimbo::tool {

// Thrown for bad arguments or unreadable input: main prints "nimbo: <what>" and exits 2. With
// `show_usage` (words missing, left over or unknown) the subcommand's usage line follows on the
// same line.
struct UsageError {
  std::string message;
  bool show_usage = false;
};

using Args = std::vector<std::string>;  // the words after the subcommand's name
using Handler = std::function<int(const Args&)>;

struct Command {
  const char* name;
  const char* usage;    // the words it takes, one line without "nimbo "
  const char* summary;  // what it answers in a few words, for nimbo --help
  std::string help;     // what it prints and what its arguments mean, for nimbo NAME --help
  Handler run;
};

// Registers at static-initialisation time; returns true so it can initialise a constant.
bool Register(Command command);
const std::vector<Command>& Commands();

// A message stays one line whatever it echoes: control bytes become \n, \r, \t or \xHH.
std::string OneLine(std::string_view text);

// "nimbo NAME: warning: <what>" on stderr, from the subcommand that runs: the answer on stdout
// stands, but it may not be what the user meant.
void Warn(std::string_view message);

// The full help of one subcommand: usage, summary and the meaning of its arguments.
std::string HelpOf(const Command& command);

// Runs the subcommand `name` and returns its exit status. "--help" or "-h" among the words
// prints the subcommand's help instead. For a UsageError or an unknown name the status is 2 and
// `error` holds the one-line message for stderr.
int RunCommand(const std::string& name, const Args& args, std::string* error);

}  // namespace nimbo::tool

#define NIMBO_COMMAND(ident, name, usage, summary, help, fn) \
  static const bool ident##_registered = ::nimbo::tool::Register({name, usage, summary, help, fn})
