// A small simulated world for recognition tests: the program's PlayWorld with a browser window
// showing a picture, reference pictures in memory and data files in memory.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "app/context.h"
#include "app/game_screen.h"
#include "gfx/paint.h"
#include "memory_files.h"
#include "sim/play_world.h"

namespace nimbo::testing {

// Reference pictures by id, counting every load so a test can tell what was searched.
class MemoryResources : public platform::Resources {
 public:
  std::optional<PixelImage> Bitmap(int id) override {
    loads.push_back(id);
    const auto it = bitmaps.find(id);
    if (it == bitmaps.end()) return std::nullopt;
    return it->second;
  }
  std::map<int, PixelImage> bitmaps;
  std::vector<int> loads;
};

using sim::PictureClient;

// A picture of noise in mid-range colours, different for every id: it matches nowhere but
// where it was stamped, at any tolerance below 90.
PixelImage NoisePicture(int id, int32_t width, int32_t height);

// Draws `picture` so that its centre (w / 2, h / 2) lands on `centre`.
void Stamp(PixelImage& frame, const PixelImage& picture, Point centre);

constexpr Color kBackground = 0x000000;

struct World {
  explicit World(int32_t screen_width = 1280, int32_t screen_height = 1024);

  // A noise picture of the reference's size under `id`, returned for stamping.
  const PixelImage& AddReference(int id);
  void StampReference(PixelImage& frame, int id, Point centre) { Stamp(frame, AddReference(id), centre); }

  // A top-level window showing `client`'s picture.
  platform::WindowHandle AddWindow(const std::string& class_name, const WinRect& rect,
                                   PictureClient* client = nullptr,
                                   const std::string& title = "Crossword Cove");
  // Shows `frame` in the browser window (made on first use at `browser_rect`).
  void Show(const PixelImage& frame);

  MemoryResources resources;
  MemoryFiles files;
  // The program's window lies off the screen's right edge; the browser is made at first Show.
  sim::PlayWorld play;
  sim::SimBackend& backend = play.sim;
  Context& ctx = play.ctx;
  GameScreen& screen = play.program.screen();
  PictureClient browser_client;
  platform::WindowHandle browser = platform::kNoWindow;
  WinRect browser_rect{100, 50, 1100, 750};
  std::string browser_class = "Chrome_WidgetWin_1";
  // The window manager's frame around the browser's client area (none by default).
  sim::WindowAttributes::Frame browser_frame{};
};

// A frame of the browser window's size (inclusive snapshot size).
PixelImage BlankFrame(const World& world);

// `picture` with its first `count` pixels in raster order made darker by `delta` in red.
PixelImage Darker(PixelImage picture, int count, int delta);

// Writes white "text" into clue line `line` (0..5): in every row of the line, the pixels at
// `columns` (counted from the line's left edge). `shift` moves the text up or down.
void DrawClueText(PixelImage& frame, Point origin, int line, const std::vector<int>& columns, int shift = 0);

// Sets the last four hashed bytes of the picture region so that the region hashes to `want`.
void ForgeRegionHash(PixelImage& frame, Point origin, uint32_t want);

}  // namespace nimbo::testing
