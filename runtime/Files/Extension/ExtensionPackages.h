// The extension packages the data file declares: each package has files (a native library or a
// file of compiled scripts) with the functions they provide, and named options. Lookups are by
// exact name. The table is filled once at start-up (by the EXTN chunk's reader) and otherwise
// only read, apart from each function's package, which binding fills in; every text is the
// table's own copy.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

constexpr int32_t EXTENSION_MAX_ARGUMENTS = 16;
constexpr int32_t EXTENSION_TYPE_STRING = 1;  // argument and result types: 1 string, else number
constexpr int32_t EXTENSION_TYPE_NUMBER = 2;

constexpr int32_t EXTENSION_OPTION_BOOL = 0;
constexpr int32_t EXTENSION_OPTION_NUMBER = 1;
constexpr int32_t EXTENSION_OPTION_STRING = 2;

struct CExtensionPackage;

struct CExtensionFunction {
  char* name = nullptr;          // what game code calls it by
  char* externalName = nullptr;  // the symbol in the native library
  int32_t kind = 0;
  int32_t id = -1;  // game code reaches it as function id 500000 + id
  int32_t argCount = 0;
  int32_t argTypes[EXTENSION_MAX_ARGUMENTS] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
  int32_t returnType = EXTENSION_TYPE_NUMBER;
  CExtensionPackage* package = nullptr;  // set when binding

  // The type code of argument i; 2 (number) beyond the sixteenth.
  int32_t ArgType(int32_t i) const {
    return i >= 0 && i < EXTENSION_MAX_ARGUMENTS ? argTypes[i] : EXTENSION_TYPE_NUMBER;
  }
};

struct CExtensionFile {
  char* name = nullptr;  // a native library's file name, or a script file's name
  int32_t kind = 0;
  char* initFunction = nullptr;   // run when the run starts; null or empty: none
  char* finalFunction = nullptr;  // run when the run ends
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
  char* tag = nullptr;  // "temp" and a random number until the data sets it
  char* extra = nullptr;
  int32_t fileCount = 0;
  CExtensionFile** files = nullptr;
  int32_t optionCount = 0;
  CExtensionOption** options = nullptr;

  // The first function of that name over the files in order, or null.
  CExtensionFunction* FindFunction(const char* name) const;
};

// --- Filling the table (the chunk reader; tests)
// --------------------------------------------------

// Makes the table `count` null slots (freeing what it held).
void Extension_ResetTable(int32_t count);
// A new package in slot `slot` of the table (replacing a package there).
CExtensionPackage* Extension_MakePackage(int32_t slot);
// Appends a package (tests and tools that build the table by hand).
CExtensionPackage* Extension_AddPackage(const char* name);
CExtensionFile* ExtensionPackage_AddFile(CExtensionPackage* package, const char* name);
// argTypes holds argCount type codes (only the first 16 are kept); null means all numbers.
CExtensionFunction* ExtensionFile_AddFunction(CExtensionFile* file, const char* name,
                                              const char* externalName, int32_t argCount,
                                              const int32_t* argTypes, int32_t returnType);
void ExtensionPackage_AddOption(CExtensionPackage* package, const char* name,
                                const char* base64Value, int32_t type);
// Owning arrays resized to n (negative counts as 0): elements past n deleted, new ones made with
// their defaults.
void ExtensionPackage_ResizeFiles(CExtensionPackage* package, int32_t n);
void ExtensionPackage_ResizeOptions(CExtensionPackage* package, int32_t n);
void ExtensionFile_ResizeFunctions(CExtensionFile* file, int32_t n);
// Stores a private copy of the text, releasing the one held before.
void Extension_SetText(char** field, const char* text);
// Frees every package (shutdown and tests).
void Extension_FreePackages();

// --- Lookups ----------------------------------------------------------------------------------

int32_t Extension_PackageCount();
// The package in a slot; null for an empty slot or a bad index.
CExtensionPackage* Extension_PackageAt(int32_t index);
// The index of the first package with exactly that name, or -1.
int32_t Extension_FindPackage(const char* name);
// The id of the first function of that name over the packages in order, or -1.
int32_t Extension_FindFunctionId(const char* name);
// Its option count; -1 for a bad index.
int32_t Extension_GetOptionCount(int32_t package);
// A new array of the option names; undefined for a bad index.
void Extension_GetOptionNames(int32_t package, RValue* result);
// A new plain struct, one member per option holding its value; undefined for a bad index.
void Extension_GetOptions(int32_t package, RValue* result);
// The value of the first option of that name; undefined for a bad index or an unknown option.
void Extension_GetOptionValue(int32_t package, const char* option, RValue* result);
// A text option's value for this run in place of the data file's (kvrun's -leaderboard gives the
// store's "leaderboard_url"); one such option is kept, the later giving wins; null values clear it.
void Extension_GiveOption(const char* package, const char* option, const char* value);
// For native extensions: the option value as a double (0 when missing), or as a memory-manager
// text the caller frees (null when missing).
double Extension_GetOptionValueReal(const char* package, const char* option);
char* Extension_GetOptionValueString(const char* package, const char* option);

// The function that a native library file of that name declares under that symbol, searching
// every package; null when no package declares it.
const CExtensionFunction* Extension_FindLibraryFunction(const char* library, const char* symbol);
// True when some package has a file of exactly that name.
bool Extension_DeclaresFile(const char* library);
