// libcurl transfers into memory, written to the file once complete.
#include "linux/curl_downloader.h"

#include <curl/curl.h>

#include <fstream>
#include <memory>
#include <mutex>

namespace nimbo::linux_backend {
namespace {

size_t AppendBody(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

bool WriteWhole(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

bool IsHttps(const std::string& url) {
  return url.size() >= 8 && curl_strnequal(url.c_str(), "https://", 8);
}

}  // namespace

CurlDownloader::CurlDownloader(DownloadTimeouts timeouts) : timeouts_(timeouts) {
  // curl_global_init is not safe to run on two threads at once.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

uint32_t CurlDownloader::DownloadToFile(const std::string& url, const std::string& path) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) return platform::kOutOfMemory;
  std::string body;
  CURL* h = curl.get();
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
  // A secure address must not be redirected to a plain one.
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, IsHttps(url) ? "https" : "http,https");
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // timeouts without signals: we run on a worker thread
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, timeouts_.connect_seconds);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, timeouts_.stall_seconds);
  curl_easy_setopt(h, CURLOPT_TIMEOUT, timeouts_.total_seconds);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &AppendBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);

  // A body cut short of its Content-Length ends in CURLE_PARTIAL_FILE, so any error is a failure.
  if (curl_easy_perform(h) != CURLE_OK) return platform::kDownloadFailure;
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  if (status >= 400) return platform::kDownloadFailure;
  return WriteWhole(path, body) ? 0u : platform::kDownloadFailure;
}

void CurlDownloader::DropCache(const std::string& /*url*/) {}

}  // namespace nimbo::linux_backend
