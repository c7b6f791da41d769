// The Options dialog's behaviour, apart from its controls: what it shows when it opens, the
// enabling rules, the speed caption, "Default", test sound and what OK writes. A window shows an
// OptionsForm and hands back what its controls show at each event.
#pragma once

#include <cstdint>
#include <string>

#include "engine/play_state.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace nimbo {

// Index of "Never Stop" in the play-time list, and the list's answer for no selection.
constexpr int32_t kPlayTimeNeverStop = 6;
constexpr int32_t kPlayTimeNone = -1;
constexpr int32_t kPlaySpeedMin = 1;
constexpr int32_t kPlaySpeedMax = 10;

// The dialog's control ids, as its template numbers them.
namespace options_control {
constexpr int kSpeedGroup = 1001;
constexpr int kTestSound = 1036;
constexpr int kBrowse = 1037;
constexpr int kSoundFile = 1040;
constexpr int kPlayTime = 1041;
constexpr int kAlwaysPlayAgain = 1042;
constexpr int kAlwaysOnTop = 1043;
constexpr int kAlwaysHint = 1044;
constexpr int kSpeed = 1045;
constexpr int kPlaySound = 1047;
constexpr int kDefault = 1161;
constexpr int kMinimizeToTray = 1263;
}  // namespace options_control

// What the dialog's controls show.
struct OptionsForm {
  bool AlwaysOnTop = true;                // 1043
  bool AlwaysHint = true;                 // 1044
  bool MinimizeToTray = false;            // 1263
  bool AlwaysPlayAgain = true;            // 1042
  bool PlaySound = false;                 // 1047
  int32_t PlayTime = kPlayTimeNeverStop;  // 1041's selected index, kPlayTimeNone for none
  int32_t Speed = 3;                      // slider 1045, 1 (fast) to 10 (slow)
  std::string SoundFile = "Vorlix.wav";   // edit 1040

  bool operator==(const OptionsForm&) const = default;
};

// Which controls are enabled: the sound file, test and browse buttons follow "Play sound on
// startup", the play-time list follows "Always play again".
struct OptionsEnabling {
  bool SoundControls = false;  // 1040, 1036, 1037
  bool PlayTimeList = false;   // 1041

  bool operator==(const OptionsEnabling&) const = default;
};

// "Play Speed        %d  ", the speed group box's caption.
std::string SpeedCaption(int32_t speed);

// The dialog's members between two events. Each event takes what the controls show now (the
// checkboxes have already changed when their click arrives) and returns what they show next.
class OptionsModel {
 public:
  // The dialog opening over the settings in memory. A PlaySpeed outside 1..10 is set to 3 in
  // `settings` itself, as the dialog has always done; nothing else changes.
  explicit OptionsModel(Settings& settings);
  virtual ~OptionsModel() = default;

  const OptionsForm& form() const { return members_; }
  OptionsEnabling enabling() const;
  std::string caption() const { return SpeedCaption(members_.Speed); }

  OptionsForm PlaySoundClicked(const OptionsForm& shown);
  // Clearing "Always play again" selects "Never Stop"; ticking it keeps the selection.
  OptionsForm AlwaysPlayAgainClicked(const OptionsForm& shown);
  // Choosing a play time ticks "Always play again".
  OptionsForm PlayTimeChosen(const OptionsForm& shown);
  OptionsForm SpeedMoved(const OptionsForm& shown);
  // The browse button's file dialog was confirmed with `path`.
  OptionsForm SoundFileChosen(const OptionsForm& shown, const std::string& path);
  // Every control back to its default; nothing is written.
  OptionsForm Default();

  // OK: writes the eight keys in their order through the settings store, then raises
  // SettingsChanged. The settings in memory do not change; the caller loads them again. False
  // when the file could not be written (read-only, unreadable, over its limit, or its folder
  // refuses it): then SettingsChanged stays as it was, the file keeps what it held, and the
  // dialog stays open with the user's choices, saying so with SaveFailedText.
  bool Confirm(const OptionsForm& shown, platform::Files& files, PlayState& play);

  // The test button: plays the sound file (relative to the program folder unless it names a
  // drive); an empty name plays nothing.
  void TestSound(const OptionsForm& shown, platform::Files& files, platform::Sound& sound);

 private:
  OptionsForm members_;
};

// What the dialog says when OK could not write the settings file at `path`.
std::string SaveFailedText(const std::string& path);

// The eight settings OK writes for what the controls show.
Settings SettingsOf(const OptionsForm& form);

}  // namespace nimbo
