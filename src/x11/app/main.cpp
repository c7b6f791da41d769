// crossword-nimbo, the Linux program: the program's run (app::Program) on the X11 backend, its
// main window drawn by the ui canvas. Settings and data files live beside the executable, as on
// Windows. The right-click menu holds the commands of the Windows program's menu bar; the tray
// menu is there where the desktop has a tray.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "app/program.h"
#include "linux/embedded_resources.h"
#include "linux/folder_resources.h"
#include "settings/config.h"
#include "settings/links.h"
#include "x11/app/about_window.h"
#include "x11/app/bug_report_window.h"
#include "x11/app/drawn_dialog.h"
#include "x11/app/icons.h"
#include "x11/app/options_window.h"
#include "x11/app/program_window.h"
#include "x11/app/support.h"
#include "x11/app/tray_icon.h"
#include "x11/backend.h"

extern char** environ;

namespace nimbo::x11app {
namespace {

// How long a closed program waits for its update to stop before it ends regardless.
constexpr uint32_t kUpdateStopWaitMs = 750;
// The longest the loop sleeps between two pumps: the timers' resolution.
constexpr int kPumpIntervalMs = 10;
// How long a second start waits for the first program's window, which may still be starting.
constexpr uint32_t kFirstWindowWaitMs = 5000;

// The skin and button bitmaps first, then the reference pictures; decoded bitmaps of the
// window are kept, as the Windows program keeps its loaded skin.
class ProgramResources : public platform::Resources {
 public:
  explicit ProgramResources(platform::Resources& refs) : refs_(refs) {}
  std::optional<PixelImage> Bitmap(int id) override {
    if (auto ui = ui_.Bitmap(id)) return ui;
    return refs_.Bitmap(id);
  }

 private:
  linux_backend::EmbeddedResources ui_{linux_backend::EmbeddedUiBitmaps()};
  platform::Resources& refs_;
};

// The Windows program's hide-to-tray timer: the window goes to the tray this long after the
// manager minimised it.
constexpr int kTimerHideToTray = 103;
constexpr uint32_t kHideToTrayDelayMs = 100;
constexpr int kBugReportStatusLine = 3;
constexpr const char* kInstructionsPage = "instructions.html";

// The main window's commands beyond its four buttons: menus, dialogs, tray. One dialog at a time
// is open, and the main window takes no commands meanwhile, as under a modal dialog on Windows;
// its timers go on.
class Commands {
 public:
  Commands(Display* d, platform::Platform p, ProgramWindow& window, app::Program& program)
      : d_(d), p_(p), window_(window), program_(program), tray_(d) {
    tray_.on_click = [this] { Restore(true); };
    tray_.on_menu = [this](Point at) { window_.OpenMenu(kTrayMenu, at); };
    window_.on_iconic = [this](bool iconic) {
      if (iconic && program_.context().settings.MinimizeToTray && tray_.HostPresent())
        p_.timers->SetTimer(kTimerHideToTray, kHideToTrayDelayMs);
    };
  }

  void OnMenu(MenuCommand command) {
    if (Busy()) return;
    Context& ctx = program_.context();
    switch (command) {
      case MenuCommand::kProgramOptions:
        options_ = std::make_unique<OptionsWindow>(d_, window_.MainWindow(), ctx.settings.AlwaysOnTop, ctx,
                                                   ProgramIcon(kTestSoundIcon, 16, kDialogFace),
                                                   ProgramIcon(kBrowseIcon, 16, kDialogFace));
        break;
      case MenuCommand::kRequestAFeature:
        Open(ContactPage(LoadLinks(*p_.files)));
        break;
      case MenuCommand::kGamePage:
        Open(PogoGamePage(LoadLinks(*p_.files)));
        break;
      case MenuCommand::kAbout:
        about_ = std::make_unique<AboutWindow>(d_, window_.MainWindow(), ctx.settings.AlwaysOnTop,
                                               LoadLinks(*p_.files));
        break;
      case MenuCommand::kWebsite:
        Open(LoadLinks(*p_.files).Website);
        break;
      case MenuCommand::kInstructions: {
        const std::string page = p_.files->Join(p_.files->ProgramFolder(), kInstructionsPage);
        if (!p_.files->Exists(page)) {
          Say("The instructions page is missing:\n" + page);
        } else {
          Open(page);
        }
        break;
      }
      case MenuCommand::kBugReport:
        StartBugReport();
        break;
      case MenuCommand::kAlwaysOnTop:
        ctx.settings.AlwaysOnTop = !ctx.settings.AlwaysOnTop;
        SaveSettings(*p_.files, ctx.settings);
        window_.SetTopmost(ctx.settings.AlwaysOnTop);
        break;
      case MenuCommand::kExit:
        window_.Close();
        break;
      case MenuCommand::kRestore:
        Restore(false);
        break;
      case MenuCommand::kNone:
        break;
    }
    window_.SetModal(Busy());
  }

  // True when the event belonged to the tray icon or an open dialog.
  bool Route(const XEvent& e) {
    if (tray_.Handle(e)) return true;
    if (options_ != nullptr && options_->Handle(e)) return true;
    if (about_ != nullptr && about_->Handle(e)) return true;
    if (report_ != nullptr && report_->Handle(e)) return true;
    if (message_ != nullptr && message_->Handle(e)) return true;
    return false;
  }

  // After a pump: dialogs that ended are dropped and their results taken; the others paint.
  void AfterPump() {
    if (options_ != nullptr) {
      options_->Poll();
      if (const std::optional<int> result = options_->result()) {
        options_.reset();
        if (*result == kIdOk) {
          // The dialog wrote the file; the settings in memory follow it. A new speed applies from
          // the next auto-play tick, a new play time from the next start of auto-play.
          Context& ctx = program_.context();
          LoadSettings(*p_.files, ctx.settings);
          window_.SetTopmost(ctx.settings.AlwaysOnTop);
        }
      }
    }
    if (about_ != nullptr && about_->ended()) about_.reset();
    if (report_ != nullptr && report_->ended()) {
      report_.reset();
      program_.window().SetStatusText(kBugReportStatusLine, " ", true);
    }
    if (message_ != nullptr && message_done_) message_.reset();
    window_.SetModal(Busy());
    if (options_ != nullptr) options_->PaintPending();
    if (about_ != nullptr) about_->PaintPending();
    if (report_ != nullptr) report_->PaintPending();
    if (message_ != nullptr) message_->PaintPending();
  }

  // The hide-to-tray timer; false for the program's own timers.
  bool OnTimer(int id) {
    if (id != kTimerHideToTray) return false;
    p_.timers->KillTimer(kTimerHideToTray);
    if (auto icon = ProgramIcon(kProgramIcon, 32, kDialogFace); icon && tray_.Add(*icon)) window_.Hide();
    return true;
  }

 private:
  static constexpr Color kDialogFace = MakeColor(0xF0, 0xF0, 0xF0);

  bool Busy() const {
    return options_ != nullptr || about_ != nullptr || report_ != nullptr || message_ != nullptr;
  }

  // A page or file opened with the desktop's handler; without one the user is told where it is.
  void Open(const std::string& target) {
    if (OpenWithDesktop(target)) return;
    Say("No program to open pages with was found (xdg-open, of xdg-utils). The page is:\n" + target);
  }

  void Say(const std::string& text) {
    message_ = MakeMessageBox(d_, "Crossword Nimbo", text, None);
    message_done_ = false;
    message_->on_command = [this](int) { message_done_ = true; };
  }

  void StartBugReport() {
    ui::MainWindow& window = program_.window();
    const int32_t layout = program_.context().scan.ScreenLayout;
    const GameWindow& game = program_.screen().game;
    if (layout != 0) {
      char text[64];
      std::snprintf(text, sizeof(text), "Screen: %d:%d,%d", layout, game.origin.x, game.origin.y);
      window.SetStatusText(kBugReportStatusLine, text, true);
    }
    report_ = std::make_unique<BugReportWindow>(d_, p_, "hlpmenu", game.handle,
                                                LoadLinks(*p_.files).SupportAddress);
  }

  // From the tray: the window comes back and the icon goes; a click on the icon also brings the
  // window to the front, the menu's "Restore" does not.
  void Restore(bool to_front) {
    tray_.Remove();
    window_.Show(program_.context().settings.AlwaysOnTop);
    if (to_front) p_.windows->SetForegroundWindow(window_.MainWindow());
  }

  Display* d_;
  platform::Platform p_;
  ProgramWindow& window_;
  app::Program& program_;
  TrayIcon tray_;
  std::unique_ptr<OptionsWindow> options_;
  std::unique_ptr<AboutWindow> about_;
  std::unique_ptr<BugReportWindow> report_;
  std::unique_ptr<DrawnDialog> message_;
  bool message_done_ = false;
};

int Run(const std::optional<std::string>& refs_folder) {
  auto backend = x11::CreatePlatform();
  if (!backend) {
    std::fprintf(stderr, "crossword-nimbo: cannot open the X display\n");
    return 1;
  }
  auto* d = static_cast<Display*>(backend->display());
  platform::Platform p = backend->platform();

  // Two programs would write the same data files and both drive the game: a second start brings
  // the first one's window to the front and ends. The lock goes with the process.
  const std::string lock_path = p.files->Join(p.files->ProgramFolder(), ".crossword-nimbo.lock");
  const int lock = open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock >= 0 && flock(lock, LOCK_EX | LOCK_NB) != 0) {
    for (uint32_t waited = 0; waited < kFirstWindowWaitMs; waited += 100) {
      const platform::WindowHandle first = p.windows->FindWindow(ProgramWindow::kClassName, ui::kWindowTitle);
      if (first != platform::kNoWindow) {
        p.windows->SetForegroundWindow(first);
        break;
      }
      p.clock->Sleep(100);
    }
    return 0;
  }
  // Reference pictures the maintainer captured from the game as it looks now (nimbo capture).
  std::optional<linux_backend::FolderResources> captured;
  if (refs_folder) captured.emplace(*refs_folder);
  ProgramResources resources(captured ? *captured : *p.resources);
  p.resources = &resources;

  // The Windows program's window opens at the screen's top-left corner.
  ProgramWindow window(d, *p.windows, resources, {0, 0});
  app::Program program(p, window);
  Commands commands(d, p, window, program);
  window.Attach(
      &program.window(), &program.display(), [&](int id) { program.OnCommand(id); },
      [&](MenuCommand command) { commands.OnMenu(command); });
  backend->on_event = [&](const void* event) {
    const auto& e = *static_cast<const XEvent*>(event);
    if (!commands.Route(e)) window.Handle(e);
  };
  backend->on_timer = [&](int id) {
    if (!commands.OnTimer(id)) program.OnTimer(id);
  };

  std::thread updater = program.Start();
  while (window.open()) {
    p.pump->PumpMessages();
    commands.AfterPump();
    window.PaintPending();
    pollfd fd{ConnectionNumber(d), POLLIN, 0};
    poll(&fd, 1, kPumpIntervalMs);
  }
  // An update still inside a transfer or the question load uses the program: the process ends
  // here, destroying nothing, and process exit ends that thread.
  if (!program.Close(updater, kUpdateStopWaitMs)) _exit(0);
  if (updater.joinable()) updater.join();
  return 0;
}

}  // namespace
}  // namespace nimbo::x11app

// crossword-nimbo [--refs DIR]: DIR holds reference pictures ID.bmp in place of the built-in ones.
int main(int argc, char** argv) {
  std::optional<std::string> refs;
  if (argc == 3 && std::string(argv[1]) == "--refs") {
    if (!std::filesystem::is_directory(argv[2])) {
      std::fprintf(stderr, "crossword-nimbo: no folder %s\n", argv[2]);
      return 2;
    }
    refs = argv[2];
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: crossword-nimbo [--refs DIR]\n");
    return 2;
  }
  return nimbo::x11app::Run(refs);
}
