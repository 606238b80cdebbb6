/*
 * Finds a reason why a file cannot be loaded as a library of this program. The checks run from the
 * coarsest to the finest: the path, opening it, its size, the ELF signature, the class and last
 * the machine type. The first that fails writes its sentence. Only the first 20 bytes are
 * examined, so an empty result means that these checks passed, not that the library will load.
 */
#include "runtime/Files/Extension/DLLDiagnose.h"

#include <cstdio>
#include <cstring>

#include "host/HostFiles.h"

namespace {

constexpr long kSmallestLibrary = 64;  // an ELF header alone is 64 bytes
constexpr size_t kHeaderBytes = 20;    // magic, class, data, version, ABI, type, machine
constexpr uint8_t kClass64 = 2;

struct MachineName {
  uint16_t machine;
  const char* name;
};
constexpr MachineName kMachines[] = {
    {2, "SPARC"},      {3, "x86/I386"}, {8, "MIPS"},    {20, "POWERPC"},    {21, "POWERPC64"},
    {22, "S390"},      {40, "ARM"},     {42, "SH"},     {43, "SPARCV9"},    {50, "IA64"},
    {62, "x64/AMD64"}, {183, "ARM64"},  {243, "RISCV"}, {258, "LOONGARCH"},
};
// The types a program of this kind is commonly built for: a mismatch with one of them is certain.
constexpr uint16_t kCommonMachines[] = {3, 40, 50, 62, 183};

// Decides the wording of a mismatch: a certain statement for these types, a "possible" one for the
// rest.
bool IsCommon(uint16_t machine) {
  for (uint16_t common : kCommonMachines) {
    if (common == machine) return true;
  }
  return false;
}

// A hint for a file of another platform's library format.
const char* ForeignHint(const uint8_t* b) {
  if (b[0] == 'M' && b[1] == 'Z') return " Looks like a Windows binary (DLL).";
  // Assembled low byte first, whatever the host's byte order: the bytes CF FA ED FE give
  // 0xFEEDFACF. The list below holds the first two values in both byte orders.
  const uint32_t magic =
      uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  if (magic == 0xFEEDFACEu || magic == 0xFEEDFACFu || magic == 0xCEFAEDFEu ||
      magic == 0xCFFAEDFEu || magic == 0xBEBAFECAu) {
    return " Looks like a Mac binary (DyLib).";
  }
  return "";
}

}  // namespace

const char* DLL_MachineName(uint16_t machine) {
  for (const MachineName& entry : kMachines) {
    if (entry.machine == machine) return entry.name;
  }
  // Also the result for a valid type that the table lacks, so callers print the number beside the
  // name.
  return "Unknown";
}

void DLL_DiagnoseFile(const char* path, char* out, size_t capacity) {
  // Needs a capacity of at least 1. The empty text is the result for a matching library, which
  // returns without writing more.
  out[0] = '\0';
  switch (host::GetPathKind(path)) {
    case host::PathKind::Missing:
      std::snprintf(out, capacity, "File doesn't exist.");
      return;
    case host::PathKind::Directory:
      std::snprintf(out, capacity, "Path points to a directory, not a file.");
      return;
    default:
      break;
  }
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    std::snprintf(out, capacity, "Couldn't open the file for inspection.");
    return;
  }
  long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  uint8_t header[kHeaderBytes] = {};
  // A short read counts as a failure, so the tests below see a complete header.
  const bool read = std::fseek(file, 0, SEEK_SET) == 0 &&
                    std::fread(header, 1, sizeof header, file) == sizeof header;
  std::fclose(file);
  if (size == 0) {
    // Tested ahead of the size limit, which would otherwise report an empty file as merely too
    // small.
    std::snprintf(out, capacity, "The file is empty.");
  } else if (size <= kSmallestLibrary) {
    std::snprintf(out, capacity, "The file is too small to be a valid shared library.");
  } else if (!read) {
    std::snprintf(out, capacity, "Couldn't check the ELF signature for the file.");
  } else if (std::memcmp(header,
                         "\x7f"
                         "ELF",
                         4) != 0) {
    // High byte first, so the number reads in file order like the expected signature: bytes 4D 5A
    // 90 00 print as 0x4d5a9000.
    const uint32_t got = uint32_t(header[0]) << 24 | uint32_t(header[1]) << 16 |
                         uint32_t(header[2]) << 8 | uint32_t(header[3]);
    std::snprintf(out, capacity,
                  "The file is not a valid shared library (expected a 0x7f454c46 signature, got "
                  "0x%08x).%s",
                  got, ForeignHint(header));
  } else if (header[4] != kClass64) {
    std::snprintf(out, capacity,
                  "The file is not a 64-bit shared library (ELF class %u), game is 64-bit.",
                  unsigned(header[4]));
  } else {
    // The field is read low byte first: 3E 00 gives 62, and B7 00 gives 183.
    const uint16_t machine = uint16_t(header[18] | header[19] << 8);
    if (machine == DLL_PROGRAM_MACHINE) return;
    std::snprintf(out, capacity, "%s mismatch - library is type %u (%s), game is type %u (%s).",
                  IsCommon(machine) ? "Machine type" : "Possible machine type", unsigned(machine),
                  DLL_MachineName(machine), unsigned(DLL_PROGRAM_MACHINE),
                  DLL_MachineName(DLL_PROGRAM_MACHINE));
  }
}
