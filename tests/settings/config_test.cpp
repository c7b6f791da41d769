// The settings file: loading with its repairs, saving, and sound file paths.
#include "settings/config.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "linux/files.h"
#include "settings/temp_folder.h"

namespace nimbo {
namespace {

// Settings are compared as text, so a failed check names every field and shows both values.
std::string Describe(const Settings& s) {
  std::ostringstream out;
  out << "PlaySpeed " << s.PlaySpeed << ", AlwaysHint " << s.AlwaysHint << ", MinimizeToTray "
      << s.MinimizeToTray << ", AlwaysOnTop " << s.AlwaysOnTop << ", AlwaysPlayAgain " << s.AlwaysPlayAgain
      << ", PlayTime " << s.PlayTime << ", PlaySoundOnStart " << s.PlaySoundOnStart << ", SoundFile \""
      << s.SoundFile << '"';
  return out.str();
}

// Starts from the defaults and applies change; captureless lambdas convert to the function pointer
// this takes.
Settings With(void (*change)(Settings&)) {
  Settings s;
  change(s);
  return s;
}

// Each test gets its own temporary folder, and RealFiles is rooted there. folder is declared
// first, so it exists when files is built from its path.
class SettingsFile : public ::testing::Test {
 protected:
  test::TempFolder folder;
  linux_backend::RealFiles files{folder.path()};
  Settings settings;

  // Reads the raw bytes on disk; nullopt means the file is absent.
  std::optional<std::string> Ini() const { return folder.Read("Vorlix.ini"); }
};

struct LoadCase {
  const char* name;
  std::optional<std::string> file;  // nullopt: no settings file at all
  Settings expected;
};

// From the saved defaults: speed 3, hint on, tray off, on-top on, play-again on, play time 6,
// sound on start off, sound file Vorlix.wav.
TEST_F(SettingsFile, LoadsWithDefaultsAndRepairs) {
  // The cases show the repairs: speed outside 1..10 becomes 3; a play time below 6, negative
  // included, forces play-again on; 6 or more leaves it as read.
  const LoadCase cases[] = {
      {"no file", std::nullopt, Settings{}},
      {"empty file", "", Settings{}},
      {"all eight, other case, CRLF",
       "[speed]\r\nplayspeed:=7\r\n[general]\r\nalwayshint:=0\r\nminimizetotray:=1\r\nalwaysontop:=0\r\n"
       "[auto-play]\r\nalwaysplayagain:=1\r\nplaytime:=3\r\n[sound]\r\nplaysoundonstart2:=1\r\n"
       "soundfile:=C:\\s\\ding.wav\r\n",
       With([](Settings& s) { s = {7, false, true, false, true, 3, true, "C:\\s\\ding.wav"}; })},
      {"a play-time limit turns play-again on", "[AUTO-PLAY]\nPlayTime:=2\nAlwaysPlayAgain:=0\n",
       With([](Settings& s) { s.PlayTime = 2; })},
      {"no limit leaves play-again off", "[AUTO-PLAY]\nPlayTime:=6\nAlwaysPlayAgain:=0\n",
       With([](Settings& s) { s.AlwaysPlayAgain = false; })},
      {"a negative play time counts as a limit", "[AUTO-PLAY]\nPlayTime:=-1\nAlwaysPlayAgain:=0\n",
       With([](Settings& s) { s.PlayTime = -1; })},
      {"play time above 6 stays as read", "[AUTO-PLAY]\nPlayTime:=9\nAlwaysPlayAgain:=0\n",
       With([](Settings& s) {
         // 9 is neither clamped nor treated as a limit, so the file's play-again 0 stands.
         s.PlayTime = 9;
         s.AlwaysPlayAgain = false;
       })},
      {"speed 0 becomes 3", "[SPEED]\nPlaySpeed:=0\n", Settings{}},
      {"speed 11 becomes 3", "[SPEED]\nPlaySpeed:=11\n", Settings{}},
      {"speed -2 becomes 3", "[SPEED]\nPlaySpeed:=-2\n", Settings{}},
      {"speed 10 stays", "[SPEED]\nPlaySpeed:=10\n", With([](Settings& s) { s.PlaySpeed = 10; })},
      {"speed 1 stays", "[SPEED]\nPlaySpeed:=1\n", With([](Settings& s) { s.PlaySpeed = 1; })},
      {"speed with garbage after the digits", "[SPEED]\nPlaySpeed:=5 fast\n",
       With([](Settings& s) { s.PlaySpeed = 5; })},
      {"key without its colon is not found", "[SPEED]\nPlaySpeed=5\n", Settings{}},
      {"empty values read as 0 and no sound", "[GENERAL]\nAlwaysHint:=\n[SOUND]\nSoundFile:=\n",
       With([](Settings& s) {
         // Empty values count as present: the integer reads as 0 and the sound file as empty, not
         // as their defaults.
         s.AlwaysHint = false;
         s.SoundFile = "";
       })},
      {"any non-zero is true", "[GENERAL]\nMinimizeToTray:=-4\nAlwaysOnTop:=2\n",
       With([](Settings& s) { s.MinimizeToTray = true; })},
      {"broken lines are skipped", "garbage\n[SPEED\n[SPEED]\n=5\nPlaySpeed:\n[GENERAL]\nAlwaysHint:=0\n",
       With([](Settings& s) { s.AlwaysHint = false; })},
  };
  for (const auto& c : cases) {
    if (c.file) {
      // The file on disk is replaced for each case, so no case sees another's file.
      folder.Write("Vorlix.ini", *c.file);
    } else {
      // The first case may delete a file that is not there; the result is not checked.
      files.Delete(folder / "Vorlix.ini");
    }
    // Resets to values that differ from the defaults before each load, so any field that load
    // failed to set would show 9 or "stale".
    settings = With([](Settings& s) { s = {9, false, true, false, false, 0, true, "stale"}; });
    LoadSettings(files, settings);
    EXPECT_EQ(Describe(settings), Describe(c.expected)) << c.name;
  }
}

TEST_F(SettingsFile, LoadingDoesNotCreateTheFile) {
  LoadSettings(files, settings);
  // Loading only reads: with no file present, none may appear.
  EXPECT_FALSE(Ini().has_value());
}

TEST_F(SettingsFile, SavesTheEightKeysInOrder) {
  // Starting with no file, the eight keys are written under four sections in a fixed order, with
  // CRLF line ends.
  SaveSettings(files, Settings{});
  EXPECT_EQ(Ini(),
            "[SPEED]\r\nPlaySpeed:=3\r\n[GENERAL]\r\nAlwaysHint:=1\r\nMinimizeToTray:=0\r\nAlwaysOnTop:=1\r\n"
            "[AUTO-PLAY]\r\nAlwaysPlayAgain:=1\r\nPlayTime:=6\r\n[SOUND]\r\nPlaySoundOnStart2:=0\r\n"
            "SoundFile:=Vorlix.wav\r\n");
}

TEST_F(SettingsFile, SaveThenLoadGivesTheSameSettings) {
  // A play time of -1 counts as a limit and forces play-again on; chosen already has it on, so the
  // load's repair leaves the values equal.
  const Settings chosen{10, false, true, false, true, -1, true, "D:\\x y\\z.wav"};
  SaveSettings(files, chosen);
  // The fixture's settings were never passed to Save, so they must still hold defaults until the
  // load below fills them.
  EXPECT_EQ(Describe(settings), Describe(Settings{})) << "saving leaves memory alone";
  LoadSettings(files, settings);
  EXPECT_EQ(Describe(settings), Describe(chosen));
}

TEST_F(SettingsFile, SaveKeepsEverythingElseInTheFile) {
  // A hand-written file with LF line ends, a comment, an unknown section, blank lines and a key
  // that is not a settings key.
  folder.Write("Vorlix.ini",
               "; written by hand\n[UPDATE]\nServerBase:=https://mirror.example\n\n[SPEED]\nPlaySpeed:=99\n\n"
               "[SOUND]\nSoundFile:=old.wav\nVolume=4\n");
  settings.PlaySpeed = 4;
  SaveSettings(files, settings);
  // Known keys change in place, the missing PlaySoundOnStart2 joins the end of its section, and
  // the absent GENERAL and AUTO-PLAY sections are appended, all with the file's LF line ends.
  EXPECT_EQ(Ini(),
            "; written by hand\n[UPDATE]\nServerBase:=https://mirror.example\n\n[SPEED]\nPlaySpeed:=4\n\n"
            "[SOUND]\nSoundFile:=Vorlix.wav\nVolume=4\nPlaySoundOnStart2:=0\n[GENERAL]\nAlwaysHint:=1\n"
            "MinimizeToTray:=0\nAlwaysOnTop:=1\n[AUTO-PLAY]\nAlwaysPlayAgain:=1\nPlayTime:=6\n");
}

TEST(SettingsWrites, FailuresAreQuiet) {
  // The folder does not exist, so every read and write fails.
  linux_backend::RealFiles files{"/nonexistent/nimbo-folder"};
  Settings settings;
  SaveSettings(files, settings);
  LoadSettings(files, settings);
  // No error escapes, and the load still gives defaults.
  EXPECT_EQ(Describe(settings), Describe(Settings{}));
  EXPECT_FALSE(files.Exists("/nonexistent/nimbo-folder/Vorlix.ini"));
}

// A settings file that is there but cannot be read.
class UnreadableIni : public linux_backend::RealFiles {
 public:
  using RealFiles::RealFiles;
  // Both read paths fail while the file sits on disk, as with a file that cannot be read.
  std::optional<std::string> Read(const std::string&) override { return std::nullopt; }
  std::optional<std::string> ReadAtMost(const std::string&, size_t) override { return std::nullopt; }
};

TEST(SettingsWrites, AnUnreadableFileIsNotOverwritten) {
  test::TempFolder folder;
  const std::string text = "[SPEED]\nPlaySpeed:=5\n[OTHER]\nKeep=me\n";
  folder.Write("Vorlix.ini", text);
  UnreadableIni files{folder.path()};
  CConfig config(files);
  // Writing needs the old text to keep the other keys, so with no readable text the write fails
  // and the [OTHER] key survives.
  EXPECT_FALSE(config.WriteInt("SPEED", "PlaySpeed:", 7));
  EXPECT_EQ(folder.Read("Vorlix.ini"), text);
}

// A settings file that cannot be written, as a read-only one.
class ReadOnlyIni : public linux_backend::RealFiles {
 public:
  using RealFiles::RealFiles;
  // Every write reports failure, and the file on disk stays as it is.
  bool Write(const std::string&, const std::string&) override { return false; }
};

// Options confirmed: the settings are saved, then loaded again from the file.
TEST(SettingsWrites, OptionsOkWithTheFileReadOnlyOrMissing) {
  const std::string kOld = "[SPEED]\r\nPlaySpeed:=5\r\n[OTHER]\r\nKeep=me\r\n";
  Settings chosen;
  chosen.PlaySpeed = 8;
  chosen.AlwaysHint = false;
  Settings old_values;
  // The file holds only speed 5, so reloading it gives defaults plus that speed.
  old_values.PlaySpeed = 5;
  {
    // Read-only: nothing is written, and what the file holds stays in force.
    test::TempFolder folder;
    folder.Write("Vorlix.ini", kOld);
    ReadOnlyIni files{folder.path()};
    Settings live = chosen;
    // SaveSettings reports the failed write.
    EXPECT_FALSE(SaveSettings(files, live)) << "a read-only file was reported saved";
    // Reloading drops the unsaved choices (speed 8, hint off) in favour of what the file holds.
    LoadSettings(files, live);
    EXPECT_EQ(folder.Read("Vorlix.ini"), kOld);
    EXPECT_EQ(Describe(live), Describe(old_values));
  }
  {
    // Missing: the file is made with the chosen values.
    test::TempFolder folder;
    linux_backend::RealFiles files{folder.path()};
    Settings live = chosen;
    // The missing file is created, and the reload gives back exactly what was chosen.
    EXPECT_TRUE(SaveSettings(files, live));
    LoadSettings(files, live);
    EXPECT_EQ(Describe(live), Describe(chosen));
    ASSERT_TRUE(folder.Read("Vorlix.ini").has_value());
  }
}

TEST(SettingsWrites, AnOversizedFileReadsAsDefaultsAndIsKept) {
  test::TempFolder folder;
  // The 21-byte header, the filler of kMaxSettingsFileBytes and the final newline put the file 22
  // bytes over the limit.
  const std::string text = "[SPEED]\nPlaySpeed:=5\n" + std::string(kMaxSettingsFileBytes, ';') + "\n";
  folder.Write("Vorlix.ini", text);
  linux_backend::RealFiles files{folder.path()};
  Settings settings;
  settings.PlaySpeed = 9;
  LoadSettings(files, settings);
  // The whole file is ignored: speed 5 at its start is not taken, and the 9 set before loading is
  // replaced by the default.
  EXPECT_EQ(Describe(settings), Describe(Settings{}));
  // Save refuses the oversized file, so its bytes stay the same.
  EXPECT_FALSE(SaveSettings(files, settings)) << "an oversized file was reported saved";
  EXPECT_EQ(folder.Read("Vorlix.ini"), text);
}

TEST(SettingsPaths, ConfigLivesBesideTheProgram) {
  test::TempFolder folder;
  linux_backend::RealFiles files{folder.path()};
  // The program folder is the RealFiles root, and the settings file sits in it.
  EXPECT_EQ(GetProgramFolder(files), folder.path());
  EXPECT_EQ(CConfig(files).path(), folder / "Vorlix.ini");
}

TEST(SettingsPaths, ResolveFilePathAsWindowsJoinsThem) {
  const struct {
    const char* folder;
    const char* file;
    const char* expected;
  } cases[] = {
      {"C:/Games/x/", "snd\\a.wav", "C:\\Games\\x\\snd\\a.wav"},
      {"C:/Games/x/", "D:\\a.wav", "D:\\a.wav"},
      {"C:\\Program Files\\Nimbo", "Vorlix.wav", "C:\\Program Files\\Nimbo\\Vorlix.wav"},
      {"C:\\\\Prog\\\\\\", "a.wav", "C:\\Prog\\a.wav"},
      {"\\\\server\\share", "a.wav", "\\server\\share\\a.wav"},
      {"C:\\Prog", "sub/a.wav", "C:\\Prog\\sub/a.wav"},
      {"C:\\Prog", "a.b.wav", "C:\\Prog\\a.b.wav"},
      {"C:\\Prog", "noext", "C:\\Prog\\noext"},
      {"C:\\Prog", ".wav", "C:\\Prog\\.wav"},
      {"C:\\Prog", "", "C:\\Prog\\"},
      {"C:\\Prog", "x:rel.wav", "x:rel.wav"},
      {"", "a.wav", "\\a.wav"},
  };
  // Forward slashes in the folder become backslashes and runs of backslashes shrink to one, even a
  // leading double one. A file with a drive-letter prefix, "x:" included, is returned unchanged;
  // slashes inside the file name stay.
  for (const auto& c : cases) {
    EXPECT_EQ(ResolveFilePath(c.folder, c.file), c.expected) << c.folder << " + " << c.file;
  }
}

}  // namespace
}  // namespace nimbo
