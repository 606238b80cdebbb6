// Console and log output of the host system.
#pragma once
#include <cstddef>

namespace host {

void WriteStdout(const char* text, size_t length);
void FlushStdout();
// Where a debugger would read text: standard error on this system.
void WriteDebuggerOutput(const char* text);
// Appends the text to a file (created when missing); false when it cannot be opened.
bool AppendToFile(const char* path, const char* text, size_t length);

}  // namespace host
