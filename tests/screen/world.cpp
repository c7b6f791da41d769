/*
 * Builds test pictures and drives the simulated desktop for screen-recognition tests. Noise
 * pictures are made from an id, kept in World's in-memory resources, and stamped into a frame
 * around a centre point. Show puts a finished frame into the browser window, creating the window
 * on the first call. The remaining helpers darken pixels, paint bars as clue text, and rewrite the
 * last hashed bytes of the picture region so that it hashes to a chosen value.
 */
#include "world.h"
#include "gfx/references.h"

#include <algorithm>

#include "gfx/geometry.h"
#include "gfx/hash.h"
#include "gfx/image.h"
#include "screen/scan.h"

namespace nimbo::testing {

PixelImage NoisePicture(int id, int32_t width, int32_t height) {
  PixelImage out(width, height);
  // The seed comes only from the id, so the same id and size give the same pixels on every call.
  uint32_t state = 0x9E3779B9u * static_cast<uint32_t>(id) + 12345u;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    // The state's top byte (0..255) is folded by % 111 into 0..110 before the offset.
    return static_cast<uint8_t>(90 + (state >> 24) % 111);  // 90..200
  };
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      // Each pixel takes three draws, so the picture depends on the width as well as the id.
      const uint8_t r = next();
      const uint8_t g = next();
      const uint8_t b = next();
      out.Set(x, y, MakeColor(r, g, b));
    }
  }
  return out;
}

void Stamp(PixelImage& frame, const PixelImage& picture, Point centre) {
  // Integer halving puts an odd picture's extra pixel right of and below the centre: width 5 at
  // centre.x 10 covers columns 8..12.
  const int32_t left = centre.x - picture.width() / 2;
  const int32_t top = centre.y - picture.height() / 2;
  for (int32_t y = 0; y < picture.height(); ++y) {
    for (int32_t x = 0; x < picture.width(); ++x) {
      // Pixels outside the frame are dropped, so a picture can be stamped partly off an edge.
      if (frame.Contains(left + x, top + y)) frame.Set(left + x, top + y, picture.At(x, y));
    }
  }
}

// World declares resources and files before play, so both exist when play receives their
// addresses.
World::World(int32_t screen_width, int32_t screen_height)
    : play({.screen_width = screen_width,
            .screen_height = screen_height,
            .outside = {.resources = &resources, .files = &files}}) {}

const PixelImage& World::AddReference(int id) {
  auto it = resources.bitmaps.find(id);
  if (it == resources.bitmaps.end()) {
    // Only an id that has not been stored yet reaches here; its size comes from ReferenceSizeOf,
    // and value() requires that size to be present.
    const Point size = ReferenceSizeOf(id).value();
    it = resources.bitmaps.emplace(id, NoisePicture(id, size.x, size.y)).first;
  }
  // std::map nodes do not move on later inserts, so the returned reference stays usable while more
  // references are added.
  return it->second;
}

platform::WindowHandle World::AddWindow(const std::string& class_name, const WinRect& rect,
                                        PictureClient* client, const std::string& title) {
  sim::WindowAttributes desc;
  desc.class_name = class_name;
  desc.title = title;
  desc.rect = rect;
  desc.client = client;
  return backend.desktop.CreateWindow(desc);
}

void World::Show(const PixelImage& frame) {
  // The client gets the frame first, so the new window's first paint, or the repaint asked for
  // below, shows it.
  browser_client.picture = frame;
  if (browser == platform::kNoWindow) {
    sim::WindowAttributes desc;
    desc.class_name = browser_class;
    desc.title = "Crossword Cove";
    desc.rect = browser_rect;
    desc.client = &browser_client;
    desc.frame = browser_frame;
    // Only this first call reads browser_class, browser_rect and browser_frame; changing them
    // afterwards does not affect the window.
    browser = backend.desktop.CreateWindow(desc);
  } else {
    backend.desktop.Invalidate(browser);
  }
}

PixelImage BlankFrame(const World& world) {
  const WinRect& r = world.browser_rect;
  // The rectangle is inclusive at both ends, so the default 100..1100 by 50..750 gives a 1001 by
  // 701 frame.
  return PixelImage(r.right - r.left + 1, r.bottom - r.top + 1, kBackground);
}

PixelImage Darker(PixelImage picture, int count, int delta) {
  for (int i = 0; i < count; ++i) {
    // Pixel i is counted in raster order: with width 10, i = 23 is x 3, y 2.
    const int32_t x = i % picture.width();
    const int32_t y = i / picture.width();
    const Color c = picture.At(x, y);
    // The difference is cast to uint8_t, so it wraps modulo 256 if delta exceeds red; noise
    // pictures keep red at 90 or more.
    picture.Set(x, y, MakeColor(static_cast<uint8_t>(RedOf(c) - delta), GreenOf(c), BlueOf(c)));
  }
  return picture;
}

void DrawClueText(PixelImage& frame, Point origin, int line, const std::vector<int>& columns, int shift) {
  const Rect r = ShiftRectY(ClueLineRectAt(origin, line), shift);
  for (int32_t y = r.top; y <= r.bottom; ++y) {
    // Each listed column becomes a white bar through every row of the shifted line rectangle.
    for (int col : columns) frame.Set(r.left + col, y, 0xFFFFFF);
  }
}

// Sets the last four hashed bytes of the picture region so that the region hashes to `want`.
void ForgeRegionHash(PixelImage& frame, Point origin, uint32_t want) {
  const Rect r = PictureRegionRectAt(origin);
  std::vector<std::pair<Point, int>> slots;  // pixel and channel (0 blue, 1 green, 2 red)
  // The four slots follow hashing order: the red byte of the pixel left of the bottom-right
  // corner, then the corner's blue, green and red.
  slots.push_back({{r.right - 1, r.bottom}, 2});
  for (int ch = 0; ch < 3; ++ch) slots.push_back({{r.right, r.bottom}, ch});
  const PixelImage region = CropBitmap(frame, r);
  uint32_t c = kNoHash;
  const size_t row_bytes = 3 * static_cast<size_t>(region.width());
  for (int32_t y = 0; y < region.height(); ++y) {
    // The last row stops four bytes short, so c holds the running value just before the four bytes
    // that get replaced.
    const size_t n = y + 1 == region.height() ? row_bytes - 4 : row_bytes;
    for (size_t i = 0; i < n; ++i) c = Crc32Step(region.Row(y)[i], c);
  }
  auto table = [](uint32_t i) { return ~Crc32Step(static_cast<uint8_t>(i), 0); };
  // Walk back from the wanted value: each step's table index is fixed by the top byte.
  uint32_t idx[4];
  uint32_t x = want;
  // k runs from 3 down to 0 because the last byte's step has to be undone first; the shift left by
  // 8 brings the next top byte into place.
  for (int k = 3; k >= 0; --k) {
    const uint32_t nx = ~x;
    for (uint32_t i = 0; i < 256; ++i) {
      if ((table(i) >> 24) == (nx >> 24)) idx[k] = i;
    }
    x = (nx ^ table(idx[k])) << 8;
  }
  for (int k = 0; k < 4; ++k) {
    // b is derived from the running value and idx[k], so that the forward steps retrace the walk
    // back and end at want.
    const uint8_t b = static_cast<uint8_t>((c ^ idx[k]) & 0xFF);
    c = Crc32Step(b, c);
    const auto [pt, ch] = slots[static_cast<size_t>(k)];
    Color col = frame.At(pt.x, pt.y);
    // Color holds blue in bits 16..23, green in 8..15 and red in 0..7; only the chosen byte
    // changes.
    const int shift = ch == 0 ? 16 : ch == 1 ? 8 : 0;
    col = (col & ~(0xFFu << shift)) | (static_cast<Color>(b) << shift);
    frame.Set(pt.x, pt.y, col);
  }
}

}  // namespace nimbo::testing
