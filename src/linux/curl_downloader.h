// Downloads with libcurl for the platform seam on Linux.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "update/updater.h"

namespace nimbo::linux_backend {

struct DownloadTimeouts {
  long connect_seconds = 20;
  // A transfer slower than one byte a second for this long is given up.
  long stall_seconds = 30;
  long total_seconds = 600;
};

// Follows redirects (an https address only to https). Only a final status of 200 with a body
// counts: a server that cannot be reached, any other status (204 and 304 included), an empty
// body, a Content-Length that is not a number or not the body's length, a body over `max_bytes`
// (stopped as soon as it passes, or refused up front when announced) and a timeout all give
// kDownloadFailure and leave `path` untouched: the file is written only once the body is whole.
//
// A secure address's certificate is always verified, against the system's authorities or,
// when `ca_file` names a PEM file, against the certificates in it alone (a test server's own).
class CurlDownloader : public platform::Downloader {
 public:
  explicit CurlDownloader(DownloadTimeouts timeouts = {}, size_t max_bytes = kMaxDownloadBytes,
                          std::string ca_file = {});
  uint32_t DownloadToFile(const std::string& url, const std::string& path) override;
  // libcurl keeps no copies between transfers, so there is nothing to drop.
  void DropCache(const std::string& url) override;
  // The transfer under way stops at its next progress call (libcurl makes one about every second
  // even while nothing arrives), and later ones fail at once.
  void Cancel() override;

 private:
  DownloadTimeouts timeouts_;
  size_t max_bytes_;
  std::string ca_file_;
  std::atomic<bool> cancelled_{false};
};

}  // namespace nimbo::linux_backend
