// The GDI canvas the Windows program paints with, on tiny pictures with exact expectations:
// transparency by mask (white shows what is under it), copies that leave out source pixels
// outside the picture, fills that leave out the right and bottom edges, and stretching that
// keeps white transparent; and the program's pictures read from its resources as GDI reads them.
// Run under Wine; prints each failing case and exits 1.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ui/canvas.h"
#include "ui/hint_display.h"
#include "ui/skin.h"
#include "win32/gdi_canvas.h"
#include "wine/gdi_paint.h"

namespace nimbo {
namespace {

constexpr Color kGrey = MakeColor(0x40, 0x40, 0x40);
constexpr Color kWhite = MakeColor(255, 255, 255);
constexpr Color kRed = MakeColor(255, 0, 0);
constexpr Color kGreen = MakeColor(0, 255, 0);
// Any colour but the surface's: halftone stretching mixes the colours at the edges.
constexpr Color kDrawn = MakeColor(1, 2, 3);
constexpr Color kBlue = MakeColor(0, 0, 255);

// A picture from rows of colours.
PixelImage Picture(const std::vector<std::vector<Color>>& rows) {
  PixelImage image(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()));
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[y].size(); ++x)
      image.Set(static_cast<int32_t>(x), static_cast<int32_t>(y), rows[y][x]);
  }
  return image;
}

// Paints on a grey width x height surface through the GDI canvas and returns what it shows.
template <typename Paint>
PixelImage Painted(int32_t width, int32_t height, Paint paint) {
  return test::PaintedWithGdi(width, height, [&](ui::Canvas& canvas) {
    canvas.Fill({0, 0, width, height}, kGrey);
    paint(canvas);
  });
}

int failures = 0;

void Expect(const char* name, const PixelImage& shown, const PixelImage& expected) {
  for (int32_t y = 0; y < expected.height(); ++y) {
    for (int32_t x = 0; x < expected.width(); ++x) {
      const bool drawn_wanted = expected.At(x, y) == kDrawn;
      if (drawn_wanted ? shown.At(x, y) == kGrey : shown.At(x, y) != expected.At(x, y)) {
        std::printf("FAIL %s: pixel %d,%d is 0x%06x, want 0x%06x\n", name, x, y, shown.At(x, y),
                    expected.At(x, y));
        ++failures;
        return;
      }
    }
  }
  std::printf("ok %s\n", name);
}

// The heights the painting asks for, as GDI reports the fonts it made: the status lines' font
// by its character height (the cell less its internal leading), the answer's by its cell.
void ExpectFontHeights() {
  struct FontCase {
    const char* name;
    ui::Font font;
    LONG want;
    LONG (*measured)(const TEXTMETRICA& m);
  };
  const FontCase fonts[] = {
      {"the status font's characters are 13 pixels high", ui::kStatusFont, 13,
       [](const TEXTMETRICA& m) { return m.tmHeight - m.tmInternalLeading; }},
      {"the answer font's cell is 20 pixels high", ui::NimboDisplay::kAnswerFont, 20,
       [](const TEXTMETRICA& m) { return m.tmHeight; }},
  };
  HDC dc = CreateCompatibleDC(nullptr);
  for (const FontCase& c : fonts) {
    HFONT font = win32::MakeFont(c.font);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA metrics{};
    const bool measured = GetTextMetricsA(dc, &metrics) != FALSE;
    SelectObject(dc, old);
    DeleteObject(font);
    if (!measured || c.measured(metrics) != c.want) {
      std::printf("FAIL %s: %ld (cell %ld, leading %ld)\n", c.name, measured ? c.measured(metrics) : -1L,
                  metrics.tmHeight, metrics.tmInternalLeading);
      ++failures;
    } else {
      std::printf("ok %s\n", c.name);
    }
  }
  DeleteDC(dc);
}

BOOL CALLBACK CollectBitmapId(HMODULE, LPCSTR, LPSTR name, LONG_PTR ids) {
  if (IS_INTRESOURCE(name))
    reinterpret_cast<std::vector<int>*>(ids)->push_back(static_cast<int>(reinterpret_cast<uintptr_t>(name)));
  return TRUE;
}

// Every picture of the program beside this test (reference pictures, skin, button faces) reads
// the same straight from its resource as through GDI.
void ExpectPicturesReadAsGdiReadsThem() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string program(path);
  program = program.substr(0, program.find_last_of("\\/") + 1) + "CrosswordNimbo.exe";
  HMODULE module =
      LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == nullptr) {
    std::printf("FAIL the program's pictures: cannot open %s\n", program.c_str());
    ++failures;
    return;
  }
  std::vector<int> ids;
  EnumResourceNamesA(module, MAKEINTRESOURCEA(2), CollectBitmapId, reinterpret_cast<LONG_PTR>(&ids));
  int compared = 0;
  for (const int id : ids) {
    const auto direct = win32::LoadBitmapResource(module, id);
    const auto through_gdi = win32::LoadBitmapResourceThroughGdi(module, id);
    if (!direct || !through_gdi || !(*direct == *through_gdi)) {
      std::printf("FAIL picture %d: read %s, through GDI %s, %s\n", id, direct ? "yes" : "no",
                  through_gdi ? "yes" : "no", direct && through_gdi ? "different pixels" : "missing");
      ++failures;
    }
    ++compared;
  }
  const bool unknown_is_none = !win32::LoadBitmapResource(module, 60000).has_value();
  FreeLibrary(module);
  // The reference pictures alone are over thirty.
  if (compared < 30 || !unknown_is_none) {
    std::printf("FAIL the program's pictures: %d compared, an unknown id %s\n", compared,
                unknown_is_none ? "reads none" : "reads a picture");
    ++failures;
    return;
  }
  std::printf("ok the program's %d pictures read as GDI reads them\n", compared);
}

}  // namespace
}  // namespace nimbo

int main() {
  using namespace nimbo;
  const Color G = kGrey, W = kWhite, R = kRed, B = kBlue, N = kGreen, D = kDrawn;
  const PixelImage mixed = Picture({{R, W, B}, {W, N, W}});

  struct Case {
    const char* name;
    std::vector<std::vector<Color>> expected;
    void (*paint)(ui::Canvas&, const PixelImage&);
  };
  const Case cases[] = {
      {"white is transparent",
       {{G, G, G, G}, {G, R, G, B}, {G, G, N, G}},
       [](ui::Canvas& c, const PixelImage& p) {
         c.DrawTransparent(p, {1, 1});
       }},
      {"clipped at the surface's edge",
       {{N, G, G, G}, {G, G, G, G}, {G, G, G, G}},
       [](ui::Canvas& c, const PixelImage& p) {
         c.DrawTransparent(p, {-1, -1});
       }},
      {"an all-white picture draws nothing",
       {{G, G, G, G}, {G, G, G, G}, {G, G, G, G}},
       [](ui::Canvas& c, const PixelImage&) {
         c.DrawTransparent(PixelImage(2, 2, kWhite), {0, 0});
       }},
      {"a copy is opaque",
       {{G, R, W, G}, {G, W, N, G}, {G, G, G, G}},
       [](ui::Canvas& c, const PixelImage& p) {
         c.Copy(p, {0, 0}, {1, 0}, 2, 2);
       }},
      {"a copy leaves out source pixels outside the picture",
       {{G, G, G, G}, {G, G, R, W}, {G, G, W, N}},
       [](ui::Canvas& c, const PixelImage& p) {
         c.Copy(p, {-1, -1}, {1, 0}, 3, 3);
       }},
      {"a copy from inside the picture",
       {{N, W, G, G}, {G, G, G, G}, {G, G, G, G}},
       [](ui::Canvas& c, const PixelImage& p) {
         c.Copy(p, {1, 1}, {0, 0}, 2, 5);
       }},
      {"a fill leaves out the right and bottom edges",
       {{G, G, G, G}, {G, B, B, G}, {G, G, G, G}},
       [](ui::Canvas& c, const PixelImage&) {
         c.Fill({1, 1, 3, 2}, kBlue);
       }},
      {"stretching keeps white transparent",
       {{D, D, G, G}, {D, D, G, G}, {G, G, D, D}, {G, G, D, D}},
       [](ui::Canvas& c, const PixelImage&) {
         c.StretchTransparent(Picture({{kRed, kWhite}, {kWhite, kBlue}}), {0, 0}, 4, 4);
       }},
  };
  for (const Case& c : cases) {
    const PixelImage expected = Picture(c.expected);
    const PixelImage shown =
        Painted(expected.width(), expected.height(), [&](ui::Canvas& canvas) { c.paint(canvas, mixed); });
    Expect(c.name, shown, expected);
  }
  ExpectFontHeights();
  ExpectPicturesReadAsGdiReadsThem();
  return failures == 0 ? 0 : 1;
}
