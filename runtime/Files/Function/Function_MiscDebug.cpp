// Debug output: show_debug_message and its array form write to the release console (and to the
// remote debugger's queue when the data file allows one); show_debug_overlay flips the overlay.
#include <cstring>

#include "runtime/Files/Base/TextSubstitution.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VMDebugSeam.h"
#include "runtime/Files/Code/ValueText.h"
#include "runtime/Files/Function/FunctionMathStringsElements.h"
#include "runtime/Files/Function/Function_Misc.h"
#include "runtime/Files/Function/Function_MiscSeams.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Brings each debug text to one exit, Debug_PrintText, which offers it to the sink, writes it to
// the release console and queues it for the remote debugger when that is allowed. Formatted
// messages get there through placeholder substitution, and single values through Debug_PrintValue,
// which builds a text form for anything that is not a string. The overlay switch is separate and
// only changes a flag.
constexpr int32_t kLongText = 1024;
constexpr int32_t kPiece = 1023;
constexpr int32_t kValueTextStart = 256;

bool DebuggerAllowed() { return LayoutGeneration2 && !g_WadHeader.debuggerOff; }

void PrintSubstituted(const char* format, RValue* values, int32_t count) {
  // The texts of the values must outlive the substitution, which reads them through texts.Get().
  math_builtins::ElementTexts texts(values, 0, count);
  TextBuilder builder;
  String_SubstitutePlaceholders(&builder, format, count, texts.Get());
  Debug_PrintText(builder.Text(), builder.length);
}

}  // namespace

void (*g_DebugMessageSink)(const char* text, int32_t length) = nullptr;

void Debug_PrintText(const char* text, int32_t length) {
  if (g_DebugMessageSink != nullptr) g_DebugMessageSink(text, length);
  if (length > kLongText) {
    // Subtracting 1 keeps the last piece from being empty: 2046 bytes give 2045 / 1023 = 1 full
    // piece and a rest of 1023, while 2500 bytes give 2 pieces and a rest of 454. Only the rest
    // carries the line feed, so the pieces join into one line.
    const int32_t pieces = (length - 1) / kPiece;
    for (int32_t i = 0; i < pieces; ++i) g_ReleaseConsole->Output("%.*s", kPiece, text + i * kPiece);
    g_ReleaseConsole->Output("%s\n", text + pieces * kPiece);
  } else {
    g_ReleaseConsole->Output("%s\n", text);
  }
  // The text goes in as an argument of "%s", so a percent sign inside it is not taken for a
  // format. Unlike the console, the queue gets the whole text in one call.
  if (DebuggerAllowed()) Debug_QueueMessage(1, "%s", text);
}

void Debug_PrintValue(const RValue* value) {
  if (RValue_Kind(value) == KIND_STRING) {
    const char* text = RValue_AsStringOrEmpty(value);
    Debug_PrintText(text, static_cast<int32_t>(std::strlen(text)));
    return;
  }
  ValueTextCursor cursor;
  cursor.capacity = kValueTextStart;
  cursor.start = static_cast<char*>(KV_ALLOC(static_cast<uint64_t>(cursor.capacity)));
  cursor.position = cursor.start;
  *cursor.position = '\0';
  RValue_AppendText(&cursor, value);
  // The length is the distance the cursor has moved from its start, so start and position must
  // both be read after the append.
  Debug_PrintText(cursor.start, static_cast<int32_t>(cursor.position - cursor.start));
  KV_FREE(cursor.start);
}

namespace misc_builtins {

KV_BUILTIN(F_ShowDebugMessage) {
  // Substitution needs a string and at least one value after it. A lone "{0}" is printed as it
  // stands, and when the first argument is not a string the others are ignored.
  if (argc > 1 && RValue_Kind(&args[0]) == KIND_STRING) {
    PrintSubstituted(RValue_AsStringOrEmpty(&args[0]), args + 1, argc - 1);
  } else {
    Debug_PrintValue(BuiltinArg(args, argc, 0));
  }
}

KV_BUILTIN(F_ShowDebugMessageExt) {
  const RValue* format = BuiltinArg(args, argc, 0);
  const RValue* values = BuiltinArg(args, argc, 1);
  if (RValue_Kind(format) != KIND_STRING) {
    Error_Report("string_build_ext :: argument 0 is not a string");
    return;
  }
  // An array value can carry a null pointer, so this is tested before elements and Length() are
  // used.
  if (RValue_Kind(values) != KIND_ARRAY || values->arr == nullptr) {
    Error_Report("string_build_ext :: argument 1 is not an array");
    return;
  }
  RefDynamicArrayOfRValue* array = values->arr;
  PrintSubstituted(RValue_AsStringOrEmpty(format), array->elements, array->Length());
}

KV_BUILTIN(F_ShowDebugOverlay) {
  if (KVGB(args, 0)) DebugOverlay_Flags |= DEBUG_OVERLAY_VISIBLE;
  else DebugOverlay_Flags &= ~DEBUG_OVERLAY_VISIBLE;
}

}  // namespace misc_builtins
