/*
 * Turns a runtime error into a script exception that can be caught, or into a report that is
 * shown, logged and may end the game. Error_Handle collects the stack trace, has the header
 * written from g_ErrorContext, then either throws or passes the text to Error_Show. Error_Show
 * records the error in g_ErrorState and asks for the abort. Rooms, input, dialog and abort are
 * reached through the function pointers in g_ErrorServices, most of which are tested for null
 * before use.
 */
#include "runtime/Files/Script/ScriptError.h"

#include <cstdio>
#include <cstring>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/ObjectProtocol.h"
#include "runtime/Files/Code/ObjectText.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ScriptException.h"
#include "runtime/Files/Code/StackTrace.h"
#include "runtime/Files/Code/VMErrorContext.h"
#include "runtime/Files/Code/VMException.h"
#include "runtime/Files/IO/InputState.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Run/RunCommandRoom.h"
#include "runtime/Files/Script/ErrorDialog.h"
#include "runtime/Files/Script/ScriptErrorNames.h"
#include "runtime/Files/TimeLine/TimeLine_Main.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/ExitCode.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/MessagePump.h"

ErrorState g_ErrorState;
ErrorContext g_ErrorContext;
// canRaise is not set here and keeps the struct's default; Error_Handle reads null as permission
// to raise.
ErrorServices g_ErrorServices = [] {
  ErrorServices services;
  services.roomName = Room_GetName;
  services.timelineName = TimeLine_GetName;
  services.stackTrace = StackTrace_Collect;
  services.clearInput = IO_Clear;
  services.requestAbort = Command_GameAbort;
  services.showDialog = Error_ShowDialog;
  return services;
}();

namespace {

// Holds 32766 characters and the terminator; snprintf cuts a longer header.
constexpr int32_t kHeaderSize = 32767;
constexpr int32_t kMaxFrames = 64;

const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }

// The ordinary report may become a script exception; the fatal one below never throws and goes on
// to Error_Show.
void HandleReport(const char* text) { Error_Handle(text, true, false); }
void HandleFatalReport(const char* text) { Error_Handle(text, true, true); }
// Skips the stack trace and the header: the text is shown as given.
void ShowFatal(const char* text) { Error_Show(text, true); }

}  // namespace

void ScriptError_Install() {
  Error_SetHandler(HandleReport);
  Error_SetFatalHandlers(HandleFatalReport, ShowFatal);
}

// Must be called from inside a catch handler, since the bare throw rethrows the exception being
// handled and terminates the program when there is none. Exceptions of other types pass on to the
// caller.
void ScriptError_HandleEscaped() {
  try {
    throw;
  } catch (const KVKSLException& exception) {
    KSLException_HandleUncaught(exception);
  }
}

// Same precondition as ScriptError_HandleEscaped, but here the report's result becomes the exit
// code and the running flag is cleared.
void ScriptError_EndGameAfterEscaped() {
  try {
    throw;
  } catch (const KVKSLException& exception) {
    g_ExitCode = KSLException_ReportUncaught(exception);
    g_Running = 0;
  }
}

void ScriptError_FormatHeader(char* buffer, int32_t size, const char* message) {
  const ErrorContext& c = g_ErrorContext;
  message = OrEmpty(message);
  // Action indexes count from 0 and are printed from 1, so index 0 reads "action number 1".
  const int32_t action = c.actionIndex + 1;
  switch (c.eventType) {
    case ERROR_EVENT_ROOM_CREATION: {
      const char* room = g_ErrorServices.roomName ? g_ErrorServices.roomName(c.roomIndex) : nullptr;
      snprintf(buffer, static_cast<size_t>(size), "%sFATAL ERROR in Room Creation Code for room %s\n\n\n%s\n", "",
               OrEmpty(room), message);
      break;
    }
    case ERROR_EVENT_SHADER: {
      const char* stage = c.fragmentShaderFailed
                              ? "FATAL ERROR in Fragment Shader compilation\n\nShaderName: "
                              : "FATAL ERROR in Vertex Shader compilation\n\nShaderName: ";
      snprintf(buffer, static_cast<size_t>(size), "%s%s\n\n\n%s\n", stage, OrEmpty(c.shaderName), message);
      break;
    }
    // Load errors get no event or object line, only the message.
    case ERROR_EVENT_LOAD:
      snprintf(buffer, static_cast<size_t>(size), "%s", message);
      break;
    // For this event type objectIndex holds the time line's index and eventNumber the time step.
    case ERROR_EVENT_TIMELINE: {
      const char* timeline =
          g_ErrorServices.timelineName ? g_ErrorServices.timelineName(c.objectIndex) : nullptr;
      snprintf(buffer, static_cast<size_t>(size),
               "%sERROR in\naction number %d\nat time step%d\nof time line %s:\n\n\n%s", "", action,
               c.eventNumber, OrEmpty(timeline), message);
      break;
    }
    default:
      snprintf(buffer, static_cast<size_t>(size), "%sERROR in\naction number %d\nof %s\nfor object %s:\n\n\n%s", "",
               action, Event_GetName(c.eventType, c.eventNumber), OrEmpty(Object_GetName(c.objectIndex)),
               message);
      break;
  }
}

// Leaves by throwing unless noThrow is set or canRaise refuses, so callers can't count on code
// after it running. The abort flag matters only on the path that shows the error.
void Error_Handle(const char* message, bool abort, bool noThrow) {
  message = OrEmpty(message);
  // Stack trace, innermost first: "name (line n)" or the bare name.
  ErrorStackFrame frames[kMaxFrames];
  int32_t frameCount = g_ErrorServices.stackTrace ? g_ErrorServices.stackTrace(frames, kMaxFrames) : 0;
  // Keeps the service's count within the array, as the loops below trust it.
  if (frameCount < 0) frameCount = 0;
  if (frameCount > kMaxFrames) frameCount = kMaxFrames;
  char* traces[kMaxFrames];
  for (int32_t i = 0; i < frameCount; ++i) {
    const char* name = OrEmpty(frames[i].function);
    size_t length = std::strlen(name) + 32;
    traces[i] = static_cast<char*>(KV_ALLOC(length));
    if (frames[i].line >= 0) {
      snprintf(traces[i], length, "%s (line %d)", name, frames[i].line);
    } else {
      snprintf(traces[i], length, "%s", name);
    }
  }
  const char* script = frameCount > 0 ? OrEmpty(frames[0].function) : nullptr;

  char* header = static_cast<char*>(KV_ALLOC(kHeaderSize));
  // Inside bytecode the long message also says where it stopped.
  char where[512];
  if (VM_ErrorContext(where, int32_t(sizeof where)) > 0) {
    // The 2 extra bytes are for the newline and the terminator.
    const size_t length = std::strlen(message) + std::strlen(where) + 2;
    char* located = static_cast<char*>(KV_ALLOC(length));
    snprintf(located, length, "%s\n%s", message, where);
    ScriptError_FormatHeader(header, kHeaderSize, located);
    KV_FREE(located);
    // The trace's innermost function wins; the running bytecode's name is used only when there are
    // no frames.
    if (script == nullptr && VM_RunningName() != nullptr) script = VM_RunningName();
  } else {
    ScriptError_FormatHeader(header, kHeaderSize, message);
  }
  size_t headerLength = std::strlen(header);
  char* longMessage = static_cast<char*>(KV_ALLOC(headerLength + 2));
  std::memcpy(longMessage, header, headerLength);
  longMessage[headerLength] = '\n';
  longMessage[headerLength + 1] = '\0';
  KV_FREE(header);

  const bool canRaise = g_ErrorServices.canRaise == nullptr || g_ErrorServices.canRaise();
  if (!noThrow && canRaise) {
    RValue exception;
    // The exception gets both the bare message and the long one with its header. The trace strings
    // go along with their count and are not freed on this path.
    KSLException_Create(&exception, nullptr, nullptr, message, longMessage,
                        script != nullptr ? script : "unknown", 0, traces, frameCount);
    KV_FREE(longMessage);
    KVKSLException raised(&exception);
    // The local value is released after raised has been built from it, and before the throw,
    // because nothing below would run.
    RValue_FreeIfRef(&exception);
    throw raised;
  }
  for (int32_t i = 0; i < frameCount; ++i) KV_FREE(traces[i]);
  Error_Show(longMessage, abort);
  KV_FREE(longMessage);
}

// Once an abort is under way, further errors return at once: no dialog, no log line and no new
// lastError.
void Error_Show(const char* text, bool abort) {
  ErrorState& state = g_ErrorState;
  if (state.aborting) return;
  text = OrEmpty(text);
  if (state.abortOnError) abort = true;
  if (!state.headless && state.displayErrors && g_ErrorServices.showDialog != nullptr) {
    // Ignore is offered only when the error need not abort. Then an answer of true, the Abort
    // button, turns it into an abort; when abort was already set, the answer changes nothing.
    bool answer = g_ErrorServices.showDialog(text, !abort);
    if (!abort) abort = answer;
  }
  if (g_ErrorServices.clearInput) g_ErrorServices.clearInput();
  CountedString* previous = state.lastError;
  // The new string is made before the old one is released, so text taken from the previous error
  // can still be read here.
  state.lastError = CountedString_Create(text);
  if (previous != nullptr) CountedString_Release(previous);
  // Silencing drops only the console line; the error still counts as occurred.
  if (!g_ErrorSilenced) g_ReleaseConsole->Output("ERROR!!! :: %s\n", text);
  state.occurred = true;
  if (abort) {
    // Set before the request, so an error reported while the abort is being carried out returns at
    // the top.
    state.aborting = true;
    if (g_ErrorServices.requestAbort) g_ErrorServices.requestAbort();
  }
}
