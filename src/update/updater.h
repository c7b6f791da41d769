// Once per run: refreshes the question database and the puzzle file from the maker's server when
// its version marker differs from ours, then loads the question database.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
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

// Stops an update from the thread that closes the program, and tells that thread when the
// updater's thread has let go of everything it was given.
class UpdateStop {
 public:
  // Cuts off the download under way (where `downloader` can) and fetches nothing more; once it
  // has returned, no file is put in place. The updater then skips the question load and ends.
  void Cancel(platform::Downloader& downloader);
  bool cancelled() const { return cancelled_.load(); }
  // Runs `commit` (a file put in place) and returns its result, unless the update was cancelled:
  // then false without running it. Cancel waits for a commit under way.
  bool Commit(const std::function<bool()>& commit);

  // The updater's last act: from here on it touches nothing of the program's.
  void MarkEnded() { ended_ = true; }
  bool ended() const { return ended_.load(); }
  // Waits up to `limit_ms` on `clock` for MarkEnded; true when it came.
  bool WaitForEnd(platform::Clock& clock, uint32_t limit_ms) const;

 private:
  std::mutex commit_mutex_;
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> ended_{false};
};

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
  // Lets the program stop the update when it closes; none when nothing stops it.
  UpdateStop* stop = nullptr;
};

// Deletes the partial downloads an update leaves while it runs (each data file's and marker's
// name with ".part"): at the start of an update, for those of a run that was cut off, and when
// the program closes during one.
void RemovePartFiles(platform::Files& files, const UpdatePlan& plan);

// One update attempt through `files` and `downloader`, then the question load. Returns 1 when
// the questions were loaded, else 0. A data file or marker is replaced only by a download that
// arrived whole and is plausible: within its file's limit, and parsing as its kind of file (a
// question file with a record, a puzzle file with a named line, a marker with a digit). Anything
// else counts as a failed download. The new marker takes over only when both data files did.
// Cancelled through hooks.stop, it leaves data and markers as they were, removes its partial
// files, does not load the questions and returns 0.
int UpdaterThread(platform::Files& files, platform::Downloader& downloader, const UpdatePlan& plan,
                  const UpdateHooks& hooks);

// Disables the buttons and runs UpdaterThread on a new thread of `threads`, without waiting for
// it. The caller keeps the thread and joins or detaches it; the services and what the hooks use
// must outlive it. When no thread can be made the buttons stay enabled and the returned thread
// is not joinable (as it is when the backend runs the work itself).
std::thread StartUpdateCheck(platform::Files& files, platform::Downloader& downloader,
                             platform::Threads& threads, UpdateHooks hooks);

}  // namespace nimbo
