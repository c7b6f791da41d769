// Downloads against the loopback server: only a whole, successful answer reaches the file.
#include "linux/curl_downloader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "linux/http_server.h"
#include "settings/temp_folder.h"

namespace nimbo {
namespace {

using namespace linux_backend;  // Reply and its makers, LoopbackServer
using namespace test;

// A 1 second stall limit keeps the stalled-transfer case short.
constexpr linux_backend::DownloadTimeouts kQuick{
    .connect_seconds = 5, .stall_seconds = 1, .total_seconds = 20};
// This is written to the target before each download. Finding it unchanged afterwards shows that a
// failed download left the file alone.
const std::string kOld = "old contents\r\n";
// A small download limit, so the cases can pass it.
constexpr size_t kLimit = 64;
const std::string kBody = "K:S\r\nANSWER\r\n";

// An expected_result of 0 means success. Each failing case expects kDownloadFailure.
struct DownloadCase {
  const char* name;
  Reply reply;
  uint32_t expected_result;
  // nullopt means the file must not exist.
  std::optional<std::string> expected_file;  // what the target holds afterwards
};

TEST(CurlDownloader, WritesOnlyWholeSuccessfulAnswers) {
  // At kLimit = 64, a body of 64 bytes is written and one of 65 is refused. A body of 256 bytes is
  // refused even without a Content-Length, so the limit holds whether or not the length is
  // announced.
  const DownloadCase cases[] = {
      {"200", Ok(kBody), 0, kBody},
      {"200 without a Content-Length", Announcing(kBody, ""), 0, kBody},
      {"empty 200", Ok(""), platform::kDownloadFailure, kOld},
      {"204 no content", Status(204, ""), platform::kDownloadFailure, kOld},
      {"304 not modified", Status(304, ""), platform::kDownloadFailure, kOld},
      {"206 partial content", Status(206, kBody), platform::kDownloadFailure, kOld},
      {"unparsable Content-Length", Announcing("1.1\r\n", "five"), platform::kDownloadFailure, kOld},
      {"negative Content-Length", Announcing(kBody, "-1"), platform::kDownloadFailure, kOld},
      {"body at the limit", Ok(std::string(kLimit, 'x')), 0, std::string(kLimit, 'x')},
      {"announced body over the limit", Ok(std::string(kLimit + 1, 'x')), platform::kDownloadFailure, kOld},
      {"unannounced body over the limit", Announcing(std::string(4 * kLimit, 'x'), ""),
       platform::kDownloadFailure, kOld},
      {"404", Status(404, "missing"), platform::kDownloadFailure, kOld},
      {"500 error page", Status(500, "<html>oops</html>"), platform::kDownloadFailure, kOld},
      {"body cut short", Truncated(kBody, 5), platform::kDownloadFailure, kOld},
      {"headers only", Truncated(kBody, 0), platform::kDownloadFailure, kOld},
      {"connection closed unanswered", ClosedEarly(), platform::kDownloadFailure, kOld},
      {"stalled transfer times out", Stalled(kBody, 3), platform::kDownloadFailure, kOld},
      {"redirect followed", Redirect(302, "/target"), 0, kBody},
      {"redirect to a missing file", Redirect(301, "/nowhere"), platform::kDownloadFailure, kOld},
  };
  // Each case gets a new folder and server, so no file or request count carries over between
  // cases.
  for (const auto& c : cases) {
    test::TempFolder folder;
    linux_backend::LoopbackServer server;
    server.Set("/file", c.reply);
    // This path answers the followed redirect. "/nowhere" is never set, so the other redirect ends
    // at a missing file.
    server.Set("/target", Ok(kBody));
    folder.Write("out.txt", kOld);
    // The limit passed here is the one the body-size cases test.
    linux_backend::CurlDownloader downloader(kQuick, kLimit);
    EXPECT_EQ(downloader.DownloadToFile(server.base() + "/file", folder / "out.txt"), c.expected_result)
        << c.name;
    EXPECT_EQ(folder.Read("out.txt"), c.expected_file) << c.name;
  }
}

TEST(CurlDownloader, UnreachableServerFails) {
  std::string base;
  {
    linux_backend::LoopbackServer gone;
    base = gone.base();
  }
  test::TempFolder folder;
  // This downloader is built without a size limit argument.
  linux_backend::CurlDownloader downloader(kQuick);
  EXPECT_EQ(downloader.DownloadToFile(base + "/file", folder / "out.txt"), platform::kDownloadFailure);
  // The target did not exist before, and a failed download must not create it.
  EXPECT_FALSE(folder.Read("out.txt").has_value());
}

// The program closing: a transfer that hangs for good breaks off once cancelled, and the
// downloader takes no more. The wait is for that state, in time a loaded machine needs; the
// stall alone would last far longer.
TEST(CurlDownloader, CancelBreaksOffAHangingTransfer) {
  test::TempFolder folder;
  linux_backend::LoopbackServer server;
  server.Set("/file", Stalled(kBody, 3));
  folder.Write("out.txt", kOld);
  // The stall and total limits are far longer than the wait below, so only Cancel can end this
  // transfer in time.
  linux_backend::CurlDownloader downloader({.connect_seconds = 5, .stall_seconds = 90, .total_seconds = 90});
  // The download runs on another thread so this thread stays free to cancel it.
  auto result = std::async(std::launch::async, [&] {
    return downloader.DownloadToFile(server.base() + "/file", folder / "out.txt");
  });
  // Polls for up to 30 s until the request reaches the server, so Cancel comes during the
  // transfer, not before it.
  for (int waited_ms = 0; server.requests("/file") == 0 && waited_ms < 30000; waited_ms += 10)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(server.requests("/file"), 1);
  downloader.Cancel();
  ASSERT_EQ(result.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "the transfer went on";
  EXPECT_EQ(result.get(), platform::kDownloadFailure);
  EXPECT_EQ(folder.Read("out.txt"), kOld);
  // Now the server would answer well, so a failure here can only come from the cancelled
  // downloader. The request count of 1 shows it never asked again.
  server.Set("/file", Ok(kBody));
  EXPECT_EQ(downloader.DownloadToFile(server.base() + "/file", folder / "out.txt"),
            platform::kDownloadFailure);
  EXPECT_EQ(server.requests("/file"), 1) << "a cancelled downloader asked the server again";
}

}  // namespace
}  // namespace nimbo
