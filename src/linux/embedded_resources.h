// The reference pictures built into the binary: resources/refs/<id>.bmp as byte arrays,
// generated at build time (cmake/embed_refs.cmake), as the Windows build carries them as
// BITMAP resources.
#pragma once

#include <cstddef>
#include <span>

#include "platform/platform.h"

namespace nimbo::linux_backend {

struct EmbeddedBitmap {
  int id;
  const unsigned char* bytes;  // a whole BMP file
  size_t size;
};

// Every embedded picture, by ascending file name; defined in the generated source.
std::span<const EmbeddedBitmap> EmbeddedBitmaps();
// The skin and button bitmaps (resources/ui), generated into the programs that show them.
std::span<const EmbeddedBitmap> EmbeddedUiBitmaps();
// The icons (resources/ui/<id>.ico, whole .ico files), generated into the programs that show them.
std::span<const EmbeddedBitmap> EmbeddedUiIcons();

class EmbeddedResources : public platform::Resources {
 public:
  explicit EmbeddedResources(std::span<const EmbeddedBitmap> table = EmbeddedBitmaps()) : table_(table) {}
  // Decodes the embedded BMP at every call, as the program loads a resource at every use;
  // nullopt for an id that is not embedded.
  std::optional<PixelImage> Bitmap(int id) override;

 private:
  std::span<const EmbeddedBitmap> table_;
};

}  // namespace nimbo::linux_backend
