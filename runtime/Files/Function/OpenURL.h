// Opening a URL in the user's web browser: the desktop's opener ("xdg-open") runs with the URL
// as its one argument, never through a shell.
#pragma once
#include <cstdint>

// Starts the program argv[0] with the argument vector and does not wait; false when it cannot
// be started. Tests replace it so that nothing really opens.
using UrlSpawner = bool (*)(const char* const* argv);
extern UrlSpawner g_UrlSpawner;

// Opens an http, https or mailto URL (any case), or a file when `filePath` is set (the text is
// then an absolute, already resolved path). Backslashes become slashes and doubled slashes are
// made single except the pair after the scheme's colon; a double quote is written %22. Any other
// scheme is refused with a console line. 0 when the browser was started, 1 when not.
int32_t OpenURL(const char* url, bool filePath = false);
