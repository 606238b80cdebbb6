/*
 * Picks the locale name from the environment and cuts such names into language and region. Both
 * parts pass through one bounded copy that puts "--" in place of an empty part.
 */
#include <cstring>
#include <initializer_list>

#include "host/HostEnv.h"
#include "host/os/HostOs.h"

namespace host {

namespace {

void CopyPart(const char* from, size_t length, char* out, size_t capacity) {
  if (capacity == 0) return;
  if (length == 0) {
    // strncpy leaves the text unterminated when it fills the space, hence the explicit terminator
    // on the next line.
    std::strncpy(out, "--", capacity - 1);
    out[capacity - 1] = '\0';
    return;
  }
  if (length >= capacity) length = capacity - 1;
  std::memcpy(out, from, length);
  out[length] = '\0';
}

}  // namespace

const char* LocaleName() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = GetEnv(name);
    if (value != nullptr && value[0] != '\0') return value;
  }
  return nullptr;
}

void SplitLocale(const char* locale, char* language, size_t languageCapacity, char* region,
                 size_t regionCapacity) {
  if (locale == nullptr || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0 ||
      std::strncmp(locale, "C.", 2) == 0) {
    locale = "";
  }
  // For "fr_FR.UTF-8@euro" the language length is 2, rest points at "_FR" and the region length is
  // 2. For "de", rest is at the terminator and the region length 0, so CopyPart never reads from
  // rest + 1.
  const size_t languageLength = std::strcspn(locale, "_.@");
  CopyPart(locale, languageLength, language, languageCapacity);
  const char* rest = locale + languageLength;
  const size_t regionLength = *rest == '_' ? std::strcspn(rest + 1, ".@") : 0;
  CopyPart(rest + 1, regionLength, region, regionCapacity);
}

}  // namespace host
