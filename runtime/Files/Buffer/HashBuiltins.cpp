// The hash built-ins over the MD5 and SHA-1 digests. Each call owns its digest context on the
// stack; no state is shared between calls.
//
// The 16-bit units of the unicode forms: a code point below 0x10000 is one unit; a higher one is
// two units, its low 16 bits first and then the bits above them (not a surrogate pair). Digests
// that games stored depend on this form, so it is kept. Units are hashed little-endian, 2 bytes
// each, without a terminator.
#include "runtime/Files/Buffer/HashBuiltins.h"

#include <cstring>

#include "runtime/Files/Buffer/BufferFile.h"
#include "runtime/Files/Buffer/MD5.h"
#include "runtime/Files/Buffer/Sha1.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/UTF8.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

struct Md5Digest {
  MD5Context context;
  Md5Digest() { MD5_Init(&context); }
  void Update(const void* bytes, size_t count) { MD5_Update(&context, bytes, count); }
  void Finish(RValue* result) {
    MD5_Final(&context);
    char hex[33];
    MD5_ToHex(context.digest, hex);
    RValue_SetString(result, hex);
  }
};

struct Sha1Digest {
  Sha1Context context;
  Sha1Digest() { Sha1_Init(&context); }
  void Update(const void* bytes, size_t count) { Sha1_Update(&context, bytes, count); }
  void Finish(RValue* result) {
    // A corrupted context cannot arise from one call's input; the words are printed as they are.
    Sha1_Final(&context);
    char hex[41];
    Sha1_ToHex(context.intermediate, hex);
    RValue_SetString(result, hex);
  }
};

template <typename Digest>
void HashUtf8(RValue* result, const char* text) {
  Digest digest;
  digest.Update(text, std::strlen(text));
  digest.Finish(result);
}

// Feeds the units through a small block on the stack: no allocation whatever the length.
template <typename Digest>
void HashUnits(RValue* result, const char* text) {
  Digest digest;
  uint8_t block[256];
  size_t used = 0;
  auto put = [&](uint32_t unit) {
    block[used++] = static_cast<uint8_t>(unit);
    block[used++] = static_cast<uint8_t>(unit >> 8);
  };
  while (*text) {
    int32_t size = 1;
    const uint32_t codePoint = UTF8_DecodeAt(text, &size);
    text += size;
    if (codePoint < 0x10000) {
      put(codePoint);
    } else {
      put(codePoint & 0xFFFF);
      put(codePoint >> 16);
    }
    if (used > sizeof block - 4) {
      digest.Update(block, used);
      used = 0;
    }
  }
  digest.Update(block, used);
  digest.Finish(result);
}

// The file as the buffer files find it; the empty string when it cannot be found or read.
template <typename Digest>
void HashFile(RValue* result, const char* name) {
  uint8_t* data = nullptr;
  int64_t length = 0;
  if (!BufferFile_Read(name, &data, &length)) {
    RValue_SetString(result, "");
    return;
  }
  Digest digest;
  digest.Update(data, static_cast<size_t>(length));
  KV_FREE(data);
  digest.Finish(result);
}

}  // namespace

void HashBuiltin_Md5StringUnicode(RValue* result, KVObjectBase*, KVObjectBase*, int32_t,
                                  RValue* args) {
  HashUnits<Md5Digest>(result, KVGS(args, 0));
}

void HashBuiltin_Md5StringUtf8(RValue* result, KVObjectBase*, KVObjectBase*, int32_t,
                               RValue* args) {
  HashUtf8<Md5Digest>(result, KVGS(args, 0));
}

void HashBuiltin_Md5File(RValue* result, KVObjectBase*, KVObjectBase*, int32_t, RValue* args) {
  HashFile<Md5Digest>(result, KVGS(args, 0));
}

void HashBuiltin_Sha1StringUnicode(RValue* result, KVObjectBase*, KVObjectBase*, int32_t,
                                   RValue* args) {
  HashUnits<Sha1Digest>(result, KVGS(args, 0));
}

void HashBuiltin_Sha1StringUtf8(RValue* result, KVObjectBase*, KVObjectBase*, int32_t,
                                RValue* args) {
  HashUtf8<Sha1Digest>(result, KVGS(args, 0));
}

void HashBuiltin_Sha1File(RValue* result, KVObjectBase*, KVObjectBase*, int32_t, RValue* args) {
  HashFile<Sha1Digest>(result, KVGS(args, 0));
}
