// Downloads with libcurl for the platform seam on Linux.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace nimbo::linux_backend {

struct DownloadTimeouts {
  long connect_seconds = 20;
  // A transfer slower than one byte a second for this long is given up.
  long stall_seconds = 30;
  long total_seconds = 600;
};

// Follows redirects (an https address only to https). A server that cannot be reached, an HTTP
// status of 400 or more, a body shorter than its Content-Length and a timeout all give
// kDownloadFailure and leave `path` untouched: the file is written only once the body is whole.
class CurlDownloader : public platform::Downloader {
 public:
  explicit CurlDownloader(DownloadTimeouts timeouts = {});
  uint32_t DownloadToFile(const std::string& url, const std::string& path) override;
  // libcurl keeps no copies between transfers, so there is nothing to drop.
  void DropCache(const std::string& url) override;

 private:
  DownloadTimeouts timeouts_;
};

}  // namespace nimbo::linux_backend
