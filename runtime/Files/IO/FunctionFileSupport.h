// Shared pieces of the file group's built-in handlers (Function_File*.cpp): the handler form,
// result setters and the registration routines of the group's parts.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/CodeFunctionTypes.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/SharedStrings.h"

#define KV_FILE_BUILTIN(name)                                                   \
  static void name([[maybe_unused]] RValue* result, KVObjectBase*, KVObjectBase*, \
                   [[maybe_unused]] int32_t argc, [[maybe_unused]] RValue* args)

struct FileBuiltinEntry {
  const char* name;
  BuiltinFunctionHandler handler;
  int32_t argc;
};

// Argument i when it was passed, else null (the readers of ArgumentReaders.h cover the rest).
inline const RValue* Arg_Passed(RValue* args, int32_t argc, int32_t i) {
  return args && i < argc ? &args[i] : nullptr;
}
// True when argument i was passed and is a string.
inline bool Arg_IsString(RValue* args, int32_t argc, int32_t i) {
  const RValue* arg = Arg_Passed(args, argc, i);
  return arg && RValue_Kind(arg) == KIND_STRING;
}

// Registers a table of built-ins in its order.
void FunctionFile_RegisterTable(const FileBuiltinEntry* entries, int32_t count);

inline void Result_Real(RValue* result, double value) { RValue_AssignReal(result, value); }
// A text of the program's own (the empty default a reader sets first, a literal) is shared, not
// copied: a text file read line by line otherwise made and freed a string per line for nothing.
inline void Result_Text(RValue* result, const char* text) {
  RValue_FreeIfRef(result);
  RValue_InitUndefined(result);
  RValue_InitConstantText(result, text);
}
// A string of `length` bytes.
void Result_Bytes(RValue* result, const char* bytes, int32_t length);
// Takes over a memory-manager text as the string result.
void Result_AdoptText(RValue* result, char* text);

// The parts of the group, registered in this order by FunctionFile_Register.
void FunctionFile_RegisterBinary();
void FunctionFile_RegisterText();
void FunctionFile_RegisterSystem();
void FunctionFile_RegisterNames();
void FunctionFile_RegisterIni();
