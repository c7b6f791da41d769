#include "linux/image_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "linux/png.h"

namespace nimbo::linux_backend {

DecodedImage LoadImageFile(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return {PixelImage(), "is a directory"};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {PixelImage(), std::string("cannot open: ") + std::strerror(errno)};
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return {PixelImage(), "cannot read the file"};
  const std::string data = std::move(bytes).str();
  if (data.starts_with("BM")) return DecodeBmp(data);
  if (data.starts_with("\x89PNG")) return DecodePng(data);
  return {PixelImage(), data.empty() ? "empty file" : "not a BMP or PNG image"};
}

bool SaveImageFile(const std::string& path, const PixelImage& image, std::string* error) {
  auto fail = [error](const char* why) {
    if (error) *error = why;
    return false;
  };
  if (!image.valid()) return fail("no image to write");
  std::string lower = path;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  std::string bytes;
  if (lower.ends_with(".png")) {
    auto png = EncodePng(image);
    if (!png) return fail("cannot encode PNG");
    bytes = std::move(*png);
  } else {
    bytes = EncodeBmp(image);
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return fail("cannot create the file");
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) return fail("cannot write the file");
  return true;
}

}  // namespace nimbo::linux_backend
