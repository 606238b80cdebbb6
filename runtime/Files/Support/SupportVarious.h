// Small support routines shared by several subsystems: environment, paths, powers of two,
// wide-text narrowing and CSV files read into grids. Every text they return is a new
// memory-manager block the caller frees.
#pragma once
#include <cstdint>

struct RValue;

// The value of the environment variable as a new UTF-8 text, or null when it is not set.
char* Support_GetEnv(const char* name);

// The part of the path before its last backslash or forward slash, with that separator when
// `keepSeparator` is true; the empty text when there is no separator (or nothing before it).
char* Support_FilenamePath(const char* path, bool keepSeparator);

// The smallest power of two >= n, with 32-bit wrap-around: 0 for 0, and 0 above 0x80000000.
uint32_t Support_NextPowerOfTwo(uint32_t n);

// A new text of the low byte of each 16-bit unit of the NUL-terminated wide text.
char* Common_WideToNarrow(const uint16_t* wide);

// Sets the value (releasing what it held) to the path as a string that ends in a separator: "/"
// is appended unless the path already ends in "/" or "\\".
void RValue_SetDirectory(RValue* value, const char* path);

// Reads the whole file into a new memory-manager block (null for an empty file); false when it
// cannot be read. The one place CSV loading reads files, where the save area's rules apply.
bool Support_ReadWholeFile(const char* name, uint8_t** data, int64_t* length);

// Loads a CSV file into a new grid: one row per non-empty line (CR, LF and their pairs end a
// line), as many columns as the first line has fields, each cell a string. The grid's id, or -1
// when the file is missing or empty.
int32_t Support_LoadCSV(const char* name);
