// A small disk of a test's own: this process alone in a new user and mount namespace (nothing is
// mounted on the machine) with a tmpfs of a few megabytes on a folder of the test's, and a file
// that fills it to its last byte. Made in a death test's child, which has one thread.
#pragma once
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <string>

namespace small_disk {

// Why a namespace of our own cannot be made here, or "" when it can (tried in a forked child).
inline std::string Unavailable() {
  const pid_t child = fork();
  if (child == 0) _exit(unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 ? 0 : 1);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return "fork failed";
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : "no user and mount namespace can be made here";
}

inline bool WriteProcFile(const char* path, const std::string& text) {
  const int fd = open(path, O_WRONLY);
  if (fd < 0) return false;
  const bool written = write(fd, text.data(), text.size()) == ssize_t(text.size());
  close(fd);
  return written;
}

// This process alone in a new user and mount namespace, a tmpfs of `bytes` mounted on `folder`;
// "" or what failed.
inline std::string Mount(const std::filesystem::path& folder, size_t bytes) {
  const uid_t uid = geteuid();
  const gid_t gid = getegid();
  if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return "unshare failed";
  WriteProcFile("/proc/self/setgroups", "deny");
  if (!WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
      !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
    return "the id maps cannot be written";
  }
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return "the mounts cannot be made private";
  const std::string size = "size=" + std::to_string(bytes);
  if (mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) != 0) return "the tmpfs cannot be mounted";
  return "";
}

// Fills the disk of `file` to its last byte.
inline void Fill(const std::filesystem::path& file) {
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string block(4096, 'x');
  while (fd >= 0 && write(fd, block.data(), block.size()) > 0) {
  }
  while (fd >= 0 && write(fd, block.data(), 1) > 0) {
  }
  if (fd >= 0) close(fd);
}

}  // namespace small_disk
