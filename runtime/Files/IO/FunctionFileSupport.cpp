#include "runtime/Files/IO/FunctionFileSupport.h"

#include <cstring>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/SharedStrings.h"

void FunctionFile_RegisterTable(const FileBuiltinEntry* entries, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    Function_Register(entries[i].name, entries[i].handler, entries[i].argc);
  }
}

// An empty or one-byte text (the line end file_text_readln answers) is the shared string of it.
void Result_Bytes(RValue* result, const char* bytes, int32_t length) {
  RValue_SetShortBytes(result, bytes, length < 0 ? 0 : length);  // releases what it held
  result->flags = 0;
}

void Result_AdoptText(RValue* result, char* text) {
  if (!text) {
    Result_Text(result, "");
    return;
  }
  RValue_FreeIfRef(result);
  result->flags = 0;
  result->str = CountedString_Adopt(text, int32_t(std::strlen(text)));
  result->kind = KIND_STRING;
}
