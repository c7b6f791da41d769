// libcurl transfers into memory, written to the file once complete.
#include "linux/curl_downloader.h"

#include <curl/curl.h>

#include <charconv>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

namespace nimbo::linux_backend {
namespace {

// What one transfer collects: the body, and the Content-Length the final answer announced.
struct Transfer {
  size_t max_bytes;
  std::string body;
  std::optional<std::string> content_length;  // the header's raw value, when there was one
};

size_t AppendBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  // Returning less than was given stops the transfer (CURLE_WRITE_ERROR).
  if (size * count > t->max_bytes - t->body.size()) return 0;
  t->body.append(data, size * count);
  return size * count;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// Headers of every answer on the way arrive here; a status line starts a new answer, so only
// the final one's Content-Length is kept.
size_t NoteHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) t->content_length.reset();
  const size_t colon = line.find(':');
  constexpr std::string_view kName = "content-length";
  if (colon == kName.size() && curl_strnequal(line.data(), kName.data(), kName.size())) {
    t->content_length = std::string(Trimmed(line.substr(colon + 1)));
  }
  return size * count;
}

// A body is whole when it is what the final answer announced, or when nothing was announced.
bool MatchesAnnouncedLength(const Transfer& t) {
  if (!t.content_length) return true;
  const std::string& text = *t.content_length;
  uint64_t announced = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), announced);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size() && announced == t.body.size();
}

bool WriteWhole(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

// A non-zero answer aborts the transfer (CURLE_ABORTED_BY_CALLBACK).
int StopWhenCancelled(void* cancelled, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(cancelled)->load() ? 1 : 0;
}

bool IsHttps(const std::string& url) {
  return url.size() >= 8 && curl_strnequal(url.c_str(), "https://", 8);
}

}  // namespace

CurlDownloader::CurlDownloader(DownloadTimeouts timeouts, size_t max_bytes, std::string ca_file)
    : timeouts_(timeouts), max_bytes_(max_bytes), ca_file_(std::move(ca_file)) {
  // curl_global_init is not safe to run on two threads at once.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

uint32_t CurlDownloader::DownloadToFile(const std::string& url, const std::string& path) {
  if (cancelled_) return platform::kDownloadFailure;
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) return platform::kOutOfMemory;
  Transfer transfer{max_bytes_, {}, std::nullopt};
  CURL* h = curl.get();
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
  // A secure address must not be redirected to a plain one.
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, IsHttps(url) ? "https" : "http,https");
  if (!ca_file_.empty()) {
    curl_easy_setopt(h, CURLOPT_CAINFO, ca_file_.c_str());
    curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
  }
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // timeouts without signals: we run on a worker thread
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, timeouts_.connect_seconds);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, timeouts_.stall_seconds);
  curl_easy_setopt(h, CURLOPT_TIMEOUT, timeouts_.total_seconds);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &AppendBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &NoteHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &StopWhenCancelled);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &cancelled_);
  // An announced length over the limit is refused before the body comes.
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(max_bytes_));

  // A body cut short of its Content-Length ends in CURLE_PARTIAL_FILE, so any error is a failure.
  if (curl_easy_perform(h) != CURLE_OK) return platform::kDownloadFailure;
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  // 200 is the only answer that carries the file: 204 and 304 bring none, 206 only part of it.
  constexpr long kOk = 200;
  if (status != kOk || transfer.body.empty() || !MatchesAnnouncedLength(transfer)) {
    return platform::kDownloadFailure;
  }
  return WriteWhole(path, transfer.body) ? 0u : platform::kDownloadFailure;
}

void CurlDownloader::DropCache(const std::string& /*url*/) {}

void CurlDownloader::Cancel() {
  cancelled_ = true;
}

}  // namespace nimbo::linux_backend
