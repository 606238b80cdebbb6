// The JSON built-ins; the conversions are in Json.h.
#include "runtime/Files/Function/FunctionJson.h"

#include <cstdio>
#include <cstring>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Function/Json.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Takes over text, which must end in a zero byte and must not be freed by the caller. The old
// value is released first because kind and str are overwritten directly.
void AdoptText(RValue* result, char* text) {
  RValue_FreeIfRef(result);
  result->kind = KIND_STRING;
  result->str = CountedString_Adopt(text, static_cast<int32_t>(std::strlen(text)));
}

// Also consumes json; the text has to be written before the release.
void WriteResult(RValue* result, json_object* json) {
  AdoptText(result, Json_WriteText(json));
  Json_Release(json);
}

KV_BUILTIN(F_JsonEncode) {
  const int32_t id = KVGI32(args, 0);
  // Taken before the lookup and held to the end of the function, so the map stays put while it is
  // converted.
  DsMutexLock lock;
  CDS_Map* map = DS_FindMap(id);
  if (!map) {
    RValue_SetString(result, "");
    return;
  }
  WriteResult(result, Json_FromMap(map));
}

KV_BUILTIN(F_JsonDecode) {
  // Set first, so the early return for a null text below leaves -1.
  RValue_AssignReal(result, -1);
  if (argc < 1 || RValue_Kind(&args[0]) != KIND_STRING) {
    char text[128];
    // A value that is no string is wrapped as the only entry of an object: 5 becomes { "default" :
    // "5.00" }, with the number as text cut to two decimals.
    std::snprintf(text, sizeof text, "{ \"default\" : \"%.2f\" }", KVGR(args, 0));
    RValue_AssignReal(result, Json_DecodeText(text));
    return;
  }
  const char* text = RValue_AsString(&args[0]);
  if (!text) return;
  RValue_AssignReal(result, Json_DecodeText(text));
}

KV_BUILTIN(F_JsonStringify) {
  if (argc < 1) {
    Error_Report("json_stringify expects a parameter");
    return;
  }
  int32_t length = 0;
  // The writer reports the length, so no strlen is needed; the string then owns the text.
  char* text = Json_WriteValueText(&args[0], &length);
  RValue_FreeIfRef(result);
  result->kind = KIND_STRING;
  result->str = CountedString_Adopt(text, length);
}

KV_BUILTIN(F_JsonParse) {
  if (argc < 1 || RValue_Kind(&args[0]) != KIND_STRING) {
    Error_Report("json_parse : expects a string argument");
    return;
  }
  const char* text = RValue_AsString(&args[0]);
  if (!text) return;  // undefined
  // Parsed into a local, so a failed parse leaves the result untouched.
  RValue value;
  if (!Json_ParseValue(text, &value)) {
    Error_Report("JSON parse error");
    return;
  }
  RValue_FreeIfRef(result);
  *result = value;
}

constexpr BuiltinTableEntry kJsonBuiltins[] = {
    {"json_encode", F_JsonEncode, 1},
    {"json_decode", F_JsonDecode, 1},
    {"json_stringify", F_JsonStringify, 1},
    {"json_parse", F_JsonParse, 1},
};

}  // namespace

// The handlers have internal linkage, so this table is their only way out of the file.
void FunctionJson_Register() { Function_RegisterTable(kJsonBuiltins); }
