// debug_event: development commands matched by their leading characters (a command that merely
// begins with a word's first n characters matches it), each filling or acting on the struct it
// answers. "CrashNow" is a development aid and ends the process only in debug mode.
#include <cstdlib>
#include <cstring>

#include "host/HostMemoryUsage.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/GC.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/Struct.h"
#include "runtime/Files/Code/VMDebugSeam.h"
#include "runtime/Files/Function/Function_Misc.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Script/ScriptError.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/LaunchSettings.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Runs a development command given as text and answers the script with a struct. The handler first
// puts an empty struct in the result, then maps the text to a command through a table of prefixes
// and switches on it. A few commands fill the struct with figures, while the others set global
// switches or call the collector and leave it empty. The text is queued for the remote debugger
// afterwards, whether or not it matched.
enum class Command {
  DumpMemory,
  CrashNow,
  VMTraceOn,
  VMTraceOff,
  VMBadRefsIgnore,
  VMBadRefsCrash,
  MultithreadGCOn,
  MultithreadGCOff,
  OutputDebugOn,
  OutputDebugOff,
  BreakOnError,
  ResourceCounts,
  GetUsedMem,
  None,
};

// A length shorter than the word lets an abbreviation through: DumpMemory compares 6 characters,
// so "DumpMe" is enough. Words that share a beginning need a length that reaches the character
// where they differ, as the 15 of the two MultithreadGC entries does.
struct CommandWord {
  const char* word;
  size_t length;  // the characters compared
  Command command;
};

// In matching order: the first match acts.
constexpr CommandWord kCommands[] = {
    {"DumpMemory", 6, Command::DumpMemory},
    {"CrashNow", 8, Command::CrashNow},
    {"VMTraceOn", 9, Command::VMTraceOn},
    {"VMTraceOff", 10, Command::VMTraceOff},
    {"VMBadRefsIgnore", 15, Command::VMBadRefsIgnore},
    {"VMBadRefsCrash", 14, Command::VMBadRefsCrash},
    {"MultithreadGCOn", 15, Command::MultithreadGCOn},
    {"MultithreadGCOff", 15, Command::MultithreadGCOff},
    {"OutputDebugOn", 13, Command::OutputDebugOn},
    {"OutputDebugOff", 14, Command::OutputDebugOff},
    {"BreakOnError", 12, Command::BreakOnError},
    {"ResourceCounts", 14, Command::ResourceCounts},
    {"GetUsedMem", 10, Command::GetUsedMem},
};

Command Match(const char* text) {
  for (const CommandWord& entry : kCommands) {
    // The comparison is case-sensitive and ignores whatever follows the prefix, so "CrashNow
    // please" still matches. A text shorter than the compared length fails at its terminator.
    if (std::strncmp(text, entry.word, entry.length) == 0) return entry.command;
  }
  return Command::None;
}

// Callback for the memory report. The user pointer must be the struct passed along with it, since
// it is cast back without a check.
void SetStatistic(void* user, const char* key, int64_t value) {
  static_cast<KVObjectBase*>(user)->SetMemberInt64(key, value, 0);
}

void CrashNow() {
  if (!g_LaunchSettings.debugMode) {
    g_DebugConsole->Output("debug_event(\"CrashNow\") ignored: debug mode is off\n");
    return;
  }
  g_DebugConsole->Output("debug_event(\"CrashNow\"): ending the process abnormally\n");
  // abort does not return, so the debugger queueing at the end of F_DebugEvent is not reached for
  // this command.
  std::abort();  // the crash handler, when installed, reports it
}

}  // namespace

namespace misc_builtins {

KV_BUILTIN(F_DebugEvent) {
  const char* text = KVGS(args, 0);
  MemoryManager_LogEvent("%s", text);
  // The old result is released before the new struct overwrites it; otherwise a reference held
  // there would be lost.
  RValue_FreeIfRef(result);
  KVObjectBase* object = RValue_NewStruct(result);
  Struct_InitPlainObject(result);
  // Quiet needs exactly two arguments, and the count test also keeps argument 1 from being read
  // when it was not passed.
  const bool quiet = argc == 2 && KVGB(args, 1);

  switch (Match(text)) {
    // The struct travels as the user pointer and comes back to SetStatistic, which adds one member
    // per reported figure.
    case Command::DumpMemory: MemoryManager_ReportStats(SetStatistic, object, quiet); break;
    case Command::CrashNow: CrashNow(); break;
    case Command::VMTraceOn: g_LaunchSettings.instructionTrace = true; break;
    case Command::VMTraceOff: g_LaunchSettings.instructionTrace = false; break;
    case Command::VMBadRefsIgnore: g_VMDebugSwitches.ignoreBadReferences = true; break;
    case Command::VMBadRefsCrash: g_VMDebugSwitches.ignoreBadReferences = false; break;
    case Command::MultithreadGCOn: GC_SetThreaded(true); break;
    case Command::MultithreadGCOff: GC_SetThreaded(false); break;
    case Command::OutputDebugOn: g_ConsoleSettings.outputDebugString = true; break;
    case Command::OutputDebugOff: g_ConsoleSettings.outputDebugString = false; break;
    case Command::BreakOnError: g_ErrorState.breakOnError = true; break;
    case Command::ResourceCounts: Debug_ResourceCounts(object, quiet); break;
    case Command::GetUsedMem: object->SetMemberInt64("usedMem", host::ProcessPrivateBytes(), 0); break;
    // An unknown command is not an error; the script simply gets the empty struct.
    case Command::None: break;
  }
  if (LayoutGeneration2 && !g_WadHeader.debuggerOff) Debug_QueueMessage(1, "%s", text);
}

}  // namespace misc_builtins
