// BMP decoding: never a partial image, never more pixel bytes than the file holds, and what
// decodes survives a round trip through the encoder.
#include "fuzz_helper.h"
#include "gfx/bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace nimbo;
  const DecodedImage decoded = DecodeBmp(fuzz::AsText(data, size));
  NIMBO_FUZZ_CHECK(decoded.ok() == decoded.image.valid());
  if (!decoded.ok()) {
    NIMBO_FUZZ_CHECK(decoded.error.find('\n') == std::string::npos);
    return 0;
  }
  NIMBO_FUZZ_CHECK(decoded.image.bytes().size() <= size);
  const DecodedImage again = DecodeBmp(EncodeBmp(decoded.image));
  NIMBO_FUZZ_CHECK(again.ok() && again.image == decoded.image);
  return 0;
}
