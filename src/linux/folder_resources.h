// Reference and skin bitmaps for builds without Windows resources: read from a folder of
// <id>.bmp files, or held in memory.
#pragma once

#include <map>
#include <string>

#include "platform/platform.h"

namespace nimbo::linux_backend {

class FolderResources : public platform::Resources {
 public:
  explicit FolderResources(std::string folder) : folder_(std::move(folder)) {}
  // Reads <folder>/<id>.bmp at every call, as the program loads a resource at every use.
  // nullopt when the file is missing or is not a readable BMP.
  std::optional<PixelImage> Bitmap(int id) override;

 private:
  std::string folder_;
};

// Pictures given by the caller (tools and tests): each Bitmap call hands out a copy.
class MemoryResources : public platform::Resources {
 public:
  void Add(int id, PixelImage image) { images_[id] = std::move(image); }
  std::optional<PixelImage> Bitmap(int id) override;

 private:
  std::map<int, PixelImage> images_;
};

}  // namespace nimbo::linux_backend
