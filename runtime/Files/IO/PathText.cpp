/*
 * Builds and compares path text component by component without touching the disk.
 * Path_MakeAbsolute starts the output at "/" and appends the base (for a relative name) and then
 * the name through the same two helpers, which drop "." and let ".." shorten what is already
 * there. The folder tests depend on that normal form, since they compare bytes and do not
 * interpret "..".
 */
#include "runtime/Files/IO/PathText.h"

#include <cstring>

namespace {

// Appends one component of `length` bytes to the absolute path out[0..*used).
bool AppendComponent(char* out, size_t capacity, size_t* used, const char* part, size_t length) {
  if (length == 1 && part[0] == '.') return true;
  // With "/a/b" the walk back stops after "/a/", then the separator goes too and "/a" remains. At
  // "/" nothing is removed, so extra ".." components have no effect.
  if (length == 2 && part[0] == '.' && part[1] == '.') {
    while (*used > 1 && out[*used - 1] != '/') --*used;
    if (*used > 1) --*used;  // the separator before the removed component
    return true;
  }
  // The root already ends in its separator, so only a longer path needs one added. The extra 1 in
  // the size test keeps room for the final zero byte.
  const size_t separator = *used > 1 ? 1 : 0;
  if (*used + separator + length + 1 > capacity) return false;
  if (separator) out[(*used)++] = '/';
  std::memcpy(out + *used, part, length);
  *used += length;
  return true;
}

bool AppendComponents(char* out, size_t capacity, size_t* used, const char* text) {
  while (*text) {
    while (Path_IsSeparator(*text)) ++text;
    const char* end = text;
    while (*end && !Path_IsSeparator(*end)) ++end;
    if (end > text && !AppendComponent(out, capacity, used, text, size_t(end - text))) {
      return false;
    }
    text = end;
  }
  return true;
}

}  // namespace

bool Path_MakeAbsolute(const char* name, const char* base, char* out, size_t capacity) {
  if (capacity < 2 || !name) return false;
  out[0] = '/';
  size_t used = 1;
  bool fits = true;
  if (!Path_IsSeparator(name[0])) {
    fits = base && base[0] == '/' && AppendComponents(out, capacity, &used, base);
  }
  fits = fits && AppendComponents(out, capacity, &used, name);
  // On failure the output becomes empty, so a half-built path is not left for the caller.
  out[fits ? used : 0] = '\0';
  return fits;
}

bool Path_IsInside(const char* path, const char* folder) {
  const size_t length = std::strlen(folder);
  if (length == 0 || folder[length - 1] != '/') return false;
  if (std::strncmp(path, folder, length) == 0) return true;
  // The folder itself, written without its trailing separator.
  return std::strlen(path) == length - 1 && std::strncmp(path, folder, length - 1) == 0;
}

const char* Path_AfterFolder(const char* path, const char* folder) {
  const size_t length = std::strlen(folder);
  // Path_IsInside also accepts the folder without its trailing "/". For "/data" and "/data/" the
  // path is one byte shorter than the folder, and the answer is its end, not a pointer beyond it.
  return std::strlen(path) >= length ? path + length : path + std::strlen(path);
}

bool Path_Concat(char* out, size_t capacity, const char* first, const char* second) {
  const size_t a = std::strlen(first);
  const size_t b = std::strlen(second);
  if (a + b + 1 > capacity) {
    if (capacity > 0) out[0] = '\0';
    return false;
  }
  std::memcpy(out, first, a);
  std::memcpy(out + a, second, b + 1);
  return true;
}
