// nimbo play: the program plays the practice game on the simulated desktop, on a virtual clock.
//
// The practice game runs in a browser-like window; the program gets a window of its own beside
// it, starts as it does on Windows (settings file, data file update from a loopback server that
// serves the practice data, the play loop's timers) and a user presses its AutoPlay button. It
// then plays until the requested number of puzzles is solved, printing progress, and leaves a
// contact sheet of key moments: what the program saw, with the elements it detected outlined,
// beside its own window.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/play_loop.h"
#include "app/program.h"
#include "args.h"
#include "contact_sheet.h"
#include "engine/decision.h"
#include "gfx/references.h"
#include "linux/curl_downloader.h"
#include "linux/files.h"
#include "linux/folder_resources.h"
#include "linux/http_server.h"
#include "linux/image_file.h"
#include "look.h"
#include "practice/browser.h"
#include "practice/data.h"
#include "practice/refs.h"
#include "practice_shot.h"
#include "screen/capture.h"
#include "settings/config.h"
#include "sim/play_world.h"
#include "soak.h"
#include "ui/main_window.h"
#include "update/updater.h"

namespace nimbo::tool {
namespace {

using Clock = std::chrono::steady_clock;

constexpr Point kProgramWindowAt{920, 40};
// Only a guard against a run that hangs: virtual time and progress decide when to give up. A
// thread-sanitized build on a busy machine needs over five minutes for three puzzles.
constexpr auto kRealTimeLimit = std::chrono::minutes(15);
constexpr auto kUpdateTimeLimit = std::chrono::seconds(20);
// Virtual time allowed per requested puzzle, and without any change in the game, before the run
// counts as stuck.
constexpr uint64_t kVirtualMsPerPuzzle = 3ull * 3600 * 1000;
constexpr uint64_t kVirtualMsWithoutProgress = 3ull * 60 * 1000;
constexpr const char* kAppData = "/appdata/crosswordcove_hd.";

struct PlayOptions {
  int32_t puzzles = 3;
  // The first plays; a soak takes the next one at each period, as a user who changes the speed
  // in Options while the program plays.
  std::vector<int32_t> speeds{1};
  int32_t play_time = 6;
  std::string out = "play";
  bool trace = false;
  // A soak plays this many virtual minutes instead of a number of puzzles, reporting each period.
  int32_t soak_minutes = 0;
  int32_t period_minutes = 60;
  // How long the practice game's screens take to go; 0: at once.
  uint32_t leave_ms = practice::GameOptions{}.leave_ms;
  // The display scaling the practice game's browser draws its page at.
  int scale_percent = 100;
  // The look the practice game is drawn with; none: its own.
  std::shared_ptr<const practice::Theme> theme;
  // A folder of reference pictures ID.bmp the program uses instead of the practice game's own.
  std::string refs;
  // A folder whose questions.txt and mps.txt the server hands out instead of the practice data.
  std::string data;
  // Where the explanation of the first step that went wrong goes; none: no explanation.
  std::string explain;
  // Where the program's account of its steps at real time goes; none when empty.
  std::string account;
};

practice::BrowserSetup BrowserSetupOf(const PlayOptions& options) {
  practice::BrowserSetup setup;
  setup.game.leave_ms = options.leave_ms;
  setup.scale_percent = options.scale_percent;
  setup.game.theme = options.theme;
  return setup;
}

class SilentSound : public platform::Sound {
 public:
  void PlayAsync(const std::string&) override {}
};

// A folder for the program's files, removed at the end.
class ProgramFolder {
 public:
  ProgramFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nimbo-play-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw UsageError{"cannot make a temporary folder"};
    path_ = pattern;
  }
  ~ProgramFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

int64_t RealMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

std::string VirtualTime(uint64_t ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%02llu:%02llu:%02llu", static_cast<unsigned long long>(ms / 3600000),
                static_cast<unsigned long long>(ms / 60000 % 60),
                static_cast<unsigned long long>(ms / 1000 % 60));
  return text;
}

// Everything one run needs, in the order it is built.
class PlaySession {
 public:
  explicit PlaySession(const PlayOptions& options)
      : options_(options),
        account_(options.account.empty() ? nullptr : std::make_unique<app::StepAccount>(RealMicroseconds)),
        files_(folder_.path()),
        world_({.browser =
                    [&options](sim::Desktop& desktop) {
                      return std::make_unique<practice::BrowserWindow>(desktop, BrowserSetupOf(options));
                    },
                .program_at = kProgramWindowAt,
                .outside = {.files = &files_, .downloader = &downloads_, .sound = &sound_},
                .account = account_.get()}),
        sim_(world_.sim),
        browser_(world_.browser<practice::BrowserWindow>()),
        window_(world_.window),
        program_(world_.program),
        ctx_(world_.ctx) {
    if (options.refs.empty()) {
      for (auto& [id, picture] : practice::CutReferences()) world_.resources.Add(id, std::move(picture));
    } else {
      linux_backend::FolderResources folder(options.refs);
      for (const ReferenceSize& size : kReferenceSizes) {
        auto picture = folder.Bitmap(size.id);
        if (!picture) throw UsageError{"no readable " + std::to_string(size.id) + ".bmp in " + options.refs};
        world_.resources.Add(size.id, std::move(*picture));
      }
    }
    world_.after_timer = [this](int id) { Watch(id); };
    ServeData();
  }

  // Start-up with the update check, AutoPlay pressed, then play. True when enough puzzles
  // were solved.
  bool Run() {
    started_ = Clock::now();
    std::thread updater = program_.Start();
    const bool updated = WaitForUpdate();
    if (updater.joinable()) updater.join();
    if (!updated) {
      std::printf("the data file update did not load the questions (%d requests to the server)\n",
                  server_.total_requests());
      return false;
    }
    std::printf("data files downloaded: %d questions (%d requests to the server)\n",
                static_cast<int>(ctx_.questions.size()), server_.total_requests());
    PressAutoPlay();
    progress_ms_ = sim_.clock.ElapsedMs();
    return Play();
  }

  void PrintSummary() {
    const practice::GameStats& s = browser_.game().stats();
    const auto real_ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started_).count();
    std::printf("puzzles opened: %d\n", s.puzzles_opened);
    std::printf("words right: %d\n", s.words_right);
    std::printf("words wrong: %d\n", s.words_wrong);
    std::printf("unanswered clues: %d\n", s.words_revealed);
    std::printf("clicks: %d (cells %d, clue lines %d, bonus objects %d, buttons %d, puzzle tiles %d)\n",
                s.clicks, s.clicks_on_cells, s.clicks_on_clues, s.clicks_on_bonuses, s.clicks_on_buttons,
                s.clicks_on_tiles);
    // A bonus object is clicked again when no word is left to type, until the puzzle ends.
    std::printf("clicks on nothing: %d (bonus re-clicks %d, while a screen was going %d, elsewhere %d)\n",
                s.clicks_on_nothing, s.bonus_reclicks, s.clicks_while_leaving,
                s.clicks_on_nothing - s.bonus_reclicks - s.clicks_while_leaving);
    std::printf("bonus objects: %d\n", s.BonusObjects());
    std::printf("overlays closed: %d\n", s.overlays_closed);
    std::printf("end screens: %d\n", program_.loop().statistics().games());
    std::printf("new games: %d\n", std::max(0, s.puzzles_opened - 1));
    std::printf("virtual time: %s\n", VirtualTime(sim_.clock.ElapsedMs()).c_str());
    // Real time differs from run to run; standard output repeats exactly.
    std::fprintf(stderr, "real time: %.3f s\n", static_cast<double>(real_ms) / 1000.0);
  }

  int solved() const { return browser_.game().stats().puzzles_solved; }

  // A run that fell short is explained at its end, unless a step was already.
  void ExplainLoss() { Explain("the run fell short of its puzzles"); }

  // The step account, to its file; false when it cannot be written.
  bool WriteAccount() const {
    if (account_ == nullptr) return true;
    return linux_backend::RealFiles(".").Write(options_.account, account_->Report());
  }

  // The contact sheet. Returns the file written, or "".
  std::string WriteContactSheet() const { return sheet_.Write(options_.out); }

 private:
  void ServeData() {
    practice::DataFiles data = practice::FormatDataFiles(practice::CollectPuzzleData());
    if (!options_.data.empty()) {
      data.questions = ReadDataFile("questions.txt");
      data.mps = ReadDataFile("mps.txt");
    }
    server_.Set(std::string(kAppData) + "version.dat", linux_backend::Ok(data.version));
    server_.Set(std::string(kAppData) + "questions.txt", linux_backend::Ok(data.questions));
    server_.Set(std::string(kAppData) + "mps.txt", linux_backend::Ok(data.mps));

    // An installation from before these data: an older marker and no data files yet.
    files_.Write(files_.Join(folder_.path(), "version.current.dat"), "1.0");
    Settings settings;
    settings.PlaySpeed = options_.speeds.front();
    settings.PlayTime = options_.play_time;
    settings.AlwaysPlayAgain = true;
    settings.AlwaysHint = true;
    SaveSettings(files_, settings);
    CConfig(files_).WriteString(kServerBaseSection, kServerBaseKey, server_.base());
  }

  std::string ReadDataFile(const std::string& name) {
    const auto path = std::filesystem::path(options_.data) / name;
    auto bytes = files_.Read(path.string());
    if (!bytes) throw UsageError{"cannot read " + path.string()};
    return *bytes;
  }

  // After each message of the program's window, once it has run and the window has painted,
  // the moment is looked at. Solver runs and the data file update end at a pump, before any
  // handler (see sim::DeferredThreads), so runs repeat exactly.
  void Watch(int id) {
    if (id == app::timer::kMonitor) WatchNotice();
    if (id == app::timer::kAutoPlayStep || id == app::timer::kAutoPlayWait) Observe();
    if (options_.trace && (id == app::timer::kAutoPlayStep || id == app::timer::kAutoPlayWait)) Trace(id);
  }

  // What the window says of the game's scale, when that changes, with the window's picture the
  // first time.
  void WatchNotice() {
    const std::string notice = program_.window().notices().Text(ui::Notice::kGameScale);
    if (notice == notice_) return;
    notice_ = notice;
    if (notice.empty()) {
      std::printf("[%s] the window's notice is gone\n", VirtualTime(sim_.clock.ElapsedMs()).c_str());
      return;
    }
    std::printf("[%s] the window says: %s\n", VirtualTime(sim_.clock.ElapsedMs()).c_str(), notice.c_str());
    Keep("notice: " + notice);
  }

  // One line per play step: what the scan saw and what the engine answered.
  void Trace(int id) {
    std::string found;
    const StateString& state = program_.display().state();
    for (size_t n = 0; n < state.size(); ++n) {
      if (state[n] != 'X') continue;
      found += ' ';
      found += std::to_string(n);
    }
    const ScanResults& scan = ctx_.scan;
    const Point answer = ctx_.play.AnswerPoint();
    std::printf(
        "[%s] %s: layout %d, found [%s ], highlight %zu, blank %zu, picks %zu, puzzle %s, answer (%d, %d) "
        "'%s'%s%s\n",
        VirtualTime(sim_.clock.ElapsedMs()).c_str(), id == app::timer::kAutoPlayStep ? "step" : "wait",
        scan.ScreenLayout, found.c_str(), scan.HighlightCenters.size(), scan.BlankCells.size(),
        scan.PickPoints.size(), scan.PuzzleKey.c_str(), answer.x, answer.y, ctx_.play.AnswerText().c_str(),
        ctx_.play.SolverBusy ? ", thinking" : "", ctx_.play.ClueUnanswered ? ", clue unanswered" : "");
  }

  bool WaitForUpdate() {
    while (Clock::now() - started_ < kUpdateTimeLimit) {
      if (ctx_.questionsLoaded && window_.IsEnabled(ui::control::kAutoPlay)) return true;
      if (!sim_.timers.RunNext()) break;
    }
    return false;
  }

  // A user's click on the AutoPlay button, repeated each second until auto-play runs.
  void PressAutoPlay() {
    for (int attempt = 0; attempt < 30 && !ctx_.play.AutoPlayOn; ++attempt) {
      world_.ClickControl(ui::control::kAutoPlay);
      if (!ctx_.play.AutoPlayOn) RunFor(1000);
    }
    std::printf("[%s] AutoPlay %s\n", VirtualTime(sim_.clock.ElapsedMs()).c_str(),
                ctx_.play.AutoPlayOn ? "pressed" : "does not start");
  }

  // Lets `ms` of virtual time pass, timer by timer, with a last pump at its end.
  void RunFor(uint32_t ms) {
    const uint64_t end = sim_.clock.ElapsedMs() + ms;
    while (sim_.clock.ElapsedMs() < end &&
           sim_.timers.RunNext(static_cast<uint32_t>(end - sim_.clock.ElapsedMs()))) {
    }
  }

  bool Play() {
    if (options_.soak_minutes > 0) return Soak();
    const uint64_t virtual_limit =
        sim_.clock.ElapsedMs() + kVirtualMsPerPuzzle * static_cast<uint64_t>(options_.puzzles);
    while (solved() < options_.puzzles) {
      if (!ctx_.play.AutoPlayOn) {
        std::printf("[%s] auto-play stopped\n", VirtualTime(sim_.clock.ElapsedMs()).c_str());
        break;
      }
      if (sim_.clock.ElapsedMs() > virtual_limit || Clock::now() - started_ > kRealTimeLimit) {
        std::printf("[%s] giving up: too long\n", VirtualTime(sim_.clock.ElapsedMs()).c_str());
        break;
      }
      if (sim_.clock.ElapsedMs() - progress_ms_ > kVirtualMsWithoutProgress) {
        std::printf("[%s] giving up: nothing changed in the game for %llu minutes\n",
                    VirtualTime(sim_.clock.ElapsedMs()).c_str(),
                    static_cast<unsigned long long>(kVirtualMsWithoutProgress / 60000));
        break;
      }
      if (!sim_.timers.RunNext()) break;
    }
    Observe();
    return solved() >= options_.puzzles;
  }

  // Plays for the soak's virtual time, one report line per period; false at the first period
  // with a wrong word, without progress or with grown memory, or when play stops early.
  bool Soak() {
    PeakMemory memory;
    if (!memory.resettable())
      std::fprintf(stderr, "the peak memory cannot be reset here: the size at each period's end stands in\n");
    const uint64_t period_ms = static_cast<uint64_t>(options_.period_minutes) * 60000;
    const uint64_t start = sim_.clock.ElapsedMs();
    const uint64_t end = start + static_cast<uint64_t>(options_.soak_minutes) * 60000;
    std::vector<SoakPeriod> periods;
    practice::GameStats before = browser_.game().stats();
    for (uint64_t period_end = start + period_ms;; period_end += period_ms) {
      const uint64_t until = std::min(period_end, end);
      const int32_t speed = options_.speeds[periods.size() % options_.speeds.size()];
      if (speed != ctx_.settings.PlaySpeed) {
        ctx_.settings.PlaySpeed = speed;
        std::printf("[%s] speed %d\n", VirtualTime(sim_.clock.ElapsedMs()).c_str(), speed);
      }
      while (sim_.clock.ElapsedMs() < until && ctx_.play.AutoPlayOn &&
             sim_.clock.ElapsedMs() - progress_ms_ <= kVirtualMsWithoutProgress &&
             sim_.timers.RunNext(static_cast<uint32_t>(until - sim_.clock.ElapsedMs()))) {
      }
      if (sim_.clock.ElapsedMs() - progress_ms_ > kVirtualMsWithoutProgress) {
        std::printf("[%s] soak failed: nothing changed in the game for %llu minutes\n",
                    VirtualTime(sim_.clock.ElapsedMs()).c_str(),
                    static_cast<unsigned long long>(kVirtualMsWithoutProgress / 60000));
        SaveStuckScreen();
        return false;
      }
      if (sim_.clock.ElapsedMs() < until && ctx_.play.AutoPlayOn) {
        std::printf("[%s] soak failed: no timer left\n", VirtualTime(sim_.clock.ElapsedMs()).c_str());
        return false;
      }
      // Nothing of a finished period is read again: the record of input sent would grow all day.
      sim_.desktop.ClearSent();
      const practice::GameStats& now = browser_.game().stats();
      periods.push_back({now.puzzles_solved - before.puzzles_solved, now.words_right - before.words_right,
                         now.words_wrong - before.words_wrong, memory.Take()});
      before = now;
      const SoakPeriod& p = periods.back();
      const std::string at = VirtualTime(sim_.clock.ElapsedMs());
      std::printf("[%s] period %zu: %d puzzles solved (%d in all), %d words right, %d wrong\n", at.c_str(),
                  periods.size(), p.puzzles_solved, now.puzzles_solved, p.words_right, p.words_wrong);
      // Memory is not virtual: it goes beside the real time, so that standard output repeats.
      std::fprintf(stderr, "[%s] period %zu: peak memory %lld kB\n", at.c_str(), periods.size(),
                   static_cast<long long>(p.peak_kb));
      std::fflush(stdout);
      std::fflush(stderr);
      if (const std::string trouble = SoakTrouble(periods); !trouble.empty()) {
        std::printf("[%s] soak failed: %s\n", at.c_str(), trouble.c_str());
        return false;
      }
      if (!ctx_.play.AutoPlayOn) {
        // The play-time limit ends auto-play at the next play-again screen; nothing else may.
        const bool limit = !ctx_.settings.AlwaysPlayAgain;
        std::printf("[%s] auto-play stopped%s\n", at.c_str(), limit ? " after the play-time limit" : "");
        return limit;
      }
      if (sim_.clock.ElapsedMs() >= end) return true;
    }
  }

  // The whole simulated screen, for a look at what the program was stuck on.
  void SaveStuckScreen() {
    std::error_code ec;
    std::filesystem::create_directories(options_.out, ec);
    const std::string path = (std::filesystem::path(options_.out) / "stuck.png").string();
    std::string error;
    if (linux_backend::SaveImageFile(path, sim_.desktop.Compose(), &error)) {
      std::printf("screen when stuck: %s\n", path.c_str());
    } else {
      std::printf("cannot write %s: %s\n", path.c_str(), error.c_str());
    }
  }

  // Prints what changed in the game and keeps the first sight of each kind of moment.
  void Observe() {
    const practice::GameStats& s = browser_.game().stats();
    const std::string now = VirtualTime(sim_.clock.ElapsedMs());
    if (s.puzzles_opened != last_.puzzles_opened) {
      std::printf("[%s] puzzle %d opened\n", now.c_str(), s.puzzles_opened);
      if (s.puzzles_opened > 1)
        Keep(std::string("new game: puzzle ").append(std::to_string(s.puzzles_opened)));
    }
    if (s.words_right != last_.words_right || s.words_wrong != last_.words_wrong ||
        s.words_revealed != last_.words_revealed) {
      std::printf("[%s] puzzle %d: %d words right, %d wrong, %d revealed\n", now.c_str(), s.puzzles_opened,
                  s.words_right, s.words_wrong, s.words_revealed);
    }
    if (s.words_right > 0 && last_.words_right == 0) Keep("first answer typed");
    if (s.words_wrong > last_.words_wrong) Explain("a word typed wrong");
    const auto clicks_elsewhere = [](const practice::GameStats& g) {
      return g.clicks_on_nothing - g.bonus_reclicks - g.clicks_while_leaving;
    };
    if (clicks_elsewhere(s) > clicks_elsewhere(last_)) Explain("a click on nothing");
    if (s.BonusObjects() != last_.BonusObjects()) {
      std::printf("[%s] bonus object collected (%d)\n", now.c_str(), s.BonusObjects());
      Keep("bonus object");
    }
    if (s.overlays_closed != last_.overlays_closed) {
      std::printf("[%s] overlay closed (%d)\n", now.c_str(), s.overlays_closed);
    }
    if (s.puzzles_solved != last_.puzzles_solved) {
      if (options_.soak_minutes > 0) {
        std::printf("[%s] puzzle solved (%d)\n", now.c_str(), s.puzzles_solved);
      } else {
        std::printf("[%s] puzzle solved (%d of %d)\n", now.c_str(), s.puzzles_solved, options_.puzzles);
      }
    }
    if (s.puzzles_opened != last_.puzzles_opened || s.words_right != last_.words_right ||
        s.words_wrong != last_.words_wrong || s.words_revealed != last_.words_revealed ||
        s.BonusObjects() != last_.BonusObjects() || s.overlays_closed != last_.overlays_closed ||
        s.puzzles_solved != last_.puzzles_solved) {
      progress_ms_ = sim_.clock.ElapsedMs();
    }
    last_ = s;

    const StateString& state = program_.display().state();
    const auto shows = [&state](int position) {
      return state.size() > static_cast<size_t>(position) && state[static_cast<size_t>(position)] == 'X';
    };
    const int32_t layout = ctx_.scan.ScreenLayout;
    if (layout == layout::kPuzzle && !ctx_.scan.HighlightCenters.empty()) Keep("puzzle screen");
    if (shows(6)) Keep("unanswered clue: reveal button");
    if (layout == layout::kOverlay && (shows(1) || shows(15))) Keep("overlay");
    if (shows(46)) Keep("end of game");
    if (layout == layout::kSelection) Keep("puzzle selection");
  }

  // The first step that went wrong: what the program's searches see in the game's window now,
  // the window itself, and for each picture not found, it beside its best candidate.
  void Explain(const std::string& what) {
    if (options_.explain.empty() || explained_) return;
    explained_ = true;
    PixelImage frame;
    SnapshotWindow(sim_.desktop, sim_.desktop, browser_.frame(), frame);
    const std::filesystem::path dir = MakeFolder(options_.explain);
    const std::string text =
        "[" + VirtualTime(sim_.clock.ElapsedMs()) + "] " + what + "\n" + ExplainShot(world_.resources, frame);
    WriteFile(dir / "explain.txt", text);
    std::string error;
    linux_backend::SaveImageFile((dir / "screen.png").string(), frame, &error);
    const ScreenReport screen = LocateScreen(world_.resources, frame);
    std::vector<SearchReport> missed;
    for (const SearchReport& r : screen.searches) {
      if (!r.found && r.best) missed.push_back(r);
    }
    for (const auto& [use, r] : ScreenSearches(world_.resources, frame, screen)) {
      if (!r.found && r.best) missed.push_back(r);
    }
    for (const SearchReport& r : missed) {
      if (const auto picture = world_.resources.Bitmap(r.id)) {
        linux_backend::SaveImageFile((dir / ("picture_" + std::to_string(r.id) + ".png")).string(),
                                     SideBySide(*picture, frame, r, 8), &error);
      }
    }
    std::printf("[%s] %s: explained in %s\n", VirtualTime(sim_.clock.ElapsedMs()).c_str(), what.c_str(),
                (dir / "explain.txt").string().c_str());
  }

  // Keeps the moment under this caption the first time it comes.
  void Keep(const std::string& caption) { sheet_.Keep(caption, program_, window_.picture()); }

  PlayOptions options_;
  std::unique_ptr<app::StepAccount> account_;
  ProgramFolder folder_;
  linux_backend::RealFiles files_;
  linux_backend::CurlDownloader downloads_;
  SilentSound sound_;
  linux_backend::LoopbackServer server_;
  sim::PlayWorld world_;
  sim::SimBackend& sim_;
  practice::BrowserWindow& browser_;
  sim::ProgramWindow& window_;
  app::Program& program_;
  Context& ctx_;
  Clock::time_point started_;
  uint64_t progress_ms_ = 0;
  practice::GameStats last_;
  std::string notice_;
  ContactSheet sheet_;
  bool explained_ = false;
};

// "S" or "S,S,...", each 1 (fastest) to 10.
std::vector<int32_t> SpeedList(const std::string& text) {
  std::vector<int32_t> speeds;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = std::min(text.find(',', start), text.size());
    const std::string item = text.substr(start, comma - start);
    char* end = nullptr;
    const long value = std::strtol(item.c_str(), &end, 10);
    if (item.empty() || *end != '\0' || value < 1 || value > 10)
      throw UsageError{"--speed wants numbers from 1 to 10, separated by commas: " + text};
    speeds.push_back(static_cast<int32_t>(value));
    start = comma + 1;
  }
  return speeds;
}

int RunPlay(const Args& words) {
  const ParsedArgs args(words,
                        {{"puzzles"},
                         {"speed"},
                         {"play-time"},
                         {"out"},
                         {"trace", false},
                         {"soak"},
                         {"period"},
                         {"leave-ms"},
                         {"scale"},
                         {"theme"},
                         {"refs"},
                         {"data"},
                         {"explain"},
                         {"account"}},
                        0, 0);
  PlayOptions options;
  options.puzzles = IntOption(args, "puzzles", options.puzzles, 1, 50);
  if (const auto speeds = args.Get("speed")) options.speeds = SpeedList(*speeds);
  options.leave_ms =
      static_cast<uint32_t>(IntOption(args, "leave-ms", static_cast<int32_t>(options.leave_ms), 0, 600000));
  options.soak_minutes = IntOption(args, "soak", 0, 1, 7 * 24 * 60);
  options.period_minutes = IntOption(args, "period", options.period_minutes, 1, 24 * 60);
  // A soak plays under the longest play-time limit, "24 hour", unless told otherwise.
  options.play_time = IntOption(args, "play-time", options.soak_minutes > 0 ? 5 : options.play_time, 0, 6);
  if (const auto out = args.Get("out")) options.out = *out;
  options.trace = args.Has("trace");
  if (const auto account = args.Get("account")) options.account = *account;
  options.scale_percent =
      IntOption(args, "scale", options.scale_percent, practice::kMinScale, practice::kMaxScale);
  if (const auto theme = args.Get("theme")) options.theme = ThemeArg(*theme);
  if (const auto refs = args.Get("refs")) {
    if (!std::filesystem::is_directory(*refs)) throw UsageError{"no folder " + *refs};
    options.refs = *refs;
  }
  if (const auto data = args.Get("data")) options.data = *data;
  if (const auto explain = args.Get("explain")) options.explain = *explain;
  // The pictures are written at the end: a folder that cannot take them is refused before the run.
  MakeFolder(options.out);

  PlaySession session(options);
  const bool done = session.Run();
  if (!done) session.ExplainLoss();
  session.PrintSummary();
  const std::string sheet = session.WriteContactSheet();
  if (!sheet.empty()) std::printf("contact sheet: %s\n", sheet.c_str());
  std::printf("puzzles solved: %d\n", session.solved());
  std::fflush(stdout);
  if (!session.WriteAccount()) {
    std::fprintf(stderr, "cannot write the step account to %s\n", options.account.c_str());
    return 1;
  }
  return done ? 0 : 1;
}

}  // namespace

NIMBO_COMMAND(play, "play",
              "play [--puzzles N] [--speed S[,S...]] [--play-time I] [--out DIR] [--trace] [--soak MINUTES "
              "[--period MINUTES]] [--leave-ms MS] [--scale PERCENT] [--theme FILE] [--refs DIR] [--data "
              "DIR] [--explain DIR] [--account FILE]",
              "let the program play the practice game",
              "The program plays the practice game on the simulated desktop, on a virtual clock, and\n"
              "prints its progress. Exit 0 when it solved the puzzles (or the soak ran clean), 1 when\n"
              "it fell short.\n"
              "  --puzzles N\n"
              "      play until N puzzles are solved, 1..50 (default 3)\n"
              "  --speed S[,S...]\n"
              "      the program's play speed, 1 fastest .. 10 slowest (default 1): a play step every\n"
              "      S x 301 ms, S x 301 ms between the actions of a step, S x 75 ms after each typed key;\n"
              "      with a list, a soak plays each period at the next speed of the list\n"
              "  --play-time I\n"
              "      the program's play-time limit, an index: 0..5 = 1, 2, 4, 8, 16 or 24 hours, after\n"
              "      which the game in progress is finished and auto-play stops at the play-again screen;\n"
              "      6 = never stop (default 6, or 5 with --soak)\n"
              "  --out DIR\n"
              "      where contact_sheet.png (and stuck.png from a stuck soak) go (default: play); made\n"
              "      when missing, and refused before the run when it cannot be written in\n"
              "  --trace\n"
              "      one line per play step: what the scan saw and what the engine answered\n"
              "  --soak MINUTES\n"
              "      play this many virtual minutes (1..10080) instead of a number of puzzles, with a\n"
              "      report each period; fails at a period with a wrong word, no progress or grown memory\n"
              "  --period MINUTES\n"
              "      the soak's report period, 1..1440 (default 60)\n"
              "  --leave-ms MS\n"
              "      how long the practice game's screens take to go (default 4000); 0: at once, before\n"
              "      the program can see them go\n"
              "  --scale PERCENT\n"
              "      the display scaling the practice game's browser draws its page at, 100..300 (default\n"
              "      100); at any other than 100 the program cannot play, and says so on its window\n"
              "  --theme FILE\n"
              "      draw the practice game with this theme (see the README's \"When the game changes\n"
              "      its look\")\n"
              "  --refs DIR\n"
              "      the program's reference pictures from this folder, ID.bmp (as nimbo capture writes\n"
              "      them), instead of the practice game's own\n"
              "  --data DIR\n"
              "      the questions.txt and mps.txt the update server hands out (as nimbo learn writes\n"
              "      them), instead of the practice game's own\n"
              "  --explain DIR\n"
              "      at the first step that goes wrong (a word typed wrong, a click on nothing) or at the\n"
              "      end of a run that falls short: explain.txt (what nimbo explain says of the game's\n"
              "      window then), screen.png, and picture_ID.png for each picture not found\n"
              "  --account FILE\n"
              "      write there where the program's real time went, step by step (capture, scan, search,\n"
              "      decision, input, paint, wait): calls, time and a histogram of durations; the virtual\n"
              "      run and its output stay as they are\n",
              RunPlay);

}  // namespace nimbo::tool
