// Small support routines shared by several subsystems: environment, paths, powers of two and
// wide-text narrowing. Every text they return is a new memory-manager block the caller frees.
#pragma once
#include <cstdint>

// The value of the environment variable as a new UTF-8 text, or null when it is not set.
char* Support_GetEnv(const char* name);

// The part of the path before its last backslash or forward slash, with that separator when
// `keepSeparator` is true; the empty text when there is no separator (or nothing before it).
char* Support_FilenamePath(const char* path, bool keepSeparator);

// The smallest power of two >= n, with 32-bit wrap-around: 0 for 0, and 0 above 0x80000000.
uint32_t Support_NextPowerOfTwo(uint32_t n);

// A new text of the low byte of each 16-bit unit of the NUL-terminated wide text.
char* Common_WideToNarrow(const uint16_t* wide);
