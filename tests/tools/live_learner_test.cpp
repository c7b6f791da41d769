// The live learner's rules for putting the looks at the game and the recorded presses together,
// which arrive unordered against each other.
#include "tools/live_learner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/model.h"

namespace nimbo::tool {
namespace {

// One thing the learner is told: a look (screen, selected line, when it began), a click (when it
// arrived), or keys.
struct Step {
  // Kind decides which learner call Learned makes for the step; the fields that kind does not use
  // stay at their defaults.
  enum class Kind { kLook, kClick, kKeys } kind;
  int32_t screen = 0;
  std::string selected;
  uint32_t ms = 0;
  std::string keys;
  // The default key for looks; Learned passes it on only for looks at the puzzle screen.
  std::string picture_key = "0x0000000a";
};
Step Look(const std::string& selected, uint32_t ms, const std::string& picture_key = "0x0000000a") {
  return {Step::Kind::kLook, layout::kPuzzle, selected, ms, "", picture_key};
}
// No selected line and, from the default member, the default picture key, which Learned drops for
// any screen but the puzzle one.
Step LookAt(int32_t screen, uint32_t ms) {
  return {Step::Kind::kLook, screen, "", ms, ""};
}
Step Click(uint32_t ms) {
  return {Step::Kind::kClick, 0, "", ms, ""};
}
// Keys carry no time of their own: Learned types them one character at a time, so their timing is
// only their place among the looks and clicks.
Step Keys(const std::string& keys) {
  return {Step::Kind::kKeys, 0, "", 0, keys};
}

// "PICTURE_KEY: SIGNATURE=ANSWER SIGNATURE=ANSWER", one per puzzle.
std::vector<std::string> Learned(const std::vector<Step>& steps) {
  LiveLearner learner;
  for (const Step& s : steps) {
    switch (s.kind) {
      case Step::Kind::kLook:
        // A look at any other screen reaches the learner with an empty picture key, whatever the
        // step holds.
        learner.Looked({s.screen, s.screen == layout::kPuzzle ? s.picture_key : "", s.selected}, s.ms);
        break;
      case Step::Kind::kClick:
        learner.Clicked(s.ms);
        break;
      case Step::Kind::kKeys:
        // Every character goes to Typed, '.' included; the Backspace case shows the learner takes
        // a letter back for it, so "HAX.RB" learns HARB.
        for (const char c : s.keys) learner.Typed(c);
        break;
    }
  }
  // Finish runs after the last step and before puzzles() is read, so every case ends the same way
  // however its steps stop.
  learner.Finish();
  std::vector<std::string> out;
  for (const LearnedPuzzle& p : learner.puzzles()) {
    std::string line = p.picture_key + ":";
    // A puzzle with no learned clue prints as its key and a colon alone, as in the case where a
    // click selects nothing.
    for (const LearnedClue& c : p.clues) line += " " + c.signature + "=" + c.answer;
    out.push_back(line);
  }
  return out;
}

TEST(LiveLearner, PutsKeysToTheClueSelectedWhenTheyWereTyped) {
  // Answers come out upper case whatever was typed: "harbour" is learned as HARBOUR.
  const struct {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> want;
  } cases[] = {
      {"keys go to the clue the looks show selected",
       {Look("", 0), Click(100), Look("s1", 300), Keys("harbour")},
       {"0x0000000a: s1=HARBOUR"}},
      {"keys typed before a look has seen the click's selection wait for it; a look too soon after "
       "the click still shows the old clue",
       {Look("s1", 0), Click(1000), Keys("AB"), Look("s1", 1050), Keys("C"), Look("s2", 1200), Keys("D")},
       {"0x0000000a: s2=ABCD"}},
      {"the word's last letter fed after the look that saw the selection dropped still counts; "
       "keys a look later went nowhere",
       {Look("s1", 0), Keys("HARBOU"), Look("", 40), Keys("R"), Look("", 80), Keys("X")},
       {"0x0000000a: s1=HARBOUR"}},
      {"Backspace takes a letter back", {Look("s1", 0), Keys("HAX.RB")}, {"0x0000000a: s1=HARB"}},
      {"a click that selects nothing: the keys held for it go nowhere",
       {Look("s1", 0), Click(100), Keys("AB"), Look("", 300), Keys("C"), Look("", 1700), Keys("D")},
       {"0x0000000a:"}},
      {"on a busy machine the game draws the click's selection late",
       {Look("", 0), Click(100), Keys("AB"), Look("", 300), Keys("C"), Look("s1", 900), Keys("D")},
       {"0x0000000a: s1=ABCD"}},
      {"a clue typed again keeps its last answer",
       {Look("s1", 0), Keys("AB"), Look("s2", 40), Keys("CD"), Look("s1", 80), Keys("EF")},
       {"0x0000000a: s2=CD s1=EF"}},
      {"keys before the puzzle screen go nowhere", {LookAt(layout::kSelection, 0), Keys("AB")}, {}},
      {"the puzzle's last letter may come after the first look at the end screen; the next puzzle "
       "wants a click, and has its own picture key",
       {Look("s1", 0), Keys("ABC"), LookAt(layout::kEndOfGame, 40), Keys("D"), LookAt(layout::kEndOfGame, 80),
        Keys("X"), LookAt(layout::kSelection, 120), Look("", 160, "0x0000000b"), Keys("Y"), Click(200),
        Look("t1", 400, "0x0000000c"), Keys("EF")},
       {"0x0000000a: s1=ABCD", "0x0000000b: t1=EF"}},
      {"a look that finds no frame picture (an overlay) does not end the puzzle",
       {Look("s1", 0), Keys("AB"), LookAt(layout::kNone, 40), LookAt(layout::kNone, 80), Keys("C")},
       {"0x0000000a: s1=ABC"}},
  };
  // Each case runs on a fresh learner, and the case name goes into any failure message.
  for (const auto& c : cases) {
    EXPECT_EQ(Learned(c.steps), c.want) << c.name;
  }
}

}  // namespace
}  // namespace nimbo::tool
