// The program's artwork: the committed files are what the generator draws today, and each
// picture has the size and the looks the windows that show it rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "art/art.h"
#include "gfx/bmp.h"
#include "ui/hint_display.h"
#include "ui/main_window.h"

namespace nimbo::art {
namespace {

const std::filesystem::path kFolder = std::filesystem::path(NIMBO_SOURCE_DIR) / "resources" / "ui";

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

uint32_t U16(const std::string& b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8;
}
uint32_t U32(const std::string& b, size_t at) {
  return U16(b, at) | U16(b, at + 2) << 16;
}

TEST(Art, CommittedFilesAreWhatTheGeneratorDrawsToday) {
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(kFolder))
    files.insert(entry.path().filename());
  std::set<std::string> drawn;
  for (const auto& [id, image] : DrawBitmaps()) {
    const std::string name = std::to_string(id) + ".bmp";
    drawn.insert(name);
    EXPECT_TRUE(ReadBytes(kFolder / name) == EncodeBmp(image)) << name << ": run `nimbo art resources/ui`";
  }
  for (const auto& [id, bytes] : DrawIcons()) {
    const std::string name = std::to_string(id) + ".ico";
    drawn.insert(name);
    EXPECT_TRUE(ReadBytes(kFolder / name) == bytes) << name << ": run `nimbo art resources/ui`";
  }
  EXPECT_EQ(files, drawn);
}

TEST(Art, SkinAndMarkerHaveTheirSizes) {
  const auto bitmaps = DrawBitmaps();
  const PixelImage& skin = bitmaps.at(ui::kSkinBitmap);
  EXPECT_EQ(skin.width(), ui::kSkinSize.x);
  EXPECT_EQ(skin.height(), ui::kSkinSize.y);
  // The marker is drawn with white transparent: white around a red pointer.
  const PixelImage& marker = bitmaps.at(ui::NimboDisplay::kMarkerBitmap);
  ASSERT_EQ(marker.width(), 23);
  ASSERT_EQ(marker.height(), 23);
  EXPECT_EQ(marker.At(0, 0), MakeColor(255, 255, 255));
  EXPECT_EQ(marker.At(22, 0), MakeColor(255, 255, 255));
  const Color tip = marker.At(11, 15);
  EXPECT_GT(RedOf(tip), 150);
  EXPECT_LT(GreenOf(tip), 80);
}

int Saturation(Color c) {
  const int r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
  return std::max({r, g, b}) - std::min({r, g, b});
}

// Every look has four distinct faces of the button's size; the disabled one is grey.
TEST(Art, EveryButtonLookHasFourDistinctFaces) {
  const auto bitmaps = DrawBitmaps();
  for (const ui::ButtonLook look :
       {ui::ButtonLook::kAutoPlay, ui::ButtonLook::kStop, ui::ButtonLook::kShowHint,
        ui::ButtonLook::kPlayHint, ui::ButtonLook::kCollapse, ui::ButtonLook::kExpand}) {
    const ui::FaceSet& ids = ui::FacesOf(look);
    SCOPED_TRACE(std::string(ids.label));
    std::vector<const PixelImage*> faces;
    for (const int id : {ids.normal, ids.hover, ids.pressed, ids.disabled}) {
      ASSERT_TRUE(bitmaps.count(id)) << id;
      const PixelImage& face = bitmaps.at(id);
      EXPECT_EQ(face.width(), ui::kButtonWidth);
      EXPECT_EQ(face.height(), ui::kButtonHeight);
      faces.push_back(&face);
    }
    for (size_t a = 0; a < faces.size(); ++a) {
      for (size_t b = a + 1; b < faces.size(); ++b) EXPECT_FALSE(*faces[a] == *faces[b]) << a << " vs " << b;
    }
    // Beside the label: the face's own colour, saturated, and nearly grey when disabled.
    EXPECT_GT(Saturation(faces[0]->At(4, ui::kButtonHeight / 2)), 24);
    EXPECT_LE(Saturation(faces[3]->At(4, ui::kButtonHeight / 2)), 16);
  }
}

// An .ico as Windows reads it: the directory, then for each image a header of twice the
// height, 32-bit pixels and an AND mask that is set exactly where the picture is transparent.
TEST(Art, IconsAreWellFormedIcoFiles) {
  const auto icons = DrawIcons();
  const struct {
    int id;
    std::vector<uint32_t> sizes;
  } kCases[] = {{128, {32, 16}}, {133, {16}}, {134, {16}}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.id);
    const std::string& ico = icons.at(c.id);
    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(U16(ico, 0), 0u);
    EXPECT_EQ(U16(ico, 2), 1u);
    ASSERT_EQ(U16(ico, 4), c.sizes.size());
    for (size_t i = 0; i < c.sizes.size(); ++i) {
      const size_t entry = 6 + 16 * i;
      const uint32_t n = c.sizes[i];
      EXPECT_EQ(static_cast<uint8_t>(ico[entry]), n);
      EXPECT_EQ(U16(ico, entry + 6), 32u);
      const uint32_t size = U32(ico, entry + 8);
      const uint32_t offset = U32(ico, entry + 12);
      ASSERT_LE(offset + size, ico.size());
      EXPECT_EQ(U32(ico, offset), 40u);
      EXPECT_EQ(U32(ico, offset + 4), n);
      EXPECT_EQ(U32(ico, offset + 8), 2 * n);
      EXPECT_EQ(size, 40 + 4 * n * n + (n + 31) / 32 * 4 * n);
      // The top-left pixel (the last row stored) is transparent: alpha 0 and its mask bit set.
      const size_t top_row = offset + 40 + 4 * n * (n - 1);
      EXPECT_EQ(static_cast<uint8_t>(ico[top_row + 3]), 0u);
      const size_t mask_top_row = offset + 40 + 4 * n * n + (n + 31) / 32 * 4 * (n - 1);
      EXPECT_EQ(static_cast<uint8_t>(ico[mask_top_row]) & 0x80, 0x80);
    }
  }
}

}  // namespace
}  // namespace nimbo::art
