// Conversions between json-c objects and the runtime's values: script values (structs, arrays,
// numbers, strings) for json_stringify / json_parse, and ds_maps with nested maps and lists for
// json_encode / json_decode and the secure map files.
//
// Text forms kept by every conversion: doubles are written with "%.32g" (".0" appended when the
// text has no "." and no exponent); non-finite doubles become the strings "nan", "infinity" and
// "-infinity"; 64-bit integers that a double cannot hold travel as the string "@i64@" + lower-case
// hexadecimal (two's complement) + "$i64$" and come back as int64 values. A map, list, array or
// struct met again while it is being converted (a cycle) is written as null, and so is anything
// nested deeper than kJsonMaxDepth. Every json-c object made by a call is released before the
// call returns.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

struct json_object;
class CDS_Map;
class CDS_List;

constexpr int32_t kJsonMaxDepth = 1000;

// Script value to JSON (null for JSON null). Takes "DsMutex" for nested maps and lists.
json_object* Json_FromValue(const RValue* value);
json_object* Json_FromMap(CDS_Map* map);
// The JSON of a value marked as a nested map or list, met at `depth` (the caller holds "DsMutex").
json_object* Json_FromNestedAt(const RValue* value, int32_t depth);
// The text json_stringify writes for a value, written straight from the value (the same text as
// Json_WriteText of Json_FromValue), as a new memory-manager text of *length bytes.
char* Json_WriteValueText(const RValue* value, int32_t* length);

// JSON to ds structures (the caller holds "DsMutex" or the functions take it).
int32_t Json_ToNewMap(json_object* json);
void Json_FillMap(json_object* json, CDS_Map* map);
int32_t Json_ToNewList(json_object* json, const char* memberName);
void Json_FillList(json_object* json, const char* memberName, CDS_List* list);
// Booleans, numbers and strings; anything else gives a pointer value holding 0. `out` holds no
// reference.
void Json_ToScalar(json_object* json, RValue* out);
// The script value of json_parse: objects become structs, arrays become arrays. `out` holds no
// reference.
void Json_ToValue(json_object* json, RValue* out);
// The value of a JSON string's bytes: the 64-bit form gives an int64, any other text a string.
void Json_StringToValue(const char* text, int32_t length, RValue* out);

// json_parse's value of a text (the value Json_ToValue gives of Json_Parse's tree), into `out`
// (which holds no reference); false when the text does not parse or is JSON null.
bool Json_ParseValue(const char* text, RValue* out);
// The same value read straight from the text, for texts in the plain form the engine's reader
// takes (JsonTape.h); false, with nothing made, for every other text.
bool Json_ReadValueDirect(const char* text, RValue* out);

// The JSON text of a json-c object (null gives "null"), as a new memory-manager text.
char* Json_WriteText(json_object* json);
// The parsed text, or null when it does not parse or is JSON null.
json_object* Json_Parse(const char* text);
void Json_Release(json_object* json);

// Replaces *text (freeing the old one) with the map's JSON text; a bad index leaves it.
void Json_MapToText(int32_t mapIndex, char** text);
// Parses the text: -1 when it fails. A negative map index makes a new map and answers its index;
// otherwise the members go into that map (nothing when it names none) and the answer is -1.
int32_t Json_TextToMap(const char* text, int32_t mapIndex);
// Json_TextToMap's answer read straight from the text, for texts in the plain form the engine's
// reader takes (JsonTape.h), into *result; false, with nothing made, for every other text.
bool Json_ReadMapDirect(const char* text, int32_t mapIndex, int32_t* result);

// The body of json_decode: the text wrapped as the built-in does, parsed into a new map (by the
// engine's reader where it takes the text, else by json-c); -1 when it does not parse.
int32_t Json_DecodeText(const char* text);
