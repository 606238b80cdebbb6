/*
 * Turns the loaded extension packages into callable native functions and runs their start and end
 * code. Binding sizes two parallel tables by the largest function id, defines the functions file
 * by file through DLL_Define, and records the resulting index under the function's id. Calls from
 * game code subtract the id base, look the number up in those tables and go on to DLL_Call. The
 * init and final passes share one walk over the packages and prefer a compiled script to a native
 * function. Binding has to come before the init pass: with empty tables a native init function is
 * skipped and still counts as success.
 */
#include "runtime/Files/Extension/ExtensionBinding.h"

#include <cstdio>
#include <cstring>

#include "runtime/Files/Code/CodeExtensionSeam.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/GC.h"
#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Extension/DLLFunctions.h"
#include "runtime/Files/Extension/ExtensionPackages.h"
#include "runtime/Files/Extension/KVExtensionAbi.h"
#include "runtime/Files/Extension/RunnerInterface.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Run/RunFrameHooks.h"
#include "runtime/Files/Script/ScriptChunk.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr const char* kInitialiseEntries[] = {KV_EXTENSION_INITIALISE_NAME,
                                              KV_EXTENSION_INITIALISE_MANGLED};

// Both arrays hold count entries and share one index, the extension function id. A callKind of -1
// marks an id that no library function claimed.
struct IdTables {
  int32_t count = 0;
  int32_t* callKind = nullptr;
  int32_t* dllIndex = nullptr;
};
IdTables g_Ids;

bool SameText(const char* a, const char* b) {
  return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

// LargestId and Extension_BindLibraries must both skip by this test, so that the tables are sized
// for the same packages that are bound.
bool IsMakersPackage(const CExtensionPackage* package) {
  return SameText(package->tag, EXTENSION_MAKER_TAG);
}

// Ids index the arrays directly, so a largest id of 5 needs 6 entries. Freeing the old tables also
// clears the extension hooks, which is why the caller fills those afterwards.
void MakeIdTables(int32_t largest) {
  Extension_FreeIdTables();
  g_Ids.count = largest + 1;
  const uint64_t bytes = sizeof(int32_t) * static_cast<uint64_t>(g_Ids.count);
  g_Ids.callKind = static_cast<int32_t*>(KV_ALLOC(bytes));
  g_Ids.dllIndex = static_cast<int32_t*>(KV_ALLOC(bytes));
  for (int32_t i = 0; i < g_Ids.count; ++i) g_Ids.callKind[i] = g_Ids.dllIndex[i] = -1;
}

// Starts at 0, so the tables get at least one entry even without functions. Ids from script files
// count too, though binding skips those files and leaves their entries at -1.
int32_t LargestId() {
  int32_t largest = 0;
  for (int32_t p = 0; p < Extension_PackageCount(); ++p) {
    const CExtensionPackage* package = Extension_PackageAt(p);
    if (package == nullptr || IsMakersPackage(package)) continue;
    for (int32_t f = 0; f < package->fileCount; ++f) {
      const CExtensionFile* file = package->files[f];
      for (int32_t i = 0; i < file->functionCount; ++i) {
        if (file->functions[i]->id > largest) largest = file->functions[i]->id;
      }
    }
  }
  return largest;
}

void BindFunction(CExtensionPackage* package, const CExtensionFile* file,
                  CExtensionFunction* function) {
  function->package = package;
  int32_t isString[EXTENSION_MAX_ARGUMENTS + 1];
  for (int32_t i = 0; i <= EXTENSION_MAX_ARGUMENTS; ++i) {
    isString[i] = function->ArgType(i) == EXTENSION_TYPE_STRING ? 1 : 0;
  }
  const int32_t index =
      DLL_Define(file->name, function->externalName, function->kind != 12, function->argCount,
                 isString, function->returnType == EXTENSION_TYPE_STRING);
  // LargestId covers the upper end, so this mainly turns away negative ids; such a function is
  // defined but cannot be reached by id.
  if (function->id < 0 || function->id >= g_Ids.count) return;
  g_Ids.dllIndex[function->id] = index;
  // Set even when DLL_Define answered -1: a call by this id is then still handled, and DLL_Call
  // gives the number 0 for the unbound index.
  g_Ids.callKind[function->id] = EXTENSION_CALL_LIBRARY;
}

// The first initialise entry the library exports gets the runner interface for this call.
void CallInitialiseEntry(const CExtensionFile* file) {
  for (const char* name : kInitialiseEntries) {
    const int32_t index = DLL_Define(file->name, name, 0, 0, nullptr, false);
    if (index < 0) continue;
    int32_t form = DLL_SYMBOL_PLAIN;
    void* entry = DLL_GetEntry(index, &form);
    // The cast below fits only the initialise signature, so an entry found under the value
    // signature is passed over and the next name tried.
    if (entry == nullptr || form == DLL_SYMBOL_VALUE) continue;
    // Lives on the stack for this one call; a library that needs the interface later must copy it.
    KVRunnerInterface runner;
    Extension_BuildRunnerInterface(&runner);
    reinterpret_cast<KVExtensionInitialiseEntry>(entry)(&runner, sizeof runner);
    return;
  }
}

// With the collector on, the container keeps the temporary instance alive until it is released.
CInstance* MakeTemporaryInstance(int32_t object) {
  auto* instance = new CInstance(0, 0, 0, object);
  if (GC_IsEnabled()) GC_AddToObjectContainer(instance);
  return instance;
}
// GC_IsEnabled must answer as it did in MakeTemporaryInstance. With the collector on, the instance
// is only taken out of the container and not deleted here.
void ReleaseTemporaryInstance(CInstance* instance) {
  if (GC_IsEnabled())
    GC_RemoveFromObjectContainer(instance);
  else
    delete instance;
}

// One init or final function: a script "ksl_Script_<name>" first, else the package's function.
bool RunOne(CExtensionPackage* package, const char* name, CInstance* instance, bool final) {
  char script[1024];
  std::snprintf(script, sizeof script, "ksl_Script_%s", name);
  const int32_t slot = Script_FindExact(script);
  if (slot >= 0) {
    RValue result;
    RValue_InitUndefined(&result);
    const bool ran = Script_Perform(slot, instance, instance, 0, &result, nullptr);
    RValue_FreeIfRef(&result);
    if (!ran) Error_Report("Extension %s function %s failed", final ? "final" : "init", name);
    return ran;
  }
  // Reached only without a matching script: for the name "start", "ksl_Script_start" is looked up
  // first.
  const CExtensionFunction* function = package->FindFunction(name);
  if (function == nullptr) {
    Error_Report(final ? "Could not locate finalization function %s"
                       : "Could not locate initialization function %s",
                 name);
    return false;
  }
  const int32_t id = function->id;
  // An id without a library binding is passed over and still counts as success.
  if (id >= 0 && id < g_Ids.count && g_Ids.callKind[id] == EXTENSION_CALL_LIBRARY) {
    RValue result;
    RValue_InitUndefined(&result);
    // Passes no arguments, so a function defined with one or more is not run and the result is 0.
    // The result is dropped either way; a text result still has to be released.
    DLL_Call(instance, instance, g_Ids.dllIndex[id], 0, nullptr, &result);
    RValue_FreeIfRef(&result);
  }
  return true;
}

// Stops at the first failure, leaving later files unrun. The maker's packages are visited here
// too, unlike in binding.
bool RunFileFunctions(bool final) {
  for (int32_t p = 0; p < Extension_PackageCount(); ++p) {
    CExtensionPackage* package = Extension_PackageAt(p);
    if (package == nullptr) continue;
    for (int32_t f = 0; f < package->fileCount; ++f) {
      const CExtensionFile* file = package->files[f];
      const char* name = final ? file->finalFunction : file->initFunction;
      if (name == nullptr || name[0] == '\0') continue;
      CInstance* instance = MakeTemporaryInstance(final ? 0 : g_InternalObjectIndex);
      const bool ran = RunOne(package, name, instance, final);
      // Released before the result is tested, so a failing function does not leave its instance
      // behind.
      ReleaseTemporaryInstance(instance);
      if (!ran) return false;
    }
  }
  return true;
}

int32_t FindFunctionNumber(const char* name) { return Extension_FindFunctionId(name); }

}  // namespace

// Only the text after the last dot counts, compared by case and as a prefix: "a.ksl" and "a.kslx"
// match, "a.ksl.so" and "a.KSL" do not.
bool Extension_IsScriptFile(const char* name) {
  if (name == nullptr) return false;
  const char* dot = std::strrchr(name, '.');
  return dot != nullptr && std::strncmp(dot + 1, "ksl", 3) == 0;
}

// The tables must exist before BindFunction writes to them, and the hooks are set last because
// making the tables clears them. Calling this again rebuilds the tables from the current packages.
void Extension_BindLibraries() {
  MakeIdTables(LargestId());
  for (int32_t p = 0; p < Extension_PackageCount(); ++p) {
    CExtensionPackage* package = Extension_PackageAt(p);
    if (package == nullptr || IsMakersPackage(package)) continue;
    for (int32_t f = 0; f < package->fileCount; ++f) {
      const CExtensionFile* file = package->files[f];
      if (Extension_IsScriptFile(file->name)) continue;
      for (int32_t i = 0; i < file->functionCount; ++i)
        BindFunction(package, file, file->functions[i]);
      // Runs after the file's own functions are defined, but before the hooks below are in place.
      CallInitialiseEntry(file);
    }
  }
  g_ExtensionHooks.findFunction = FindFunctionNumber;
  g_ExtensionHooks.describe = Extension_DescribeId;
  g_ExtensionHooks.dllCall = DLL_Call;
  g_ExtensionHooks.callById = Extension_CallById;
}

bool Extension_Initialize() { return RunFileFunctions(false); }
bool Extension_Finalize() { return RunFileFunctions(true); }

// Outside the tables dllIndex is left untouched, so callers preset it; it may be null when only
// the kind is wanted.
int32_t Extension_DescribeId(int32_t n, int32_t* dllIndex) {
  if (n < 0 || n >= g_Ids.count) return EXTENSION_CALL_NONE;
  if (dllIndex != nullptr) *dllIndex = g_Ids.dllIndex[n];
  return g_Ids.callKind[n];
}

int32_t Extension_IdCount() { return g_Ids.count; }

// With the base of 500000, id 500003 looks up entry 3, and an id below the base turns negative and
// is refused. On false, result is not written; true means the call was handed to DLL_Call, not
// that the native function ran.
bool Extension_CallById(KVObjectBase* self, KVObjectBase* other, int32_t id, int32_t argc,
                        RValue* args, RValue* result) {
  const int32_t n = id - FUNCTION_ID_EXTENSION_BASE;
  int32_t dllIndex = -1;
  if (Extension_DescribeId(n, &dllIndex) != EXTENSION_CALL_LIBRARY) return false;
  DLL_Call(self, other, dllIndex, argc, args, result);
  return true;
}

void Extension_InstallHooks() {
  g_RunFrameHooks.extensionsInitialize = Extension_Initialize;
  g_RunFrameHooks.extensionsRunFinal = Extension_Finalize;
}

// Resetting the count to 0 makes Extension_DescribeId refuse all numbers, so no lookup reaches the
// freed arrays.
void Extension_FreeIdTables() {
  KV_FREE(g_Ids.callKind);
  KV_FREE(g_Ids.dllIndex);
  g_Ids = IdTables{};
  g_ExtensionHooks = ExtensionHooks{};
}
