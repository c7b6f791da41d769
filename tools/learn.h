// Learning clues from a person who plays: what each answered clue's line looks like to the
// scan, and the answer typed for it; and the data files' records made from them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/image.h"
#include "platform/platform.h"

namespace nimbo::tool {

// A person's session as a script, one action a line; '#' starts a comment line.
//   click X Y   a click at the window point (X, Y) of the game's browser window
//   type TEXT   keys pressed: letters, and '.' for Backspace
//   wait MS     a pause
struct PersonStep {
  enum class Kind : uint8_t { kClick, kType, kWait };
  Kind kind = Kind::kWait;
  Point at{0, 0};
  std::string text;
  uint32_t ms = 0;
};
// nullopt with "line N: why" in `error` for a line that does not parse.
std::optional<std::vector<PersonStep>> ParsePersonScript(std::string_view text, std::string* error);

struct LearnedClue {
  std::string signature;
  std::string answer;
};

// What one look at the game's window saw, as the scan reads it.
struct GameLook {
  int32_t screen_layout = 0;  // the screen the frame pictures tell; 0 when none is found
  std::string picture_key;    // on the puzzle screen
  std::string selected;       // the selected clue line's signature; "" for none
};
// The game's window found as the program finds it, snapshot and read.
GameLook LookAtGame(platform::WindowSystem& windows, platform::ScreenSource& screen,
                    platform::Resources& refs);

// Watches a person play through the platform: before each action it reads the game's window as
// a scan does. The first puzzle screen it sees gives the picture key; each letter typed goes to
// the clue line selected when it is typed.
class ClueRecorder {
 public:
  ClueRecorder(platform::WindowSystem& windows, platform::ScreenSource& screen, platform::Resources& refs)
      : windows_(windows), screen_(screen), refs_(refs) {}

  // Before a click or a key.
  void Look();
  // A key the person pressed: a letter, or '.' for Backspace.
  void Typed(char key);
  // The session is over: the clue being typed is taken as answered.
  void Finish();

  const std::string& picture_key() const { return picture_key_; }
  const std::vector<LearnedClue>& clues() const { return clues_; }

 private:
  void Close();

  platform::WindowSystem& windows_;
  platform::ScreenSource& screen_;
  platform::Resources& refs_;
  std::string picture_key_;
  std::string selected_;  // the signature of the selected clue line at the last look
  LearnedClue current_;
  std::vector<LearnedClue> clues_;
};

// Why a puzzle key would break the data files, or "".
std::string PuzzleKeyProblem(const std::string& key);

// The data files with the learned records added: questions.txt gets "KEY:SIGNATURE" and the
// answer for each clue whose question line it lacks, mps.txt "KEY:PICTURE_KEY" when it lacks it.
// Existing bytes are kept; every added line ends in CR LF. nullopt with the reason when a record
// would break a file's format.
struct DataUpdate {
  std::string questions;
  std::string mps;
  int added_questions = 0;
  bool added_mps = false;
};
std::optional<DataUpdate> AddLearned(const std::string& questions, const std::string& mps,
                                     const std::string& key, const std::string& picture_key,
                                     const std::vector<LearnedClue>& clues, std::string* error);

}  // namespace nimbo::tool
