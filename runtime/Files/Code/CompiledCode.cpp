#include "runtime/Files/Code/CompiledCode.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/FunctionNameIndex.h"
#include "runtime/Platform/MemoryManager.h"

CompiledGameInfo* g_CompiledGame = nullptr;

namespace {

// Constant-initialised list heads, so that registrations of any file may run first.
CodeNameRegistration* g_NameRegistrations = nullptr;
CompiledFunctionRegistration* g_FunctionRegistrations = nullptr;

bool NameLess(const CompiledFunctionEntry& a, const CompiledFunctionEntry& b) {
  return std::strcmp(a.name, b.name) < 0;
}

template <typename T>
T* AllocArray(int32_t count) {
  return static_cast<T*>(KV_ALLOC_CLEAR(sizeof(T) * static_cast<uint64_t>(count > 0 ? count : 1)));
}

// The null-ended array of the records of `kind`, in registration order.
CodeNameRecord** CollectRecords(CodeNameKind kind, int32_t* count) {
  int32_t n = 0;
  for (CodeNameRegistration* at = g_NameRegistrations; at != nullptr; at = at->next) n += at->kind == kind;
  auto** records = AllocArray<CodeNameRecord*>(n + 1);
  int32_t i = 0;
  for (CodeNameRegistration* at = g_NameRegistrations; at != nullptr; at = at->next) {
    if (at->kind == kind) records[i++] = &at->record;
  }
  *count = n;
  return records;
}

// The variable records: the distinct globals first, ordered by name (global n of a saved game is
// the n-th), then the globals that other files declare again (they bind to the same id by name),
// then every other variable record.
CodeNameRecord** CollectVariableRecords(int32_t* globalCount) {
  int32_t globals = 0;
  int32_t variables = 0;
  CodeNameRecord** globalRecords = CollectRecords(CODE_NAME_GLOBAL, &globals);
  CodeNameRecord** variableRecords = CollectRecords(CODE_NAME_VARIABLE, &variables);
  std::sort(globalRecords, globalRecords + globals, [](const CodeNameRecord* a, const CodeNameRecord* b) {
    return std::strcmp(a->name, b->name) < 0;
  });
  auto** records = AllocArray<CodeNameRecord*>(globals + variables + 1);
  int32_t distinct = 0;
  for (int32_t i = 0; i < globals; ++i) {
    if (i == 0 || std::strcmp(globalRecords[i - 1]->name, globalRecords[i]->name) != 0) {
      records[distinct++] = globalRecords[i];
    }
  }
  int32_t n = distinct;
  for (int32_t i = 1; i < globals; ++i) {
    if (std::strcmp(globalRecords[i - 1]->name, globalRecords[i]->name) == 0) records[n++] = globalRecords[i];
  }
  for (int32_t i = 0; i < variables; ++i) records[n++] = variableRecords[i];
  KV_FREE(globalRecords);
  KV_FREE(variableRecords);
  *globalCount = distinct;
  return records;
}

int32_t CountRecords(CodeNameRecord** records) {
  int32_t n = 0;
  while (records != nullptr && records[n] != nullptr) ++n;
  return n;
}

// The registrations in the orders a game takes them (entries by name, the variable records as
// CollectVariableRecords gives them), made once for the lists as they stand: registrations are
// static and only ever put at a list's head, so a new one (a function-local name, registered as
// its function first runs) shows as a new head, and the orders are made again. Every run of a
// process thus sorts its thousands of names once.
struct SortedRegistrations {
  CodeNameRegistration* names = nullptr;
  CompiledFunctionRegistration* functions = nullptr;
  bool made = false;
  std::vector<CompiledFunctionEntry> entries;
  std::vector<CodeNameRecord*> variableRecords;  // null-ended
  int32_t globalCount = 0;
};

const SortedRegistrations& Sorted() {
  static SortedRegistrations sorted;
  if (sorted.made && sorted.names == g_NameRegistrations && sorted.functions == g_FunctionRegistrations) return sorted;
  sorted.entries.clear();
  for (CompiledFunctionRegistration* at = g_FunctionRegistrations; at != nullptr; at = at->next) {
    sorted.entries.push_back(at->entry);
  }
  std::sort(sorted.entries.begin(), sorted.entries.end(), NameLess);
  CodeNameRecord** records = CollectVariableRecords(&sorted.globalCount);
  sorted.variableRecords.assign(records, records + CountRecords(records) + 1);
  KV_FREE(records);
  sorted.names = g_NameRegistrations;
  sorted.functions = g_FunctionRegistrations;
  sorted.made = true;
  return sorted;
}

template <typename T>
T* CopyArray(const std::vector<T>& from) {
  T* to = AllocArray<T>(int32_t(from.size()));
  if (!from.empty()) std::memcpy(static_cast<void*>(to), from.data(), sizeof(T) * from.size());
  return to;
}

}  // namespace

CodeNameRegistration::CodeNameRegistration(const char* name, CodeNameKind kind)
    : record{name, -1}, kind(kind), next(g_NameRegistrations) {
  g_NameRegistrations = this;
}

CompiledFunctionRegistration::CompiledFunctionRegistration(const char* name, CompiledScriptFunction function,
                                                           CodeNameRecord* nameRecord,
                                                           CompiledScriptFunction* overrideSlot)
    : entry{name, {}, nameRecord, true}, overrideSlot(overrideSlot), next(g_FunctionRegistrations) {
  entry.function.script = function;
  g_FunctionRegistrations = this;
}

CompiledFunctionRegistration::CompiledFunctionRegistration(const char* name, CompiledEventFunction function)
    : entry{name, {}, nullptr, false}, overrideSlot(nullptr), next(g_FunctionRegistrations) {
  entry.function.event = function;
  g_FunctionRegistrations = this;
}

CompiledGameInfo* CompiledGame_Create() {
  CompiledGame_Free();
  auto* info = static_cast<CompiledGameInfo*>(KV_ALLOC_CLEAR(sizeof(CompiledGameInfo)));

  const SortedRegistrations& sorted = Sorted();
  info->codeEntries = CopyArray(sorted.entries);
  info->codeEntryCount = int32_t(sorted.entries.size());
  info->variableRecords = CopyArray(sorted.variableRecords);
  info->globalCount = sorted.globalCount;
  int32_t functions = 0;
  info->functionRecords = CollectRecords(CODE_NAME_FUNCTION, &functions);
  info->instanceVarCount = CountRecords(info->variableRecords);
  g_CompiledGame = info;
  return info;
}

void CompiledGame_Free() {
  if (g_CompiledGame == nullptr) return;
  KV_FREE(g_CompiledGame->codeEntries);
  KV_FREE(g_CompiledGame->variableRecords);
  KV_FREE(g_CompiledGame->functionRecords);
  KV_FREE(g_CompiledGame);
  g_CompiledGame = nullptr;
}

void CompiledGame_DeclareGlobals(CompiledGameInfo* info, int32_t fileGlobalCount, int32_t fileVariableCount,
                                 bool keepFileNames) {
  int32_t globals = info->globalCount >= 1 ? info->globalCount : fileGlobalCount;
  int32_t variables = info->instanceVarCount >= 1 ? info->instanceVarCount : fileVariableCount;
  // The data file's bytecode already holds the ids its variable table gave: those names keep them.
  if (!keepFileNames) Variable_InitNameTables(globals, variables);
  for (int32_t n = 0; n < info->globalCount && info->variableRecords[n] != nullptr; ++n) {
    CodeNameRecord* record = info->variableRecords[n];
    record->id = Variable_FindSlotForLoad(record->name, 0);
    Variable_AddGlobalName(record->name);
  }
}

// Records without an id take the slot of their name from the same tables that run-time lookups by
// name use, so one name never has two ids; the legacy list mirrors every user id for the older
// layout's names.
bool CompiledGame_BindNames(CompiledGameInfo* info) {
  Variable_InitLegacyNames(info->instanceVarCount);
  for (CodeNameRecord** at = info->variableRecords; at != nullptr && *at != nullptr; ++at) {
    CodeNameRecord* record = *at;
    if (record->id < VARIABLE_USER_BASE) record->id = Variable_GetSlotForName(record->name);
    if (record->id >= VARIABLE_USER_BASE) Variable_EnterPresetName(record->name, record->id);
  }

  // Thousands of names against the script and built-in tables: hashed once, not scanned per name.
  const FunctionNameIndex functions;
  bool allFound = true;
  for (CodeNameRecord** at = info->functionRecords; at != nullptr && *at != nullptr; ++at) {
    CodeNameRecord* record = *at;
    if (!functions.Find(record->name, &record->id)) {
      Error_Report("Error on load\nUnable to find function %s\n", record->name);
      allFound = false;
    }
  }

  for (int32_t i = 0; i < info->codeEntryCount; ++i) {
    CompiledFunctionEntry& entry = info->codeEntries[i];
    if (entry.nameRecord == nullptr) continue;
    int32_t id = FUNCTION_ID_NONE;
    functions.Find(entry.name, &id);
    if (id > 0) entry.nameRecord->id = id;
  }
  return allFound;
}

int32_t CompiledGame_FindCodeIndex(const char* name) {
  if (g_CompiledGame == nullptr || name == nullptr) return -1;
  CompiledFunctionEntry* first = g_CompiledGame->codeEntries;
  CompiledFunctionEntry* last = first + g_CompiledGame->codeEntryCount;
  CompiledFunctionEntry key{name, {}, nullptr, false};
  CompiledFunctionEntry* found = std::lower_bound(first, last, key, NameLess);
  return found != last && std::strcmp(found->name, name) == 0 ? static_cast<int32_t>(found - first) : -1;
}

CompiledFunctionEntry* CompiledGame_Entry(int32_t index) {
  if (g_CompiledGame == nullptr || index < 0 || index >= g_CompiledGame->codeEntryCount) return nullptr;
  return &g_CompiledGame->codeEntries[index];
}

bool CompiledGame_OverrideScript(const char* name, CompiledScriptFunction function) {
  if (name == nullptr) return false;
  for (CompiledFunctionRegistration* at = g_FunctionRegistrations; at != nullptr; at = at->next) {
    if (at->overrideSlot != nullptr && std::strcmp(at->entry.name, name) == 0) {
      *at->overrideSlot = function;
      return true;
    }
  }
  return false;
}
