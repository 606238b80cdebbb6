// JSON text in and out: the writer's settings, parsing, and the map-level entry points.
#include <json-c/json.h>

#include <cctype>
#include <cstring>
#include <string>

#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/Json.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Wraps a text that is not an object as the member "default" of one.
std::string WrapAsString(const std::string& text) { return "{ \"default\" : \"" + text + "\" }"; }

// Json_TextToMap's answer into *result; false when the text does not parse.
bool ParseIntoMap(const char* text, int32_t mapIndex, int32_t* result) {
  *result = -1;
  if (!text) return false;
  if (Json_ReadMapDirect(text, mapIndex, result)) return true;
  json_object* json = Json_Parse(text);
  if (!json) return false;
  if (json_object_is_type(json, json_type_object)) {
    DsMutexLock lock;
    if (mapIndex < 0) {
      *result = Json_ToNewMap(json);
    } else if (CDS_Map* map = DS_FindMap(mapIndex)) {
      Json_FillMap(json, map);
    }
  }
  Json_Release(json);
  return true;
}

}  // namespace

char* Json_WriteText(json_object* json) {
  return KVC_StrDup(json_object_to_json_string_ext(json, JSON_C_TO_STRING_SPACED));
}

json_object* Json_Parse(const char* text) { return text ? json_tokener_parse(text) : nullptr; }

void Json_Release(json_object* json) {
  if (json) json_object_put(json);
}

void Json_MapToText(int32_t mapIndex, char** text) {
  DsMutexLock lock;
  CDS_Map* map = DS_FindMap(mapIndex);
  if (!map) return;
  json_object* json = Json_FromMap(map);
  char* written = Json_WriteText(json);
  Json_Release(json);
  KV_FREE(*text);
  *text = written;
}

int32_t Json_TextToMap(const char* text, int32_t mapIndex) {
  int32_t result = -1;
  ParseIntoMap(text, mapIndex, &result);
  return result;
}

int32_t Json_DecodeText(const char* text) {
  if (!text) return -1;
  if (std::strncmp(text, "\xEF\xBB\xBF", 3) == 0) text += 3;
  const char* first = text;
  while (*first && IsSpace(*first)) ++first;
  const char* last = text + std::strlen(text);
  while (last > first && IsSpace(last[-1])) --last;
  const bool isObject = last > first && *first == '{' && last[-1] == '}';
  // An object is parsed in place; other texts are wrapped first.
  std::string wrapped;
  if (!isObject) {
    const bool isArray = last > first && *first == '[' && last[-1] == ']';
    wrapped = isArray ? "{ \"default\" : " + std::string(text) + " }" : WrapAsString(text);
  }
  const char* current = isObject ? text : wrapped.c_str();
  int32_t id = -1;
  if (!ParseIntoMap(current, -1, &id)) ParseIntoMap(WrapAsString(current).c_str(), -1, &id);
  return id;
}
