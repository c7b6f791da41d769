#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "gfx/bmp.h"
#include "gfx/paint.h"
#include "gfx/pixel_util.h"
#include "image_compare.h"
#include "linux/folder_resources.h"
#include "screen/capture.h"
#include "screen/match.h"
#include "sim/backend.h"

namespace nimbo {
namespace {

using test::Gradient;
using test::ImagesEqual;

// Paints every pixel from its position and a tag, so the source of a pixel can be told.
class PatternClient : public sim::WindowClient {
 public:
  void Paint(PixelImage& canvas) override {
    for (int32_t y = 0; y < canvas.height(); ++y) {
      for (int32_t x = 0; x < canvas.width(); ++x) canvas.Set(x, y, Expected(x, y));
    }
  }
  Color Expected(int32_t x, int32_t y) const {
    // Neighbours differ by 3 in red or green, more than the tolerances the tests use.
    return MakeColor(static_cast<uint8_t>(3 * x), static_cast<uint8_t>(3 * y),
                     static_cast<uint8_t>(tag + x / 256 + 4 * (y / 256)));
  }
  uint8_t tag = 7;
};

class CaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("nimbo-capture-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    game_ = backend_.desktop.CreateWindow(
        {.class_name = "Game", .title = "game", .rect = {100, 50, 948, 650}, .client = &client_});
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }

  std::filesystem::path folder_;
  sim::SimBackend backend_;
  platform::WindowSystem& windows_ = backend_.desktop;
  platform::ScreenSource& screen_ = backend_.desktop;
  PatternClient client_;
  platform::WindowHandle game_ = platform::kNoWindow;
};

TEST_F(CaptureTest, SnapshotIsTheWindowRectangleTakenInclusive) {
  // The frame it is taken into holds an older picture of another size.
  PixelImage snap(20, 10, MakeColor(1, 2, 3));
  SnapshotWindow(windows_, screen_, game_, snap);
  ASSERT_EQ(snap.width(), 849);
  ASSERT_EQ(snap.height(), 601);
  EXPECT_EQ(snap.At(0, 0), client_.Expected(0, 0));
  EXPECT_EQ(snap.At(847, 599), client_.Expected(847, 599));
  // The extra column and row are the screen just past the window.
  EXPECT_EQ(snap.At(848, 600), sim::Desktop::kDefaultBackground);
  EXPECT_TRUE(ImagesEqual(snap, backend_.desktop.Capture({100, 50, 948, 650})));

  // A window that no longer exists leaves no snapshot behind.
  PixelImage gone = snap;
  SnapshotWindow(windows_, screen_, game_ + 1000, gone);
  EXPECT_FALSE(gone.valid());
}

// The scan takes its frame into the last one. Every pixel is taken again, and the part of a
// window off the screen reads black, not the older picture.
TEST_F(CaptureTest, FrameTakenIntoTheLastOneHoldsOnlyTheNewPicture) {
  PixelImage frame(849, 601, MakeColor(1, 2, 3));
  client_.tag = 40;
  backend_.desktop.Invalidate(game_);
  SnapshotWindow(windows_, screen_, game_, frame);
  EXPECT_TRUE(ImagesEqual(frame, backend_.desktop.Capture({100, 50, 948, 650})));

  backend_.desktop.MoveWindow(game_, {-300, -200, 548, 400});
  SnapshotWindow(windows_, screen_, game_, frame);
  ASSERT_EQ(frame.width(), 849);
  EXPECT_EQ(frame.At(0, 0), 0u);
  EXPECT_EQ(frame.At(299, 199), 0u);
  EXPECT_EQ(frame.At(300, 200), client_.Expected(300, 200));
  EXPECT_TRUE(ImagesEqual(frame, backend_.desktop.Capture({-300, -200, 548, 400})));
}

TEST_F(CaptureTest, OnlyTheDesktopHandleReadsTheLiveScreen) {
  PixelImage frame;
  SnapshotWindow(windows_, screen_, game_, frame);
  const Rect rect{10, 20, 10, 20};
  const PixelImage before = CaptureRect(windows_, screen_, frame, game_, rect);
  ASSERT_EQ(before.width(), 1);
  ASSERT_EQ(before.height(), 1);
  EXPECT_EQ(before.At(0, 0), client_.Expected(10, 20));

  client_.tag = 99;
  backend_.desktop.Invalidate(game_);
  // Any window but the desktop cuts from the snapshot, even our own main window's handle.
  EXPECT_TRUE(ImagesEqual(CaptureRect(windows_, screen_, frame, game_, rect), before));
  EXPECT_TRUE(ImagesEqual(CaptureRect(windows_, screen_, frame, platform::kNoWindow, rect), before));
  const PixelImage live =
      CaptureRect(windows_, screen_, frame, backend_.desktop.DesktopWindow(), {110, 70, 110, 70});
  EXPECT_EQ(live.At(0, 0), client_.Expected(10, 20));
  EXPECT_NE(live.At(0, 0), before.At(0, 0));
}

TEST_F(CaptureTest, CursorPreviewIsCentredOnTheCursor) {
  const Point cursors[] = {{500, 400}, {0, 0}};
  PixelImage preview;
  for (const Point cursor : cursors) {
    backend_.desktop.SetCursorPos(cursor);
    preview = CaptureAroundCursor(backend_.desktop, screen_);
    ASSERT_TRUE(preview.valid());
    EXPECT_TRUE(ImagesEqual(
        preview, backend_.desktop.Capture({cursor.x - 38, cursor.y - 32, cursor.x + 37, cursor.y + 31})));
    EXPECT_EQ(preview.width(), 76);
    EXPECT_EQ(preview.height(), 64);
  }
  // Near the corner the part off the screen is black.
  EXPECT_EQ(preview.At(0, 0), 0u);
}

TEST_F(CaptureTest, ReferenceBitmapsAreReadAfreshFromTheFolder) {
  linux_backend::FolderResources folder(folder_.string());
  const PixelImage picture = Gradient(4, 3);
  WriteFile("157.bmp", EncodeBmp(picture));
  WriteFile("158.bmp", "BM garbage");

  auto first = LoadTemplateBitmap(folder, 157);
  ASSERT_TRUE(first.has_value());
  EXPECT_TRUE(ImagesEqual(*first, picture));
  first->Set(0, 0, 0);  // a caller's copy is its own
  EXPECT_TRUE(ImagesEqual(*LoadTemplateBitmap(folder, 157), picture));
  // No cache: a replaced file is seen at the next load.
  WriteFile("157.bmp", EncodeBmp(Gradient(2, 2)));
  EXPECT_EQ(LoadTemplateBitmap(folder, 157)->width(), 2);

  EXPECT_FALSE(LoadTemplateBitmap(folder, 999).has_value());  // absent
  EXPECT_FALSE(LoadTemplateBitmap(folder, 158).has_value());  // unreadable
}

TEST_F(CaptureTest, SearchesAnswerInSourceCoordinates) {
  linux_backend::FolderResources folder(folder_.string());
  PixelImage frame;
  SnapshotWindow(windows_, screen_, game_, frame);
  // A 19 x 19 piece of the window at (300, 200) as reference 157.
  WriteFile("157.bmp", EncodeBmp(CropBitmap(frame, {300, 200, 318, 218})));
  const Rect rect{250, 150, 400, 300};

  EXPECT_EQ(FindBitmap(folder, frame, 157, rect, 0), (Point{309, 209}));
  EXPECT_EQ(FindBitmapPercent(folder, frame, 157, rect, 0, 10), (Point{309, 209}));
  EXPECT_EQ(FindBitmap(folder, frame, 157, {301, 150, 400, 300}, 0), std::nullopt);
  EXPECT_EQ(FindBitmap(folder, frame, 999, rect, 0), std::nullopt);

  // The tolerance is the caller's: shift every blue byte of the window by 2.
  client_.tag = 9;
  backend_.desktop.Invalidate(game_);
  SnapshotWindow(windows_, screen_, game_, frame);
  EXPECT_EQ(FindBitmap(folder, frame, 157, rect, 0), std::nullopt);
  EXPECT_EQ(FindBitmap(folder, frame, 157, rect, 2), (Point{309, 209}));

  // Colour primitives: the colour of (300, 200) shows nowhere else in the rectangle.
  const Color at_300_200 = client_.Expected(300, 200);
  EXPECT_EQ(CountColor(frame, at_300_200, rect, 0), 1);
  EXPECT_EQ(FindColorBounds(frame, at_300_200, rect, 0, 0), (Rect{300, 200, 300, 200}));
  EXPECT_EQ(FindColorBounds(frame, at_300_200, {0, 0, 10, 10}, 0, 0), std::nullopt);
}

TEST_F(CaptureTest, RepeatedSearchesInOneImageFindEveryCopy) {
  linux_backend::FolderResources folder(folder_.string());
  const PixelImage mark = Gradient(5, 5);
  WriteFile("311.bmp", EncodeBmp(mark));
  PixelImage image(30, 20, MakeColor(0xFF, 0xFF, 0xFF));
  const Point corners[] = {{20, 2}, {1, 1}, {12, 13}};
  for (const Point p : corners) test::Paste(image, mark, p.x, p.y);

  // Each hit is outlined in green, which no longer matches there.
  std::vector<Point> hits;
  while (auto hit = FindBitmapInImage(folder, image, 311, 0)) {
    hits.push_back(*hit);
    OutlineRect(image, RectAroundPoint(2, *hit));
    ASSERT_LE(hits.size(), 3u);
  }
  EXPECT_EQ(hits, (std::vector<Point>{{3, 3}, {22, 4}, {14, 15}}));
}

}  // namespace
}  // namespace nimbo
