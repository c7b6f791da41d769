/*
 * Drives the program's startup and closing against a simulated desktop, with files in a temporary
 * folder. StartupWorld wires fake resources, a recording sound, a downloader whose every transfer
 * fails and GatedFiles into app::Program. Program::Start hands back the update thread, and
 * GatedFiles holds that thread at its first look at the version marker until Open is called, so a
 * test can inspect the program mid-update. FinishUpdate opens that gate, drives the simulated
 * threads and timers until nothing is pending, and joins the thread. ClosingWorld swaps in real
 * threads and a real clock so Close can be seen racing an update held at the gate, and
 * CancelledDownloads decides whether a cancel releases it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "linux/files.h"
#include "loop_world.h"
#include "settings/config.h"
#include "settings/temp_folder.h"
#include "update/updater.h"

namespace nimbo::test {
namespace {

namespace control = ui::control;

// Answers only the skin bitmap id, with a 227 by 328 image of one colour, and nullopt for any
// other id; the window size expected at a density sum of 192 matches those dimensions.
class SkinResources : public platform::Resources {
 public:
  std::optional<PixelImage> Bitmap(int id) override {
    if (id == ui::kSkinBitmap) return PixelImage(227, 328, MakeColor(1, 2, 3));
    return std::nullopt;
  }
};

// Plays nothing; it keeps each path in call order so a test can check what startup asked to play.
class RecordingSound : public platform::Sound {
 public:
  void PlayAsync(const std::string& path) override { played.push_back(path); }
  std::vector<std::string> played;
};

class NoDownloads : public platform::Downloader {
 public:
  // Every transfer fails, which is why each run with a marker ends with the unreachable notice.
  uint32_t DownloadToFile(const std::string&, const std::string&) override {
    return platform::kDownloadFailure;
  }
  void DropCache(const std::string&) override {}
};

// Real files whose first look at the version marker waits until the test opens the gate, so
// the test can see the program while its update check is still running.
class GatedFiles : public linux_backend::RealFiles {
 public:
  using RealFiles::RealFiles;
  // Only marker paths block: the first marks waiting_ and wakes AwaitWaiting, then sleeps until
  // open_. Since open_ is never cleared, later looks pass straight through, and the real existence
  // check runs either way.
  bool Exists(const std::string& path) override {
    if (path.ends_with("version.current.dat")) {
      std::unique_lock lock(mutex_);
      waiting_ = true;
      changed_.notify_all();
      changed_.wait(lock, [this] { return open_; });
    }
    return RealFiles::Exists(path);
  }
  // Calling it again changes nothing, so FinishUpdate, the destructors and a cancel can all open
  // the same gate.
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  // Until a look at the marker waits at the gate.
  void AwaitWaiting() {
    // waiting_ is never reset, so once one look has reached the gate this returns at once.
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  // The gate starts closed and unreached; both flags are read and written only under mutex_.
  bool open_ = false;
  bool waiting_ = false;
};

// Members are built in declaration order: folder precedes files, sim precedes window and program,
// and the references to the program's parts are bound after program exists.
struct StartupWorld {
  explicit StartupWorld(const Settings& saved) {
    // The constructor body runs after every member, program included, so the settings and
    // questions file exist before Start but not while the program is built.
    SaveSettings(files, saved);
    // One question, so startup can load questions; a test deletes the file to see the notice for
    // none.
    folder.Write("questions.txt", "1234:abc\nWORD\n");
    window.Attach(program);
  }
  // Releases an update thread still held at the marker.
  ~StartupWorld() { files.Open(); }

  // The simulated desktop runs the update at its message pumps, taking its waits in virtual time.
  void FinishUpdate(std::thread& updater) {
    // The gate opens first, or the update stays parked at the marker and the join below never
    // returns.
    files.Open();
    // The condition does the work: each pass runs the next due timer, and the loop stops once no
    // thread work is pending or no timer is left to run.
    while (sim.threads.HasPending() && sim.timers.RunNext()) {
    }
    if (updater.joinable()) updater.join();
  }

  void Start() {
    std::thread updater = program.Start();
    FinishUpdate(updater);
  }

  // Another application's window, in front.
  platform::WindowHandle OtherWindowInFront() {
    // A 100 by 100 window of another class at the origin, so a test can tell whether startup took
    // the foreground from it.
    sim::WindowAttributes desc;
    desc.class_name = "Notepad";
    desc.rect = {0, 0, 100, 100};
    return sim.desktop.CreateWindow(desc);
  }

  TempFolder folder;
  GatedFiles files{folder.path()};
  SkinResources resources;
  RecordingSound sound;
  NoDownloads downloads;
  sim::SimBackend sim;
  ScriptedGame game;
  // Placed at 600, 50, the position the density test expects to be kept.
  sim::ProgramWindow window{sim.desktop, {600, 50}};
  // The simulated platform with this world's fakes in place of its resources, files, downloader
  // and sound.
  app::Program program{
      sim::CreatePlatform(
          sim, {.resources = &resources, .files = &files, .downloader = &downloads, .sound = &sound}),
      window, &game};
  Context& ctx = program.context();
  ui::MainWindow& model = program.window();
  app::PlayLoop& loop = program.loop();
};

// PlaySpeed 7 lets a test see that the saved settings were loaded.
Settings Saved(bool on_top, bool sound, std::string sound_file) {
  Settings s;
  s.PlaySpeed = 7;
  s.AlwaysOnTop = on_top;
  s.PlaySoundOnStart = sound;
  s.SoundFile = std::move(sound_file);
  return s;
}

// Start is called without finishing the update, so every check before FinishUpdate sees the
// program while the update is held.
TEST(Startup, PreparesTheWindowAndKeepsTheButtonsOffUntilTheUpdateEnds) {
  StartupWorld w(Saved(true, true, "ding.wav"));
  w.OtherWindowInFront();
  // Cleared so the check after Start shows startup rebuilt it.
  w.ctx.scan.BlankState.clear();

  std::thread updater = w.program.Start();
  EXPECT_EQ(w.ctx.scan.BlankState, MakeBlankState());
  EXPECT_EQ(w.ctx.settings.PlaySpeed, 7);
  EXPECT_TRUE(w.window.topmost());
  EXPECT_EQ(w.sim.desktop.ForegroundWindow(), w.window.MainWindow());
  // The file name is resolved against the program's folder and played once.
  EXPECT_EQ(w.sound.played, std::vector<std::string>{ResolveFilePath(w.folder.path(), "ding.wav")});
  EXPECT_EQ(w.model.StatusText(2), "Games: 0");
  EXPECT_EQ(w.ctx.main_window, w.window.MainWindow());
  EXPECT_TRUE(w.loop.StepReady);
  EXPECT_FALSE(w.loop.ClockShown);
  // Two columns of 98 by 38 buttons: x 7 to 105 and 117 to 215, rows y 226 to 264 and 264 to 302.
  EXPECT_EQ(w.window.ControlRect(control::kShowHint), (WinRect{7, 226, 105, 264}));
  EXPECT_EQ(w.window.ControlRect(control::kPlayHint), (WinRect{7, 264, 105, 302}));
  EXPECT_EQ(w.window.ControlRect(control::kAutoPlay), (WinRect{117, 226, 215, 264}));
  EXPECT_EQ(w.window.ControlRect(control::kCollapse), (WinRect{117, 264, 215, 302}));
  EXPECT_EQ(w.sim.timers.PeriodOf(app::timer::kMonitor), 500u);
  EXPECT_EQ(w.sim.timers.PeriodOf(app::timer::kClockEnable), 60000u);

  Random expected;
  // A generator seeded with the simulated clock's Unix seconds gives the same first number, so
  // startup seeds from that clock.
  expected.Seed(static_cast<uint32_t>(w.sim.clock.UnixSeconds()));
  EXPECT_EQ(w.ctx.random.generator.Next(), expected.Next());

  // While the update is held, all four buttons stay disabled and no questions are loaded.
  for (int id : {control::kAutoPlay, control::kShowHint, control::kPlayHint, control::kCollapse}) {
    EXPECT_FALSE(w.window.IsEnabled(id)) << id;
  }
  EXPECT_FALSE(w.ctx.questionsLoaded);
  w.FinishUpdate(updater);
  for (int id : {control::kAutoPlay, control::kShowHint, control::kPlayHint, control::kCollapse}) {
    EXPECT_TRUE(w.window.IsEnabled(id)) << id;
  }
  EXPECT_TRUE(w.ctx.questionsLoaded);
}

TEST(Startup, NotOnTopAndNoSoundWithoutASoundFile) {
  StartupWorld w(Saved(false, true, ""));
  const auto other = w.OtherWindowInFront();
  // Set beforehand so the check below shows startup cleared the flag.
  w.window.SetTopmost(true);
  w.Start();
  EXPECT_FALSE(w.window.topmost());
  EXPECT_EQ(w.sim.desktop.ForegroundWindow(), other);
  // Sound is on but the file name is empty, so nothing plays.
  EXPECT_TRUE(w.sound.played.empty());
}

// Each row pairs whether the questions file and the version marker exist with the notices
// expected, in order; with both missing, the questions notice comes first.
TEST(Startup, SaysWhatKeepsItFromPlaying) {
  const std::string unreachable = ui::ServerUnreachableText(kDefaultServerBase);
  const std::string no_questions(ui::kNoQuestionsText);
  const struct {
    bool questions;
    bool marker;  // without one the first run asks no server
    std::vector<std::string> notices;
  } cases[] = {
      {true, false, {}},
      {true, true, {unreachable}},
      {false, false, {no_questions}},
      {false, true, {no_questions, unreachable}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "questions " << c.questions << ", marker " << c.marker);
    StartupWorld w(Saved(true, false, ""));
    if (!c.questions) w.files.Delete(w.files.Join(w.folder.path(), "questions.txt"));
    // With a marker present the update contacts the server.
    if (c.marker) w.folder.Write("version.current.dat", "1.0");
    w.Start();
    EXPECT_EQ(w.model.notices().Texts(), c.notices);
    EXPECT_EQ(w.ctx.questionsLoaded, c.questions);
  }
}

TEST(Startup, HighDensityScreensGetALargerWindow) {
  // At 192 the window keeps the skin's 227 by 328; at 240 it grows to 233 by 387, while its
  // position and the display's rectangle stay the same.
  for (int32_t sum : {192, 240}) {
    SCOPED_TRACE(sum);
    StartupWorld w(Saved(true, false, ""));
    w.window.set_density_sum(sum);
    w.Start();
    const WinRect r = w.window.WindowRect();
    EXPECT_EQ(r.left, 600);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.right - r.left, sum == 240 ? 233 : 227);
    EXPECT_EQ(r.bottom - r.top, sum == 240 ? 387 : 328);
    EXPECT_EQ(w.window.ControlRect(control::kDisplay), (WinRect{8, 11, 228, 191}));
  }
}

// Time as it passes, for an update on a thread of its own.
class RealClock : public platform::Clock {
 public:
  // Milliseconds since construction on the steady clock, cut to 32 bits.
  uint32_t TickCount() override {
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_)
            .count());
  }
  void Sleep(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  double LocalTimeDays() override { return 0.0; }
  int64_t UnixSeconds() override { return 0; }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// A transfer that breaks off when cancelled opens the gate the update waits at; one that hangs
// does not.
class CancelledDownloads : public NoDownloads {
 public:
  CancelledDownloads(GatedFiles& files, bool breaks_off) : files_(files), breaks_off_(breaks_off) {}
  // Only a transfer that breaks off opens the gate, letting the update end before Close's limit.
  void Cancel() override {
    cancelled = true;
    if (breaks_off_) files_.Open();
  }
  bool cancelled = false;

 private:
  GatedFiles& files_;
  bool breaks_off_;
};

// The program closing while its update runs on a thread of its own, held at its first look at the
// marker as a transfer would hold it.
struct ClosingWorld {
  // Only the questions file is written; no settings are saved here.
  explicit ClosingWorld(bool breaks_off) : downloads(files, breaks_off) {
    folder.Write("questions.txt", "1234:abc\nWORD\n");
    window.Attach(program);
  }
  // Opening before joining matters: after a hang the update is still held, and the join would
  // never return.
  ~ClosingWorld() {
    files.Open();
    if (updater.joinable()) updater.join();
  }
  // Real threads and a real clock, so the update runs concurrently and Close's limit counts real
  // milliseconds.
  platform::Platform Services() {
    platform::Platform p = sim::CreatePlatform(
        sim, {.resources = &resources, .files = &files, .downloader = &downloads, .sound = &sound});
    p.threads = &threads;
    p.clock = &clock;
    return p;
  }

  TempFolder folder;
  GatedFiles files{folder.path()};
  SkinResources resources;
  RecordingSound sound;
  CancelledDownloads downloads;
  RealClock clock;
  platform::StdThreads threads;
  sim::SimBackend sim;
  ScriptedGame game;
  sim::ProgramWindow window{sim.desktop, {600, 50}};
  app::Program program{Services(), window, &game};
  std::thread updater;
};

TEST(Closing, AnUpdateThatBreaksOffIsWaitedFor) {
  ClosingWorld w(/*breaks_off=*/true);
  w.updater = w.program.Start();
  // Close starts only once the update is held at the marker.
  w.files.AwaitWaiting();
  // The cancel opens the gate, the update ends well within 30000 ms, and Close joins it and
  // reports true.
  EXPECT_TRUE(w.program.Close(w.updater, 30000));
  EXPECT_TRUE(w.downloads.cancelled);
  EXPECT_FALSE(w.updater.joinable()) << "the ended update was not joined";
  EXPECT_FALSE(w.program.context().questionsLoaded) << "the questions were loaded after the close";
}

// The update hangs: the program does not wait past its limit, removes what the transfer wrote so
// far, and says the process must end.
TEST(Closing, AnUpdateThatHangsIsLeftToTheProcessEnd) {
  // The cancel leaves the gate shut, so the update is still held when the 50 ms limit runs out and
  // Close reports false.
  ClosingWorld w(/*breaks_off=*/false);
  w.updater = w.program.Start();
  w.files.AwaitWaiting();
  // A partial file as an interrupted transfer would leave it beside the questions file.
  w.folder.Write("questions.txt.part", "half a file");
  EXPECT_FALSE(w.program.Close(w.updater, 50));
  EXPECT_TRUE(w.downloads.cancelled);
  // The partial file is removed, while the existing questions file keeps its content.
  EXPECT_FALSE(w.folder.Read("questions.txt.part").has_value());
  EXPECT_EQ(w.folder.Read("questions.txt"), "1234:abc\nWORD\n");
}

}  // namespace
}  // namespace nimbo::test
