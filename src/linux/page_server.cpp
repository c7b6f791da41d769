#include "linux/page_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <stdexcept>

#include "linux/loopback_socket.h"
#include "linux/read_file.h"

namespace nimbo::linux_backend {

namespace {

// Caps the buffered request, headers and body together, and the announced body length.
constexpr size_t kMaxRequestBytes = 1 << 16;
// A larger file makes ReadFileAtMost fail, which answers 404 with its error text.
constexpr size_t kMaxFileBytes = size_t{64} << 20;

// Matched on the extension as written: "page.HTML" gets application/octet-stream.
std::string ContentTypeOf(const std::filesystem::path& file) {
  const std::string ext = file.extension().string();
  if (ext == ".html") return "text/html; charset=utf-8";
  if (ext == ".js") return "text/javascript";
  // Browsers compile a module while it streams in only when it comes as application/wasm.
  if (ext == ".wasm") return "application/wasm";
  if (ext == ".png") return "image/png";
  if (ext == ".css") return "text/css";
  return "application/octet-stream";
}

HttpAnswer Text(int status, std::string body) {
  return {status, "text/plain; charset=utf-8", std::move(body)};
}

// The request's path as a path inside the folder, or nullopt when it would leave it.
std::optional<std::filesystem::path> FileOf(std::string_view path) {
  if (path.empty() || path[0] != '/') return std::nullopt;
  std::filesystem::path relative;
  size_t start = 1;
  // Splits on '/' including a trailing empty part: "/a//./b/" gives a, "", ".", b, "", so relative
  // a/b, then index.html because the path ends in '/'.
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    // Any ".." refuses the whole path, even one like "/a/../b" that would stay inside.
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") relative /= std::string(part);
    start = end + 1;
  }
  if (relative.empty() || path.back() == '/') relative /= "index.html";
  return relative;
}

}  // namespace

HttpAnswer AnswerRequest(const std::filesystem::path& folder, std::string_view method,
                         std::string_view target, std::string_view body, std::string& counters) {
  // The query string is cut off and ignored for files and counters alike.
  const std::string_view path = target.substr(0, target.find('?'));
  if (path == "/counters") {
    if (method == "POST") {
      // Replaces the text whole; Serve holds the mutex that guards `counters` around this call.
      counters = std::string(body);
      return Text(204, "");
    }
    if (method == "GET") return Text(200, counters);
    return Text(405, "GET or POST\n");
  }
  if (method != "GET") return Text(405, "GET only\n");
  // Percent-escapes are not decoded: the page's files have plain names, and an escaped ".." stays harmless.
  const auto relative = FileOf(path);
  if (!relative) return Text(403, "outside the folder\n");
  const std::filesystem::path file = folder / *relative;
  std::error_code ec;
  // A directory named without a trailing slash is not a regular file and answers 404, like a
  // missing file.
  if (!std::filesystem::is_regular_file(file, ec)) return Text(404, "not found\n");
  FileBytes read = ReadFileAtMost(file.string(), kMaxFileBytes);
  if (!read.bytes) return Text(404, read.error + "\n");
  return {200, ContentTypeOf(file), std::move(*read.bytes)};
}

// Throws from ListenOnLoopback, before any thread starts, when the port cannot be bound.
PageServer::PageServer(std::filesystem::path folder, uint16_t port) : folder_(std::move(folder)) {
  const ListeningSocket s = ListenOnLoopback(port, 32);
  listen_fd_ = s.fd;
  port_ = s.port;
  thread_ = std::thread([this] { Run(); });
}

PageServer::~PageServer() {
  stop_ = true;
  thread_.join();
  // Joined only after the accept thread ends, since Run is the other code that changes
  // connections_.
  for (auto& c : connections_) c.thread.join();
  ::close(listen_fd_);
}

std::string PageServer::counters() const {
  std::lock_guard lock(mutex_);
  return counters_;
}

void PageServer::Run() {
  while (!stop_) {
    pollfd p{listen_fd_, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    const int fd = ::accept(listen_fd_, nullptr, nullptr);
    if (fd < 0) continue;
    // A server left running for hours joins the connections that have ended as it goes.
    connections_.remove_if([](Connection& c) {
      if (!*c.done) return false;
      c.thread.join();
      return true;
    });
    // Shared by the thread, which sets it after closing its socket, and by its list entry, which
    // Run reads.
    auto done = std::make_shared<std::atomic<bool>>(false);
    connections_.push_back({std::thread([this, fd, done] {
                              Serve(fd);
                              ::close(fd);
                              *done = true;
                            }),
                            done});
  }
}

void PageServer::Serve(int fd) {
  std::string request;
  char buf[4096];
  // Headers first, then as much body as Content-Length says; a connection that stays silent
  // (a browser's spare one) is dropped when the server stops.
  auto read_more = [&]() {
    // True after one successful recv, so callers loop until their condition holds; false on
    // hang-up, error, stop, or a buffer past kMaxRequestBytes.
    while (!stop_) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return false;
      request.append(buf, static_cast<size_t>(n));
      return request.size() <= kMaxRequestBytes;
    }
    return false;
  };
  size_t header_end;
  while ((header_end = request.find("\r\n\r\n")) == std::string::npos) {
    if (!read_more()) return;
  }
  const std::string head = request.substr(0, header_end);
  size_t length = 0;
  // Visits each line after the request line; the last has no CRLF after it, so find gives npos and
  // substr takes the rest.
  for (size_t at = head.find("\r\n"); at != std::string::npos; at = head.find("\r\n", at + 2)) {
    const std::string line = head.substr(at + 2, head.find("\r\n", at + 2) - at - 2);
    const size_t colon = line.find(':');
    std::string name = line.substr(0, colon);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A later Content-Length overrides an earlier one; strtoul skips the space after the colon and
    // gives 0 for text that is no number.
    if (colon != std::string::npos && name == "content-length")
      length = std::strtoul(line.c_str() + colon + 1, nullptr, 10);
  }
  if (length > kMaxRequestBytes) return;
  // Headers ending at offset 100 with Content-Length 10 need 114 bytes buffered.
  while (request.size() < header_end + 4 + length) {
    if (!read_more()) return;
  }
  const size_t method_end = head.find(' ');
  const size_t target_end = head.find(' ', method_end + 1);
  // A request line without two spaces closes the connection without an answer.
  if (method_end == std::string::npos || target_end == std::string::npos) return;
  HttpAnswer answer;
  {
    // The answer, file read included, is built under the lock, so requests on separate threads are
    // answered one at a time.
    std::lock_guard lock(mutex_);
    answer = AnswerRequest(folder_, head.substr(0, method_end),
                           head.substr(method_end + 1, target_end - method_end - 1),
                           std::string_view(request).substr(header_end + 4, length), counters_);
  }
  std::string out = "HTTP/1.1 " + std::to_string(answer.status) +
                    " Status\r\nContent-Length: " + std::to_string(answer.body.size()) +
                    "\r\nConnection: close\r\nCache-Control: no-store\r\n";
  if (!answer.content_type.empty()) out += "Content-Type: " + answer.content_type + "\r\n";
  out += "\r\n" + answer.body;
  // send may take only part of the buffer, so it repeats from the unsent offset; MSG_NOSIGNAL
  // turns a closed peer into an error instead of SIGPIPE.
  for (size_t sent = 0; sent < out.size();) {
    const ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

}  // namespace nimbo::linux_backend
