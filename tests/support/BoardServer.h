// A kvboard process of a test's own: started on 127.0.0.1 with a free port (read back from the
// line it prints once it listens), its log in the test's folder, and stopped when it goes. As
// root (the tests run as root) it runs as `nobody`, since the service refuses root; its folder
// is then given to that user. A watcher process kills it should the test's process end first
// (a crash, an abort), so no service outlives its test.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestPaths.h"

namespace test_board {

constexpr const char* kServiceUser = "nobody";

// The folder made writable by the user the service runs as.
inline void GiveToServiceUser(const std::filesystem::path& folder) {
  if (geteuid() != 0) return;
  if (const passwd* user = getpwnam(kServiceUser)) {
    if (chown(folder.c_str(), user->pw_uid, user->pw_gid) != 0) return;
  }
}

class BoardServer {
 public:
  // `database`: a file in `folder` or a PostgreSQL URL; `options` further options of kvboard.
  BoardServer(const std::filesystem::path& folder, const std::string& database,
              const std::vector<std::string>& options = {})
      : log_(folder / "kvboard.log") {
    std::vector<std::string> arguments = {test_paths::KvboardProgram(), "--port", "0", "--database", database};
    if (geteuid() == 0) arguments.insert(arguments.end(), {"--user", kServiceUser});
    arguments.insert(arguments.end(), options.begin(), options.end());
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      const int log = open(log_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      if (log >= 0) dup2(log, 2);
      std::vector<char*> argv;
      for (std::string& a : arguments) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(out[1]);
    Watch();
    ReadPort(out[0]);
    close(out[0]);
  }
  ~BoardServer() { Stop(); }
  BoardServer(const BoardServer&) = delete;
  BoardServer& operator=(const BoardServer&) = delete;

  bool Running() const { return port_ > 0 && pid_ > 0; }
  int Port() const { return port_; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // What the service wrote to its log.
  std::string Log() const {
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // SIGTERM, and SIGKILL when it has not ended within five seconds.
  void Stop() { End(SIGTERM); }
  // kill -9: the service gets no chance to finish anything.
  void Kill() { End(SIGKILL); }

 private:
  // The watcher waits on a pipe only this process writes to: a byte there stands it down (the
  // service is being stopped), its end of file (this process ended) has it kill the service.
  void Watch() {
    int lifeline[2];
    if (pid_ <= 0 || pipe2(lifeline, O_CLOEXEC) != 0) return;
    watcher_ = fork();
    if (watcher_ == 0) {
      for (int fd = 3; fd < 1024; ++fd) {
        if (fd != lifeline[0]) close(fd);
      }
      char byte;
      ssize_t got;
      while ((got = read(lifeline[0], &byte, 1)) < 0 && errno == EINTR) {
      }
      if (got <= 0) kill(pid_, SIGKILL);
      _exit(0);
    }
    close(lifeline[0]);
    lifeline_ = lifeline[1];
  }
  void ReadPort(int fd) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char bytes[256];
      const ssize_t got = read(fd, bytes, sizeof bytes);
      if (got <= 0) break;
      line.append(bytes, static_cast<size_t>(got));
    }
    const size_t colon = line.rfind(':');
    if (line.find("listening on") != std::string::npos && colon != std::string::npos) {
      port_ = std::atoi(line.c_str() + colon + 1);
    }
    if (port_ <= 0) End(SIGKILL);
  }
  void End(int signal) {
    EndWatcher();
    if (pid_ <= 0) return;
    kill(pid_, signal);
    for (int i = 0; i < 500; ++i) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return;
      }
      usleep(10000);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  void EndWatcher() {
    if (lifeline_ >= 0) {
      const char standDown = 1;
      [[maybe_unused]] const ssize_t sent = write(lifeline_, &standDown, 1);
      close(lifeline_);
    }
    lifeline_ = -1;
    if (watcher_ > 0) waitpid(watcher_, nullptr, 0);
    watcher_ = -1;
  }

  std::filesystem::path log_;
  pid_t pid_ = -1;
  pid_t watcher_ = -1;
  int lifeline_ = -1;
  int port_ = 0;
};

}  // namespace test_board
