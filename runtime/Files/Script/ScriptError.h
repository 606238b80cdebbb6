// Runtime errors: every report ends in Error_Handle, which puts the message into context (event,
// object, room, timeline or shader, script and stack trace) and raises it as a script exception,
// or, before the variable-name tables exist or when asked not to throw, shows it.
//
// Invariant: once `aborting` is set no further error is shown until the runtime restarts.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"
#include "runtime/Files/Code/ScriptException.h"
#include "runtime/Files/Code/StackTrace.h"

// The error state (main thread).
struct ErrorState {
  CountedString* lastError = nullptr;  // `error_last`; reference-counted
  bool occurred = false;               // `error_occurred`
  bool aborting = false;
  bool abortOnError = false;   // the data file's option
  bool displayErrors = true;   // cleared by "-noerrors"
  bool headless = false;       // "-headless"
  bool breakOnError = false;   // debug_event "BreakOnError"
};
extern ErrorState g_ErrorState;

// Event types that choose an error's header; any other type is an object event.
constexpr int32_t ERROR_EVENT_ROOM_CREATION = -2;
constexpr int32_t ERROR_EVENT_SHADER = -1;
constexpr int32_t ERROR_EVENT_TIMELINE = 100000;
// The data file being loaded: no event runs, the message is its own header.
constexpr int32_t ERROR_EVENT_LOAD = -3;

// What was running when the error came: set by the dispatcher, the room and shader code.
struct ErrorContext {
  int32_t eventType = 0;
  int32_t eventNumber = 0;
  int32_t actionIndex = 0;
  int32_t objectIndex = -1;  // the timeline's index while a timeline moment runs
  int32_t roomIndex = -1;
  const char* shaderName = nullptr;
  bool fragmentShaderFailed = false;
};
extern ErrorContext g_ErrorContext;

// Makes something the error context for a scope (an event, a timeline moment, a room's creation
// code, the load) and puts the outer context back on every way out, a raised error included.
class ErrorContextScope {
 public:
  // The context is saved and restored field by field: under AddressSanitizer a copy of the whole
  // struct is a call of its memcpy, made on every event (RValue_CopyWhole).
  ErrorContextScope(int32_t eventType, int32_t eventNumber, int32_t objectIndex) {
    Save();
    g_ErrorContext.eventType = eventType;
    g_ErrorContext.eventNumber = eventNumber;
    g_ErrorContext.objectIndex = objectIndex;
  }
  ~ErrorContextScope() {
    ErrorContext& c = g_ErrorContext;
    c.eventType = saved_.eventType;
    c.eventNumber = saved_.eventNumber;
    c.actionIndex = saved_.actionIndex;
    c.objectIndex = saved_.objectIndex;
    c.roomIndex = saved_.roomIndex;
    c.shaderName = saved_.shaderName;
    c.fragmentShaderFailed = saved_.fragmentShaderFailed;
  }
  ErrorContextScope(const ErrorContextScope&) = delete;
  ErrorContextScope& operator=(const ErrorContextScope&) = delete;

 private:
  // A field added to ErrorContext must be saved and restored above and here too.
  static_assert(sizeof(ErrorContext) == 40, "ErrorContextScope saves and restores every field");
  void Save() {
    const ErrorContext& c = g_ErrorContext;
    saved_.eventType = c.eventType;
    saved_.eventNumber = c.eventNumber;
    saved_.actionIndex = c.actionIndex;
    saved_.objectIndex = c.objectIndex;
    saved_.roomIndex = c.roomIndex;
    saved_.shaderName = c.shaderName;
    saved_.fragmentShaderFailed = c.fragmentShaderFailed;
  }
  ErrorContext saved_;
};

// The services the error path reads from other modules; null ones give nothing.
struct ErrorServices {
  const char* (*roomName)(int32_t roomIndex) = nullptr;
  const char* (*timelineName)(int32_t timelineIndex) = nullptr;
  // Fills up to `capacity` frames, innermost first; returns the count.
  int32_t (*stackTrace)(ErrorStackFrame* frames, int32_t capacity) = nullptr;
  // True once the variable-name tables exist, so that an exception can be built.
  bool (*canRaise)() = nullptr;
  void (*clearInput)() = nullptr;          // IO_Clear
  void (*requestAbort)() = nullptr;        // RoomChangeCode = -400 and the quit message
  // Shows the dialog; true when the game is to be aborted.
  bool (*showDialog)(const char* text, bool mayContinue) = nullptr;
};
extern ErrorServices g_ErrorServices;


void Error_Handle(const char* message, bool abort, bool noThrow);
void Error_Show(const char* text, bool abort);
// Makes Error_Handle the receiver of every Error_Report.
void ScriptError_Install();
// Called inside a catch with the escaped exception current: a script error ends the game through
// the uncaught-exception handler (KSLException_HandleUncaught); anything else is rethrown.
void ScriptError_HandleEscaped();
// The frame loop's form: a script error is reported through the same handler, and then the game
// ends in order, as a game end does (the main loop stops, the program shuts down and leaves
// with the handler's exit code), rather than ending the process from inside the frame while the
// runtime's threads still run; anything else is rethrown.
void ScriptError_EndGameAfterEscaped();

// The error's header and long message as Error_Handle builds them (into the caller's buffers).
void ScriptError_FormatHeader(char* buffer, int32_t size, const char* message);
