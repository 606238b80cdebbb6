// Why a library did not load: the file inspected as a shared library of this program's machine.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ExtensionTestSupport.h"
#include "runtime/Files/Extension/DLLDiagnose.h"
#include "tests/support/TestPaths.h"

namespace extension_test {
namespace {

namespace fs = std::filesystem;

// An ELF header of `size` bytes with that class and machine.
std::string Elf(uint8_t elfClass, uint16_t machine, size_t size = 128) {
  std::string bytes(size, '\0');
  bytes.replace(0, 4,
                "\x7f"
                "ELF");
  bytes[4] = char(elfClass);
  bytes[5] = 1;
  bytes[18] = char(machine & 0xFF);
  bytes[19] = char(machine >> 8);
  return bytes;
}

std::string Diagnose(const fs::path& path) {
  char text[512];
  DLL_DiagnoseFile(path.c_str(), text, sizeof text);
  return text;
}

TEST(DLLDiagnoseTest, EachFindingHasItsSentence) {
  const fs::path dir =
      fs::temp_directory_path() /
      ("kv_dll_diagnose_" +
       std::to_string(std::hash<std::string>{}(fs::read_symlink("/proc/self/exe").string())));
  fs::remove_all(dir);
  fs::create_directories(dir / "folder");
  struct Case {
    const char* file;
    std::string bytes;
    std::string expected;
  };
  const std::string game =
      std::to_string(DLL_PROGRAM_MACHINE) + " (" + DLL_MachineName(DLL_PROGRAM_MACHINE) + ")";
  const Case cases[] = {
      {"empty.so", "", "The file is empty."},
      {"small.so", std::string(64, 'x'), "The file is too small to be a valid shared library."},
      {"windows.dll", "MZ" + std::string(100, '\0'),
       "The file is not a valid shared library (expected a 0x7f454c46 signature, got 0x4d5a0000). "
       "Looks like a Windows binary (DLL)."},
      {"text.so", std::string(100, 'a'),
       "The file is not a valid shared library (expected a 0x7f454c46 signature, got 0x61616161)."},
      {"old.so", Elf(1, 3),
       "The file is not a 64-bit shared library (ELF class 1), game is 64-bit."},
      {"x86.so", Elf(2, 3),
       "Machine type mismatch - library is type 3 (x86/I386), game is type " + game + "."},
      {"odd.so", Elf(2, 999),
       "Possible machine type mismatch - library is type 999 (Unknown), game is type " + game +
           "."},
      {"own.so", Elf(2, DLL_PROGRAM_MACHINE), ""},
  };
  for (const Case& c : cases) {
    std::ofstream(dir / c.file, std::ios::binary) << c.bytes;
    EXPECT_EQ(Diagnose(dir / c.file), c.expected) << c.file;
  }
  EXPECT_EQ(Diagnose(dir / "missing.so"), "File doesn't exist.");
  EXPECT_EQ(Diagnose(dir / "folder"), "Path points to a directory, not a file.");
  EXPECT_EQ(Diagnose(test_paths::ExtensionTestLibrary()), "");  // the real thing
  fs::remove_all(dir);
}

TEST(DLLDiagnoseTest, MachineNames) {
  EXPECT_STREQ(DLL_MachineName(62), "x64/AMD64");
  EXPECT_STREQ(DLL_MachineName(183), "ARM64");
  EXPECT_STREQ(DLL_MachineName(3), "x86/I386");
  EXPECT_STREQ(DLL_MachineName(12345), "Unknown");
}

}  // namespace
}  // namespace extension_test
