// Whole-file reads with a limit: every failure is reported, none gives part of a file.
#include "linux/read_file.h"

#include <gtest/gtest.h>

#include "linux/files.h"
#include "settings/temp_folder.h"

namespace nimbo::linux_backend {
namespace {

// ReadFileAtMost returns either the whole file or no bytes with a reason. The limit is inclusive,
// so ten bytes pass a limit of 10 and fail at 9.
TEST(ReadFileAtMost, ReportsEveryFailureAndNeverGivesPart) {
  test::TempFolder folder;
  folder.Write("ten.txt", "0123456789");
  folder.Write("empty.txt", "");
  // /dev/zero never ends, /proc/self/mem fails with an input/output error, and /proc/self/status
  // reports no size yet has content.
  const struct {
    const char* name;
    std::string path;
    size_t max_bytes;
    std::optional<std::string> bytes;
    const char* error;  // a part of the reason
  } cases[] = {
      {"within the limit", folder / "ten.txt", 10, "0123456789", ""},
      {"one byte over the limit", folder / "ten.txt", 9, std::nullopt, "larger than the limit of 9 bytes"},
      {"empty file", folder / "empty.txt", 0, "", ""},
      {"missing file", folder / "none.txt", 10, std::nullopt, "cannot open: No such file"},
      {"a folder", folder.path(), 10, std::nullopt, "is a directory"},
      {"endless device", "/dev/zero", 4096, std::nullopt, "larger than the limit of 4 KiB"},
      {"device with a read error", "/proc/self/mem", 4096, std::nullopt, "cannot read: Input/output error"},
      {"file that tells no size", "/proc/self/status", 1 << 20, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    const FileBytes got = ReadFileAtMost(c.path, c.max_bytes);
    // A case expects success when it gives bytes or an empty reason; the status file has neither,
    // so it must succeed without its content being pinned.
    if (c.bytes || std::string_view(c.error).empty()) {
      ASSERT_TRUE(got.bytes.has_value()) << c.name << ": " << got.error;
      if (c.bytes) {
        EXPECT_EQ(*got.bytes, *c.bytes) << c.name;
      }
      EXPECT_TRUE(got.error.empty()) << c.name;
    } else {
      EXPECT_FALSE(got.bytes.has_value()) << c.name;
      EXPECT_NE(got.error.find(c.error), std::string::npos) << c.name << ": " << got.error;
    }
  }
  // A file that tells no size is read whole all the same.
  EXPECT_NE(ReadFileAtMost("/proc/self/status", 1 << 20).bytes->find("Name:"), std::string::npos);
}

// RealFiles drops the reason: an oversized file, a read error or an endless device all read as
// nullopt, while a file at exactly the limit reads whole.
TEST(RealFiles, ReadErrorsAndOversizedFilesReadAsNothing) {
  test::TempFolder folder;
  folder.Write("ten.txt", "0123456789");
  RealFiles files(folder.path());
  EXPECT_EQ(files.ReadAtMost(folder / "ten.txt", 10), "0123456789");
  EXPECT_EQ(files.ReadAtMost(folder / "ten.txt", 9), std::nullopt);
  EXPECT_EQ(files.Read("/proc/self/mem"), std::nullopt);
  EXPECT_EQ(files.ReadAtMost("/dev/zero", 100), std::nullopt);
}

}  // namespace
}  // namespace nimbo::linux_backend
