// PNG decoding: a size is believed only within the pixel limit and what the compressed data
// can hold, and what decodes survives a round trip through the encoder.
#include "fuzz_helper.h"
#include "linux/png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace nimbo;
  const DecodedImage decoded = linux_backend::DecodePng(fuzz::AsText(data, size));
  NIMBO_FUZZ_CHECK(decoded.ok() == decoded.image.valid());
  if (!decoded.ok()) return 0;
  const PixelImage& image = decoded.image;
  const auto pixels = static_cast<uint64_t>(image.width()) * static_cast<uint64_t>(image.height());
  NIMBO_FUZZ_CHECK(pixels <= static_cast<uint64_t>(linux_backend::kMaxPngPixels));
  // At least one bit a pixel went through zlib, which packs at most kMaxDeflateRatio to one.
  NIMBO_FUZZ_CHECK(pixels / 8 <= size * linux_backend::kMaxDeflateRatio);
  const auto encoded = linux_backend::EncodePng(image);
  NIMBO_FUZZ_CHECK(encoded.has_value());
  const DecodedImage again = linux_backend::DecodePng(*encoded);
  NIMBO_FUZZ_CHECK(again.ok() && again.image == image);
  return 0;
}
