// Once per run: refreshes the question database and the puzzle file from the maker's server when
// its version marker differs from ours, then loads the question database.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/platform.h"
#include "questions/questions_file.h"

namespace nimbo {

// Where the data comes from unless the settings file names another server.
constexpr const char* kDefaultServerBase = "https://updates.crosswordnimbo.example";
constexpr const char* kServerBaseSection = "UPDATE";
constexpr const char* kServerBaseKey = "ServerBase:";

// The largest version marker read or taken from the server: a marker is a few bytes ("1.0").
constexpr size_t kMaxMarkerBytes = 4096;
// The most any download may bring: the largest data file we read (the question file's limit;
// the puzzle file's is lower). Backends that can stop a transfer stop it here; the updater
// checks every file against its own limit in any case.
constexpr size_t kMaxDownloadBytes = kMaxQuestionFileBytes;

struct UpdatePlan {
  std::string server_base;  // empty when the configured address was refused: nothing is fetched
  std::string questions_url;
  std::string version_url;
  std::string puzzle_url;
  std::string questions_path;
  std::string new_version_path;
  std::string current_version_path;
  std::string puzzle_path;
};

// The address without trailing slashes when it is an https address, or plain http on this
// machine (127.0.0.1 or localhost, for tests); empty for anything else.
std::string AcceptedServerBase(std::string_view address);

// The addresses and file paths, with the server taken from the settings file.
UpdatePlan MakeUpdatePlan(platform::Files& files);

// The number formed by every digit of the marker in order (the first 31), all other bytes
// ignored; 0 without digits; at most INT32_MAX.
int32_t MarkerVersion(std::string_view marker);

struct UpdateHooks {
  // Enables or disables the AutoPlay, Show Hint, Play Hint and Collapse buttons; the updater
  // calls it on its own thread.
  std::function<void(bool enabled)> set_buttons_enabled;
  // Loads the question database (the program's LoadQuestions); required. Its result is the
  // updater's.
  std::function<bool()> load_questions;
  // Called on the updater's thread, before the buttons come on, when the server was asked for
  // its version marker and gave none that could be taken: it could not be reached, answered
  // with an error, or sent something that is not a marker.
  std::function<void(const std::string& server_base)> server_unreachable;
};

// One update attempt through `files` and `downloader`, then the question load. Returns 1 when
// the questions were loaded, else 0. A data file or marker is replaced only by a download that
// arrived whole and is plausible: within its file's limit, and parsing as its kind of file (a
// question file with a record, a puzzle file with a named line, a marker with a digit). Anything
// else counts as a failed download. The new marker takes over only when both data files did.
int UpdaterThread(platform::Files& files, platform::Downloader& downloader, const UpdatePlan& plan,
                  const UpdateHooks& hooks);

// Disables the buttons and runs UpdaterThread on a new thread of `threads`, without waiting for
// it. The caller keeps the thread and joins or detaches it; the services and what the hooks use
// must outlive it. When no thread can be made the buttons stay enabled and the returned thread
// is not joinable (as it is when the backend runs the work itself).
std::thread StartUpdateCheck(platform::Files& files, platform::Downloader& downloader,
                             platform::Threads& threads, UpdateHooks hooks);

}  // namespace nimbo
