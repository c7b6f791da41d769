// The Options dialog's rules, driven as its controls drive them: each step changes what a
// control shows and hands the form to the model's event, as the Windows dialog does.
#include "ui/options.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "memory_files.h"
#include "settings/config.h"

namespace nimbo {
namespace {

// The dialog's controls over one model.
struct Dialog {
  // Starts from the form the model builds from the settings in memory. Each control action changes
  // shown the way the control itself would. For controls with rules, shown is then replaced by the
  // form the model's event returns.
  explicit Dialog(Settings& settings) : model(settings), shown(model.form()) {}

  void ClickPlaySound() {
    shown.PlaySound = !shown.PlaySound;
    shown = model.PlaySoundClicked(shown);
  }
  void ClickAlwaysPlayAgain() {
    shown.AlwaysPlayAgain = !shown.AlwaysPlayAgain;
    shown = model.AlwaysPlayAgainClicked(shown);
  }
  // The other check boxes have no rules, so a click only flips the member the pointer names and
  // raises no model event.
  void ClickCheck(bool OptionsForm::*check) { shown.*check = !(shown.*check); }
  void ChooseTime(int32_t index) {
    shown.PlayTime = index;
    shown = model.PlayTimeChosen(shown);
  }
  void Slide(int32_t position) {
    shown.Speed = position;
    shown = model.SpeedMoved(shown);
  }
  // Typing raises no event; the text reaches the model only through the form passed to Confirm or
  // TestSound.
  void Type(const std::string& text) { shown.SoundFile = text; }
  // Default replaces the whole form with the model's default one, whatever the controls showed.
  void PressDefault() { shown = model.Default(); }

  OptionsModel model;
  OptionsForm shown;
};

// Builds an OptionsForm from its defaults with one change applied, so each expected form names
// only what differs from the defaults.
OptionsForm Form(std::function<void(OptionsForm&)> change) {
  OptionsForm f;
  change(f);
  return f;
}

// One rule case: settings are applied to a default Settings before the dialog opens, the steps
// drive the controls, and then the shown form and the enabling are checked.
struct RuleCase {
  const char* name;
  std::function<void(Settings&)> settings;  // in memory when the dialog opens
  std::function<void(Dialog&)> steps;
  OptionsForm shown;
  OptionsEnabling enabled;  // sound controls, play-time list
};

TEST(OptionsRules, EnablingSelectionAndCaptionFollowTheControls) {
  // A generic parameter lets one no-op fill both the settings slot and the steps slot.
  const auto none = [](auto&) {};
  const RuleCase cases[] = {
      {"defaults", none, none, OptionsForm{}, {false, true}},
      {"play-again off: the list is disabled",
       [](Settings& s) { s.AlwaysPlayAgain = false; },
       none,
       Form([](OptionsForm& f) { f.AlwaysPlayAgain = false; }),
       {false, false}},
      // The play loop clears play-again in memory when a limit runs out; the limit stays chosen.
      {"ticking play-again enables the list with its selection",
       [](Settings& s) {
         s.AlwaysPlayAgain = false;
         s.PlayTime = 0;
       },
       [](Dialog& d) { d.ClickAlwaysPlayAgain(); },
       Form([](OptionsForm& f) { f.PlayTime = 0; }),
       {false, true}},
      {"clearing play-again selects Never Stop",
       [](Settings& s) { s.PlayTime = 2; },
       [](Dialog& d) { d.ClickAlwaysPlayAgain(); },
       Form([](OptionsForm& f) { f.AlwaysPlayAgain = false; }),
       {false, false}},
      {"ticking then clearing selects Never Stop",
       [](Settings& s) {
         s.AlwaysPlayAgain = false;
         s.PlayTime = 4;
       },
       [](Dialog& d) {
         // The second click clears the check again and drops the selection kept from memory,
         // PlayTime 4, back to the form's default. That is the value OK writes as 6.
         d.ClickAlwaysPlayAgain();
         d.ClickAlwaysPlayAgain();
       },
       Form([](OptionsForm& f) { f.AlwaysPlayAgain = false; }),
       {false, false}},
      {"choosing 4 hour ticks play-again",
       none,
       [](Dialog& d) { d.ChooseTime(2); },
       Form([](OptionsForm& f) { f.PlayTime = 2; }),
       {false, true}},
      // A selection event with the check clear (the list's own keyboard handling) ticks it too.
      {"a selection with play-again clear ticks it",
       none,
       [](Dialog& d) {
         // The check is cleared first, then index 1 is chosen. The selection event ticks the check
         // again, so the form ends with AlwaysPlayAgain at its default and PlayTime at 1.
         d.ClickAlwaysPlayAgain();
         d.ChooseTime(1);
       },
       Form([](OptionsForm& f) { f.PlayTime = 1; }),
       {false, true}},
      {"ticking play sound enables the sound controls",
       none,
       [](Dialog& d) { d.ClickPlaySound(); },
       Form([](OptionsForm& f) { f.PlaySound = true; }),
       {true, true}},
      {"clearing play sound disables them and keeps the text",
       [](Settings& s) { s.PlaySoundOnStart = true; },
       [](Dialog& d) {
         // The text is typed before the click. Clearing the check leaves it in the form while the
         // sound controls turn disabled.
         d.Type("C:\\s\\ding.wav");
         d.ClickPlaySound();
       },
       Form([](OptionsForm& f) { f.SoundFile = "C:\\s\\ding.wav"; }),
       {false, true}},
      {"the slider moves the speed",
       none,
       [](Dialog& d) { d.Slide(7); },
       Form([](OptionsForm& f) { f.Speed = 7; }),
       {false, true}},
      {"a bad speed in memory opens at 3",
       [](Settings& s) { s.PlaySpeed = 11; },
       none,
       OptionsForm{},
       {false, true}},
      {"a play time the list lacks leaves no selection",
       [](Settings& s) { s.PlayTime = 9; },
       none,
       Form([](OptionsForm& f) { f.PlayTime = kPlayTimeNone; }),
       {false, true}},
      {"a negative play time leaves no selection",
       [](Settings& s) { s.PlayTime = -3; },
       none,
       Form([](OptionsForm& f) { f.PlayTime = kPlayTimeNone; }),
       {false, true}},
      {"the other checks only change themselves",
       none,
       [](Dialog& d) {
         // Only these three flipped checks and the slider position differ from the defaults, and
         // the enabling does not change.
         d.ClickCheck(&OptionsForm::AlwaysOnTop);
         d.ClickCheck(&OptionsForm::MinimizeToTray);
         d.ClickCheck(&OptionsForm::AlwaysHint);
         d.Slide(5);
       },
       Form([](OptionsForm& f) {
         f.AlwaysOnTop = false;
         f.MinimizeToTray = true;
         f.AlwaysHint = false;
         f.Speed = 5;
       }),
       {false, true}},
      {"Default puts every control back",
       [](Settings& s) { s = {9, false, true, false, false, 6, true, "C:\\x.wav"}; },
       [](Dialog& d) {
         d.ClickAlwaysPlayAgain();
         d.ChooseTime(5);
         d.Slide(1);
         d.PressDefault();
       },
       OptionsForm{},
       {false, true}},
  };
  // Each case gets its own Settings and dialog. The caption must match SpeedCaption of the
  // expected speed, so it follows the slider and Default alike.
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    Settings settings;
    c.settings(settings);
    Dialog dialog(settings);
    c.steps(dialog);
    EXPECT_EQ(dialog.shown, c.shown);
    EXPECT_EQ(dialog.model.enabling(), c.enabled);
    EXPECT_EQ(dialog.model.caption(), SpeedCaption(c.shown.Speed));
  }
}

// The padding is exact: eight blanks between the label and the number and two after, and a
// two-digit speed keeps the same padding.
TEST(OptionsRules, SpeedCaptionHasEightBlanksBeforeAndTwoAfter) {
  EXPECT_EQ(SpeedCaption(7), "Play Speed        7  ");
  EXPECT_EQ(SpeedCaption(10), "Play Speed        10  ");
}

// Opening writes the repaired speed, 3, back into the settings in memory. An unlisted play time is
// left as it is, and the list only shows no selection for it.
TEST(OptionsRules, OpeningRepairsOnlyABadSpeedInMemory) {
  Settings settings;
  settings.PlaySpeed = 0;
  settings.PlayTime = 9;
  OptionsModel model(settings);
  EXPECT_EQ(settings.PlaySpeed, 3);
  EXPECT_EQ(settings.PlayTime, 9);
  EXPECT_EQ(model.form().Speed, 3);
}

// Files that keep the settings file after each write.
class RecordingFiles : public testing::MemoryFiles {
 public:
  // Keeps a copy of each write's bytes in order, then writes as MemoryFiles would, so tests can
  // see the file after every single write.
  bool Write(const std::string& path, const std::string& bytes) override {
    writes.push_back(bytes);
    return MemoryFiles::Write(path, bytes);
  }
  std::vector<std::string> writes;
};

// The path the in-memory files keep for the name put as "Vorlix.ini".
constexpr const char* kIni = "/prog/Vorlix.ini";

// Pressing Default and changing a control, then dropping the dialog without Confirm, writes
// nothing. Both the file and the settings in memory stay as loaded.
TEST(OptionsFile, DefaultThenCancelWritesNothing) {
  RecordingFiles files;
  files.Put("Vorlix.ini", "[SPEED]\r\nPlaySpeed:=8\r\n");
  Settings settings;
  LoadSettings(files, settings);
  const Settings before = settings;
  PlayState play;
  {
    Dialog dialog(settings);
    dialog.PressDefault();
    dialog.ClickPlaySound();
  }  // Cancel: the dialog goes without Confirm
  EXPECT_TRUE(files.writes.empty());
  EXPECT_EQ(files.files.at(kIni), "[SPEED]\r\nPlaySpeed:=8\r\n");
  EXPECT_EQ(settings.PlaySpeed, before.PlaySpeed);
  EXPECT_EQ(settings.SoundFile, before.SoundFile);
  EXPECT_FALSE(play.SettingsChanged);
}

struct OkCase {
  const char* name;
  std::function<void(Dialog&)> steps;
  const char* file;  // the settings file OK leaves, made from none
};

// Confirm rebuilds the file from nothing, writing each of the eight keys with its own write. The
// sections come out as SPEED, GENERAL, AUTO-PLAY, SOUND, booleans as 0 or 1, and the sound text as
// typed, even when empty. An unselected play time is written as -1. Confirm returns true and sets
// play.SettingsChanged.
TEST(OptionsFile, OkWritesTheEightKeysInOrder) {
  const OkCase cases[] = {
      {"defaults", [](Dialog&) {},
       "[SPEED]\r\nPlaySpeed:=3\r\n[GENERAL]\r\nAlwaysHint:=1\r\nMinimizeToTray:=0\r\nAlwaysOnTop:=1\r\n"
       "[AUTO-PLAY]\r\nAlwaysPlayAgain:=1\r\nPlayTime:=6\r\n[SOUND]\r\nPlaySoundOnStart2:=0\r\n"
       "SoundFile:=Vorlix.wav\r\n"},
      {"every control changed",
       [](Dialog& d) {
         d.Slide(7);
         d.ClickCheck(&OptionsForm::AlwaysHint);
         d.ClickCheck(&OptionsForm::MinimizeToTray);
         d.ClickCheck(&OptionsForm::AlwaysOnTop);
         d.ChooseTime(3);
         d.ClickPlaySound();
         d.Type("C:\\Sounds\\ding.wav");
       },
       "[SPEED]\r\nPlaySpeed:=7\r\n[GENERAL]\r\nAlwaysHint:=0\r\nMinimizeToTray:=1\r\nAlwaysOnTop:=0\r\n"
       "[AUTO-PLAY]\r\nAlwaysPlayAgain:=1\r\nPlayTime:=3\r\n[SOUND]\r\nPlaySoundOnStart2:=1\r\n"
       "SoundFile:=C:\\Sounds\\ding.wav\r\n"},
      {"play-again cleared, sound text kept while disabled",
       [](Dialog& d) {
         d.ClickAlwaysPlayAgain();
         d.Type("x.wav");
       },
       "[SPEED]\r\nPlaySpeed:=3\r\n[GENERAL]\r\nAlwaysHint:=1\r\nMinimizeToTray:=0\r\nAlwaysOnTop:=1\r\n"
       "[AUTO-PLAY]\r\nAlwaysPlayAgain:=0\r\nPlayTime:=6\r\n[SOUND]\r\nPlaySoundOnStart2:=0\r\n"
       "SoundFile:=x.wav\r\n"},
      {"no play time selected writes -1", [](Dialog& d) { d.shown.PlayTime = kPlayTimeNone; },
       "[SPEED]\r\nPlaySpeed:=3\r\n[GENERAL]\r\nAlwaysHint:=1\r\nMinimizeToTray:=0\r\nAlwaysOnTop:=1\r\n"
       "[AUTO-PLAY]\r\nAlwaysPlayAgain:=1\r\nPlayTime:=-1\r\n[SOUND]\r\nPlaySoundOnStart2:=0\r\n"
       "SoundFile:=Vorlix.wav\r\n"},
      {"an empty sound file", [](Dialog& d) { d.Type(""); },
       "[SPEED]\r\nPlaySpeed:=3\r\n[GENERAL]\r\nAlwaysHint:=1\r\nMinimizeToTray:=0\r\nAlwaysOnTop:=1\r\n"
       "[AUTO-PLAY]\r\nAlwaysPlayAgain:=1\r\nPlayTime:=6\r\n[SOUND]\r\nPlaySoundOnStart2:=0\r\n"
       "SoundFile:=\r\n"},
  };
  const char* keys[] = {"PlaySpeed:",       "AlwaysHint:", "MinimizeToTray:",    "AlwaysOnTop:",
                        "AlwaysPlayAgain:", "PlayTime:",   "PlaySoundOnStart2:", "SoundFile:"};
  for (const OkCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingFiles files;
    Settings settings;
    const Settings before = settings;
    PlayState play;
    Dialog dialog(settings);
    c.steps(dialog);
    EXPECT_TRUE(dialog.model.Confirm(dialog.shown, files, play));
    EXPECT_EQ(files.files[kIni], c.file);
    EXPECT_TRUE(play.SettingsChanged);
    // One write per key, in the order of the keys: write k adds key k.
    ASSERT_EQ(files.writes.size(), 8u);
    // Write k must contain key k and not yet key k+1, which pins down both the key order and one
    // key per write.
    for (size_t k = 0; k < 8; ++k) {
      EXPECT_NE(files.writes[k].find(keys[k]), std::string::npos) << keys[k];
      if (k + 1 < 8) {
        EXPECT_EQ(files.writes[k].find(keys[k + 1]), std::string::npos) << keys[k + 1];
      }
    }
    // Memory keeps its values until the caller loads the file again.
    EXPECT_EQ(settings.PlaySpeed, before.PlaySpeed);
    EXPECT_EQ(settings.AlwaysHint, before.AlwaysHint);
    EXPECT_EQ(settings.SoundFile, before.SoundFile);
  }
}

// A settings file that takes only its first `writable` writes, as one made read-only (0) or one
// whose disk fills up half-way.
class RefusingFiles : public testing::MemoryFiles {
 public:
  // writable is how many writes succeed; after that, every write fails without touching the file.
  explicit RefusingFiles(size_t writable) : writable_(writable) {}
  bool Write(const std::string& path, const std::string& bytes) override {
    // The count is checked before it is decremented, so it never wraps below zero.
    if (writable_ == 0) return false;
    --writable_;
    return MemoryFiles::Write(path, bytes);
  }

 private:
  size_t writable_;
};

// OK that cannot write reports it, raises nothing and keeps the user's choices in the dialog,
// and the file holds what it held (or, cut off half-way, the keys written before the refusal and
// nothing of what followed).
TEST(OptionsFile, OkThatCannotWriteSaysSoAndKeepsTheChoices) {
  // A file with a section the dialog does not own, which must stay in place through any partial
  // write.
  const std::string kOld = "[SPEED]\r\nPlaySpeed:=8\r\n[OTHER]\r\nKeep=me\r\n";
  const struct {
    const char* name;
    size_t writable;
    std::string file;
    std::string left;
  } cases[] = {
      {"read-only", 0, kOld, kOld},
      {"oversized", 8, kOld + std::string(kMaxSettingsFileBytes, ';'),
       kOld + std::string(kMaxSettingsFileBytes, ';')},
      {"refused at the third key", 2, kOld,
       "[SPEED]\r\nPlaySpeed:=2\r\n[OTHER]\r\nKeep=me\r\n[GENERAL]\r\nAlwaysHint:=0\r\n"},
  };
  // The oversized file is refused before any write, even though eight writes would be allowed.
  // When refused at the third key, the first two writes land: PlaySpeed is replaced in place, and
  // GENERAL is appended after OTHER with AlwaysHint 0 from the click.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RefusingFiles files(c.writable);
    files.Put("Vorlix.ini", c.file);
    Settings settings;
    LoadSettings(files, settings);
    PlayState play;
    Dialog dialog(settings);
    dialog.Slide(2);
    dialog.ClickCheck(&OptionsForm::AlwaysHint);
    const OptionsForm chosen = dialog.shown;
    // A failed Confirm returns false, leaves SettingsChanged clear and keeps the model's form
    // equal to what the user chose.
    EXPECT_FALSE(dialog.model.Confirm(dialog.shown, files, play));
    EXPECT_FALSE(play.SettingsChanged);
    EXPECT_EQ(dialog.model.form(), chosen);
    EXPECT_EQ(files.files.at(kIni), c.left);
  }
  // The save-failure message includes the file path it was given.
  EXPECT_NE(SaveFailedText("C:\\Nimbo\\Vorlix.ini").find("C:\\Nimbo\\Vorlix.ini"), std::string::npos);
}

// Rewriting PlaySpeed keeps the LINKS section and its place ahead of SPEED, and reloading reads
// the new speed back.
TEST(OptionsFile, OkKeepsTheFilesOtherSections) {
  testing::MemoryFiles files;
  files.Put("Vorlix.ini", "[LINKS]\r\nWebsite:=https://example.org\r\n[SPEED]\r\nPlaySpeed:=9\r\n");
  Settings settings;
  LoadSettings(files, settings);
  PlayState play;
  Dialog dialog(settings);
  dialog.Slide(2);
  dialog.model.Confirm(dialog.shown, files, play);
  const std::string& text = files.files.at(kIni);
  EXPECT_EQ(text.rfind("[LINKS]\r\nWebsite:=https://example.org\r\n[SPEED]\r\nPlaySpeed:=2\r\n", 0), 0u)
      << text;
  LoadSettings(files, settings);
  EXPECT_EQ(settings.PlaySpeed, 2);
}

class RecordingSound : public platform::Sound {
 public:
  // Records each path instead of playing it.
  void PlayAsync(const std::string& path) override { played.push_back(path); }
  std::vector<std::string> played;
};

// A relative text is joined to the program directory given to MemoryFiles, and in these cases that
// directory's slashes come out as backslashes. A text with a drive is played as it is, and an
// empty text plays nothing.
TEST(OptionsSound, TestPlaysTheTextAsTheProgramWould) {
  struct Case {
    const char* text;
    std::vector<std::string> played;
  };
  const Case cases[] = {
      {"Vorlix.wav", {"C:\\Nimbo\\Vorlix.wav"}},
      {"snd\\a.wav", {"C:\\Nimbo\\snd\\a.wav"}},
      {"D:\\a.wav", {"D:\\a.wav"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The program directory for this case; the first case shows it joined as C:\Nimbo\.
    testing::MemoryFiles files("C:/Nimbo/");
    RecordingSound sound;
    Settings settings;
    Dialog dialog(settings);
    dialog.Type(c.text);
    dialog.model.TestSound(dialog.shown, files, sound);
    EXPECT_EQ(sound.played, c.played);
  }
}

}  // namespace
}  // namespace nimbo
