#include "runtime/Files/Debug/DebugWatch.h"

#include <cstring>
#include <vector>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeSeam.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/GC.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VMBuffer.h"
#include "runtime/Files/Code/VMDebugSeam.h"
#include "runtime/Files/Code/VM_Exec.h"
#include "runtime/Files/Debug/DebugState.h"
#include "runtime/Files/Debug/DebugWire.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr int32_t kWatchStack = 16384;
CInstance* g_DebugWatchInstance = nullptr;
KVObjectBase* g_DebugWatchRoot = nullptr;  // the collector's root of the instance

// The patches of one expression; false when any offset or its word lies outside the code.
struct Patcher {
  std::vector<uint8_t>* code;
  bool ok = true;
  void Word(uint32_t offset, uint32_t value, uint32_t keepMask) {
    if (uint64_t(offset) + 4 > code->size() || offset % 4 != 0) {
      ok = false;
      return;
    }
    uint32_t word;
    std::memcpy(&word, code->data() + offset, 4);
    word = (word & keepMask) | (value & ~keepMask);
    std::memcpy(code->data() + offset, &word, 4);
  }
};

// Runs prepared expression code; the result stays unset when it leaves nothing.
void RunWatch(VMBuffer* buffer, RValue* result) {
  RValue_InitUnset(result);
  if (g_DebugWatchInstance == nullptr) {
    g_DebugWatchInstance = new CInstance(0, 0, 0, 0);
    g_DebugWatchRoot = g_DebugWatchInstance;
    GC_SetRuntimeRoot(GC_ROOT_DEBUG_SELF_INSTANCE, &g_DebugWatchRoot);
  }
  const bool savedSilenced = g_ErrorSilenced;
  g_ErrorSilenced = true;
  g_SilencedErrorOccurred = false;
  VMExec* stopped = g_CurrentVMExec;
  const int32_t savedStep = g_DebugStepMode;
  g_DebugStepMode = -1;

  VMExec e;
  e.stack = static_cast<uint8_t*>(KV_ALLOC_CLEAR(kWatchStack));
  e.stackSize = kWatchStack;
  VMFrame* base = reinterpret_cast<VMFrame*>(e.stack + kWatchStack - 16) - 1;
  VM_StartBaseFrame(base, 0);
  e.frame = base;
  e.baseFrameFromTop = int32_t(e.stack + kWatchStack - reinterpret_cast<uint8_t*>(base));
  e.buffer = buffer;
  e.self = stopped != nullptr ? stopped->self : g_DebugWatchInstance;
  e.other = stopped != nullptr ? stopped->other : g_DebugWatchInstance;
  KVObjectBase* stoppedLocals = stopped != nullptr ? VM_Locals(stopped) : nullptr;
  e.locals = VMLocalsState{.object = stoppedLocals != nullptr ? stoppedLocals : VM_CreateLocals(VM_LocalsCount()),
                           .borrowed = int16_t(stoppedLocals != nullptr ? 1 : 0)};
  g_CurrentVMExec = &e;
  try {
    VM_RunDebug(&e, result);
  } catch (...) {
    // A script exception the expression did not catch: its run failed.
    g_SilencedErrorOccurred = true;
    RValue_InitUnset(result);
  }
  g_CurrentVMExec = stopped;
  g_DebugStepMode = savedStep;
  if (g_SilencedErrorOccurred) RValue_SetString(result, "Unable to evaluate");
  g_ErrorSilenced = savedSilenced;
}

// Decodes, checks and runs one compiled watch; a request that breaks its bounds, or a run off
// the main thread, is "Unable to evaluate".
RValue Evaluate(dbg::Reader* r, bool condition) {
  RValue result;
  RValue_InitUnset(&result);
  KV_FREE(Debug_ReadText(r));  // the name
  const uint32_t length = r->U32();
  bool ok = r->Has(length) && length % 4 == 0;
  std::vector<uint8_t> code;
  if (ok) {
    code.assign(r->bytes + r->position, r->bytes + r->position + length);
    r->position += int32_t(length);
  }
  Patcher patch{&code};
  for (uint32_t groups = ok ? r->U32() : 0, g = 0; ok && g < groups && r->position < r->size; ++g) {
    char* name = Debug_ReadText(r);
    const uint32_t fixups = r->U32();
    for (uint32_t f = 0; f < fixups && r->Has(8); ++f) {
      const int32_t kind = r->I32();
      const uint32_t offset = r->U32();
      const int32_t slot = Variable_FindSlotByKind(name, kind);
      patch.Word(offset + 4, uint32_t(slot) & 0x7FFFFFFu, 0xF8000000u);
    }
    KV_FREE(name);
  }
  for (uint32_t groups = ok ? r->U32() : 0, g = 0; ok && g < groups && r->position < r->size; ++g) {
    char* name = Debug_ReadText(r);
    int32_t id = -1;
    if (!Function_FindByName(name, &id)) id = -1;
    const uint32_t fixups = r->U32();
    for (uint32_t f = 0; f < fixups && r->Has(4); ++f) {
      const uint32_t offset = r->U32();
      patch.Word(condition ? offset + 4 : offset, uint32_t(id), 0);
    }
    KV_FREE(name);
  }
  std::vector<char*> texts;
  for (uint32_t count = ok ? r->U32() : 0, i = 0; ok && i < count && r->position < r->size; ++i) {
    texts.push_back(Debug_ReadText(r));
  }
  for (uint32_t count = ok ? r->U32() : 0, i = 0; ok && i < count && r->Has(4); ++i) {
    const uint32_t offset = r->U32();
    if (offset < 4) {
      patch.ok = false;
      continue;
    }
    patch.Word(offset - 4, 0xC0070000u, 0);
    patch.Word(offset, 0, 0xFFFFFFFFu);  // the operand must lie inside the code too
  }
  const char* refusal = !ok || code.empty() ? "its code does not fit the request"
                        : !patch.ok        ? "a fix-up lies outside its code"
                        : !Debug_OnMainThread() ? "watches run on the main thread only"
                                                : nullptr;
  ok = refusal == nullptr;
  if (ok) {
    uint8_t* words = static_cast<uint8_t*>(KV_ALLOC(code.size()));
    std::memcpy(words, code.data(), code.size());
    VMBuffer* buffer = new VMBuffer(words, int32_t(code.size()), 0, 0, true);
    const DebugStringTable savedTexts = g_DebugStringTable;
    g_DebugStringTable.texts = texts.data();
    g_DebugStringTable.count = int32_t(texts.size());
    const bool savedSilenced = g_ErrorSilenced;
    g_ErrorSilenced = true;  // a refusal is this expression's failure, not a script error
    const bool prepared = buffer->PrepareThreadedCode("watch");
    g_ErrorSilenced = savedSilenced;
    if (prepared) {
      RunWatch(buffer, &result);
    } else {
      ok = false;
      refusal = "its code does not pass the bytecode checks";
    }
    g_DebugStringTable = savedTexts;
    delete buffer;  // releases the threaded code and the words
  }
  for (char* text : texts) KV_FREE(text);
  if (!ok) {
    if (g_DebugConsole) g_DebugConsole->Output("Watch not evaluated: %s\n", refusal);
    g_SilencedErrorOccurred = true;
    RValue_SetString(&result, "Unable to evaluate");
  }
  return result;
}

}  // namespace

char* Debug_ReadText(dbg::Reader* r) {
  uint32_t n = r->U32();
  if (!r->Has(n)) n = r->position <= r->size ? uint32_t(r->size - r->position) : 0;
  const uint8_t* from = r->bytes + r->position;
  size_t length = 0;
  while (length < n && from[length] != 0) ++length;
  char* text = static_cast<char*>(KV_ALLOC(length + 1));
  std::memcpy(text, from, length);
  text[length] = '\0';
  r->position += int32_t(n);
  return text;
}

RValue Debug_EvaluateCondition(dbg::Reader* reader, bool condition) { return Evaluate(reader, condition); }

void Debug_EvaluateWatches(dbg::Reader* request, IBuffer* reply) {
  const uint32_t count = request->U32();
  dbg::CountPatch written(reply);
  uint32_t n = 0;
  VMExec* before = g_CurrentVMExec;
  for (uint32_t i = 0; i < count && request->Has(4); ++i, ++n) {
    const uint32_t tag = request->U32();
    RValue value = Evaluate(request, false);
    dbg::W32(reply, tag);
    WriteRValue(reply, &value);
    RValue_FreeIfRef(&value);
  }
  written.Finish(n);
  g_CurrentVMExec = before;
}
