#include "runtime/Files/Code/CompiledCodeEntry.h"

#include <cstring>

#include "runtime/Files/Code/CodeMain.h"
#include "runtime/Files/Code/CodeSeam.h"
#include "runtime/Files/Code/CodeSource.h"
#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/DebugInfo.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ScriptArguments.h"
#include "runtime/Files/Code/VMBuffer.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/ProfilerSections.h"

CCode* g_CodeList = nullptr;
int32_t g_CodeCount = 0;

namespace {

struct CodeTable {
  CCode** entries = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
};
CodeTable g_CodeTable;

bool HasPrefix(const char* text, const char* prefix) {
  return text != nullptr && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The compiled function code index `index` of the data file runs: the one its code record
// names, so that a file made for another build of the program never runs another function; a
// data file without a code chunk (one a test makes for its own program) names it by position.
CompiledFunctionEntry* CompiledFunctionOf(int32_t index) {
  if (g_CodeSource.hasCodeChunk == nullptr || !g_CodeSource.hasCodeChunk()) return CompiledGame_Entry(index);
  WadCodeRecord record;
  if (!g_CodeSource.record(index, &record)) return nullptr;
  return CompiledGame_Entry(CompiledGame_FindCodeIndex(record.name));
}

// The code record at index, when its name has no compiled function (it runs as bytecode).
bool BytecodeRecord(int32_t index, WadCodeRecord* record) {
  return g_CodeSource.record != nullptr && g_CodeSource.record(index, record) && record->size > 0 && record->name != nullptr &&
         CompiledGame_FindCodeIndex(record->name) < 0;
}

// Lines and source text for the debugger and error messages, when the ".kvdebug" file has them.
void AttachDebugInformation(CCode* code) {
  DebugInfoEntryTable table;
  if (g_CodeSource.debugInfo != nullptr && g_CodeSource.debugInfo(code->index, &table)) {
    code->debugCode = new DebugInfo{table.size, reinterpret_cast<const DebugInfoEntry*>(table.entries)};
  }
  const char* source = g_CodeSource.sourceText != nullptr ? g_CodeSource.sourceText(code->index) : nullptr;
  if (source != nullptr) code->text = code->text2 = source;
}

}  // namespace

CompiledFunctionEntry* Code_CompiledFunction(int32_t index) { return CompiledFunctionOf(index & 0x7FFFFFFF); }

bool Code_IsBytecodeOnly(int32_t index) {
  WadCodeRecord record;
  return BytecodeRecord(index & 0x7FFFFFFF, &record);
}

CCode::CCode(int32_t codeIndex, int32_t kindMinusOne)
    : kind(kindMinusOne + 1), index(codeIndex & 0x7FFFFFFF), topBitFlag(codeIndex < 0 ? 1 : 0) {
  constant.flags = 0;
  RValue_InitUnset(&constant);
  // A record whose name no compiled function carries runs as bytecode.
  WadCodeRecord record;
  if (BytecodeRecord(index, &record)) {
    code = new VMBuffer(record.words, record.size, record.locals, record.argWord, false);
    name = record.name;
    argCount = uint16_t(record.argWord & 0x1FFF);
    bytecodeFlags = uint16_t(record.argWord >> 13);
    AttachDebugInformation(this);
  } else if (CompiledFunctionEntry* entry = CompiledFunctionOf(index)) {
    native = entry;
    name = entry->name;
    isScript = HasPrefix(name, "ksl_Script") || HasPrefix(name, "ksl_GlobalScript") ? 1 : 0;
  }
  next = g_CodeList;
  if (next != nullptr) next->previous = this;
  g_CodeList = this;
  ++g_CodeCount;
}

CCode::~CCode() {
  if (unlinked == 0 && (previous != nullptr || g_CodeList == this)) {
    (previous != nullptr ? previous->next : g_CodeList) = next;
    if (next != nullptr) next->previous = previous;
    --g_CodeCount;
  }
  RValue_FreeIfRef(&constant);
  delete code;
  delete debugCode;
}

KVObjectBase* CCode::GetStatics() {
  if (statics == nullptr) statics = Struct_CreateStatics();
  return statics;
}

int32_t Code_Add(int32_t codeIndex, int32_t kindMinusOne) {
  CodeTable& table = g_CodeTable;
  if (table.count == table.capacity) {
    int32_t capacity = (table.capacity * 3 + 1) / 2;
    if (capacity < 16) capacity = 16;
    table.entries = static_cast<CCode**>(KV_REALLOC(table.entries, sizeof(CCode*) * static_cast<uint64_t>(capacity)));
    table.capacity = capacity;
  }
  bool hasCode = g_CompiledGame != nullptr && g_CompiledGame->codeEntryCount > 0;
  table.entries[table.count] = hasCode && codeIndex != -1 ? new CCode(codeIndex, kindMinusOne) : nullptr;
  return table.count++;
}

CCode* Code_GetCode(int32_t position) {
  return position >= 0 && position < g_CodeTable.count ? g_CodeTable.entries[position] : nullptr;
}

int32_t Code_TableCount() { return g_CodeTable.count; }

void Code_FreeTable() {
  for (int32_t i = 0; i < g_CodeTable.count; ++i) delete g_CodeTable.entries[i];
  KV_FREE(g_CodeTable.entries);
  g_CodeTable = CodeTable{};
}

// The argument word's top bits: 15 a constructor, 14 code without a locals object.
uint32_t CCode_GetFlags(const CCode* code) {
  if (code == nullptr) return 0;
  return (code->IsConstructor() ? 0x80000000u : 0u) | (code->HasNoLocals() ? 0x4u : 0u);
}

bool Code_Execute(KVObjectBase* self, KVObjectBase* other, CCode* code, RValue* result, int32_t) {
  if (code == nullptr) return true;
  if (code->kind == CODE_KIND_CONSTANT) {
    RValue_Assign(result, &code->constant);
    return true;
  }
  ProfilerMarkerScope profile(PROFILER_CATEGORY_CODE, code->index);
  if (code->code != nullptr) {
    VM_ExecCode(code, self, other, result, nullptr, g_ScriptArguments.count, g_ScriptArguments.values, nullptr);
    return true;
  }
  CompiledFunctionEntry* entry = code->native;
  if (entry == nullptr) return true;
  // The entry's registered form decides the call, so a name that disagrees cannot mistype it.
  if (entry->isScript) {
    if (entry->function.script != nullptr) entry->function.script(self, other, result, 0, nullptr);
  } else if (entry->function.event != nullptr) {
    entry->function.event(self, other);
  }
  return true;
}
