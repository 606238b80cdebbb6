/*
 * Keeps the table of native functions that can be called by index. DLL_Define loads the library
 * from the program's folder, finds the symbol under one of three name forms and stores a record;
 * DLL_Call takes the record's index, converts the arguments and calls the entry. Records of one
 * path share a module. DLL_Free unloads it but leaves the records in place, so indices stay valid
 * and a later definition can revive them; the table is emptied only by DLL_FreeAll.
 * DLL_PreGraphicsInit uses the same loading and lookup without adding a record.
 */
#include "runtime/Files/Extension/DLLFunctions.h"

#include <cstdio>
#include <cstring>

#include "host/HostFiles.h"
#include "host/HostLibrary.h"
#include "host/HostProcess.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Extension/DLLCallForms.h"
#include "runtime/Files/Extension/DLLDiagnose.h"
#include "runtime/Files/Extension/ExtensionPackages.h"
#include "runtime/Files/IO/AsyncEventList.h"
#include "runtime/Files/Support/DSEntryPoints.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

class CInstance;

namespace {

constexpr int32_t kPathCapacity = 1024;
constexpr int32_t kGrowth = 5;
constexpr const char* kRegisterCallbacks = "RegisterCallbacks";

// Names tried after a ".dll" library name fails to load, the stem in place of %s.
constexpr const char* kVariants[] = {"%s.so",     "lib%s.so",     "%s_x64.so",   "lib%s_x64.so",
                                     "%s_arm.so", "lib%s_arm.so", "%s_arm64.so", "lib%s_arm64.so"};

// One defined function. The three strings are the record's own copies. A null `module` means the
// library was freed; `entry` then still holds the old address, so the module must be tested before
// the entry is used.
struct DLLFunction {
  char* library = nullptr;  // the name it was defined with
  char* path = nullptr;     // the resolved path
  host::Library* module = nullptr;
  char* name = nullptr;
  void* entry = nullptr;
  // How the symbol was found, which also decides how DLL_Call passes the arguments.
  int32_t symbolForm = DLL_SYMBOL_PLAIN;
  int32_t argCount = 0;
  // Flags normalised to 0 or 1; those past argCount are 0.
  int32_t argIsString[DLL_MAX_ARGUMENTS + 1] = {};
  bool resultIsString = false;
};

struct DLLFunctionList {
  DLLFunction** records = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
};
DLLFunctionList g_Functions;

// The last library that failed to load and why (inspected once per path).
struct DiagnosisCache {
  // Also marks the path as already reported: LoadLibraryFor stays silent about a failure while its
  // path stands here.
  char path[kPathCapacity] = "";
  char text[512] = "";
};
DiagnosisCache g_Diagnosis;

// Null equals nothing, not even another null.
bool SameText(const char* a, const char* b) {
  return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

// The module of the last record of that path.
host::Library* CachedModule(const char* path) {
  for (int32_t i = g_Functions.count - 1; i >= 0; --i) {
    const DLLFunction* record = g_Functions.records[i];
    // Null when that record's library was freed; LoadLibraryFor then loads it again.
    if (SameText(record->path, path)) return record->module;
  }
  return nullptr;
}

bool EndsWithDll(const char* name) {
  const size_t length = std::strlen(name);
  // A bare ".dll" is turned down, so there is at least one character before the extension.
  if (length <= 4) return false;
  const char* end = name + length - 4;
  // Setting bit 0x20 turns an ASCII capital into its small letter, so ".DLL" matches too.
  return end[0] == '.' && (end[1] | 0x20) == 'd' && (end[2] | 0x20) == 'l' &&
         (end[3] | 0x20) == 'l';
}

const char* Diagnose(const char* path) {
  if (std::strcmp(g_Diagnosis.path, path) != 0) {
    std::snprintf(g_Diagnosis.path, sizeof g_Diagnosis.path, "%s", path);
    DLL_DiagnoseFile(path, g_Diagnosis.text, sizeof g_Diagnosis.text);
  }
  return g_Diagnosis.text;
}

// The library's path in the program's folder into `path`, and its module: the cached one when
// asked, else loaded under its own name and then, for a ".dll" name, under the variants.
host::Library* LoadLibraryFor(const char* library, const char* symbol, bool useCache, char* path) {
  // A refused name leaves an empty string behind, not an unset buffer.
  path[0] = '\0';
  if (!DLL_IsBareLibraryName(library)) {
    if (g_ReleaseConsole)
      g_ReleaseConsole->Output(
          "Refused to load \"%s\" for function \"%s\": native libraries load only from the "
          "program's folder\n",
          library != nullptr ? library : "", symbol);
    return nullptr;
  }
  const char* folder = DLL_ProgramFolder();
  std::snprintf(path, kPathCapacity, "%s%s", folder, library);
  if (useCache) {
    if (host::Library* cached = CachedModule(path)) return cached;
  }
  char reason[512] = "";
  // `reason` is filled by this attempt alone; the variants pass no buffer, so the report speaks of
  // the name that was declared.
  host::Library* module = host::LoadLibrary(path, reason, sizeof reason);
  if (module == nullptr && EndsWithDll(library)) {
    char stem[kPathCapacity];
    std::snprintf(stem, sizeof stem, "%s", library);
    *std::strchr(stem, '.') = '\0';
    // For "foo.dll" this tries foo.so, libfoo.so, foo_x64.so and so on, and the first that loads
    // wins. `path` keeps the declared name even then, so later definitions with that name find the
    // module in the cache.
    for (const char* variant : kVariants) {
      char name[kPathCapacity];
      char candidate[kPathCapacity * 2];
      std::snprintf(name, sizeof name, variant, stem);
      std::snprintf(candidate, sizeof candidate, "%s%s", folder, name);
      module = host::LoadLibrary(candidate, nullptr, 0);
      if (module != nullptr) break;
    }
  }
  // One line for a library that does not load, however many functions it declares: the
  // diagnosis cache already holds the path once it has been reported.
  if (module == nullptr && std::strcmp(g_Diagnosis.path, path) != 0) {
    // Storing the path in the cache here is what keeps the next failure of the same library quiet.
    const char* diagnosis = Diagnose(path);
    if (g_ReleaseConsole)
      g_ReleaseConsole->Output(
          "dlopen(\"%s\") failed (\"%s\")%s%s The functions it declares (\"%s\" first) do nothing.\n",
          path, reason[0] != '\0' ? reason : "?", diagnosis[0] != '\0' ? ". " : ".", diagnosis, symbol);
  }
  return module;
}

// The record of the same path and symbol, the last one when several match; -1 for none.
int32_t FindRecord(const char* path, const char* symbol) {
  // Compares the resolved path, not the declared name, in the same newest-first order as
  // CachedModule.
  for (int32_t i = g_Functions.count - 1; i >= 0; --i) {
    const DLLFunction* record = g_Functions.records[i];
    if (SameText(record->path, path) && SameText(record->name, symbol)) return i;
  }
  return -1;
}

void ReportMissingSymbol(const char* symbol, const char* path, int32_t argCount,
                         const int32_t* argIsString) {
  char types[DLL_MAX_ARGUMENTS * 4 + 1] = "";
  size_t used = 0;
  for (int32_t i = 0; i < argCount && i < DLL_MAX_ARGUMENTS; ++i) {
    used += static_cast<size_t>(
        std::snprintf(types + used, sizeof types - used, i ? ", %d" : "%d", argIsString[i]));
  }
  if (g_ReleaseConsole)
    g_ReleaseConsole->Output("Could not find function \"%s\" in \"%s\" with argument types [%s].\n",
                             symbol, path, types);
}

// The entry under the plain name, the decorated name or the value-signature name. Without string
// flags (the initialise entries) a symbol that is not there is no error and writes nothing.
void* FindSymbol(host::Library* module, const char* path, const char* symbol, int32_t* form,
                 int32_t argCount, const int32_t* argIsString) {
  // The plain and decorated forms are both called with the declared C signature; the value form
  // receives the RValue array instead. The form must therefore be reported together with the
  // address.
  if (void* entry = host::FindSymbol(module, symbol)) {
    *form = DLL_SYMBOL_PLAIN;
    return entry;
  }
  char name[512];
  DLL_DecoratedName(symbol, argCount, argIsString, name, sizeof name);
  if (void* entry = host::FindSymbol(module, name)) {
    *form = DLL_SYMBOL_DECORATED;
    return entry;
  }
  DLL_ValueSignatureName(symbol, name, sizeof name);
  if (void* entry = host::FindSymbol(module, name)) {
    *form = DLL_SYMBOL_VALUE;
    return entry;
  }
  if (argIsString != nullptr) ReportMissingSymbol(symbol, path, argCount, argIsString);
  return nullptr;
}

int32_t AddRecord(DLLFunction* record) {
  // Capacity grows by five at a time: 0, 5, 10. Only the pointers move, so a record's address
  // stays the same when the table grows.
  if (g_Functions.count == g_Functions.capacity) {
    g_Functions.capacity = g_Functions.count + kGrowth;
    g_Functions.records = static_cast<DLLFunction**>(KV_REALLOC(
        g_Functions.records, sizeof(DLLFunction*) * static_cast<uint64_t>(g_Functions.capacity)));
  }
  g_Functions.records[g_Functions.count] = record;
  // The position before the increment is the new record's index.
  return g_Functions.count++;
}

// A library's callback registration gets the runtime's map and event routines. Only the entry of
// exactly that name in a library the game's extensions declare receives them.
void RegisterCallbacksIfAsked(const char* library, const DLLFunction* record) {
  if (std::strcmp(record->name, kRegisterCallbacks) != 0 || !Extension_DeclaresFile(library))
    return;
  using Register = void (*)(void*, void*, void*, void*);
  // The four pointers go by position: post a map, create a map, add a number, add a text.
  reinterpret_cast<Register>(record->entry)(
      reinterpret_cast<void*>(&AsyncEvent_PostMap), reinterpret_cast<void*>(&DS_CreateMapFromPairs),
      reinterpret_cast<void*>(&DS_MapAddReal), reinterpret_cast<void*>(&DS_MapAddString));
}

// Number slot of an argument: numbers, int32, int64, bool and ref read as doubles; else 0.
double NumberSlot(const RValue* value) {
  switch (RValue_Kind(value)) {
    case KIND_NUMBER:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL:
    case KIND_REF:
      return RValue_ToReal(value);
    default:
      return 0.0;
  }
}

// Text slot: a raw pointer value as it is, a string's text; null for anything else.
const char* TextSlot(const RValue* value) {
  if (value->kind == KIND_PTR) return static_cast<const char*>(value->ptr);
  return RValue_AsString(value);
}

// The library defines the value signature with CInstance pointers (KVExtensionAbi.h): called
// through a pointer of another type, the call would be undefined.
using ValueCall = void (*)(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

}  // namespace

void DLL_DecoratedName(const char* symbol, int32_t argCount, const int32_t* argIsString, char* out,
                       size_t capacity) {
  int32_t bytes = 0;
  // A text counts 4 bytes and a number 8: symbol "f" with a text and a number becomes "_f@12".
  // Without flags all arguments count as numbers.
  for (int32_t i = 0; i < argCount; ++i) bytes += argIsString != nullptr && argIsString[i] ? 4 : 8;
  std::snprintf(out, capacity, "_%s@%d", symbol, bytes);
}

// The symbol's length comes before it: "init" gives "_Z4initR6RValueP9CInstanceS2_iPS_". S2_ and
// PS_ refer back to types already named, CInstance* and RValue, so the parameters' order must not
// change.
void DLL_ValueSignatureName(const char* symbol, char* out, size_t capacity) {
  // void name(RValue&, CInstance*, CInstance*, int, RValue*) under the C++ name mangling.
  std::snprintf(out, capacity, "_Z%zu%sR6RValueP9CInstanceS2_iPS_", std::strlen(symbol), symbol);
}

// The folder with its final slash, so a file name can be appended directly: "/opt/game/run" gives
// "/opt/game/". Empty when the program's path is unknown.
const char* DLL_ProgramFolder() {
  static char folder[kPathCapacity] = "";
  static bool found = false;
  if (!found) {
    // Set before the query, so a failure is remembered as well and not tried again.
    found = true;
    if (host::GetExecutablePath(folder, sizeof folder)) {
      char* slash = std::strrchr(folder, '/');
      if (slash != nullptr)
        slash[1] = '\0';
      else
        folder[0] = '\0';
    } else {
      folder[0] = '\0';
    }
  }
  return folder;
}

// Accepts a plain file name only. Both kinds of slash are refused, so the name cannot lead out of
// the program's folder.
bool DLL_IsBareLibraryName(const char* library) {
  if (library == nullptr || library[0] == '\0') return false;
  if (std::strchr(library, '/') != nullptr || std::strchr(library, '\\') != nullptr) return false;
  if (std::strcmp(library, ".") == 0 || std::strcmp(library, "..") == 0) return false;
  // With no folder the path would be the bare name, which the system's loader looks up in its own
  // search directories.
  return DLL_ProgramFolder()[0] != '\0';
}

// Returns the function's index, or -1 when the shape is not supported or the library or symbol is
// not found. The shape is checked before the library is loaded, so a refused definition runs none
// of the library's code.
int32_t DLL_Define(const char* library, const char* symbol, int32_t /*callType*/, int32_t argCount,
                   const int32_t* argIsString, bool resultIsString) {
  if (symbol == nullptr) symbol = "";
  if (argCount > DLL_MAX_ARGUMENTS) {
    if (g_DebugConsole)
      g_DebugConsole->Output(
          "ERROR :: DLL_Define :: function %s has too many parameters (limit 16) - has %d\n",
          symbol, argCount);
    return -1;
  }
  bool anyString = false;
  // Null flags mean that all arguments are numbers.
  for (int32_t i = 0; argIsString != nullptr && i < argCount; ++i) anyString |= argIsString[i] != 0;
  if (argCount > DLL_MAX_MIXED_ARGUMENTS && anyString) {
    if (g_DebugConsole)
      g_DebugConsole->Output(
          "ERROR :: DLL_Define :: function %s has more than 4 parameters and they are not all "
          "numbers\n",
          symbol);
    return -1;
  }
  if (argCount < 0) argCount = 0;
  char path[kPathCapacity];
  host::Library* module = LoadLibraryFor(library, symbol, true, path);
  if (module == nullptr) return -1;

  // Defining the same path and symbol again reuses the record: the index stays, and the new
  // signature replaces the old one for whoever holds it.
  int32_t index = FindRecord(path, symbol);
  if (index < 0) {
    int32_t form = DLL_SYMBOL_PLAIN;
    void* entry = FindSymbol(module, path, symbol, &form, argCount, argIsString);
    if (entry == nullptr) {
      // A module no record refers to was loaded just now for this symbol and is released. One
      // found in the cache still serves other functions and must stay.
      if (CachedModule(path) != module) host::FreeLibrary(module);
      return -1;
    }
    auto* record = new DLLFunction();
    record->library = KVC_StrDup(library);
    record->path = KVC_StrDup(path);
    record->name = KVC_StrDup(symbol);
    record->module = module;
    record->entry = entry;
    record->symbolForm = form;
    index = AddRecord(record);
  }
  DLLFunction* record = g_Functions.records[index];
  // The old address went away with the unloaded library, so the entry is looked up anew along with
  // the module.
  if (record->module == nullptr) {  // defined again after its library was freed
    record->module = module;
    record->entry = FindSymbol(module, path, symbol, &record->symbolForm, argCount, nullptr);
  }
  record->argCount = argCount;
  for (int32_t i = 0; i <= DLL_MAX_ARGUMENTS; ++i) {
    // Covers all slots, so that no flag of an earlier, longer signature survives.
    record->argIsString[i] = argIsString != nullptr && i < argCount ? (argIsString[i] != 0) : 0;
  }
  record->resultIsString = resultIsString;
  // Runs on repeated definitions as well, so a library loaded again receives the routines again.
  if (record->entry != nullptr) RegisterCallbacksIfAsked(library, record);
  return index;
}

void DLL_Call(KVObjectBase* self, KVObjectBase* other, int32_t index, int32_t argc, RValue* args,
              RValue* result) {
  // The old value is released before it is overwritten. The 0 stored next is the result of each
  // early return below.
  RValue_FreeIfRef(result);
  RValue_FromReal(result, 0);
  if (index < 0 || index >= g_Functions.count) return;
  const DLLFunction* record = g_Functions.records[index];
  // Covers a library freed since the definition, whose entry address is no longer valid.
  if (record == nullptr || record->module == nullptr || record->entry == nullptr) return;
  // This form has no count check: the function receives argc and the values themselves and writes
  // its own result.
  if (record->symbolForm == DLL_SYMBOL_VALUE) {
    // The pointers as they are: the library takes the scope's object whatever its kind.
    reinterpret_cast<ValueCall>(record->entry)(*result, reinterpret_cast<CInstance*>(self),
                                               reinterpret_cast<CInstance*>(other), argc, args);
    return;
  }
  // The call would otherwise pass another number of arguments than the function declares. Equality
  // also bounds argc by the arrays' size, as DLL_Define limits argCount to DLL_MAX_ARGUMENTS.
  if (argc != record->argCount) return;
  double numbers[DLL_MAX_ARGUMENTS + 1] = {};
  const char* texts[DLL_MAX_ARGUMENTS + 1] = {};
  for (int32_t i = 0; i < argc; ++i) {
    // Both slots are filled for each argument and the declared flag picks one. A text given for a
    // declared number therefore arrives as 0, and a number given for a declared text as null.
    numbers[i] = NumberSlot(&args[i]);
    texts[i] = TextSlot(&args[i]);
  }
  DLLCallResult returned;
  if (!DLL_CallNative(record->entry, argc, record->argIsString, numbers, texts,
                      record->resultIsString, &returned)) {
    return;
  }
  if (record->resultIsString)
    RValue_InitString(result, returned.text != nullptr ? returned.text : "");
  else
    RValue_FromReal(result, returned.number);
}

// Accepts the declared name or the resolved path. Only the first matching module that is still
// loaded is unloaded.
void DLL_Free(const char* library) {
  if (library == nullptr) return;
  host::Library* freed = nullptr;
  for (int32_t i = 0; i < g_Functions.count; ++i) {
    DLLFunction* record = g_Functions.records[i];
    if (record->module == nullptr) continue;
    if (!SameText(record->library, library) && !SameText(record->path, library)) continue;
    // Records share the module, so it is unloaded at the first match and the rest are merely
    // cleared.
    if (freed == nullptr) {
      freed = record->module;
      host::FreeLibrary(freed);
    }
    if (record->module == freed) record->module = nullptr;
  }
}

// Any output pointer may be null. The flags returned point into the record: a new definition
// changes them, and DLL_FreeAll ends their life.
bool DLL_GetSignature(int32_t index, int32_t* argCount, const int32_t** argIsString,
                      bool* resultIsString) {
  if (index < 0 || index >= g_Functions.count) return false;
  const DLLFunction* record = g_Functions.records[index];
  if (argCount) *argCount = record->argCount;
  if (argIsString) *argIsString = record->argIsString;
  if (resultIsString) *resultIsString = record->resultIsString;
  return true;
}

void* DLL_GetEntry(int32_t index, int32_t* symbolForm) {
  if (index < 0 || index >= g_Functions.count) return nullptr;
  const DLLFunction* record = g_Functions.records[index];
  // Written for a freed library too, although the entry returned is then null.
  if (symbolForm != nullptr) *symbolForm = record->symbolForm;
  return record->module != nullptr ? record->entry : nullptr;
}

// Walks a list of names separated by '|' and calls `entry` in the first one that exists in the
// program's folder. That file ends the search even when it does not load or lacks the symbol; the
// closing message appears only when no name matched a file.
void DLL_PreGraphicsInit(const char* fileList, const char* entry, const char* argument) {
  if (fileList == nullptr) return;
  const char* start = fileList;
  while (*start != '\0') {
    const char* end = std::strchr(start, '|');
    const size_t length = end != nullptr ? size_t(end - start) : std::strlen(start);
    char name[kPathCapacity];
    // Empty parts, as in "a.so||b.so", and names too long for the buffer are passed over.
    if (length > 0 && length < sizeof name) {
      std::memcpy(name, start, length);
      name[length] = '\0';
      char path[kPathCapacity * 2];
      std::snprintf(path, sizeof path, "%s%s", DLL_ProgramFolder(), name);
      if (DLL_IsBareLibraryName(name) && host::GetPathKind(path) == host::PathKind::File) {
        char resolved[kPathCapacity];
        // Loaded without asking the cache and without adding a record, so function indices are not
        // affected.
        host::Library* module = LoadLibraryFor(name, entry, false, resolved);
        // The entry takes one text, so its decorated name ends in "@4".
        const int32_t oneString[] = {1};
        int32_t form = DLL_SYMBOL_PLAIN;
        void* function =
            module != nullptr ? FindSymbol(module, resolved, entry, &form, 1, oneString) : nullptr;
        // A value-form function expects five other parameters, so it must not be called with a
        // single text.
        if (function != nullptr && form != DLL_SYMBOL_VALUE) {
          reinterpret_cast<void (*)(const char*)>(function)(argument != nullptr ? argument : "");
        }
        return;
      }
    }
    if (end == nullptr) break;
    start = end + 1;
  }
  if (g_DebugConsole)
    g_DebugConsole->Output("Failed to initialized extension, tried files: %s.\n", fileList);
}

void DLL_FreeAll() {
  for (int32_t i = 0; i < g_Functions.count; ++i) {
    DLLFunction* record = g_Functions.records[i];
    if (record->module != nullptr) DLL_Free(record->path);
    KV_FREE(record->library);
    KV_FREE(record->path);
    KV_FREE(record->name);
    delete record;
  }
  KV_FREE(g_Functions.records);
  // Indices handed out earlier are void from here on; new definitions count from 0 again.
  g_Functions = DLLFunctionList{};
  // Also forgets which library was reported, so a failure after this is written to the console
  // again.
  g_Diagnosis = DiagnosisCache{};
}
