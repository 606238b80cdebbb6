// File-system calls of the host system. Paths are UTF-8 byte strings with "/" separators; the
// file layer above turns script paths into such paths before it calls in here.
#pragma once
#include <cstddef>
#include <cstdint>

namespace host {

enum class PathKind { Missing, File, Directory, Other };

// Attribute bits as the file layer reports them.
constexpr int32_t kFileReadOnly = 0x1;
constexpr int32_t kFileHidden = 0x2;     // the name begins with "."
constexpr int32_t kFileSystem = 0x4;     // a device, pipe or socket
constexpr int32_t kFileDirectory = 0x10;
constexpr int32_t kFileArchive = 0x20;   // a regular file

// What the path names, following symbolic links.
PathKind GetPathKind(const char* path);
// The attribute bits of what the path names (following symbolic links), or -1 when it is missing.
int32_t GetPathAttributes(const char* path);

// The process's current directory, without a trailing "/" (except for "/" itself); false when it
// does not fit or cannot be read.
bool GetCurrentDirectory(char* out, size_t capacity);
// The per-user data folder: $XDG_DATA_HOME when it is absolute, else $HOME/.local/share; false
// when neither is known or the result does not fit.
bool GetUserDataFolder(char* out, size_t capacity);

// Replaces every symbolic link along an absolute path by its target, as often as needed, so the
// result names the same file without passing through any link. Components that do not exist are
// kept as they are (a dangling link is still followed to its target), "." and ".." are taken
// away. False when the path is not absolute, the result does not fit or links loop.
bool ResolvePath(const char* path, char* out, size_t capacity);

// Creates one directory; true when it is a directory afterwards.
bool MakeDirectory(const char* path);
// Creates a directory and every missing parent; true when it is a directory afterwards.
bool MakeDirectoryTree(const char* path);
// Deletes a file (a symbolic link itself, never its target).
bool RemoveFile(const char* path);
// Deletes a directory and everything inside it. Symbolic links are deleted, never followed, so
// nothing outside the directory is touched. Stops at the first entry that cannot be deleted and
// then leaves the directory itself; true when the directory is gone.
bool RemoveDirectoryTree(const char* path);
// Renames a file or directory; true on success. An existing destination is never replaced: the
// rename then fails, as the file layer's callers expect.
bool RenamePath(const char* from, const char* to);

// Writes the bytes as the whole content of the file: into a new file beside it, flushed to the
// disk, which then replaces the old one, so a failed write leaves the old file as it was. On
// failure `reason` (when given) receives a short text that says why.
bool WriteFileReplacing(const char* path, const void* bytes, size_t length, const char** reason);

// Removes the temporaries that replacing writes of a process no longer running left behind:
// regular files named ".<name>.<pid>-<n>.tmp" whose pid is not a live process, in the absolute
// folder and its folders (links not followed). Answers how many were removed.
int RemoveStaleTemporaries(const char* folder);

// Calls visit for every entry of a directory except "." and "..", with its name and attribute
// bits (links followed; a dangling link counts as a file); a false answer from visit stops the
// listing. False when the directory cannot be opened.
using DirectoryVisitor = bool (*)(const char* name, int32_t attributes, void* user);
bool ListDirectory(const char* path, DirectoryVisitor visit, void* user);

}  // namespace host
