// One image comparison for every test: names the first differing pixel and leaves both images
// as PNG files to look at.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "gfx/image.h"
#include "linux/image_file.h"

namespace nimbo::test {

inline std::string DescribeColor(Color c) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%06x", static_cast<unsigned>(c));
  return text;
}

// Writes actual and expected into the temp folder under the running test's name and returns
// the folder, so a failure message can point at the pictures.
inline std::string SaveComparison(const PixelImage& actual, const PixelImage& expected) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "image";
  std::replace(name.begin(), name.end(), '/', '_');
  const auto folder = std::filesystem::temp_directory_path() / "nimbo-image-compare";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (actual.valid()) linux_backend::SaveImageFile((folder / (name + "-actual.png")).string(), actual);
  if (expected.valid()) linux_backend::SaveImageFile((folder / (name + "-expected.png")).string(), expected);
  return (folder / name).string() + "-{actual,expected}.png";
}

// Use as EXPECT_TRUE(ImagesEqual(actual, expected)).
inline ::testing::AssertionResult ImagesEqual(const PixelImage& actual, const PixelImage& expected) {
  if (actual.width() != expected.width() || actual.height() != expected.height()) {
    return ::testing::AssertionFailure()
           << "size " << actual.width() << "x" << actual.height() << ", expected " << expected.width() << "x"
           << expected.height() << "; see " << SaveComparison(actual, expected);
  }
  for (int32_t y = 0; y < actual.height(); ++y) {
    for (int32_t x = 0; x < actual.width(); ++x) {
      if (actual.At(x, y) != expected.At(x, y)) {
        return ::testing::AssertionFailure()
               << "first difference at (" << x << ", " << y << "): " << DescribeColor(actual.At(x, y))
               << ", expected " << DescribeColor(expected.At(x, y)) << "; see "
               << SaveComparison(actual, expected);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace nimbo::test
