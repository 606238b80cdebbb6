// The start-up tidy of the working directory: files whose names spell a folder path with '@' in
// place of the separator are moved into those folders. Nothing is ever made or moved outside
// the directory, and no file is replaced.
#include <cstring>
#include <string>
#include <vector>

#include "host/HostFiles.h"
#include "runtime/Win32/ProgramEntry.h"

namespace {

constexpr size_t kLongestName = 2047;
constexpr size_t kPathCapacity = 4096;
constexpr int32_t kNotPlain =
    host::kFileReadOnly | host::kFileHidden | host::kFileSystem | host::kFileDirectory;

bool CollectCandidate(const char* name, int32_t attributes, void* user) {
  if ((attributes & kNotPlain) == 0 && std::strchr(name, '@') != nullptr &&
      std::strlen(name) <= kLongestName) {
    static_cast<std::vector<std::string>*>(user)->push_back(name);
  }
  return true;
}

// The parts between the '@'s; false when one is empty, "." or "..".
bool SplitParts(const std::string& name, std::vector<std::string>* parts) {
  size_t at = 0;
  for (;;) {
    size_t end = name.find('@', at);
    std::string part = name.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (part.empty() || part == "." || part == "..") return false;
    parts->push_back(part);
    if (end == std::string::npos) return true;
    at = end + 1;
  }
}

// True when the folder, with every link followed, still lies inside the root.
bool StaysInside(const std::string& folder, const std::string& root) {
  char resolved[kPathCapacity];
  if (!host::ResolvePath(folder.c_str(), resolved, sizeof resolved)) return false;
  return std::strncmp(resolved, root.c_str(), root.size()) == 0 && resolved[root.size()] == '/';
}

void MoveIntoFolders(const std::string& directory, const std::string& root,
                     const std::string& name) {
  std::vector<std::string> parts;
  if (!SplitParts(name, &parts)) return;
  std::string target = directory;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    target += '/';
    target += parts[i];
    if (!host::MakeDirectory(target.c_str()) || !StaysInside(target, root)) return;
  }
  target += '/';
  target += parts.back();
  if (host::GetPathKind(target.c_str()) != host::PathKind::Missing) return;
  host::RenamePath((directory + '/' + name).c_str(), target.c_str());
}

}  // namespace

void Runner_TidyWorkingDirectory(const char* directory) {
  char current[kPathCapacity];
  std::string absolute;
  if (directory[0] == '/') {
    absolute = directory;
  } else {
    if (!host::GetCurrentDirectory(current, sizeof current)) return;
    absolute = current;
    if (std::strcmp(directory, ".") != 0) absolute = absolute + '/' + directory;
  }
  char root[kPathCapacity];
  if (!host::ResolvePath(absolute.c_str(), root, sizeof root)) return;
  std::vector<std::string> names;  // listed first: renaming while listing could skip entries
  if (!host::ListDirectory(root, CollectCandidate, &names)) return;
  const std::string rootText = std::strcmp(root, "/") == 0 ? std::string() : std::string(root);
  for (const std::string& name : names) MoveIntoFolders(rootText, rootText, name);
}
