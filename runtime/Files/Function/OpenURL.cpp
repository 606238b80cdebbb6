/*
 * Checks and rewrites a URL or absolute path, then passes it as a single argument to the opener
 * through g_UrlSpawner. Each check that fails returns 1 before anything is started, and most
 * failures also print a console line.
 */
#include "runtime/Files/Function/OpenURL.h"

#include <strings.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "host/HostEnv.h"
#include "host/os/HostOs.h"
#include "runtime/Platform/Console.h"

UrlSpawner g_UrlSpawner = host::SpawnDetached;

namespace {

constexpr const char* kOpener = "xdg-open";
constexpr size_t kCommandCapacity = 1024;

void Say(const char* text) {
  if (g_ReleaseConsole) g_ReleaseConsole->Output("%s\n", text);
}

bool HasScheme(const char* url, const char* scheme) {
  const size_t n = std::strlen(scheme);
  // The colon is looked at only after the whole scheme has matched, so a shorter text is not read
  // past its end, and "https:" does not pass as "http".
  return strncasecmp(url, scheme, n) == 0 && url[n] == ':';
}

// The slash rules and the quote escape over the URL's text.
std::string Normalise(const char* url) {
  std::string out;
  out.reserve(std::strlen(url));
  for (const char* p = url; *p != '\0'; ++p) {
    const char c = *p == '\\' ? '/' : *p;
    if (c == '"') {
      out += "%22";
      continue;
    }
    const size_t n = out.size();
    if (c == '/' && n > 0 && out[n - 1] == '/' && !(n > 1 && out[n - 2] == ':')) continue;
    out += c;
  }
  return out;
}

// True when the opener is an executable file on PATH.
bool OpenerOnPath() {
  const char* path = host::GetEnv("PATH");
  if (path == nullptr) return false;
  std::string candidate;
  for (const char* p = path;; ++p) {
    const char* end = std::strchr(p, ':');
    const std::string dir(p, end != nullptr ? size_t(end - p) : std::strlen(p));
    // An empty PATH entry stands for the current directory, including one after a trailing colon.
    candidate = (dir.empty() ? std::string(".") : dir) + "/" + kOpener;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    if (end == nullptr) return false;
    p = end;
  }
}

}  // namespace

int32_t OpenURL(const char* url, bool filePath) {
  if (url == nullptr) return 1;
  std::string target;
  if (filePath) {
    // A resolved path is already free of doubled slashes and backslashes.
    if (url[0] != '/') return 1;
    target = std::string("file://") + url;
    // Stepping by 3 passes over the inserted %22.
    for (size_t i = 0; (i = target.find('"', i)) != std::string::npos; i += 3)
      target.replace(i, 1, "%22");
  } else if (HasScheme(url, "http") || HasScheme(url, "https") || HasScheme(url, "mailto")) {
    target = Normalise(url);
  } else {
    Say("OpenURL: only http, https and mailto URLs and saved or included files are opened.");
    return 1;
  }
  // Only the real spawner needs the opener installed; a replaced one stands in for it.
  if (g_UrlSpawner == host::SpawnDetached && !OpenerOnPath()) {
    Say("OpenURL: Failed to identify registry key.");
    return 1;
  }
  if (target.size() >= kCommandCapacity) {
    Say("OpenURL: Failed to get command line from registry key.");
    return 1;
  }
  const char* argv[] = {kOpener, target.c_str(), nullptr};
  // A null spawner counts as a failed start.
  if (g_UrlSpawner == nullptr || !g_UrlSpawner(argv)) {
    Say("OpenURL: ShellExecute failed.");
    return 1;
  }
  return 0;
}
