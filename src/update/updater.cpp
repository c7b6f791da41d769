// The data file updater.
#include "update/updater.h"

#include <algorithm>
#include <cassert>
#include <cctype>

#include "questions/puzzle_file.h"
#include "settings/config.h"

namespace nimbo {
namespace {

// A first run starts the count here: the data files shipped with the program are current.
constexpr const char* kFirstMarker = "1.0";
constexpr size_t kMarkerDigits = 31;

// `prefix` is in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char p, char t) { return p == std::tolower(static_cast<unsigned char>(t)); });
}

bool IsDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsDownloadFailure(uint32_t result) {
  return result == platform::kDownloadFailure || result == platform::kOutOfMemory;
}

int32_t VersionOf(platform::Files& files, const std::string& path) {
  const auto marker = files.ReadAtMost(path, kMaxMarkerBytes);
  return marker ? MarkerVersion(*marker) : 0;
}

// What a downloaded file must be to be taken: its limit and a check of its bytes.
struct Expected {
  size_t max_bytes;
  bool (*plausible)(std::string_view bytes);
};

bool IsVersionMarker(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char c) { return c >= '0' && c <= '9'; });
}

constexpr Expected kMarker{kMaxMarkerBytes, IsVersionMarker};
constexpr Expected kQuestions{kMaxQuestionFileBytes, HoldsQuestionRecord};
constexpr Expected kPuzzles{kMaxPuzzleFileBytes, NamesAPuzzle};

std::string PartOf(const std::string& path) {
  return path + ".part";
}

// What the update may change, and whether it may still: without a stop, always.
class Guard {
 public:
  explicit Guard(UpdateStop* stop) : stop_(stop) {}
  bool cancelled() const { return stop_ != nullptr && stop_->cancelled(); }
  bool Commit(const std::function<bool()>& commit) const {
    return stop_ != nullptr ? stop_->Commit(commit) : commit();
  }

 private:
  UpdateStop* stop_;
};

// Fetches `url` into `path` through a temporary file beside it, so that `path` changes only when
// the whole file has arrived and is what it should be. Returns the downloader's result; a
// finished file that is over its limit, implausible or cannot take its place, or that came after
// the update was cancelled, counts as a failed download.
uint32_t FetchWhole(platform::Files& files, platform::Downloader& net, const Guard& guard,
                    const std::string& url, const std::string& path, const Expected& expected) {
  if (guard.cancelled()) return platform::kDownloadFailure;
  const std::string part = PartOf(path);
  net.DropCache(url);
  const uint32_t result = net.DownloadToFile(url, part);
  if (result == 0) {
    const auto bytes = files.ReadAtMost(part, expected.max_bytes);
    if (bytes && expected.plausible(*bytes) &&
        guard.Commit([&] { return files.Move(part, path, /*replace=*/true); })) {
      return 0;
    }
  }
  files.Delete(part);
  return result == 0 ? platform::kDownloadFailure : result;
}

// Whether the server was asked for its marker, and whether it gave one.
enum class ServerAnswer { kNotAsked, kMarker, kNone };

ServerAnswer RefreshDataFiles(platform::Files& files, platform::Downloader& net, const UpdatePlan& plan,
                              const Guard& guard) {
  RemovePartFiles(files, plan);
  if (!files.Exists(plan.current_version_path) &&
      guard.Commit([&] { return files.Write(plan.current_version_path, kFirstMarker); })) {
    return ServerAnswer::kNotAsked;
  }
  if (plan.server_base.empty()) return ServerAnswer::kNotAsked;

  const uint32_t version_result =
      FetchWhole(files, net, guard, plan.version_url, plan.new_version_path, kMarker);
  const ServerAnswer answer = version_result == 0 ? ServerAnswer::kMarker : ServerAnswer::kNone;
  if (IsDownloadFailure(version_result)) return answer;
  // Other errors count as an answer, but not what they brought: with no marker the server's
  // version reads as 0, which differs from any real one and so fetches the data again.
  if (version_result != 0) files.Delete(plan.new_version_path);
  if (VersionOf(files, plan.new_version_path) == VersionOf(files, plan.current_version_path)) {
    files.Delete(plan.new_version_path);
    return answer;
  }

  const uint32_t questions_result =
      FetchWhole(files, net, guard, plan.questions_url, plan.questions_path, kQuestions);
  const uint32_t puzzles_result = FetchWhole(files, net, guard, plan.puzzle_url, plan.puzzle_path, kPuzzles);
  // The new marker takes over only together with both data files; otherwise both markers stay
  // and the next run compares and fetches again, so a bad reply is not kept for a whole version.
  if (questions_result == 0 && puzzles_result == 0 && files.Exists(plan.new_version_path)) {
    guard.Commit(
        [&] { return files.Move(plan.new_version_path, plan.current_version_path, /*replace=*/true); });
  }
  return answer;
}

}  // namespace

void UpdateStop::Cancel(platform::Downloader& downloader) {
  cancelled_ = true;
  downloader.Cancel();
  // A commit under way finishes; none starts after this.
  std::lock_guard lock(commit_mutex_);
}

bool UpdateStop::Commit(const std::function<bool()>& commit) {
  std::lock_guard lock(commit_mutex_);
  return !cancelled_ && commit();
}

bool UpdateStop::WaitForEnd(platform::Clock& clock, uint32_t limit_ms) const {
  constexpr uint32_t kPollMs = 10;
  for (uint32_t waited = 0; !ended(); waited += kPollMs) {
    if (waited >= limit_ms) return false;
    clock.Sleep(kPollMs);
  }
  return true;
}

void RemovePartFiles(platform::Files& files, const UpdatePlan& plan) {
  for (const std::string* path : {&plan.new_version_path, &plan.questions_path, &plan.puzzle_path}) {
    const std::string part = PartOf(*path);
    if (files.Exists(part)) files.Delete(part);
  }
}

std::string AcceptedServerBase(std::string_view address) {
  while (!address.empty() && address.back() == '/') address.remove_suffix(1);
  const bool secure = StartsWithNoCase(address, "https://");
  if (!secure && !StartsWithNoCase(address, "http://")) return {};
  for (char c : address) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= ' ' || u >= 127 || c == '?' || c == '#' || c == '\\') return {};
  }
  const std::string_view rest = address.substr(secure ? 8 : 7);
  const std::string_view authority = rest.substr(0, rest.find('/'));
  if (authority.find('@') != std::string_view::npos) return {};
  const size_t colon = authority.find(':');
  const std::string_view host = authority.substr(0, colon);
  if (host.empty()) return {};
  if (colon != std::string_view::npos && !IsDigits(authority.substr(colon + 1))) return {};
  // Plain http only reaches this machine: a test server.
  if (!secure && !(host == "127.0.0.1" || (host.size() == 9 && StartsWithNoCase(host, "localhost"))))
    return {};
  return std::string(address);
}

UpdatePlan MakeUpdatePlan(platform::Files& files) {
  CConfig config(files);
  UpdatePlan plan;
  plan.server_base =
      AcceptedServerBase(config.GetString(kServerBaseSection, kServerBaseKey, kDefaultServerBase));
  if (!plan.server_base.empty()) {
    plan.questions_url = plan.server_base + "/appdata/crosswordcove_hd.questions.txt";
    plan.version_url = plan.server_base + "/appdata/crosswordcove_hd.version.dat";
    plan.puzzle_url = plan.server_base + "/appdata/crosswordcove_hd.mps.txt";
  }
  const std::string folder = files.ProgramFolder();
  plan.questions_path = files.Join(folder, "questions.txt");
  plan.new_version_path = files.Join(folder, "version.new.dat");
  plan.current_version_path = files.Join(folder, "version.current.dat");
  plan.puzzle_path = files.Join(folder, "mps.txt");
  return plan;
}

int32_t MarkerVersion(std::string_view marker) {
  int64_t version = 0;
  size_t digits = 0;
  for (char c : marker) {
    if (c < '0' || c > '9') continue;
    if (++digits > kMarkerDigits) break;
    version = std::min<int64_t>(version * 10 + (c - '0'), INT32_MAX);
  }
  return static_cast<int32_t>(version);
}

int UpdaterThread(platform::Files& files, platform::Downloader& downloader, const UpdatePlan& plan,
                  const UpdateHooks& hooks) {
  assert(hooks.load_questions && "UpdateHooks::load_questions loads the question database");
  const Guard guard(hooks.stop);
  const ServerAnswer answer = RefreshDataFiles(files, downloader, plan, guard);
  int result = 0;
  // Closed meanwhile: the window and the program are going.
  if (!guard.cancelled()) {
    if (answer == ServerAnswer::kNone && hooks.server_unreachable) hooks.server_unreachable(plan.server_base);
    if (hooks.set_buttons_enabled) hooks.set_buttons_enabled(true);
    result = hooks.load_questions() ? 1 : 0;
  }
  if (hooks.stop != nullptr) hooks.stop->MarkEnded();
  return result;
}

std::thread StartUpdateCheck(platform::Files& files, platform::Downloader& downloader,
                             platform::Threads& threads, UpdateHooks hooks) {
  UpdatePlan plan = MakeUpdatePlan(files);
  // Disabled before the thread starts: a quick run could otherwise enable them before this
  // thread disables them, leaving them off for good.
  if (hooks.set_buttons_enabled) hooks.set_buttons_enabled(false);
  auto started = threads.Start([&files, &downloader, plan = std::move(plan), hooks] {
    UpdaterThread(files, downloader, plan, hooks);
  });
  if (!started) {
    if (hooks.set_buttons_enabled) hooks.set_buttons_enabled(true);
    return std::thread();
  }
  return std::move(*started);
}

}  // namespace nimbo
