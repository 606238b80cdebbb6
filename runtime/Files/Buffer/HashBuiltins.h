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

// Registers the six names in their fixed order (md5_string_unicode, md5_string_utf8, md5_file,
// sha1_string_unicode, sha1_string_utf8, sha1_file), each taking one argument. They belong to
// the OS and device services' pass, which calls this at their place.
void Hash_RegisterBuiltins();
