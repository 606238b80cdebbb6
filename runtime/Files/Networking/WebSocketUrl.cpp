/*
 * Splits a URL from left to right into scheme, host, port and path; on failure the fields already
 * parsed stay written, so callers must discard them.
 */
#include <cstring>

#include "runtime/Files/Networking/WebSocketClient.h"

bool WebSocketUrl::Parse(const char* text, bool defaultSecure, WebSocketUrl* url) {
  // Null becomes an empty text, which fails the empty host test.
  const std::string whole = text ? text : "";
  size_t hostStart = 0;
  const size_t scheme = whole.find("://");
  if (scheme != std::string::npos) {
    const std::string name = whole.substr(0, scheme);
    if (name == "ws") {
      url->secure = 0;
    } else if (name == "wss") {
      url->secure = 1;
    } else {
      return false;
    }
    hostStart = whole.find_first_not_of('/', scheme + 1);
    if (hostStart == std::string::npos) return false;
  } else {
    url->secure = defaultSecure ? 1 : 0;
  }
  size_t hostEnd = whole.find_first_of(":/", hostStart);
  if (hostEnd == std::string::npos) hostEnd = whole.size();
  if (hostEnd == hostStart) return false;
  url->host = whole.substr(hostStart, hostEnd - hostStart);
  size_t at = hostEnd;
  if (at < whole.size() && whole[at] == ':') {
    ++at;
    uint32_t port = 0;
    const size_t digits = at;
    // Stopping once the value passes 65535 keeps it at 655,359 or less, so long digit runs cannot
    // overflow.
    while (at < whole.size() && whole[at] >= '0' && whole[at] <= '9' && port <= 65535) {
      port = port * 10 + uint32_t(whole[at++] - '0');
    }
    if (at == digits || port > 65535) return false;
    url->port = uint16_t(port);
  } else {
    url->port = url->secure ? 443 : 80;
  }
  if (at == whole.size()) {
    url->path.assign(1, '/');
    return true;
  }
  // After a port only a path may follow: "host:80x" fails.
  if (whole[at] != '/') return false;
  url->path = whole.substr(at);
  return true;
}
