#include "linux/folder_resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "gfx/bmp.h"

namespace nimbo::linux_backend {

std::optional<PixelImage> FolderResources::Bitmap(int id) {
  const auto path = std::filesystem::path(folder_) / (std::to_string(id) + ".bmp");
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  DecodedImage decoded = DecodeBmp(bytes.str());
  if (!decoded.ok()) return std::nullopt;
  return std::move(decoded.image);
}

std::optional<PixelImage> MemoryResources::Bitmap(int id) {
  const auto it = images_.find(id);
  if (it == images_.end()) return std::nullopt;
  return it->second;
}

}  // namespace nimbo::linux_backend
