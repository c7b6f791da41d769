// A listening TCP socket on 127.0.0.1, for the servers the tests and nimbo start.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace nimbo::linux_backend {

struct ListeningSocket {
  int fd = -1;
  uint16_t port = 0;  // the one bound, when 0 was asked for
};

// Listens on 127.0.0.1:`port`, 0 for a free port. Throws std::runtime_error when it cannot.
inline ListeningSocket ListenOnLoopback(uint16_t port, int backlog) {
  ListeningSocket s;
  s.fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s.fd < 0) throw std::runtime_error("cannot open a socket");
  const int on = 1;
  ::setsockopt(s.fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  if (::bind(s.fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(s.fd, backlog) != 0) {
    ::close(s.fd);
    throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
  }
  socklen_t len = sizeof addr;
  ::getsockname(s.fd, reinterpret_cast<sockaddr*>(&addr), &len);
  s.port = ntohs(addr.sin_port);
  return s;
}

}  // namespace nimbo::linux_backend
