// Clue lines read as pixel signatures.
#include <gtest/gtest.h>

#include <string>

#include "gfx/line_signature.h"

namespace nimbo {
namespace {

constexpr Color kWhite = 0xFFFFFF;

TEST(LineSignature, WhiteRectangleListsEveryColumnOfEveryRow) {
  const PixelImage white(192, 9, kWhite);
  std::string row;
  for (int x = 0; x < 192; ++x) row += (x < 10 ? "0" : "") + std::to_string(x) + "-";
  row += ",";
  std::string expected;
  for (int y = 0; y < 9; ++y) expected += row;
  EXPECT_EQ(LineSignatureOf(white, {0, 0, 191, 8}, kWhite, 5), expected);
}

TEST(LineSignature, FormatToleranceAndEmptyResult) {
  PixelImage img(20, 3, 0);
  EXPECT_EQ(LineSignatureOf(img, {0, 0, 19, 2}, kWhite, 5), "");
  img.Set(3, 0, MakeColor(250, 250, 250));
  img.Set(4, 0, kWhite);
  img.Set(12, 0, kWhite);
  img.Set(5, 2, MakeColor(249, 255, 255));  // one channel 6 away: no match
  EXPECT_EQ(LineSignatureOf(img, {0, 0, 19, 2}, kWhite, 5), "03-04-12-,,,");
  // Positions count from the rectangle's left column; outside the image reads as black.
  EXPECT_EQ(LineSignatureOf(img, {2, 0, 30, 1}, kWhite, 5), "01-02-10-,,");
  // A row above the image reads as black beside rows read in place; black matches black.
  EXPECT_EQ(LineSignatureOf(img, {0, -1, 19, 0}, kWhite, 5), ",03-04-12-,");
  EXPECT_EQ(LineSignatureOf(img, {10, -1, 12, 0}, 0, 0), "00-01-02-,00-01-,");
}

}  // namespace
}  // namespace nimbo
