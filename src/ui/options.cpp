// The Options dialog's behaviour.
#include "ui/options.h"

#include <cstdio>

#include "settings/config.h"

namespace nimbo {

std::string SpeedCaption(int32_t speed) {
  char text[48];
  // snprintf truncates at 47 characters and always null-terminates.
  std::snprintf(text, sizeof(text), "Play Speed        %d  ", static_cast<int>(speed));
  return text;
}

OptionsModel::OptionsModel(Settings& settings) {
  members_.AlwaysHint = settings.AlwaysHint;
  members_.MinimizeToTray = settings.MinimizeToTray;
  members_.AlwaysOnTop = settings.AlwaysOnTop;
  members_.AlwaysPlayAgain = settings.AlwaysPlayAgain;
  members_.PlaySound = settings.PlaySoundOnStart;
  // An index the list does not have leaves it without a selection.
  members_.PlayTime =
      settings.PlayTime >= 0 && settings.PlayTime <= kPlayTimeNeverStop ? settings.PlayTime : kPlayTimeNone;
  members_.SoundFile = settings.SoundFile;
  // An out-of-range speed is written back as 3 to the caller's settings, not only to the form.
  if (settings.PlaySpeed < kPlaySpeedMin || settings.PlaySpeed > kPlaySpeedMax) settings.PlaySpeed = 3;
  members_.Speed = settings.PlaySpeed;
}

OptionsEnabling OptionsModel::enabling() const {
  // Depends only on the PlaySound and AlwaysPlayAgain ticks that the last handler stored.
  return {members_.PlaySound, members_.AlwaysPlayAgain};
}

OptionsForm OptionsModel::PlaySoundClicked(const OptionsForm& shown) {
  // Each handler takes the dialog's current form whole, applies its own rule and returns the form
  // to show.
  members_ = shown;
  return members_;
}

OptionsForm OptionsModel::AlwaysPlayAgainClicked(const OptionsForm& shown) {
  const bool was_ticked = members_.AlwaysPlayAgain;
  members_ = shown;
  // Only a tick being removed, not one that stays off, moves the play time to never stop.
  if (was_ticked && !members_.AlwaysPlayAgain) members_.PlayTime = kPlayTimeNeverStop;
  return members_;
}

OptionsForm OptionsModel::PlayTimeChosen(const OptionsForm& shown) {
  members_ = shown;
  // Choosing a play time ticks Always Play Again.
  members_.AlwaysPlayAgain = true;
  return members_;
}

OptionsForm OptionsModel::SpeedMoved(const OptionsForm& shown) {
  members_ = shown;
  return members_;
}

OptionsForm OptionsModel::SoundFileChosen(const OptionsForm& shown, const std::string& path) {
  members_ = shown;
  members_.SoundFile = path;
  return members_;
}

OptionsForm OptionsModel::Default() {
  // The defaults reach the settings only through a later Confirm.
  members_ = OptionsForm{};
  return members_;
}

Settings SettingsOf(const OptionsForm& form) {
  // Fields the form does not carry keep the defaults of a new Settings.
  Settings s;
  s.PlaySpeed = form.Speed;
  s.AlwaysHint = form.AlwaysHint;
  s.MinimizeToTray = form.MinimizeToTray;
  s.AlwaysOnTop = form.AlwaysOnTop;
  s.AlwaysPlayAgain = form.AlwaysPlayAgain;
  s.PlayTime = form.PlayTime;
  s.PlaySoundOnStart = form.PlaySound;
  s.SoundFile = form.SoundFile;
  return s;
}

bool OptionsModel::Confirm(const OptionsForm& shown, platform::Files& files, PlayState& play) {
  members_ = shown;
  // On a failed save the form stays in members_ and SettingsChanged is not set, so OK can try
  // again.
  if (!SaveSettings(files, SettingsOf(members_))) return false;
  play.SettingsChanged = true;
  return true;
}

std::string SaveFailedText(const std::string& path) {
  return "The settings could not be saved: " + path +
         " cannot be written. It may be read-only, or too large to be a settings file; it was left as it "
         "was.\n\nYour choices are still in the dialog: OK tries again, Cancel drops them.";
}

void OptionsModel::TestSound(const OptionsForm& shown, platform::Files& files, platform::Sound& sound) {
  members_ = shown;
  // With no file chosen nothing plays; otherwise the file is resolved against the program folder
  // and played asynchronously.
  if (members_.SoundFile.empty()) return;
  sound.PlayAsync(ResolveFilePath(GetProgramFolder(files), members_.SoundFile));
}

}  // namespace nimbo
