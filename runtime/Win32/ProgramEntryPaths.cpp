// The executable's path, the data file beside it or in the install's data folder, and absolute
// paths.
#include <cstdio>
#include <cstring>
#include <string>

#include "host/HostFiles.h"
#include "host/HostProcess.h"
#include "runtime/Files/Runner/DataFileSeams.h"
#include "runtime/Files/Shell/ShellServices.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Win32/ProgramEntry.h"

namespace {

constexpr size_t kPathCapacity = 4096;
constexpr char kDefaultDataFile[] = "data.kvd";
// The install's data folder as a path from the folder the installed program lives in, set by the
// build from its install layout (cmake/KvInstall.cmake): the same program finds its data in a
// build folder, a package's install and a copy of that install unpacked anywhere.
#ifndef KV_INSTALL_DATA_FROM_PROGRAM
#error "KV_INSTALL_DATA_FROM_PROGRAM: the build names the install's data folder"
#endif
constexpr char kInstalledDataFromProgram[] = KV_INSTALL_DATA_FROM_PROGRAM "/";

char* CopyOut(const std::string& text) {
  char* copy = static_cast<char*>(KV_ALLOC(text.size() + 1));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// The folder of the executable, with its last '/'; empty when its path is not known.
std::string ProgramFolder() {
  const char* executable = Runner_GetExecutablePath();
  const char* cut = std::strrchr(executable, '/');
  return cut != nullptr ? std::string(executable, size_t(cut - executable) + 1) : std::string();
}

bool Opens(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

}  // namespace

char* Runner_InstalledDataFolder() {
  return Runner_MakeAbsolutePath((ProgramFolder() + kInstalledDataFromProgram).c_str());
}

void Runner_ProbeDataFile() {
  const std::string folder = ProgramFolder();
  if (folder.empty()) return;
  for (const std::string& path : {folder + kDefaultDataFile, folder + kInstalledDataFromProgram + kDefaultDataFile}) {
    if (!Opens(path)) continue;
    KV_FREE(DataFileName);
    DataFileName = CopyOut(path);
    return;
  }
}

char* Runner_MakeAbsolutePath(const char* path) {
  std::string full;
  if (path[0] != '/') {
    char directory[kPathCapacity];
    if (host::GetCurrentDirectory(directory, sizeof directory)) full = directory;
    full += '/';
  }
  full += path;
  // Lexical clean-up: empty parts and "." go, ".." takes the part before it away.
  std::string clean;
  size_t at = 0;
  while (at <= full.size()) {
    size_t end = full.find('/', at);
    if (end == std::string::npos) end = full.size();
    std::string part = full.substr(at, end - at);
    if (part == "..") {
      size_t last = clean.rfind('/');
      clean.resize(last == std::string::npos ? 0 : last);
    } else if (!part.empty() && part != ".") {
      clean += '/';
      clean += part;
    }
    at = end + 1;
  }
  if (clean.empty()) clean = "/";
  return CopyOut(clean);
}
