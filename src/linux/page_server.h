// A small HTTP/1.1 server for a folder of web pages on 127.0.0.1 (nimbo practice serve): GET of
// the folder's files with their content types, and /counters, where the practice page posts its
// counters and a test reads the last text posted. One thread per connection, each answer closes
// its connection: browsers open several at once and some send nothing for a while.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace nimbo::linux_backend {

struct HttpAnswer {
  int status = 200;
  std::string content_type;
  std::string body;
};

// The answer for one request of a page folder; `counters` holds the last posted text. Kept apart
// from the sockets so the rules can be checked without them.
HttpAnswer AnswerRequest(const std::filesystem::path& folder, std::string_view method,
                         std::string_view target, std::string_view body, std::string& counters);

class PageServer {
 public:
  // Listens on 127.0.0.1:`port` (0 picks a free one). Throws std::runtime_error when it cannot.
  PageServer(std::filesystem::path folder, uint16_t port);
  ~PageServer();
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;

  uint16_t port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  std::string counters() const;

 private:
  void Run();
  void Serve(int fd);

  std::filesystem::path folder_;
  int listen_fd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::string counters_;
  struct Connection {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  std::list<Connection> connections_;  // touched by the accepting thread only
  std::thread thread_;
};

}  // namespace nimbo::linux_backend
