#include "linux/png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace nimbo::linux_backend {
namespace {

// Everything libpng's callbacks touch is plain data, so its longjmp skips no destructor.
struct ReadState {
  const uint8_t* data;
  size_t size;
  size_t pos;
  char error[160];
};

void OnError(png_structp png, png_const_charp message) {
  auto* state = static_cast<ReadState*>(png_get_error_ptr(png));
  std::snprintf(state->error, sizeof state->error, "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
  auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
  if (count > state->size - state->pos) png_error(png, "truncated PNG data");
  std::memcpy(out, state->data + state->pos, count);
  state->pos += count;
}

// Sets up the conversions to 8-bit blue, green, red and reads the size. The only function
// with a setjmp: it holds no C++ object, and the caller owns the image.
// `stored_bits` is the bits of one pixel as stored, before the conversions.
bool ReadHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height, int* stored_bits) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_user_limits(png, PixelImage::kMaxSide, PixelImage::kMaxSide);
  png_read_info(png, info);
  *stored_bits = png_get_channels(png, info) * png_get_bit_depth(png, info);
  const int colour_type = png_get_color_type(png, info);
  const int bit_depth = png_get_bit_depth(png, info);
  if (colour_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colour_type == PNG_COLOR_TYPE_GRAY && bit_depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (bit_depth == 16) png_set_scale_16(png);
  if (colour_type == PNG_COLOR_TYPE_GRAY || colour_type == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  // Also after expansion: a palette's transparency entries become an alpha channel.
  png_set_strip_alpha(png);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  *width = png_get_image_width(png, info);
  *height = png_get_image_height(png, info);
  if (png_get_channels(png, info) != 3 || png_get_rowbytes(png, info) != 3 * static_cast<size_t>(*width)) {
    png_error(png, "unexpected PNG layout after conversion");
  }
  return true;
}

uint32_t BigEndian32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

// The bytes of all IDAT chunks, walked from the chunk headers; a broken chain ends the count
// (libpng reports it later).
uint64_t CompressedBytes(std::string_view bytes) {
  uint64_t total = 0;
  size_t at = 8;
  while (bytes.size() - at >= 12) {
    const auto* chunk = reinterpret_cast<const uint8_t*>(bytes.data()) + at;
    const uint32_t length = BigEndian32(chunk);
    if (std::memcmp(chunk + 4, "IDAT", 4) == 0) total += length;
    if (std::memcmp(chunk + 4, "IEND", 4) == 0 || length > bytes.size() - at - 12) break;
    at += 12 + static_cast<size_t>(length);
  }
  return total;
}

// Why a header's size cannot be believed, or nothing. Checked before the image is allocated.
std::string ImplausibleSize(uint64_t width, uint64_t height, int stored_bits, std::string_view bytes) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  if (width * height > static_cast<uint64_t>(kMaxPngPixels)) {
    return "PNG of " + size + " is over the limit of " + std::to_string(kMaxPngPixels) + " pixels";
  }
  // The filtered rows before compression: at least every pixel's bits.
  const uint64_t raw_bytes = (width * height * static_cast<uint64_t>(stored_bits) + 7) / 8;
  if (CompressedBytes(bytes) < raw_bytes / kMaxDeflateRatio) {
    return "PNG data too short for its size of " + size;
  }
  return {};
}

bool ReadRows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

DecodedImage DecodePng(std::string_view bytes) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  if (bytes.size() < 8 || png_sig_cmp(data, 0, 8) != 0) return {PixelImage(), "not a PNG file"};
  ReadState state{data, bytes.size(), 0, "corrupt PNG data"};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
  if (!png) return {PixelImage(), "cannot start libpng"};
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return {PixelImage(), "cannot start libpng"};
  }
  png_set_read_fn(png, &state, ReadBytes);

  DecodedImage result;
  png_uint_32 width = 0, height = 0;
  int stored_bits = 0;
  if (ReadHeader(png, info, &width, &height, &stored_bits)) {
    result.error = ImplausibleSize(width, height, stored_bits, bytes);
  }
  if (result.error.empty() && width > 0) {
    result.image = PixelImage(static_cast<int32_t>(width), static_cast<int32_t>(height));
    // Row pointers top to bottom: the image's bottom-up buffer takes the rows where they belong.
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = result.image.Row(static_cast<int32_t>(y));
    if (!ReadRows(png, rows.data())) result.image = PixelImage();
  }
  if (!result.image.valid() && result.error.empty()) result.error = std::string("bad PNG: ") + state.error;
  png_destroy_read_struct(&png, &info, nullptr);
  return result;
}

std::optional<std::string> EncodePng(const PixelImage& image) {
  if (!image.valid()) return std::nullopt;
  png_image desc;
  std::memset(&desc, 0, sizeof desc);
  desc.version = PNG_IMAGE_VERSION;
  desc.width = static_cast<png_uint_32>(image.width());
  desc.height = static_cast<png_uint_32>(image.height());
  desc.format = PNG_FORMAT_BGR;
  // A negative stride tells libpng the first stored row is the bottom one.
  const png_int_32 row_stride = -image.stride();
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&desc, nullptr, &size, 0, image.bytes().data(), row_stride, nullptr)) {
    png_image_free(&desc);
    return std::nullopt;
  }
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&desc, out.data(), &size, 0, image.bytes().data(), row_stride, nullptr)) {
    png_image_free(&desc);
    return std::nullopt;
  }
  out.resize(size);
  return out;
}

}  // namespace nimbo::linux_backend
