// The hash built-ins: MD5 and SHA-1 of a string's UTF-8 bytes, of its 16-bit units, or of a
// file's bytes, each answered as lower-case hexadecimal text (32 or 40 digits).
#pragma once
#include <cstdint>

class KVObjectBase;
struct RValue;

void HashBuiltin_Md5StringUnicode(RValue* result, KVObjectBase* self, KVObjectBase* other,
                                  int32_t argc, RValue* args);
void HashBuiltin_Md5StringUtf8(RValue* result, KVObjectBase* self, KVObjectBase* other,
                               int32_t argc, RValue* args);
void HashBuiltin_Md5File(RValue* result, KVObjectBase* self, KVObjectBase* other, int32_t argc,
                         RValue* args);
void HashBuiltin_Sha1StringUnicode(RValue* result, KVObjectBase* self, KVObjectBase* other,
                                   int32_t argc, RValue* args);
void HashBuiltin_Sha1StringUtf8(RValue* result, KVObjectBase* self, KVObjectBase* other,
                                int32_t argc, RValue* args);
void HashBuiltin_Sha1File(RValue* result, KVObjectBase* self, KVObjectBase* other, int32_t argc,
                          RValue* args);
