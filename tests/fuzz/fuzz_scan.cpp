// A scan of one of our screenshots with rectangles painted over it, through `nimbo scan` with
// our data files: whatever the picture shows, the scan answers.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "fuzz_helper.h"
#include "gfx/bmp.h"
#include "linux/image_file.h"

namespace {

const char* const kShots[] = {"puzzle.png", "puzzle-playing.png", "selection.png", "end-left.png",
                              "loading.png"};
// Each patch: x and y (two bytes each), width and height (one byte each), a colour (three).
constexpr size_t kPatchBytes = 9;
constexpr size_t kMaxPatches = 32;

const std::vector<nimbo::PixelImage>& Shots() {
  static const std::vector<nimbo::PixelImage> shots = [] {
    std::vector<nimbo::PixelImage> loaded;
    for (const char* name : kShots) {
      auto decoded =
          nimbo::linux_backend::LoadImageFile(nimbo::fuzz::SourcePath("tests/fixtures/scan/") + name);
      NIMBO_FUZZ_CHECK(decoded.ok());
      loaded.push_back(std::move(decoded.image));
    }
    return loaded;
  }();
  return shots;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace nimbo;
  fuzz::SilenceStdout();
  static const std::string path = "/tmp/nimbo-fuzz-scan-" + std::to_string(::getpid()) + ".bmp";
  if (size == 0) return 0;
  PixelImage shot = Shots()[data[0] % Shots().size()];
  for (size_t p = 0; p < kMaxPatches && 1 + (p + 1) * kPatchBytes <= size; ++p) {
    const uint8_t* b = data + 1 + p * kPatchBytes;
    const int32_t x = (b[0] << 8 | b[1]) % shot.width();
    const int32_t y = (b[2] << 8 | b[3]) % shot.height();
    const Color color = MakeColor(b[6], b[7], b[8]);
    for (int32_t yy = y; yy < std::min(shot.height(), y + b[5] + 1); ++yy) {
      for (int32_t xx = x; xx < std::min(shot.width(), x + b[4] + 1); ++xx) shot.Set(xx, yy, color);
    }
  }
  {
    FILE* out = std::fopen(path.c_str(), "wb");
    NIMBO_FUZZ_CHECK(out != nullptr);
    const std::string bmp = EncodeBmp(shot);
    NIMBO_FUZZ_CHECK(std::fwrite(bmp.data(), 1, bmp.size(), out) == bmp.size());
    std::fclose(out);
  }
  std::string error;
  const int status = tool::RunCommand(
      "scan", {path, "--data", fuzz::SourcePath("tests/fixtures/scan/data"), "--scans", "1"}, &error);
  NIMBO_FUZZ_CHECK(status == 0 && error.empty());
  return 0;
}
