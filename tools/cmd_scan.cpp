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
#include <utility>

#include "app/program.h"
#include "args.h"
#include "gfx/image.h"
#include "linux/embedded_resources.h"
#include "linux/files.h"
#include "linux/folder_resources.h"
#include "platform/waits.h"
#include "questions/questions_file.h"
#include "sim/play_world.h"

namespace nimbo::tool {
namespace {

// A data folder with no files at all: nothing loads.
class NoFiles : public platform::Files {
 public:
  // Runs the program's own screen scan on a still screenshot inside a simulated desktop and prints
  // what it found as one JSON object. NoFiles is a file store holding nothing, used unless --data
  // names a real folder. ReplacementFolder prefers picture resources on disk to the built-in ones.
  // RunScan builds a PlayWorld whose browser window is the screenshot, loads questions when it
  // can, and calls Scan the requested number of times. It then writes the results through
  // JsonString, JsonPoint and JsonPoints.
  std::string ProgramFolder() override { return ""; }
  // A plain slash is enough because Exists and Read report nothing for any path.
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
  // readlink writes no terminating NUL, so one byte is held back and the length n builds the
  // string.
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  // A failed readlink returns -1; zero is treated the same way, so no empty path is ever used.
  if (n <= 0) return std::nullopt;
  const auto beside =
      std::filesystem::path(std::string(self, static_cast<size_t>(n))).parent_path() / "resources" / "refs";
  std::error_code ec;
  // The error_code overload keeps a lookup failure from throwing; such a folder counts as absent,
  // and the built-in pictures are used.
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
      // A sequence cut off by the end of the string also falls back to one escaped byte.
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
  // A comma goes before every point but the first, so an empty list yields [].
  for (size_t i = 0; i < points.size(); ++i) out += (i ? "," : "") + JsonPoint(points[i]);
  return out + "]";
}

int RunScan(const Args& words) {
  const ParsedArgs args(words, {{"data"}, {"scans"}}, 1, 1);
  PixelImage still = LoadImageArg(args.positional()[0]);
  // The default of 3 covers the locating scan, the scan that first sees a puzzle screen, and the
  // one that reads it.
  const int32_t scans = IntOption(args, "scans", 3, 1, 1000);

  std::unique_ptr<platform::Files> files = std::make_unique<NoFiles>();
  if (const auto data = args.Get("data")) {
    std::error_code ec;
    // A --data path that is not a directory is refused up front, rather than loading nothing.
    if (!std::filesystem::is_directory(*data, ec)) throw UsageError{"not a folder: " + *data};
    files = std::make_unique<linux_backend::RealFiles>(*data);
  }
  // The pictures built into the binary, unless a maintainer put replacements beside it.
  std::unique_ptr<platform::Resources> refs = std::make_unique<linux_backend::EmbeddedResources>();
  if (const auto folder = ReplacementFolder())
    refs = std::make_unique<linux_backend::FolderResources>(*folder);

  // The screen is the screenshot: one browser window covering it, the program's own window
  // beside it, off the screen.
  const int32_t width = still.width();
  const int32_t height = still.height();
  // width and height are copied out first because the factory lambda moves still into the window,
  // after which still is not to be read.
  sim::PlayWorld world({.screen_width = width,
                        .screen_height = height,
                        .browser =
                            [&still, width, height](sim::Desktop& desktop) {
                              return std::make_unique<sim::StillWindow>(
                                  desktop,
                                  sim::WindowAttributes{.class_name = "Chrome_WidgetWin_1",
                                                        .title = "Crossword Cove",
                                                        .rect = {0, 0, width - 1, height - 1}},
                                  std::move(still));
                            },
                        .outside = {.resources = refs.get(), .files = files.get()}});
  Context& ctx = world.ctx;
  GameScreen& screen = world.program.screen();
  // The program's scan returns at once, blank, until its questions are loaded.
  constexpr const char* kBlank = ": the program scans nothing without questions, so the answer stays blank";
  if (const auto data = args.Get("data")) {
    // LoadQuestions is given a wait that runs the platform pump on the platform clock for the
    // requested milliseconds.
    if (!LoadQuestions(*files, ctx.questions, ctx.questionsLoaded,
                       [&ctx](uint32_t ms) { PumpWait(*ctx.platform.clock, *ctx.platform.pump, ms); })) {
      // Only a warning: the scans still run and print their blank result.
      Warn("no question record loaded from " + (std::filesystem::path(*data) / "questions.txt").string() +
           kBlank);
    }
  } else {
    Warn(std::string("no questions loaded without --data DIR (a folder with questions.txt and mps.txt, as "
                     "nimbo practice data DIR writes them)") +
         kBlank);
  }

  StateString state;
  // Only the last scan's state string is kept; the earlier scans count through what they leave in
  // ctx and screen.
  for (int32_t i = 0; i < scans; ++i) state = screen.Scan();

  const ScanResults& s = ctx.scan;
  std::string json = "{";
  // located comes from ctx.area and origin from screen.game; the rest comes from ctx.scan, all
  // read after the last scan.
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

NIMBO_COMMAND(scan, "scan", "scan SCREENSHOT [--data DIR] [--scans N]",
              "what the program sees in a screenshot of the browser window",
              "Prints one JSON object: located, layout, origin, state, highlight, blankCells,\n"
              "pickPoints, clueLines, clueSelected, puzzleKey, puzzleKnown.\n"
              "  SCREENSHOT\n"
              "      the whole browser window, a BMP or PNG file. The pictures searched for are those built\n"
              "      into nimbo, or those in resources/refs/ beside the binary when that folder exists\n"
              "  --data DIR\n"
              "      the folder of the data files, questions.txt and mps.txt (nimbo practice data DIR\n"
              "      writes them). The program scans nothing until its questions are loaded: without\n"
              "      them the answer stays blank (\"located\":false), and a warning says so\n"
              "  --scans N\n"
              "      how many scans the program makes of the still screenshot before the answer, 1..1000\n"
              "      (default 3). The first locates the game; a puzzle screen is read only at the scan\n"
              "      after the one that first sees it (it may still be drawing), so it needs three\n",
              RunScan);

}  // namespace nimbo::tool
