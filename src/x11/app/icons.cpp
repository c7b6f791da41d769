/*
 * Turns 32-bit images from .ico bytes into pictures for the drawn windows. DecodeIcon scans the
 * icon directory for an entry of the asked width, checks its BITMAPINFOHEADER, and alpha-blends
 * each pixel over the background, reading rows bottom-up. Fully transparent pixels keep the
 * picture's initial colour. ProgramIcon finds an embedded icon by id and hands its bytes to
 * DecodeIcon.
 */
#include "x11/app/icons.h"

#include <cstdint>

#include "linux/embedded_resources.h"
#include "ui/canvas.h"

namespace nimbo::x11app {
namespace {

// Reads `count` bytes at `at` as a little-endian number, with no bounds check, so callers check
// the range first; bytes 0x10 0x01 give 0x0110, that is 272.
uint32_t Le(std::string_view bytes, size_t at, size_t count) {
  uint32_t v = 0;
  for (size_t i = 0; i < count; ++i)
    v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
  return v;
}

}  // namespace

std::optional<PixelImage> DecodeIcon(std::string_view ico, int32_t size, Color background) {
  constexpr size_t kDirSize = 6;
  constexpr size_t kEntrySize = 16;
  constexpr size_t kInfoSize = 40;
  // The directory header is reserved 0, then type 1 for an icon, then the entry count.
  if (ico.size() < kDirSize || Le(ico, 0, 2) != 0 || Le(ico, 2, 2) != 1) return std::nullopt;
  const size_t count = Le(ico, 4, 2);
  for (size_t e = 0; e < count; ++e) {
    const size_t entry = kDirSize + e * kEntrySize;
    if (entry + kEntrySize > ico.size()) return std::nullopt;
    // A width byte of 0 stands for 256 pixels.
    const int32_t width = Le(ico, entry, 1) == 0 ? 256 : static_cast<int32_t>(Le(ico, entry, 1));
    if (width != size) continue;
    const size_t bytes = Le(ico, entry + 8, 4);
    const size_t offset = Le(ico, entry + 12, 4);
    // The test compares bytes with size minus offset, so offset plus bytes cannot overflow; the
    // image must hold at least the info header.
    if (offset > ico.size() || bytes > ico.size() - offset || bytes < kInfoSize) return std::nullopt;
    const std::string_view image = ico.substr(offset, bytes);
    // A BITMAPINFOHEADER of twice the height (colour, then the mask), 32 bits, rows bottom-up.
    if (Le(image, 0, 4) != kInfoSize || static_cast<int32_t>(Le(image, 4, 4)) != size ||
        static_cast<int32_t>(Le(image, 8, 4)) != 2 * size || Le(image, 14, 2) != 32) {
      return std::nullopt;
    }
    const size_t row = static_cast<size_t>(size) * 4;
    // Only the colour rows are checked, since the mask after them is never read.
    if (image.size() < kInfoSize + row * static_cast<size_t>(size)) return std::nullopt;
    PixelImage picture(size, size, ui::kTransparentWhite);
    for (int32_t y = 0; y < size; ++y) {
      // Picture row y is stored row size-1-y; at size 16, y 0 reads stored row 15.
      const size_t at = kInfoSize + row * static_cast<size_t>(size - 1 - y);
      for (int32_t x = 0; x < size; ++x) {
        const size_t p = at + static_cast<size_t>(x) * 4;
        const uint32_t a = Le(image, p + 3, 1);
        if (a == 0) continue;
        // Blends with integer division; fg 200, bg 240, a 128 give (25600 + 30480) / 255 = 219.
        const auto mix = [a](uint32_t fg, uint32_t bg) {
          return static_cast<uint8_t>((fg * a + bg * (255 - a)) / 255);
        };
        Color c = MakeColor(mix(Le(image, p + 2, 1), RedOf(background)),
                            mix(Le(image, p + 1, 1), GreenOf(background)),
                            mix(Le(image, p, 1), BlueOf(background)));
        // Pure white would read as transparent.
        if (c == ui::kTransparentWhite) c = MakeColor(0xFE, 0xFE, 0xFE);
        picture.Set(x, y, c);
      }
    }
    return picture;
  }
  // No entry has the asked width.
  return std::nullopt;
}

std::optional<PixelImage> ProgramIcon(int id, int32_t size, Color background) {
  for (const linux_backend::EmbeddedBitmap& icon : linux_backend::EmbeddedUiIcons()) {
    if (icon.id == id)
      return DecodeIcon({reinterpret_cast<const char*>(icon.bytes), icon.size}, size, background);
  }
  return std::nullopt;
}

}  // namespace nimbo::x11app
