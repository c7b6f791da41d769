/*
 * Looks up an id in the embedded table and decodes that entry's BMP bytes; the first matching
 * entry decides, even when decoding it fails.
 */
#include "linux/embedded_resources.h"

#include <string_view>

#include "gfx/bmp.h"

namespace nimbo::linux_backend {

std::optional<PixelImage> EmbeddedResources::Bitmap(int id) {
  for (const EmbeddedBitmap& b : table_) {
    if (b.id != id) continue;
    DecodedImage decoded = DecodeBmp(std::string_view(reinterpret_cast<const char*>(b.bytes), b.size));
    if (!decoded.ok()) return std::nullopt;
    return std::move(decoded.image);
  }
  return std::nullopt;
}

}  // namespace nimbo::linux_backend
