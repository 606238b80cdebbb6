/*
 * Passes text to C stdio: stdout text may wait in the stream's buffer until flushed, while each
 * file append opens and closes the file.
 */
#include "host/HostConsole.h"

#include <cstdio>
#include <cstring>

namespace host {

void WriteStdout(const char* text, size_t length) { fwrite(text, 1, length, stdout); }

void FlushStdout() { fflush(stdout); }

void WriteDebuggerOutput(const char* text) { fputs(text, stderr); }

bool AppendToFile(const char* path, const char* text, size_t length) {
  FILE* f = fopen(path, "a+");
  if (!f) return false;
  fwrite(text, 1, length, f);
  fclose(f);
  return true;
}

}  // namespace host
