// A small HTTP/1.1 server on 127.0.0.1 standing in for the maker's update server (nimbo play,
// download tests): an ephemeral port, one connection at a time, every answer closes its
// connection. Each path answers as told; unknown paths get 404. The replies can also break
// off, stall or redirect, so tests can check how downloads fail.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "linux/loopback_socket.h"

namespace nimbo::linux_backend {

struct Reply {
  int status = 200;
  std::string body;
  // Sends only this many bytes of the body (the headers still announce all of it), then closes.
  std::optional<size_t> truncate_after;
  // Closes the connection without answering.
  bool close_early = false;
  // After what it sends, keeps the connection open and silent until the client gives up.
  bool stall = false;
  // A Location header, for redirects.
  std::string location;
  // Sent as the Content-Length header in place of the body's size; "" leaves the header out.
  std::optional<std::string> content_length;
};

inline Reply Ok(std::string body) {
  Reply r;
  r.body = std::move(body);
  return r;
}
inline Reply Status(int status, std::string body) {
  Reply r = Ok(std::move(body));
  r.status = status;
  return r;
}
inline Reply Truncated(std::string body, size_t sent) {
  Reply r = Ok(std::move(body));
  r.truncate_after = sent;
  return r;
}
inline Reply Stalled(std::string body, size_t sent) {
  Reply r = Truncated(std::move(body), sent);
  r.stall = true;
  return r;
}
inline Reply ClosedEarly() {
  Reply r;
  r.close_early = true;
  return r;
}
inline Reply Announcing(std::string body, std::string content_length) {
  Reply r = Ok(std::move(body));
  r.content_length = std::move(content_length);
  return r;
}
inline Reply Redirect(int status, std::string location) {
  Reply r = Status(status, "");
  r.location = std::move(location);
  return r;
}

class LoopbackServer {
 public:
  LoopbackServer() {
    const ListeningSocket s = ListenOnLoopback(0, 16);
    listen_fd_ = s.fd;
    port_ = s.port;
    thread_ = std::thread([this] { Run(); });
  }

  ~LoopbackServer() {
    stop_ = true;
    thread_.join();
    ::close(listen_fd_);
  }

  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  void Set(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
  }
  int port() const { return port_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // How many requests for `path` arrived.
  int requests(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto it = counts_.find(path);
    return it == counts_.end() ? 0 : it->second;
  }
  int total_requests() const {
    std::lock_guard lock(mutex_);
    int total = 0;
    for (const auto& [path, count] : counts_) total += count;
    return total;
  }

 private:
  // Waits up to `ms` for `fd` to become readable; false on timeout or when stopping.
  bool WaitReadable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return !stop_ && ::poll(&p, 1, ms) > 0;
  }

  void Run() {
    while (!stop_) {
      if (!WaitReadable(listen_fd_, 20)) continue;
      const int fd = ::accept(listen_fd_, nullptr, nullptr);
      if (fd < 0) continue;
      Serve(fd);
      ::close(fd);
    }
  }

  void Serve(int fd) {
    std::string request;
    char buf[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      if (!WaitReadable(fd, 2000)) return;
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return;
      request.append(buf, static_cast<size_t>(n));
    }
    const size_t start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);
    Reply reply;
    {
      std::lock_guard lock(mutex_);
      ++counts_[path];
      const auto it = replies_.find(path);
      if (it != replies_.end()) {
        reply = it->second;
      } else {
        reply.status = 404;
        reply.body = "not found";
      }
    }
    if (reply.close_early) return;
    const std::string length = reply.content_length.value_or(std::to_string(reply.body.size()));
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " Status\r\n";
    if (!length.empty()) out += "Content-Length: " + length + "\r\n";
    out += "Connection: close\r\n";
    if (!reply.location.empty()) out += "Location: " + reply.location + "\r\n";
    out += "\r\n";
    out += reply.body.substr(0, reply.truncate_after.value_or(reply.body.size()));
    ::send(fd, out.data(), out.size(), MSG_NOSIGNAL);
    if (reply.stall) {
      // Until the client hangs up (recv gives 0) or the server stops.
      while (!stop_) {
        if (WaitReadable(fd, 20) && ::recv(fd, buf, sizeof buf, 0) <= 0) break;
      }
    }
  }

  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::map<std::string, Reply> replies_;
  std::map<std::string, int> counts_;
  std::thread thread_;
};

}  // namespace nimbo::linux_backend
