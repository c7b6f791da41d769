/*
 * Supplies bitmaps by id, either by reading and decoding <folder>/<id>.bmp (at most
 * kMaxImageFileBytes) or from a map the caller fills.
 */
#include "linux/folder_resources.h"

#include <filesystem>

#include "gfx/bmp.h"
#include "linux/image_file.h"
#include "linux/read_file.h"

namespace nimbo::linux_backend {

std::optional<PixelImage> FolderResources::Bitmap(int id) {
  const auto path = std::filesystem::path(folder_) / (std::to_string(id) + ".bmp");
  const FileBytes file = ReadFileAtMost(path.string(), kMaxImageFileBytes);
  if (!file.bytes) return std::nullopt;
  DecodedImage decoded = DecodeBmp(*file.bytes);
  if (!decoded.ok()) return std::nullopt;
  return std::move(decoded.image);
}

std::optional<PixelImage> MemoryResources::Bitmap(int id) {
  const auto it = images_.find(id);
  if (it == images_.end()) return std::nullopt;
  // Returns a copy, so what a caller does with it never changes what later calls hand out.
  return it->second;
}

}  // namespace nimbo::linux_backend
