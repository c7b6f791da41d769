// The settings file and the settings it holds.
#include "settings/config.h"

#include <string_view>

#include "settings/ini.h"

namespace nimbo {
namespace {

// Looked for in the program folder, joined there by the constructor.
constexpr const char* kFileName = "Vorlix.ini";

struct Key {
  const char* section;
  const char* name;
};

// Every key ends in a colon, and the colon is part of the key.
constexpr Key kPlaySpeed{"SPEED", "PlaySpeed:"};
constexpr Key kAlwaysHint{"GENERAL", "AlwaysHint:"};
constexpr Key kMinimizeToTray{"GENERAL", "MinimizeToTray:"};
constexpr Key kAlwaysOnTop{"GENERAL", "AlwaysOnTop:"};
constexpr Key kAlwaysPlayAgain{"AUTO-PLAY", "AlwaysPlayAgain:"};
constexpr Key kPlayTime{"AUTO-PLAY", "PlayTime:"};
constexpr Key kPlaySoundOnStart{"SOUND", "PlaySoundOnStart2:"};
constexpr Key kSoundFile{"SOUND", "SoundFile:"};

// LoadSettings treats PlayTime values below this as a play-time limit.
constexpr int32_t kNeverStop = 6;

int32_t GetInt(CConfig& config, const Key& key, int32_t fallback) {
  return config.GetInt(key.section, key.name, fallback);
}

// The fallback is passed on as 1 or 0. Any stored nonzero number, such as 2 or -1, reads as true.
bool GetBool(CConfig& config, const Key& key, bool fallback) {
  return GetInt(config, key, fallback ? 1 : 0) != 0;
}

// SaveSettings passes bools here as well, so they are written as 1 or 0.
bool WriteInt(CConfig& config, const Key& key, int32_t value) {
  return config.WriteInt(key.section, key.name, value);
}

// The parts _splitpath_s gives: drive "X:", directory up to its last separator, name, extension
// from the last dot.
struct PathParts {
  std::string drive;
  std::string dir;
  std::string name;
  std::string ext;
};

// Example: "C:\a\b.txt.bak" gives drive "C:", dir "\a\", name "b.txt" and ext ".bak". A path with
// no colon in second place has no drive.
PathParts SplitPath(std::string_view path) {
  PathParts parts;
  if (path.size() >= 2 && path[1] == ':') {
    parts.drive = path.substr(0, 2);
    path.remove_prefix(2);
  }
  const size_t slash = path.find_last_of("/\\");
  if (slash != std::string_view::npos) {
    parts.dir = path.substr(0, slash + 1);
    path.remove_prefix(slash + 1);
  }
  const size_t dot = path.rfind('.');
  // Without a dot, substr(0, npos) keeps the whole rest as the name. A leading dot such as ".ini"
  // gives an empty name and ext ".ini".
  parts.name = path.substr(0, dot);
  if (dot != std::string_view::npos) parts.ext = path.substr(dot);
  return parts;
}

// _makepath_s: the drive letter with its colon, the directory ended by a separator, the name and
// the extension with its dot.
std::string MakePath(const PathParts& parts) {
  std::string path;
  // Only the drive's first char is kept, and the colon is always added after it.
  if (!parts.drive.empty()) path.append(1, parts.drive.front()).append(":");
  if (!parts.dir.empty()) {
    path.append(parts.dir);
    // A separator is added only when the directory lacks one, so "dir/" keeps its slash and "dir"
    // becomes "dir\".
    if (path.back() != '/' && path.back() != '\\') path.append("\\");
  }
  path.append(parts.name);
  if (!parts.ext.empty()) {
    if (parts.ext.front() != '.') path.append(".");
    path.append(parts.ext);
  }
  return path;
}

}  // namespace

CConfig::CConfig(platform::Files& files)
    : files_(files), path_(files.Join(files.ProgramFolder(), kFileName)) {}

// The file is read afresh on every call. A missing, unreadable or oversized file reads as empty
// text, so every getter returns its fallback.
std::string CConfig::ReadText() {
  return files_.ReadAtMost(path_, kMaxSettingsFileBytes).value_or(std::string());
}

int32_t CConfig::GetInt(const std::string& section, const std::string& key, int32_t fallback) {
  return ini::GetInt(ReadText(), section, key, fallback);
}

std::string CConfig::GetString(const std::string& section, const std::string& key,
                               const std::string& fallback) {
  return ini::GetString(ReadText(), section, key, fallback);
}

bool CConfig::WriteInt(const std::string& section, const std::string& key, int32_t value) {
  return WriteString(section, key, std::to_string(value));
}

// Read-modify-write of the whole file. A file that does not exist starts from empty text and is
// created by Write.
bool CConfig::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  std::string text;
  if (auto current = files_.ReadAtMost(path_, kMaxSettingsFileBytes)) {
    text = std::move(*current);
  } else if (files_.Exists(path_)) {
    return false;  // there but unreadable or too large: rewriting it would drop everything else it holds
  }
  return files_.Write(path_, ini::WriteString(text, section, key, value));
}

void LoadSettings(platform::Files& files, Settings& s) {
  // Defaults come from a default-constructed Settings, so each missing or unparsable key falls
  // back to its own field's initial value.
  const Settings defaults;
  CConfig config(files);
  s.PlaySpeed = GetInt(config, kPlaySpeed, defaults.PlaySpeed);
  s.AlwaysHint = GetBool(config, kAlwaysHint, defaults.AlwaysHint);
  s.MinimizeToTray = GetBool(config, kMinimizeToTray, defaults.MinimizeToTray);
  s.AlwaysOnTop = GetBool(config, kAlwaysOnTop, defaults.AlwaysOnTop);
  s.AlwaysPlayAgain = GetBool(config, kAlwaysPlayAgain, defaults.AlwaysPlayAgain);
  s.PlayTime = GetInt(config, kPlayTime, defaults.PlayTime);
  s.PlaySoundOnStart = GetBool(config, kPlaySoundOnStart, defaults.PlaySoundOnStart);
  s.SoundFile = config.GetString(kSoundFile.section, kSoundFile.name, defaults.SoundFile);
  // A speed outside 1..10, such as 0 or 11, is reset to the default. Values inside the range are
  // kept as read.
  if (s.PlaySpeed < 1 || s.PlaySpeed > 10) s.PlaySpeed = defaults.PlaySpeed;
  // A play-time limit only means something while new games are started.
  if (s.PlayTime < kNeverStop && !s.AlwaysPlayAgain) s.AlwaysPlayAgain = true;
}

bool SaveSettings(platform::Files& files, const Settings& values) {
  CConfig config(files);
  // The && chain stops at the first failed write, so keys after it keep their old values in the
  // file. Each write reads and rewrites the whole file again.
  return WriteInt(config, kPlaySpeed, values.PlaySpeed) && WriteInt(config, kAlwaysHint, values.AlwaysHint) &&
         WriteInt(config, kMinimizeToTray, values.MinimizeToTray) &&
         WriteInt(config, kAlwaysOnTop, values.AlwaysOnTop) &&
         WriteInt(config, kAlwaysPlayAgain, values.AlwaysPlayAgain) &&
         WriteInt(config, kPlayTime, values.PlayTime) &&
         WriteInt(config, kPlaySoundOnStart, values.PlaySoundOnStart) &&
         config.WriteString(kSoundFile.section, kSoundFile.name, values.SoundFile);
}

std::string GetProgramFolder(platform::Files& files) {
  return files.ProgramFolder();
}

std::string ResolveFilePath(const std::string& folder, const std::string& file) {
  std::string dir = folder;
  // The folder is normalised: forward slashes become backslashes, a trailing backslash is added,
  // and every doubled backslash is collapsed. The search resumes at the same index, so a run of
  // three collapses to one.
  for (char& c : dir) {
    if (c == '/') c = '\\';
  }
  dir.append("\\");
  size_t pair = 0;
  while ((pair = dir.find("\\\\", pair)) != std::string::npos) dir.erase(pair, 1);

  const PathParts file_parts = SplitPath(file);
  // A file with a drive letter is returned exactly as given, slashes untouched.
  if (!file_parts.drive.empty()) return file;
  const PathParts dir_parts = SplitPath(dir);
  // Example: folder "C:/Prog" and file "sounds/ding.wav" give dir parts "C:" and "\Prog\", and the
  // result is "C:\Prog\sounds/ding.wav". The file's own slashes are not normalised.
  return MakePath({dir_parts.drive, dir_parts.dir + file_parts.dir, file_parts.name, file_parts.ext});
}

}  // namespace nimbo
