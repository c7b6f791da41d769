// The page server of nimbo practice serve: which file answers which request, the counters a page
// posts, and the same over a real socket with a browser's habits (a silent spare connection).
#include "linux/page_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "settings/temp_folder.h"

namespace nimbo::linux_backend {
namespace {

// AnswerRequest maps a method and target onto a file under the folder and leaves the counters
// alone for any target but /counters. The content type is checked by prefix, so anything after the
// prefix, such as a charset, is allowed.
TEST(PageServer, AnswersFilesOfTheFolderOnly) {
  test::TempFolder folder;
  folder.Write("index.html", "<html>");
  folder.Write("practice.wasm", std::string("\0asm", 4));
  folder.Write("page.js", "var a;");
  std::filesystem::create_directory(folder / "sub");
  folder.Write("sub/index.html", "sub page");
  test::TempFolder beside;
  beside.Write("secret", "not served");
  // Climbs one level with .. and back down into the second temporary folder, which holds a file
  // the server must refuse with 403.
  const std::string escape = "/../" + std::filesystem::path(beside.path()).filename().string() + "/secret";
  const struct {
    const char* what;
    std::string method;
    std::string target;
    int status;
    std::string type;  // a prefix of the content type
    std::string body;
  } cases[] = {
      {"root is the index", "GET", "/", 200, "text/html", "<html>"},
      {"query is not part of the name", "GET", "/?screen=puzzle&seed=2", 200, "text/html", "<html>"},
      {"wasm streams only as application/wasm", "GET", "/practice.wasm", 200, "application/wasm",
       std::string("\0asm", 4)},
      {"script", "GET", "/page.js", 200, "text/javascript", "var a;"},
      {"a folder's index", "GET", "/sub/", 200, "text/html", "sub page"},
      {"dot segments inside", "GET", "/./sub/./index.html", 200, "text/html", "sub page"},
      {"missing file", "GET", "/nothing.js", 404, "text/plain", "not found\n"},
      {"a folder without its slash", "GET", "/sub", 404, "text/plain", "not found\n"},
      {"leaving the folder", "GET", escape, 403, "text/plain", "outside the folder\n"},
      {"not a path", "GET", "secret", 403, "text/plain", "outside the folder\n"},
      {"posting a file", "POST", "/index.html", 405, "text/plain", "GET only\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string counters = "untouched";
    // The body argument is empty for every case, and counters starts as a marker that must survive
    // unchanged.
    const HttpAnswer a = AnswerRequest(folder.path(), c.method, c.target, "", counters);
    EXPECT_EQ(a.status, c.status);
    // rfind with position 0 can only match at the start, so this tests a prefix.
    EXPECT_EQ(a.content_type.rfind(c.type, 0), 0u) << a.content_type;
    EXPECT_EQ(a.body, c.body);
    EXPECT_EQ(counters, "untouched");
  }
}

TEST(PageServer, KeepsTheLastCountersPosted) {
  std::string counters;
  // The folder does not exist, so the counters are answered without any file. They are empty
  // before the first post, then hold the body of the latest POST, whose query is ignored; a PUT is
  // refused with 405 and keeps them.
  EXPECT_EQ(AnswerRequest("/nonexistent", "GET", "/counters", "", counters).body, "");
  EXPECT_EQ(AnswerRequest("/nonexistent", "POST", "/counters", "clicks=1\n", counters).status, 204);
  EXPECT_EQ(AnswerRequest("/nonexistent", "POST", "/counters?x", "clicks=2\n", counters).status, 204);
  EXPECT_EQ(AnswerRequest("/nonexistent", "GET", "/counters", "", counters).body, "clicks=2\n");
  EXPECT_EQ(AnswerRequest("/nonexistent", "PUT", "/counters", "clicks=3\n", counters).status, 405);
  EXPECT_EQ(counters, "clicks=2\n");
}

int Connect(uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  return fd;
}

// Sends the request in two pieces, as a slow client may, and reads until the server closes.
std::string Exchange(uint16_t port, const std::string& request) {
  const int fd = Connect(port);
  // Splitting at the midpoint makes the server join a request that arrives in two reads.
  const size_t half = request.size() / 2;
  ::send(fd, request.data(), half, MSG_NOSIGNAL);
  ::send(fd, request.data() + half, request.size() - half, MSG_NOSIGNAL);
  std::string reply;
  char buf[4096];
  // recv returns 0 when the server closes and a negative value on error, and either ends the
  // reply, so the server must close each connection after answering.
  for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) reply.append(buf, static_cast<size_t>(n));
  ::close(fd);
  return reply;
}

TEST(PageServer, ServesOverLoopbackBesideASilentConnection) {
  test::TempFolder folder;
  folder.Write("index.html", "<html>");
  // Port 0 lets the system choose a free port, which port() then reports.
  PageServer server(folder.path(), 0);
  ASSERT_NE(server.port(), 0);
  EXPECT_EQ(server.url(), "http://127.0.0.1:" + std::to_string(server.port()) + "/");
  // A browser opens spare connections and may send nothing on them; the others go on.
  const int silent = Connect(server.port());
  // This request is answered while the silent connection stays open, so one idle client must not
  // hold up the server.
  const std::string page = Exchange(server.port(), "GET / HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_EQ(page.rfind("HTTP/1.1 200 ", 0), 0u) << page;
  EXPECT_NE(page.find("Content-Type: text/html"), std::string::npos) << page;
  // Content-Length 6 is the byte count of <html>.
  EXPECT_NE(page.find("Content-Length: 6\r\n"), std::string::npos) << page;
  EXPECT_TRUE(page.ends_with("\r\n\r\n<html>")) << page;
  // The header name is lower case and the body is 17 bytes, so the server must match the name
  // without regard to case and read exactly that many bytes.
  const std::string post =
      Exchange(server.port(), "POST /counters HTTP/1.1\r\ncontent-length: 17\r\n\r\nclicks=4\nwords=1\n");
  EXPECT_EQ(post.rfind("HTTP/1.1 204 ", 0), 0u) << post;
  EXPECT_EQ(server.counters(), "clicks=4\nwords=1\n");
  EXPECT_TRUE(
      Exchange(server.port(), "GET /counters HTTP/1.1\r\n\r\n").ends_with("\r\n\r\nclicks=4\nwords=1\n"));
  ::close(silent);
}

TEST(PageServer, RefusesAPortInUse) {
  test::TempFolder folder;
  PageServer first(folder.path(), 0);
  // A second server on the port the first still holds cannot bind, and it throws instead of
  // serving.
  EXPECT_THROW(PageServer(folder.path(), first.port()), std::runtime_error);
}

}  // namespace
}  // namespace nimbo::linux_backend
