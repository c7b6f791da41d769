// crossword-nimbo, the Linux program: the program's run (app::Program) on the X11 backend, its
// main window drawn by the ui canvas. Settings and data files live beside the executable, as on
// Windows. The right-click menu holds the commands of the Windows program's menus that this
// one has.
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
#include "x11/app/program_window.h"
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

// Opens a web address with the desktop's handler, detached; a missing handler stays silent.
void OpenAddress(const std::string& address) {
  if (!IsWebAddress(address)) return;
  std::string url = address;
  char program[] = "xdg-open";
  char* argv[] = {program, url.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return;
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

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
  auto on_menu = [&](MenuCommand command) {
    Context& ctx = program.context();
    switch (command) {
      case MenuCommand::kGamePage:
        OpenAddress(PogoGamePage(LoadLinks(*p.files)));
        return;
      case MenuCommand::kWebsite:
        OpenAddress(LoadLinks(*p.files).Website);
        return;
      case MenuCommand::kRequestAFeature:
        OpenAddress(ContactPage(LoadLinks(*p.files)));
        return;
      case MenuCommand::kAlwaysOnTop:
        ctx.settings.AlwaysOnTop = !ctx.settings.AlwaysOnTop;
        SaveSettings(*p.files, ctx.settings);
        window.SetTopmost(ctx.settings.AlwaysOnTop);
        return;
      case MenuCommand::kExit:
        window.Close();
        return;
      case MenuCommand::kNone:
        return;
    }
  };
  window.Attach(
      &program.window(), &program.display(), [&](int id) { program.OnCommand(id); }, on_menu);
  backend->on_event = [&](const void* event) { window.Handle(*static_cast<const XEvent*>(event)); };
  backend->on_timer = [&](int id) { program.OnTimer(id); };

  std::thread updater = program.Start();
  while (window.open()) {
    p.pump->PumpMessages();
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
