// The settings file "Vorlix.ini" beside the program, and the eight settings it holds.
#pragma once

#include <cstddef>

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "settings/settings.h"

namespace nimbo {

// The largest settings file read. Ours holds a few hundred bytes; a larger one reads as missing
// (every value its default) and is never rewritten, so whatever it holds is kept.
constexpr size_t kMaxSettingsFileBytes = size_t{1} << 20;

// The one way to the settings file. Made for one load or one save and dropped after it; every
// call reads or rewrites the file, as the platform's profile calls do.
class CConfig {
 public:
  explicit CConfig(platform::Files& files);
  virtual ~CConfig() = default;

  // The value of the key; `fallback` when the file, section or key is missing.
  int32_t GetInt(const std::string& section, const std::string& key, int32_t fallback);
  std::string GetString(const std::string& section, const std::string& key, const std::string& fallback);
  // False, with the file as it was, when it cannot be written, or is there but cannot be read or
  // is over kMaxSettingsFileBytes (rewriting it would drop whatever else it holds).
  bool WriteInt(const std::string& section, const std::string& key, int32_t value);
  bool WriteString(const std::string& section, const std::string& key, const std::string& value);

  const std::string& path() const { return path_; }

 private:
  std::string ReadText();

  platform::Files& files_;
  std::string path_;
};

// Reads the whole file into `settings`, repairing a PlaySpeed outside 1..10 to 3 and turning
// AlwaysPlayAgain on while a play-time limit (PlayTime below 6) is chosen.
void LoadSettings(platform::Files& files, Settings& settings);

// Writes the eight settings of `values` to the file, integers and booleans as decimal text, one key
// after the other. The settings in memory do not change; the caller loads them again. False when a
// key could not be written; the keys after it are not tried, and the file keeps what it held.
bool SaveSettings(platform::Files& files, const Settings& values);

// The folder of the running program, without a trailing separator.
std::string GetProgramFolder(platform::Files& files);

// The Windows path at which a file named in the settings is opened: a name with a drive stands
// as it is; any other name is taken relative to `folder`, whose "/" become "\" and whose doubled
// backslashes collapse.
std::string ResolveFilePath(const std::string& folder, const std::string& file);

}  // namespace nimbo
