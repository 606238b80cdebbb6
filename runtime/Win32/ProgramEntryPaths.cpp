// The executable's path, the data file beside it, and absolute paths.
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

char* CopyOut(const std::string& text) {
  char* copy = static_cast<char*>(KV_ALLOC(text.size() + 1));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

}  // namespace

void Runner_ProbeDataFile() {
  const char* executable = Runner_GetExecutablePath();
  const char* cut = std::strrchr(executable, '/');
  if (cut == nullptr) return;
  std::string path(executable, size_t(cut - executable) + 1);
  path += kDefaultDataFile;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return;
  std::fclose(file);
  KV_FREE(DataFileName);
  DataFileName = CopyOut(path);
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
