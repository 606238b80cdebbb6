// Native libraries: loading one by its full path, finding a symbol, and unloading it.
#pragma once
#include <cstddef>

namespace host {

struct Library;

// Loads the library at `path`; null on failure, with the system's reason in `error` (cut to
// `capacity`, may be null).
Library* LoadLibrary(const char* path, char* error, size_t capacity);
// The address of an exported symbol, or null.
void* FindSymbol(Library* library, const char* name);
void FreeLibrary(Library* library);

}  // namespace host
