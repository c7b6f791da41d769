// nimbo scan: what the program sees in a screenshot of the browser window.
//
// The screenshot is the whole browser window: a one-window platform shows it as the screen,
// with the window's rectangle (0, 0, W - 1, H - 1) so that the snapshot is the image itself.
// Time is virtual, so the scan's waits cost nothing.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/game_screen.h"
#include "args.h"
#include "engine/questions_file.h"
#include "gfx/image.h"
#include "linux/embedded_resources.h"
#include "linux/files.h"
#include "linux/folder_resources.h"
#include "platform/waits.h"
#include "sim/desktop.h"

namespace nimbo::tool {
namespace {

using platform::WindowHandle;

constexpr WindowHandle kDesktop = 0x10010;
constexpr WindowHandle kBrowser = 0x20004;

// One browser window showing a still screenshot; nothing is held, nothing reacts.
class StillScreen : public platform::WindowSystem,
                    public platform::ScreenSource,
                    public platform::Input,
                    public platform::MessagePump,
                    public platform::Timers {
 public:
  explicit StillScreen(PixelImage image) : image_(std::move(image)) {}

  std::vector<WindowHandle> TopLevelWindows() override { return {kBrowser}; }
  std::vector<WindowHandle> ChildWindows(WindowHandle) override { return {}; }
  bool Exists(WindowHandle w) override { return w == kBrowser; }
  bool IsVisible(WindowHandle w) override { return w == kBrowser; }
  bool IsMinimized(WindowHandle) override { return false; }
  std::string ClassName(WindowHandle w, int max_chars) override {
    return w == kBrowser ? std::string("Chrome_WidgetWin_1").substr(0, static_cast<size_t>(max_chars)) : "";
  }
  std::string Title(WindowHandle w, int max_chars) override {
    return w == kBrowser ? std::string("Crossword Cove").substr(0, static_cast<size_t>(max_chars)) : "";
  }
  std::optional<WinRect> WindowRect(WindowHandle w) override {
    if (w != kBrowser) return std::nullopt;
    return WinRect{0, 0, image_.width() - 1, image_.height() - 1};
  }
  WindowHandle DesktopWindow() override { return kDesktop; }
  WindowHandle Parent(WindowHandle) override { return platform::kNoWindow; }
  WindowHandle WindowFromPoint(Point p) override {
    return image_.Contains(p.x, p.y) ? kBrowser : platform::kNoWindow;
  }
  WindowHandle ForegroundWindow() override { return kBrowser; }
  bool SetForegroundWindow(WindowHandle w) override { return w == kBrowser; }
  bool SetWindowSize(WindowHandle, int32_t, int32_t) override { return false; }  // a still picture
  WindowHandle FindWindow(const std::string&, const std::string&) override { return platform::kNoWindow; }

  PixelImage Capture(const Rect& r) override { return CropBitmap(image_, r); }
  int32_t ScreenWidth() override { return image_.width(); }
  int32_t ScreenHeight() override { return image_.height(); }

  void SendMouse(const platform::MouseEvent&) override {}
  void SendKeys(std::span<const platform::KeyEvent>) override {}
  uint16_t AsyncKeyState(int) override { return 0; }
  Point CursorPos() override { return {0, 0}; }
  void SetCursorPos(Point) override {}
  bool ButtonsSwapped() override { return false; }

  void PumpMessages() override {}
  void SetTimer(int, uint32_t) override {}
  void KillTimer(int) override {}

 private:
  PixelImage image_;
};

// A data folder with no files at all: nothing loads.
class NoFiles : public platform::Files {
 public:
  std::string ProgramFolder() override { return ""; }
  std::string Join(const std::string& folder, const std::string& name) override {
    return folder + "/" + name;
  }
  bool Exists(const std::string&) override { return false; }
  std::optional<std::string> Read(const std::string&) override { return std::nullopt; }
  bool Write(const std::string&, const std::string&) override { return false; }
  bool Delete(const std::string&) override { return false; }
  bool Move(const std::string&, const std::string&, bool) override { return false; }
};

// A folder of replacement pictures beside the binary (resources/refs), when there is one.
std::optional<std::string> ReplacementFolder() {
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return std::nullopt;
  const auto beside =
      std::filesystem::path(std::string(self, static_cast<size_t>(n))).parent_path() / "resources" / "refs";
  std::error_code ec;
  if (!std::filesystem::is_directory(beside, ec)) return std::nullopt;
  return beside.string();
}

// JSON string: quotes, backslashes and control bytes escaped; bytes that are not UTF-8 are
// written as the Latin-1 characters they would be.
std::string JsonString(const std::string& s) {
  std::string out = "\"";
  char buf[8];
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
      ++i;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
    } else {
      const size_t len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
      bool valid = len != 0 && i + len <= s.size();
      for (size_t k = 1; valid && k < len; ++k) valid = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
      if (valid) {
        out.append(s, i, len);
        i += len;
      } else {
        std::snprintf(buf, sizeof buf, "\\u%04x", c);
        out += buf;
        ++i;
      }
    }
  }
  return out + "\"";
}

std::string JsonPoint(Point p) {
  return "[" + std::to_string(p.x) + "," + std::to_string(p.y) + "]";
}

std::string JsonPoints(const std::vector<Point>& points) {
  std::string out = "[";
  for (size_t i = 0; i < points.size(); ++i) out += (i ? "," : "") + JsonPoint(points[i]);
  return out + "]";
}

int RunScan(const Args& words) {
  const ParsedArgs args(words, {{"data"}, {"scans"}}, 1, 1);
  StillScreen still(LoadImageArg(args.positional()[0]));
  const int32_t scans = IntOption(args, "scans", 3, 1, 1000);

  std::unique_ptr<platform::Files> files = std::make_unique<NoFiles>();
  if (const auto data = args.Get("data")) {
    std::error_code ec;
    if (!std::filesystem::is_directory(*data, ec)) throw UsageError{"not a folder: " + *data};
    files = std::make_unique<linux_backend::RealFiles>(*data);
  }
  // The pictures built into the binary, unless a maintainer put replacements beside it.
  std::unique_ptr<platform::Resources> refs = std::make_unique<linux_backend::EmbeddedResources>();
  if (const auto folder = ReplacementFolder())
    refs = std::make_unique<linux_backend::FolderResources>(*folder);
  sim::VirtualClock clock;

  platform::Platform p;
  p.windows = &still;
  p.screen = &still;
  p.input = &still;
  p.clock = &clock;
  p.pump = &still;
  p.timers = &still;
  p.resources = refs.get();
  p.files = files.get();
  Context ctx(p);
  GameScreen screen(ctx);
  if (args.Has("data")) {
    LoadQuestions(*files, ctx.questions, ctx.questionsLoaded,
                  [&ctx](uint32_t ms) { PumpWait(*ctx.platform.clock, *ctx.platform.pump, ms); });
  }

  StateString state;
  for (int32_t i = 0; i < scans; ++i) state = screen.Scan();

  const ScanResults& s = ctx.scan;
  std::string json = "{";
  json += "\"located\":" + std::string(ctx.area.GameLocated ? "true" : "false");
  json += ",\"layout\":" + std::to_string(s.ScreenLayout);
  json += ",\"origin\":" + JsonPoint(screen.game.origin);
  json += ",\"state\":" + JsonString(state);
  json += ",\"highlight\":" + JsonPoints(s.HighlightCenters);
  json += ",\"blankCells\":" + JsonPoints(s.BlankCells);
  json += ",\"pickPoints\":" + JsonPoints(s.PickPoints);
  json += ",\"clueLines\":[";
  for (size_t i = 0; i < s.ClueLines.size(); ++i) json += (i ? "," : "") + JsonString(s.ClueLines[i]);
  json += "],\"clueSelected\":[";
  for (size_t i = 0; i < s.ClueLineSelected.size(); ++i)
    json += (i ? "," : "") + std::string(s.ClueLineSelected[i] ? "true" : "false");
  json += "],\"puzzleKey\":" + JsonString(s.PuzzleKey);
  json += ",\"puzzleKnown\":" + std::string(s.PuzzleKnown ? "true" : "false");
  json += "}";
  std::printf("%s\n", json.c_str());
  return 0;
}

}  // namespace

NIMBO_COMMAND(scan, "scan", "scan SCREENSHOT [--data DIR] [--scans N]", RunScan);

}  // namespace nimbo::tool
