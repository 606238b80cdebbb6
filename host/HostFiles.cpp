/*
 * Wraps POSIX file calls so that callers get plain results: a bool, a kind, attribute bits or a
 * count. Queries follow symbolic links through stat, while deletion and the stale-file sweep look
 * at the link itself through lstat and so stay inside the folder they were given. A replacing
 * write builds a temporary beside its target and renames it into place. The temporary's name
 * carries the writer's pid, which the sweep later parses to find files whose writer has gone. The
 * only state kept between calls is the counter that numbers temporaries.
 */
#include "host/HostFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace host {

namespace {

// The terminator counts towards the capacity: a text of 9 bytes needs room for 10. When it does
// not fit, the output is left untouched rather than cut short.
bool CopyOut(const std::string& text, char* out, size_t capacity) {
  if (text.size() + 1 > capacity) return false;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return true;
}

const char* BaseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

// Exactly one of directory, archive or system is set from the mode; hidden and read-only are then
// added on top. The path is needed besides the stat result because the name and the access check
// depend on it.
int32_t AttributesOf(const char* path, const struct stat& info) {
  int32_t attributes = 0;
  if (S_ISDIR(info.st_mode)) {
    attributes |= kFileDirectory;
  } else if (S_ISREG(info.st_mode)) {
    attributes |= kFileArchive;
  } else {
    attributes |= kFileSystem;
  }
  const char* name = BaseName(path);
  if (name[0] == '.' && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) {
    attributes |= kFileHidden;
  }
  // ENOENT is excluded so that a dangling link, or an entry deleted since it was examined, is not
  // reported as read-only.
  if (access(path, W_OK) != 0 && errno != ENOENT) attributes |= kFileReadOnly;
  return attributes;
}

// Works depth first, because rmdir accepts only an empty directory. The caller must have checked
// that the path is not itself a link, since opendir would follow it.
bool RemoveTree(const std::string& path) {
  DIR* directory = opendir(path.c_str());
  if (!directory) return false;
  bool removed = true;
  while (struct dirent* entry = readdir(directory)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    const std::string child = path + "/" + entry->d_name;
    struct stat info;
    // With lstat a link to a directory is not S_ISDIR, so it reaches unlink below and its target
    // is never entered.
    if (lstat(child.c_str(), &info) != 0) {
      removed = false;
    } else if (S_ISDIR(info.st_mode)) {
      removed = RemoveTree(child);
    } else {
      removed = unlink(child.c_str()) == 0;
    }
    if (!removed) break;
  }
  closedir(directory);
  return removed && rmdir(path.c_str()) == 0;
}

// A single write may take only part of the bytes, so the loop advances by what was accepted. An
// interrupted call is repeated; any other error ends the loop with errno still set for the caller.
bool WriteAll(int descriptor, const void* bytes, size_t length) {
  const char* cursor = static_cast<const char*>(bytes);
  while (length > 0) {
    const ssize_t written = write(descriptor, cursor, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    cursor += written;
    length -= static_cast<size_t>(written);
  }
  return true;
}

// The temporaries a replacing write makes: ".<name>.<pid>-<n>.tmp" beside the file.
constexpr char kTemporarySuffix[] = ".tmp";

// The pid of a temporary's name, or 0 when the name is not of that exact form.
pid_t TemporaryOwner(const char* name) {
  const size_t length = std::strlen(name);
  const size_t suffix = sizeof kTemporarySuffix - 1;
  if (name[0] != '.' || length <= suffix || std::strcmp(name + length - suffix, kTemporarySuffix) != 0) {
    return 0;
  }
  // Parses from the right, because the file's own name may contain dots, dashes and digits. For
  // ".a.12-3.tmp" end starts at 7, the counter "3" is at 6, the dash at 5, and the pid "12" runs
  // from 3 to 5.
  size_t end = length - suffix;  // past the counter
  size_t at = end;
  while (at > 0 && name[at - 1] >= '0' && name[at - 1] <= '9') --at;
  if (at == end || at == 0 || name[at - 1] != '-') return 0;
  end = at - 1;  // past the pid
  at = end;
  while (at > 0 && name[at - 1] >= '0' && name[at - 1] <= '9') --at;
  // The pid, a dot before it and a name of at least one byte after the leading dot.
  if (at == end || end - at > 9 || at < 3 || name[at - 1] != '.') return 0;
  // The limit of nine digits above keeps the value below 2^31, so the conversion to pid_t cannot
  // overflow.
  const long pid = std::strtol(std::string(name + at, end - at).c_str(), nullptr, 10);
  return pid > 0 ? static_cast<pid_t>(pid) : 0;
}

// Signal 0 delivers nothing and only tests that the process exists. EPERM means it exists but
// belongs to someone else. The pid must be positive, as kill takes zero and negative values for
// process groups.
bool ProcessIsLive(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

// Removes the stale temporaries in `folder` and, to `depth` more levels, in its folders (links
// are never followed).
int RemoveStaleTemporariesIn(const std::string& folder, int depth) {
  DIR* directory = opendir(folder.c_str());
  if (!directory) return 0;
  int removed = 0;
  while (struct dirent* entry = readdir(directory)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    const std::string child = folder + "/" + entry->d_name;
    struct stat info;
    if (lstat(child.c_str(), &info) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      if (depth > 0) removed += RemoveStaleTemporariesIn(child, depth - 1);
      continue;
    }
    const pid_t owner = S_ISREG(info.st_mode) ? TemporaryOwner(entry->d_name) : 0;
    // This process's own temporaries are spared, since another thread may be in the middle of a
    // replacing write.
    if (owner != 0 && owner != getpid() && !ProcessIsLive(owner) && unlink(child.c_str()) == 0) {
      ++removed;
    }
  }
  closedir(directory);
  return removed;
}

// Opens a new file beside `path` that no one else uses; its name goes to `temporary`.
int OpenTemporaryBeside(const char* path, std::string* temporary) {
  // Atomic, so threads writing at the same time get different names; the pid in the name separates
  // processes.
  static std::atomic<unsigned> counter{0};
  const char* name = BaseName(path);
  // Keeps the trailing "/", or is empty for a bare name. The temporary must be in the target's
  // folder because rename cannot move a file between file systems.
  const std::string folder(path, static_cast<size_t>(name - path));
  // Keep the temporary name within the longest name a folder takes.
  const std::string stem(name, std::min<size_t>(std::strlen(name), 200));
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temporary = folder + "." + stem + "." + std::to_string(getpid()) + "-" +
                 std::to_string(counter.fetch_add(1)) + kTemporarySuffix;
    const int descriptor =
        open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // O_EXCL makes open fail on an existing name instead of sharing that file. Only that failure
    // is worth another number; any other error goes back at once with its errno.
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

PathKind GetPathKind(const char* path) {
  struct stat info;
  if (!path || !*path || stat(path, &info) != 0) return PathKind::Missing;
  if (S_ISDIR(info.st_mode)) return PathKind::Directory;
  if (S_ISREG(info.st_mode)) return PathKind::File;
  return PathKind::Other;
}

int32_t GetPathAttributes(const char* path) {
  struct stat info;
  // Attribute values are never negative, so -1 cannot be mistaken for a set of bits.
  if (!path || !*path || stat(path, &info) != 0) return -1;
  return AttributesOf(path, info);
}

bool GetCurrentDirectory(char* out, size_t capacity) {
  return out && capacity > 0 && getcwd(out, capacity) != nullptr;
}

bool GetUserDataFolder(char* out, size_t capacity) {
  const char* data = std::getenv("XDG_DATA_HOME");
  // A relative value is ignored. An absolute one that does not fit gives false without trying
  // HOME.
  if (data && data[0] == '/') return CopyOut(data, out, capacity);
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return CopyOut(std::string(home) + "/.local/share", out, capacity);
  return false;
}

// Moves components one at a time from pending to resolved, which at each step holds a path already
// free of links. "/a/./b/../c" gives "/a", "/a/b", "/a" and then "/a/c".
bool ResolvePath(const char* path, char* out, size_t capacity) {
  if (!path || path[0] != '/') return false;
  constexpr int kMostLinks = 40;
  std::string resolved;  // without a trailing "/"; empty stands for "/"
  std::string pending = path;
  size_t cursor = 0;
  int links = 0;
  while (cursor < pending.size()) {
    size_t start = cursor;
    while (start < pending.size() && pending[start] == '/') ++start;
    size_t end = pending.find('/', start);
    if (end == std::string::npos) end = pending.size();
    cursor = end;
    if (start == end) break;
    const std::string part = pending.substr(start, end - start);
    if (part == ".") continue;
    if (part == "..") {
      const size_t cut = resolved.rfind('/');
      // Cuts the last component: "/a/b" becomes "/a", and "/a" becomes empty. At the root there is
      // nothing to cut, so ".." stays there. This is correct only because links in resolved were
      // already replaced.
      resolved.resize(cut == std::string::npos ? 0 : cut);
      continue;
    }
    std::string candidate = resolved + "/" + part;
    struct stat info;
    if (lstat(candidate.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
      // Bounds the work when links form a loop: the 41st link met gives up.
      if (++links > kMostLinks) return false;
      char target[PATH_MAX];
      const ssize_t length = readlink(candidate.c_str(), target, sizeof target);
      // readlink neither terminates the text nor reports truncation, so a completely filled buffer
      // is treated as a target that was too long.
      if (length <= 0 || static_cast<size_t>(length) >= sizeof target) return false;
      if (target[0] == '/') resolved.clear();
      // The target goes in front of what is left and is scanned again, as it may contain links
      // too. With "/l" pointing to "/d/e", "/l/x" turns into "/d/e/x". A relative target continues
      // from the link's folder, which resolved still holds.
      pending = std::string(target, static_cast<size_t>(length)) + pending.substr(cursor);
      cursor = 0;
      continue;
    }
    resolved = std::move(candidate);
  }
  if (resolved.empty()) resolved = "/";
  return CopyOut(resolved, out, capacity);
}

bool MakeDirectory(const char* path) {
  if (!path || !*path) return false;
  if (mkdir(path, 0777) == 0) return true;
  // Covers a directory that was there before or that another process created in the meantime; a
  // link to a directory counts as well.
  return GetPathKind(path) == PathKind::Directory;
}

bool MakeDirectoryTree(const char* path) {
  if (!path || !*path) return false;
  if (GetPathKind(path) == PathKind::Directory) return true;
  std::string partial(path);
  while (partial.size() > 1 && partial.back() == '/') partial.pop_back();
  // Stops at each "/" and at the end: "/a/b" creates "/a" at i = 2 and "/a/b" at i = 4. Starting
  // from 1 avoids an empty first level for absolute paths.
  for (size_t i = 1; i <= partial.size(); ++i) {
    if (i < partial.size() && partial[i] != '/') continue;
    const std::string level = partial.substr(0, i);
    if (!MakeDirectory(level.c_str())) return false;
  }
  return true;
}

bool RemoveFile(const char* path) { return path && *path && unlink(path) == 0; }

bool RemoveDirectoryTree(const char* path) {
  if (!path || !*path) return false;
  struct stat info;
  // A link to a directory is refused here, because RemoveTree would open the directory behind it.
  if (lstat(path, &info) != 0) return false;
  if (!S_ISDIR(info.st_mode)) return false;
  return RemoveTree(path);
}

bool RenamePath(const char* from, const char* to) {
  if (!from || !to || !*from || !*to) return false;
  if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the no-replace rename: test first.
  struct stat info;
  // lstat lets a dangling link count as an existing destination.
  if (lstat(to, &info) == 0) return false;
  return rename(from, to) == 0;
}

bool WriteFileReplacing(const char* path, const void* bytes, size_t length, const char** reason) {
  const char* ignored = nullptr;
  if (!reason) reason = &ignored;
  *reason = "";
  if (!path || !*path) {
    *reason = "no file name";
    return false;
  }
  // Checked first so that no temporary is made for a write whose final rename could not succeed.
  if (GetPathKind(path) == PathKind::Directory) {
    *reason = std::strerror(EISDIR);
    return false;
  }
  std::string temporary;
  const int descriptor = OpenTemporaryBeside(path, &temporary);
  if (descriptor < 0) {
    *reason = std::strerror(errno);
    return false;
  }
  struct stat existing;
  // The new file starts with default permissions, so the old file's are copied to keep them across
  // the replacement.
  if (stat(path, &existing) == 0) fchmod(descriptor, existing.st_mode & 07777);
  bool written = length == 0 || (bytes && WriteAll(descriptor, bytes, length));
  // The content has to reach the disk before the rename; otherwise a crash could leave the new
  // name on incomplete data.
  if (written) written = fsync(descriptor) == 0;
  if (!written) *reason = std::strerror(errno);
  if (close(descriptor) != 0 && written) {
    written = false;
    *reason = std::strerror(errno);
  }
  if (written && rename(temporary.c_str(), path) != 0) {
    written = false;
    *reason = std::strerror(errno);
  }
  // After any failure the old file is still in place and only the temporary has to go.
  if (!written) unlink(temporary.c_str());
  return written;
}

bool ListDirectory(const char* path, DirectoryVisitor visit, void* user) {
  if (!path || !*path || !visit) return false;
  DIR* directory = opendir(path);
  if (!directory) return false;
  std::string child(path);
  if (child.back() != '/') child += '/';
  const size_t folderLength = child.size();
  while (struct dirent* entry = readdir(directory)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    // One buffer serves all entries: it is cut back to the folder part before each name is added.
    child.resize(folderLength);
    child += entry->d_name;
    struct stat info;
    int32_t attributes = kFileArchive;
    // stat fails on a dangling link, and lstat then describes the link itself. If both fail, the
    // entry is still reported, as a plain file.
    if (stat(child.c_str(), &info) == 0 || lstat(child.c_str(), &info) == 0) {
      attributes = AttributesOf(child.c_str(), info);
      // AttributesOf classes a bare link as system; here that bit is swapped for archive, while
      // hidden is kept.
      if (S_ISLNK(info.st_mode)) attributes = (attributes & ~kFileSystem) | kFileArchive;
    }
    if (!visit(entry->d_name, attributes, user)) break;
  }
  closedir(directory);
  return true;
}

int RemoveStaleTemporaries(const char* folder) {
  // Only absolute folders are swept, so the result never depends on the current directory.
  if (!folder || folder[0] != '/') return 0;
  constexpr int kMostDepth = 16;
  return RemoveStaleTemporariesIn(folder, kMostDepth);
}

}  // namespace host
