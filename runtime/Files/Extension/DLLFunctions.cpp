#include "runtime/Files/Extension/DLLFunctions.h"

#include <cstdio>
#include <cstring>

#include "host/HostLibrary.h"
#include "host/HostProcess.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr int32_t kPathCapacity = 1024;
constexpr int32_t kGrowth = 5;

struct DLLFunction {
  char* library = nullptr;  // the name it was defined with
  char* path = nullptr;     // the resolved path
  host::Library* module = nullptr;
  char* name = nullptr;
  void* entry = nullptr;
  int32_t argCount = 0;
  int32_t argIsString[DLL_MAX_ARGUMENTS + 1] = {};
  bool resultIsString = false;
};

struct DLLFunctionList {
  DLLFunction** records = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
};
DLLFunctionList g_Functions;

bool SameText(const char* a, const char* b) {
  return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

// The module of the last record of that path that still holds one.
host::Library* CachedModule(const char* path) {
  for (int32_t i = g_Functions.count - 1; i >= 0; --i) {
    const DLLFunction* record = g_Functions.records[i];
    if (SameText(record->path, path)) return record->module;
  }
  return nullptr;
}

host::Library* LoadLibraryFor(const char* library, const char* symbol, char* path) {
  if (!DLL_IsBareLibraryName(library)) {
    g_ReleaseConsole->Output(
        "Refused to load \"%s\" for function \"%s\": native libraries load only from the "
        "program's folder\n",
        library != nullptr ? library : "", symbol);
    return nullptr;
  }
  std::snprintf(path, kPathCapacity, "%s%s", DLL_ProgramFolder(), library);
  if (host::Library* cached = CachedModule(path)) return cached;
  char reason[512];
  host::Library* module = host::LoadLibrary(path, reason, sizeof reason);
  if (module == nullptr) {
    g_ReleaseConsole->Output("Loading \"%s\" for function \"%s\" failed (\"%s\")\n", path, symbol,
                             reason);
  }
  return module;
}

int32_t FindRecord(const char* path, const char* symbol) {
  for (int32_t i = g_Functions.count - 1; i >= 0; --i) {
    const DLLFunction* record = g_Functions.records[i];
    if (SameText(record->path, path) && SameText(record->name, symbol)) return i;
  }
  return -1;
}

void ReportMissingSymbol(const char* symbol, const char* path, int32_t argCount,
                         const int32_t* argIsString) {
  char types[DLL_MAX_ARGUMENTS * 3 + 1] = "";
  size_t used = 0;
  for (int32_t i = 0; i < argCount; ++i) {
    used += static_cast<size_t>(std::snprintf(types + used, sizeof types - used, i ? ", %d" : "%d",
                                              argIsString != nullptr ? argIsString[i] : 0));
  }
  g_ReleaseConsole->Output("Could not find function \"%s\" in \"%s\" with argument types [%s].\n",
                           symbol, path, types);
}

int32_t AddRecord(DLLFunction* record) {
  if (g_Functions.count == g_Functions.capacity) {
    g_Functions.capacity = g_Functions.count + kGrowth;
    g_Functions.records = static_cast<DLLFunction**>(KV_REALLOC(
        g_Functions.records, sizeof(DLLFunction*) * static_cast<uint64_t>(g_Functions.capacity)));
  }
  g_Functions.records[g_Functions.count] = record;
  return g_Functions.count++;
}

// The native call. On the platforms' standard calling conventions (x86-64 System V, AArch64)
// number arguments travel in floating-point registers and text pointers in integer registers,
// each family in declared order and overflowing to the stack in order, so one signature with
// four texts and sixteen numbers reaches every declared mix of up to 4 texts and 16 numbers:
// the callee reads its own arguments and ignores the rest.
#if defined(__x86_64__) || defined(__aarch64__)
constexpr bool kNativeCallsSupported = true;
#else
constexpr bool kNativeCallsSupported = false;
#endif

using T = const char*;
using D = double;
using NumberCall = D (*)(T, T, T, T, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D);
using TextCall = T (*)(T, T, T, T, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D);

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

// Text slot: a string's text or a raw pointer value; never null, so a library never receives a
// null text.
const char* TextSlot(const RValue* value) {
  if (value->kind == KIND_PTR && value->ptr != nullptr) return static_cast<const char*>(value->ptr);
  if (RValue_Kind(value) == KIND_STRING) return RValue_AsStringOrEmpty(value);
  return "";
}

void CallRecord(const DLLFunction* record, RValue* args, RValue* result) {
  T texts[DLL_MAX_MIXED_ARGUMENTS] = {nullptr, nullptr, nullptr, nullptr};
  D numbers[DLL_MAX_ARGUMENTS] = {};
  int32_t textCount = 0;
  int32_t numberCount = 0;
  for (int32_t i = 0; i < record->argCount; ++i) {
    if (record->argIsString[i] && textCount < DLL_MAX_MIXED_ARGUMENTS) texts[textCount++] = TextSlot(&args[i]);
    else numbers[numberCount++] = NumberSlot(&args[i]);
  }
  const D* n = numbers;
  if (record->resultIsString) {
    const char* text = reinterpret_cast<TextCall>(record->entry)(
        texts[0], texts[1], texts[2], texts[3], n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7],
        n[8], n[9], n[10], n[11], n[12], n[13], n[14], n[15]);
    RValue_InitString(result, text != nullptr ? text : "");
  } else {
    RValue_FromReal(result, reinterpret_cast<NumberCall>(record->entry)(
                                texts[0], texts[1], texts[2], texts[3], n[0], n[1], n[2], n[3],
                                n[4], n[5], n[6], n[7], n[8], n[9], n[10], n[11], n[12], n[13],
                                n[14], n[15]));
  }
}

}  // namespace

const char* DLL_ProgramFolder() {
  static char folder[kPathCapacity] = "";
  static bool found = false;
  if (!found) {
    found = true;
    if (host::GetExecutablePath(folder, sizeof folder)) {
      char* slash = std::strrchr(folder, '/');
      if (slash != nullptr) slash[1] = '\0';
      else folder[0] = '\0';
    } else {
      folder[0] = '\0';
    }
  }
  return folder;
}

bool DLL_IsBareLibraryName(const char* library) {
  if (library == nullptr || library[0] == '\0') return false;
  if (std::strchr(library, '/') != nullptr || std::strchr(library, '\\') != nullptr) return false;
  if (std::strcmp(library, ".") == 0 || std::strcmp(library, "..") == 0) return false;
  return DLL_ProgramFolder()[0] != '\0';
}

int32_t DLL_Define(const char* library, const char* symbol, int32_t /*callType*/, int32_t argCount,
                   const int32_t* argIsString, bool resultIsString) {
  if (argCount > DLL_MAX_ARGUMENTS) {
    g_DebugConsole->Output(
        "ERROR :: DLL_Define :: function %s has too many parameters (limit 16) - has %d\n", symbol,
        argCount);
    return -1;
  }
  bool anyString = false;
  for (int32_t i = 0; argIsString != nullptr && i < argCount; ++i) anyString |= argIsString[i] != 0;
  if (argCount > DLL_MAX_MIXED_ARGUMENTS && anyString) {
    g_DebugConsole->Output(
        "ERROR :: DLL_Define :: function %s has more than 4 parameters and they are not all "
        "numbers\n",
        symbol);
    return -1;
  }
  if (argCount < 0) argCount = 0;
  char path[kPathCapacity];
  host::Library* module = LoadLibraryFor(library, symbol, path);
  if (module == nullptr) return -1;

  int32_t index = FindRecord(path, symbol);
  if (index < 0) {
    void* entry = host::FindSymbol(module, symbol);
    if (entry == nullptr) {
      ReportMissingSymbol(symbol, path, argCount, argIsString);
      if (CachedModule(path) != module) host::FreeLibrary(module);
      return -1;
    }
    auto* record = new DLLFunction();
    record->library = KVC_StrDup(library);
    record->path = KVC_StrDup(path);
    record->name = KVC_StrDup(symbol);
    record->module = module;
    record->entry = entry;
    index = AddRecord(record);
  }
  DLLFunction* record = g_Functions.records[index];
  if (record->module == nullptr) {  // defined again after its library was freed
    record->module = module;
    record->entry = host::FindSymbol(module, symbol);
  }
  record->argCount = argCount;
  for (int32_t i = 0; i <= DLL_MAX_ARGUMENTS; ++i) {
    record->argIsString[i] = argIsString != nullptr && i < argCount ? (argIsString[i] != 0) : 0;
  }
  record->resultIsString = resultIsString;
  return index;
}

void DLL_Call(KVObjectBase* /*self*/, KVObjectBase* /*other*/, int32_t index, int32_t argc,
              RValue* args, RValue* result) {
  RValue_FreeIfRef(result);
  RValue_FromReal(result, 0);
  if (index < 0 || index >= g_Functions.count) return;
  const DLLFunction* record = g_Functions.records[index];
  if (record->module == nullptr || record->entry == nullptr) return;
  if (argc != record->argCount || !kNativeCallsSupported) return;
  CallRecord(record, args, result);
}

void DLL_Free(const char* library) {
  if (library == nullptr) return;
  host::Library* freed = nullptr;
  for (int32_t i = 0; i < g_Functions.count; ++i) {
    DLLFunction* record = g_Functions.records[i];
    if (record->module == nullptr) continue;
    if (!SameText(record->library, library) && !SameText(record->path, library)) continue;
    if (freed == nullptr) {
      freed = record->module;
      host::FreeLibrary(freed);
    }
    if (record->module == freed) record->module = nullptr;
  }
}

bool DLL_GetSignature(int32_t index, int32_t* argCount, const int32_t** argIsString,
                      bool* resultIsString) {
  if (index < 0 || index >= g_Functions.count) return false;
  const DLLFunction* record = g_Functions.records[index];
  if (argCount) *argCount = record->argCount;
  if (argIsString) *argIsString = record->argIsString;
  if (resultIsString) *resultIsString = record->resultIsString;
  return true;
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
  g_Functions = DLLFunctionList{};
}
