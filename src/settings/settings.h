// The eight user settings, as loaded from the settings file.
#pragma once

#include <cstdint>
#include <string>

namespace nimbo {

struct Settings {
  int32_t PlaySpeed = 3;  // 1..10, larger is slower
  bool AlwaysHint = true;
  bool MinimizeToTray = false;
  bool AlwaysOnTop = true;
  bool AlwaysPlayAgain = true;  // cleared in memory when the play time runs out
  int32_t PlayTime = 6;         // index: 1, 2, 4, 8, 16, 24 hours, 6 = never stop
  bool PlaySoundOnStart = false;
  std::string SoundFile = "Vorlix.wav";
};

}  // namespace nimbo
