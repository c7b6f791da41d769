/*
 * Finds programs on the search path, starts them with posix_spawn from argument vectors, reads a
 * child's standard output through a non-blocking pipe, and makes a report folder named by the
 * local time. FindProgram is the lookup behind both OpenWithDesktop and ChildProcess. A
 * ChildProcess spawns in its constructor; Poll drains the pipe on each call and reaps the child
 * once its output ends; the destructor ends and reaps a child that Poll never reaped.
 */
#include "x11/app/support.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

extern char** environ;

namespace nimbo::x11app {
namespace {

// A regular file this process may execute; a directory fails even when it has execute permission.
bool Runnable(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The pointers point into `args`' own buffers, so `args` must outlive the result; the trailing
// null ends the vector as posix_spawn requires.
std::vector<char*> Argv(std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

std::optional<std::string> FindProgram(const std::string& program) {
  if (program.empty()) return std::nullopt;
  if (program.find('/') != std::string::npos) {
    return Runnable(program) ? std::optional<std::string>(program) : std::nullopt;
  }
  const char* path = std::getenv("PATH");
  const std::string dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  // The `<=` lets a trailing empty entry be tried, and an empty entry means the current folder:
  // "/bin::/usr/bin" tries /bin, then ., then /usr/bin.
  while (start <= dirs.size()) {
    const size_t end = dirs.find(':', start);
    std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (dir.empty()) dir = ".";
    const std::string candidate = dir + "/" + program;
    if (Runnable(candidate)) return candidate;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return std::nullopt;
}

bool OpenWithDesktop(const std::string& target) {
  const std::optional<std::string> opener = FindProgram("xdg-open");
  if (!opener) return false;
  std::vector<std::string> args{*opener, target};
  std::vector<char*> argv = Argv(args);
  pid_t pid = 0;
  if (posix_spawn(&pid, opener->c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  // Reaped on the side: the opener may wait for the page's program.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv_in) {
  if (argv_in.empty()) return;
  const std::optional<std::string> program = FindProgram(argv_in[0]);
  if (!program) return;
  int fds[2];
  // Close-on-exec keeps both ends out of the child; only the dup2 copy on its stdout survives
  // exec.
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  std::vector<std::string> args = argv_in;
  args[0] = *program;
  std::vector<char*> argv = Argv(args);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program->c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write end, or read never sees the end of the output.
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    return;
  }
  // Non-blocking, so Poll returns at once when the child has written nothing new.
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  pid_ = pid;
  out_ = fds[0];
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    // Still open when its dialog went: it ends with it.
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) close(out_);
}

std::optional<std::pair<bool, std::string>> ChildProcess::Poll() {
  if (pid_ <= 0) return std::nullopt;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(out_, buffer, sizeof(buffer));
    if (n > 0) {
      output_.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // EAGAIN lands here; output_ keeps what earlier calls read.
    if (n < 0) return std::nullopt;  // nothing yet
    break;                           // the end of its output
  }
  int status = 0;
  // A failed wait leaves status -1, which WIFEXITED rejects, so the result is false.
  if (waitpid(pid_, &status, 0) != pid_) status = -1;
  // Later Poll calls return nullopt and the destructor sends no signal.
  pid_ = -1;
  return std::make_pair(WIFEXITED(status) && WEXITSTATUS(status) == 0, output_);
}

std::string MakeReportFolder(const std::string& parent) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char base[64];
  std::strftime(base, sizeof(base), "BugReport-%Y%m%d-%H%M%S", &local);
  // An existing name tries the next suffix ("-2" up to "-100"); any other mkdir error gives up at
  // once.
  for (int n = 1; n <= 100; ++n) {
    std::string path = parent + "/" + base;
    if (n > 1) path += "-" + std::to_string(n);
    if (mkdir(path.c_str(), 0755) == 0) return path;
    if (errno != EEXIST) return {};
  }
  return {};
}

}  // namespace nimbo::x11app
