// Which of several X displays a windowed test process draws on. scripts/test starts a server per
// windowed test it runs at once; a process takes the first display whose lock no other process
// holds (an exclusive flock on "<display>.lock" in the folder the script made), and keeps it until
// it ends, so no window of another test covers what it reads back.
#pragma once
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sstream>
#include <string>
#include <vector>

namespace display_lock {

// The display names of a list separated by spaces.
inline std::vector<std::string> Names(const std::string& list) {
  std::vector<std::string> names;
  std::istringstream in(list);
  for (std::string name; in >> name;) names.push_back(name);
  return names;
}

// The lock file of one display in `folder` (a '/' of the name kept out of the path).
inline std::string LockPath(const std::string& folder, std::string name) {
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return folder + "/" + name + ".lock";
}

struct Claimed {
  std::string name;     // empty when none was taken
  int fd = -1;          // holds the lock while open
  std::string problem;  // why none was taken
};

// Takes the first display of `names` whose lock is free; when every one is held, waits for the
// first. The descriptor is not passed to programs the process starts.
inline Claimed Claim(const std::string& folder, const std::vector<std::string>& names) {
  Claimed claimed;
  std::vector<int> fds;
  for (const std::string& name : names) {
    const std::string path = LockPath(folder, name);
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
      claimed.problem = "cannot open the display lock " + path + ": " + std::strerror(errno);
      break;
    }
    fds.push_back(fd);
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      claimed.name = name;
      claimed.fd = fd;
      break;
    }
  }
  if (claimed.fd < 0 && claimed.problem.empty() && !fds.empty()) {
    int taken;
    do {
      taken = flock(fds.front(), LOCK_EX);
    } while (taken != 0 && errno == EINTR);
    if (taken == 0) {
      claimed.name = names.front();
      claimed.fd = fds.front();
    }
  }
  for (const int fd : fds) {
    if (fd != claimed.fd) close(fd);
  }
  if (claimed.fd < 0 && claimed.problem.empty()) claimed.problem = "no display lock could be taken in " + folder;
  return claimed;
}

// The display this process draws on from now on, of the several KV_TEST_DISPLAY names: the lock
// stays held (its descriptor open) until the process ends, and KV_TEST_DISPLAY names the one
// taken alone, so a later claim of the process and the programs it starts take no other.
inline Claimed ClaimForProcess(const std::vector<std::string>& names, const char* folder) {
  if (folder == nullptr || *folder == '\0') {
    Claimed refused;
    refused.problem = "KV_TEST_DISPLAY names several displays; KV_TEST_DISPLAY_LOCKS must name the folder of their locks";
    return refused;
  }
  Claimed claimed = Claim(folder, names);
  if (!claimed.name.empty()) setenv("KV_TEST_DISPLAY", claimed.name.c_str(), 1);
  return claimed;
}

}  // namespace display_lock
