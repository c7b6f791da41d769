/*
 * Decodes BMP bytes into a PixelImage and encodes a PixelImage back into a 24-bit BMP.
 * Little-endian readers take header fields at fixed offsets, and writers append them in the same
 * order. DecodeBmp checks the signature, header size, dimensions, bit depth, masks and pixel
 * extent in turn, and fails through Fail with a one-line reason before any pixel is copied.
 * EncodeBmp writes the image's buffer unchanged, because PixelImage already stores rows bottom-up
 * with 4-byte padding.
 */
#include "gfx/bmp.h"

#include <cstring>

namespace nimbo {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;

// Little-endian; the caller must first check that bytes at through at + 3 exist.
uint32_t U32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t U16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
int32_t I32(std::string_view b, size_t at) {
  return static_cast<int32_t>(U32(b, at));
}

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

DecodedImage Fail(std::string why) {
  return {PixelImage(), std::move(why)};
}

// Byte positions of blue, green and red inside a 32-bit pixel.
struct ChannelBytes {
  int blue = 0;
  int green = 1;
  int red = 2;
};

// A mask of eight bits on a byte boundary names one byte of the pixel; anything else is rejected.
int MaskByte(uint32_t mask) {
  // For example, 0x00FF0000 gives 2 and 0x0000FF00 gives 1, while 0 or a mask spanning parts of
  // two bytes gives -1.
  for (int i = 0; i < 4; ++i) {
    if (mask == 0xFFu << (8 * i)) return i;
  }
  return -1;
}

}  // namespace

DecodedImage DecodeBmp(std::string_view bytes) {
  if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') return Fail("not a BMP file");
  if (bytes.size() < kFileHeaderSize + 4) return Fail("truncated BMP header");
  const uint32_t pixel_offset = U32(bytes, 10);
  const uint32_t header_size = U32(bytes, 14);
  if (header_size < kInfoHeaderSize)
    return Fail("unsupported BMP header of " + std::to_string(header_size) + " bytes");
  // A header larger than 40 bytes must fit in the file too; subtracting first keeps a huge
  // header_size from overflowing the sum.
  if (bytes.size() < kFileHeaderSize + kInfoHeaderSize || bytes.size() - kFileHeaderSize < header_size) {
    return Fail("truncated BMP header");
  }
  const int32_t width = I32(bytes, 18);
  // This is 64-bit so that negating a height of INT32_MIN cannot overflow.
  const int64_t raw_height = I32(bytes, 22);
  const uint16_t bits = U16(bytes, 28);
  const uint32_t compression = U32(bytes, 30);
  const bool top_down = raw_height < 0;
  const int64_t height = top_down ? -raw_height : raw_height;
  if (width < 1 || height < 1) return Fail("BMP has no pixels");
  if (width > PixelImage::kMaxSide || height > PixelImage::kMaxSide) return Fail("BMP too large");
  if (bits != 24 && bits != 32) {
    return Fail("unsupported BMP of " + std::to_string(bits) + " bits per pixel (24 or 32 are read)");
  }

  ChannelBytes channels;
  constexpr uint32_t kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;
  if (compression == kBitFields || compression == kAlphaBitFields) {
    // The three masks follow the 40-byte header, or sit at the same place inside a larger one.
    const size_t masks_at = kFileHeaderSize + kInfoHeaderSize;
    if (bits != 32) return Fail("unsupported BMP colour masks");
    if (bytes.size() < masks_at + 12) return Fail("truncated BMP header");
    // The masks are stored red, green, blue at +0, +4, +8, while ChannelBytes takes blue, green,
    // red, hence the reversed reads.
    channels = {MaskByte(U32(bytes, masks_at + 8)), MaskByte(U32(bytes, masks_at + 4)),
                MaskByte(U32(bytes, masks_at))};
    if (channels.blue < 0 || channels.green < 0 || channels.red < 0)
      return Fail("unsupported BMP colour masks");
  } else if (compression != kRgb) {
    return Fail("unsupported compressed BMP");
  }

  const size_t bytes_per_pixel = bits / 8;
  // Rows are padded to 4 bytes; for example, width 3 at 24 bits gives (72 + 31) / 32 * 4 = 12
  // bytes: 9 of pixels and 3 of padding.
  const size_t row_size = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
  // Pixels must start after both headers and within the file.
  if (pixel_offset < kFileHeaderSize + header_size || pixel_offset > bytes.size()) {
    return Fail("bad BMP pixel data offset");
  }
  // Dividing instead of multiplying height by row_size avoids overflow on forged sizes.
  if ((bytes.size() - pixel_offset) / row_size < static_cast<size_t>(height))
    return Fail("truncated BMP pixel data");

  PixelImage image(width, static_cast<int32_t>(height));
  for (int32_t y = 0; y < image.height(); ++y) {
    // Stored rows run bottom-up unless the height is negative.
    const size_t stored_row = top_down ? static_cast<size_t>(y) : static_cast<size_t>(image.height() - 1 - y);
    const auto* from = reinterpret_cast<const uint8_t*>(bytes.data()) + pixel_offset + stored_row * row_size;
    uint8_t* to = image.Row(y);
    if (bits == 24) {
      // A 24-bit source row is already blue, green, red like PixelImage, so it is copied whole,
      // without its padding.
      std::memcpy(to, from, 3 * static_cast<size_t>(width));
      continue;
    }
    // For uncompressed 32-bit data the default ChannelBytes picks bytes 0, 1 and 2; the fourth
    // byte is skipped.
    for (int32_t x = 0; x < width; ++x, from += bytes_per_pixel, to += 3) {
      to[0] = from[channels.blue];
      to[1] = from[channels.green];
      to[2] = from[channels.red];
    }
  }
  return {std::move(image), {}};
}

std::string EncodeBmp(const PixelImage& image) {
  if (!image.valid()) return {};
  // The buffer includes row padding, so it is also the image-size field and the file's pixel
  // payload.
  const auto pixel_bytes = static_cast<uint32_t>(image.bytes().size());
  const auto offset = static_cast<uint32_t>(kFileHeaderSize + kInfoHeaderSize);
  std::string out;
  out.reserve(offset + pixel_bytes);
  out += "BM";
  PutU32(out, offset + pixel_bytes);
  PutU32(out, 0);  // reserved
  PutU32(out, offset);
  PutU32(out, kInfoHeaderSize);
  PutU32(out, static_cast<uint32_t>(image.width()));
  PutU32(out, static_cast<uint32_t>(image.height()));  // positive: bottom-up, as the buffer is
  PutU16(out, 1);                                      // planes
  PutU16(out, 24);
  PutU32(out, 0);  // uncompressed
  PutU32(out, pixel_bytes);
  PutU32(out, 2835);  // 72 dots per inch
  PutU32(out, 2835);
  PutU32(out, 0);  // no palette
  PutU32(out, 0);
  out.append(reinterpret_cast<const char*>(image.bytes().data()), image.bytes().size());
  return out;
}

}  // namespace nimbo
