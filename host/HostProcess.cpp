/*
 * Asks Linux directly about the process, through /proc/self/exe, getrandom, gettid and _exit.
 */
#include "host/HostProcess.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace host {

bool GetExecutablePath(char* out, size_t capacity) {
  if (!out || capacity < 2) return false;
  ssize_t length = readlink("/proc/self/exe", out, capacity - 1);
  // readlink cuts a long path without an error, so a result that fills the room counts as cut.
  if (length <= 0 || size_t(length) >= capacity - 1) {
    out[0] = '\0';
    return false;
  }
  out[length] = '\0';
  return true;
}

bool RandomBytes(void* out, size_t count) {
  auto* bytes = static_cast<unsigned char*>(out);
  while (count > 0) {
    ssize_t got = getrandom(bytes, count, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // getrandom may give fewer bytes than asked; the loop asks for the rest.
    bytes += got;
    count -= size_t(got);
  }
  return true;
}

uint64_t CurrentThreadId() { return uint64_t(syscall(SYS_gettid)); }

void ExitNow(int code) { _exit(code); }

}  // namespace host
