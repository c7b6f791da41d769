// Reference and skin bitmaps read from a folder of <id>.bmp files, for builds without Windows
// resources.
#pragma once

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

}  // namespace nimbo::linux_backend
