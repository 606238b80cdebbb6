/*
 * Cuts paths apart as text and returns each part in a newly allocated block that the caller has to
 * release or pass on. NamePart finds where the name begins, and the folder and extension functions
 * build on it. A null path still yields an allocated "", so callers get a text to own in that case
 * as well.
 */
#include "runtime/Files/IO/FileNames.h"

#include <cctype>
#include <cstring>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/IO/LoadSave.h"
#include "runtime/Files/IO/PathText.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

char* CopyRange(const char* text, size_t length) {
  auto* copy = static_cast<char*>(KV_ALLOC(length + 1));
  if (length > 0) std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

char* CopyText(const char* text) { return CopyRange(text, std::strlen(text)); }

// The position after the last separator (the start of the name part).
const char* NamePart(const char* path) {
  const char* name = path;
  for (const char* c = path; *c; ++c) {
    if (Path_IsSeparator(*c)) name = c + 1;
  }
  return name;
}

// The folder of a path, with its trailing separator when `keepSeparator`.
char* FolderOf(const char* path, bool keepSeparator, const char* nullMessage) {
  if (!path) {
    Error_Report("%s", nullMessage);
    return CopyText("");
  }
  if (!*path) return CopyText("");
  const char* name = NamePart(path);
  char found[kPathCapacity];
  // Without a separator there is no folder to cut, so the path switches to the file that was found
  // and is split again.
  if (name == path) {
    // A bare name: the folder of the file it names.
    if (!LoadSave_ResolveExistingPath(found, sizeof found, path)) return CopyText("");
    path = found;
    name = NamePart(path);
  }
  size_t length = size_t(name - path);
  // A root folder keeps its separator: "/a" has length 1 and gives "/", while "/a/b" goes from 3
  // to 2 and gives "/a".
  if (!keepSeparator && length > 1) --length;
  return CopyRange(path, length);
}

}  // namespace

char* File_GetName(const char* path) { return CopyText(path ? NamePart(path) : ""); }

char* File_GetExtension(const char* path) {
  if (!path) return CopyText("");
  // Searching from the name part ignores dots in folders: "v1.2/readme" has no extension.
  const char* dot = std::strrchr(NamePart(path), '.');
  return CopyText(dot ? dot : "");
}

char* File_GetDrive(const char* path) {
  // The cast matters because isalpha is undefined for negative values, which bytes above 127 can
  // be in a plain char.
  if (path && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
    return CopyRange(path, 2);
  }
  return CopyText("");
}

char* File_GetPath(const char* path) {
  return FolderOf(path, true, "null string passed to filename_path");
}

char* File_GetDirectory(const char* path) {
  return FolderOf(path, false, "null string passed to filename_dir");
}

char* File_ChangeExtension(const char* path, const char* extension) {
  if (!path) return CopyText("");
  if (!extension) extension = "";
  const char* dot = std::strrchr(NamePart(path), '.');
  const size_t stem = dot ? size_t(dot - path) : std::strlen(path);
  // "a" with "bak" gets a dot and becomes "a.bak"; "a.b.txt" with ".bak" has a stem of 3 and
  // becomes "a.b.bak".
  const bool addDot = !dot && *extension && *extension != '.';
  const size_t extensionLength = std::strlen(extension);
  auto* result = static_cast<char*>(KV_ALLOC(stem + (addDot ? 1 : 0) + extensionLength + 1));
  std::memcpy(result, path, stem);
  char* cursor = result + stem;
  if (addDot) *cursor++ = '.';
  std::memcpy(cursor, extension, extensionLength + 1);
  return result;
}
