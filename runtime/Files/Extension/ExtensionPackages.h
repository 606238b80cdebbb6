// The extension packages the data file declares: each package has files (a native library or a
// file of compiled scripts) with the functions they provide, and named options. Lookups are by
// exact name. The table is filled once at start-up (by the EXTN chunk's reader) and otherwise
// only read; every text is the table's own copy.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

constexpr int32_t EXTENSION_MAX_ARGUMENTS = 16;
constexpr int32_t EXTENSION_TYPE_STRING = 1;  // argument and result types: 1 string, else number
constexpr int32_t EXTENSION_TYPE_NUMBER = 2;

constexpr int32_t EXTENSION_OPTION_BOOL = 0;
constexpr int32_t EXTENSION_OPTION_NUMBER = 1;
constexpr int32_t EXTENSION_OPTION_STRING = 2;

struct CExtensionFunction {
  char* name = nullptr;          // what game code calls it by
  char* externalName = nullptr;  // the symbol in the native library
  int32_t kind = 0;
  int32_t id = -1;
  int32_t argCount = 0;
  int32_t argTypes[EXTENSION_MAX_ARGUMENTS] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
  int32_t returnType = EXTENSION_TYPE_NUMBER;
};

struct CExtensionFile {
  char* name = nullptr;  // a native library's file name, or a script file's name
  int32_t functionCount = 0;
  CExtensionFunction** functions = nullptr;
};

struct CExtensionOption {
  char* name = nullptr;
  char* value = nullptr;  // Base64 of the value's text
  int32_t type = EXTENSION_OPTION_BOOL;
};

struct CExtensionPackage {
  char* name = nullptr;
  int32_t fileCount = 0;
  CExtensionFile** files = nullptr;
  int32_t optionCount = 0;
  CExtensionOption** options = nullptr;
};

// --- Filling the table (the chunk reader; tests) --------------------------------------------------

CExtensionPackage* Extension_AddPackage(const char* name);
CExtensionFile* ExtensionPackage_AddFile(CExtensionPackage* package, const char* name);
// argTypes holds argCount type codes (only the first 16 are kept); null means all numbers.
CExtensionFunction* ExtensionFile_AddFunction(CExtensionFile* file, const char* name,
                                              const char* externalName, int32_t argCount,
                                              const int32_t* argTypes, int32_t returnType);
void ExtensionPackage_AddOption(CExtensionPackage* package, const char* name,
                                const char* base64Value, int32_t type);
// Frees every package (shutdown and tests).
void Extension_FreePackages();

// --- Lookups ----------------------------------------------------------------------------------

// The index of the first package with exactly that name, or -1.
int32_t Extension_FindPackage(const char* name);
// Its option count; -1 for a bad index.
int32_t Extension_GetOptionCount(int32_t package);
// A new array of the option names; undefined for a bad index.
void Extension_GetOptionNames(int32_t package, RValue* result);
// A new plain struct, one member per option holding its value; undefined for a bad index.
void Extension_GetOptions(int32_t package, RValue* result);
// The value of the first option of that name; undefined for a bad index or an unknown option.
void Extension_GetOptionValue(int32_t package, const char* option, RValue* result);
// For native extensions: the option value as a double (0 when missing), or as a memory-manager
// text the caller frees (null when missing).
double Extension_GetOptionValueReal(const char* package, const char* option);
char* Extension_GetOptionValueString(const char* package, const char* option);

// The function that a native library file of that name declares under that symbol, searching
// every package; null when no package declares it.
const CExtensionFunction* Extension_FindLibraryFunction(const char* library, const char* symbol);
// True when some package has a file of exactly that name.
bool Extension_DeclaresFile(const char* library);
