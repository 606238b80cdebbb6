/*
 * Asks the kernel, the file system, SDL and the network interfaces for single facts, and starts
 * helper programs. The queries keep no state between calls and report failure through their
 * result; only the spawn leaves something running, a detached thread that waits for the child.
 */
#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "host/HostEnv.h"
#include "host/HostThread.h"
#include "host/os/HostOs.h"

namespace host {

// "6.1.0-18-amd64" gives 6 * 65536 + 1 = 393217; text after the minor number is ignored. The
// limits make the largest result 32767 * 65536 + 65535, exactly the int32_t maximum.
int32_t ParseKernelRelease(const char* release) {
  if (release == nullptr) return -1;
  char* end = nullptr;
  const long major = std::strtol(release, &end, 10);
  if (end == release || *end != '.') return -1;
  const char* minorText = end + 1;
  const long minor = std::strtol(minorText, &end, 10);
  if (end == minorText || major < 0 || minor < 0 || major > 32767 || minor > 65535) return -1;
  return static_cast<int32_t>(major * 65536 + minor);
}

int32_t KernelVersion() {
  struct utsname name;
  if (uname(&name) != 0) return -1;
  return ParseKernelRelease(name.release);
}

bool ReadMachineId(const char* path, char* out, size_t capacity) {
  if (capacity == 0) return false;
  out[0] = '\0';
  FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
  if (file == nullptr) return false;
  // Reads at most capacity - 1 bytes, so a longer line is cut.
  const bool read = std::fgets(out, static_cast<int>(capacity), file) != nullptr;
  std::fclose(file);
  if (!read) {
    out[0] = '\0';
    return false;
  }
  out[std::strcspn(out, "\r\n")] = '\0';
  return out[0] != '\0';
}

bool DisplayDpi(float* x, float* y) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  float diagonal = 0;
  return SDL_GetDisplayDPI(0, &diagonal, x, y) == 0 && *x > 0 && *y > 0;
}

bool NetworkLinkUp() {
  struct ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (struct ifaddrs* a = list; a != nullptr && !up; a = a->ifa_next) {
    // An interface can be listed without an address, with ifa_addr null. IFF_RUNNING additionally
    // asks for a working link, not just an enabled interface.
    up = a->ifa_addr != nullptr && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) &&
         !(a->ifa_flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return up;
}

bool SpawnDetached(const char* const* argv) {
  if (argv == nullptr || argv[0] == nullptr) return false;
  pid_t child = 0;
  // posix_spawnp reports a program that cannot be run as an error, so success means started.
  // The started program gets the environment as the user gave it, not the game's own settings.
  std::vector<char*> environment = EnvironmentForChildren();
  if (posix_spawnp(&child, argv[0], nullptr, nullptr, const_cast<char* const*>(argv), environment.data()) != 0)
    return false;
  // A reaper thread waits for the child so that it leaves no zombie behind.
  std::thread([child] {
    NameCurrentThread("Open reaper");
    int status = 0;
    // A signal can interrupt the wait, which is then repeated; any other error ends the thread.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace host
