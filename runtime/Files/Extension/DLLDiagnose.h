// Why a native library did not load: the file is inspected as a shared library of this
// program's machine (an ELF file of 64-bit class and the program's machine type).
#pragma once
#include <cstddef>
#include <cstdint>

// ELF machine types of the program's own platform.
#if defined(__aarch64__)
constexpr uint16_t DLL_PROGRAM_MACHINE = 183;
#else
constexpr uint16_t DLL_PROGRAM_MACHINE = 62;
#endif

// The diagnosis of the file at `path` into `out`: empty when it looks like a library of this
// program's machine type, else one sentence saying what is wrong.
void DLL_DiagnoseFile(const char* path, char* out, size_t capacity);
// The name of an ELF machine type ("Unknown" for one not in the table).
const char* DLL_MachineName(uint16_t machine);
