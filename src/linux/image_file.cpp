/*
 * Moves pictures between disk and the BMP and PNG codecs: loading picks a decoder from the file's
 * leading bytes, saving picks an encoder from the name's extension.
 */
#include "linux/image_file.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "linux/png.h"
#include "linux/read_file.h"

namespace nimbo::linux_backend {

DecodedImage LoadImageFile(const std::string& path) {
  FileBytes file = ReadFileAtMost(path, kMaxImageFileBytes);
  if (!file.bytes) return {PixelImage(), std::move(file.error)};
  const std::string& data = *file.bytes;
  if (data.starts_with("BM")) return DecodeBmp(data);
  if (data.starts_with("\x89PNG")) return DecodePng(data);
  // An empty file gets its own reason; any other unknown start is reported as neither format.
  return {PixelImage(), data.empty() ? "empty file" : "not a BMP or PNG image"};
}

bool SaveImageFile(const std::string& path, const PixelImage& image, std::string* error) {
  auto fail = [error](const char* why) {
    if (error) *error = why;
    return false;
  };
  if (!image.valid()) return fail("no image to write");
  std::string lower = path;
  // The lowercased copy serves only the extension test, so "A.PNG" also gets a PNG; the file is
  // still created under the given `path`.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  std::string bytes;
  if (lower.ends_with(".png")) {
    auto png = EncodePng(image);
    if (!png) return fail("cannot encode PNG");
    bytes = std::move(*png);
  } else {
    bytes = EncodeBmp(image);
  }
  // Opening with trunc empties an existing file before the write, so a failed write leaves it
  // short.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return fail("cannot create the file");
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) return fail("cannot write the file");
  return true;
}

}  // namespace nimbo::linux_backend
