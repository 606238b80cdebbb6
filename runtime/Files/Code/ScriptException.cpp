/*
 * Turns a script exception that nothing caught into a process exit code.
 * KSLException_HandleUncaught gets the code from KSLException_ReportUncaught, which either calls
 * the script's own handler with the thrown value or builds a text report and shows it as a fatal
 * error. The exception object holds its own copy of the thrown value and releases it when
 * destroyed. KVC_DebugConsoleOutput stands apart from this path.
 */
#include "runtime/Files/Code/ScriptException.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/CodeMain.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/Intrinsics.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/ObjectProtocol.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/ExitCode.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr int32_t kRuleLength = 92;

// A growing memory-manager text.
struct Text {
  char* data = nullptr;
  size_t length = 0;
  size_t capacity = 0;

  void Append(const char* text, size_t count) {
    // The extra byte is for the terminator, and doubling keeps regrowth rare: a first append of 93
    // characters asks for (0 + 93 + 1) * 2 = 188 bytes.
    if (length + count + 1 > capacity) {
      capacity = (length + count + 1) * 2;
      data = static_cast<char*>(KV_REALLOC(data, capacity));
    }
    std::memcpy(data + length, text, count);
    length += count;
    data[length] = '\0';
  }
  void Append(const char* text) { Append(text, std::strlen(text)); }
  ~Text() {
    if (data != nullptr) KV_FREE(data);
  }
};

void AppendValueText(Text& text, const RValue* value) {
  RValue string;
  string.flags = 0;
  RValue_InitUndefined(&string);
  JS_ToString(&string, value);
  text.Append(RValue_AsStringOrEmpty(&string));
  RValue_FreeIfRef(&string);
}

void AppendRule(Text& text) {
  char rule[kRuleLength + 2];
  std::memset(rule, '#', kRuleLength);
  rule[kRuleLength] = '\n';
  rule[kRuleLength + 1] = '\0';
  text.Append(rule);
}

bool IsRuntimeErrorException(const RValue* value) {
  KVObjectBase* object = RValue_AsObject(value);
  return object != nullptr && object->className != nullptr &&
         std::strcmp(object->className, "KVKSLException") == 0;
}

void BuildReport(Text& text, const RValue* value) {
  // A thrown value that is not a runtime-error struct is reported as its bare text and a line end,
  // without rules or trace.
  if (!IsRuntimeErrorException(value)) {
    AppendValueText(text, value);
    text.Append("\n");
    return;
  }
  KVObjectBase* exception = value->obj;
  AppendRule(text);
  if (const RValue* message = exception->FindOwnMemberByName("longMessage")) AppendValueText(text, message);
  AppendRule(text);
  const RValue* trace = exception->FindOwnMemberByName("stacktrace");
  // Without a trace array the report ends after the second rule.
  if (trace == nullptr || RValue_Kind(trace) != KIND_ARRAY) return;
  RefDynamicArrayOfRValue* lines = trace->arr;
  const int32_t count = lines != nullptr ? lines->Length() : 0;
  for (int32_t i = 0; i < count; ++i) {
    AppendValueText(text, lines->ElementAt(i));
    text.Append("\n");
  }
}

int32_t RunHandler(const RValue* handler, const RValue* thrown) {
  RValue result;
  result.flags = 0;
  // Preset to 1, so a call that leaves the result alone gives exit code 1.
  RValue_FromReal(&result, 1);
  RValue argument;
  RValue_CopyConstruct(&argument, thrown);
  RValue* arguments[1] = {&argument};
  KVC_CallMethod(g_GlobalObject, g_GlobalObject, &result, 1, handler, arguments);
  RValue_FreeIfRef(&argument);
  // Set once the handler has returned, so this line does not silence errors raised inside it.
  g_ErrorSilenced = true;
  const int32_t code = RValue_ToInt32(&result);
  RValue_FreeIfRef(&result);
  return code;
}

}  // namespace

KVKSLException::KVKSLException(const RValue* value) { RValue_CopyConstruct(&value_, value); }
KVKSLException::KVKSLException(const KVKSLException& other) {
  RValue_CopyConstruct(&value_, &other.value_);
}
KVKSLException::~KVKSLException() { RValue_FreeIfRef(&value_); }

int32_t KSLException_ReportUncaught(const KVKSLException& exception) {
  const RValue* handler = Intrinsics_UnhandledHandler();
  const uint32_t kind = RValue_Kind(handler);
  if (kind != KIND_UNDEFINED && kind != KIND_UNSET) return RunHandler(handler, exception.Value());
  Text text;
  BuildReport(text, exception.Value());
  Error_ShowFatal(text.data != nullptr ? text.data : "");
  return 1;
}

void KSLException_HandleUncaught(const KVKSLException& exception) {
  g_ExitCode = KSLException_ReportUncaught(exception);
  // std::exit runs static destructors and exit handlers but does not unwind the stack, so
  // destructors of the callers' locals do not run.
  std::exit(g_ExitCode);
}

void KVC_DebugConsoleOutput(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  // Longer text is cut to 1,023 characters plus the terminator.
  vsnprintf(buffer, sizeof(buffer), format, args);
  va_end(args);
  // Goes through %s so that percent signs in the finished text are not read as format directives
  // again.
  g_DebugConsole->Output("%s", buffer);
}
