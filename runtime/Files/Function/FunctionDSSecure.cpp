// The secure map save and load. Despite the name the form is not secret: it is this machine's
// tag (DSMachineTag.cpp) followed by the Base64 of the map's JSON text and its terminating zero
// byte. The tag makes a file written on another machine load as -1; the format is kept as it is
// because saves depend on it.
#include <cstring>

#include "runtime/Files/Base/Base64.h"
#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Function/FunctionDSSupport.h"
#include "runtime/Files/Function/FunctionDataStructures.h"
#include "runtime/Files/Function/Json.h"
#include "runtime/Files/IO/LoadSave.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// The secure text of a map (a map id that names no map gives the text of "{ }"); a
// memory-manager text, its length without the terminator in *length.
char* BuildSecureText(int32_t mapIndex, int32_t* length) {
  char* json = KVC_StrDup("{ }");
  Json_MapToText(mapIndex, &json);
  const int64_t jsonBytes = static_cast<int64_t>(std::strlen(json)) + 1;  // the zero byte too
  const int64_t encodedSize = 4 * ((jsonBytes + 2) / 3) + 1;
  char* text =
      static_cast<char*>(KV_ALLOC(static_cast<uint64_t>(kDsMachineTagLength + encodedSize)));
  char tag[kDsMachineTagLength + 1];
  DS_MachineTag(tag);
  std::memcpy(text, tag, kDsMachineTagLength);
  Base64_Encode(json, static_cast<int32_t>(jsonBytes), text + kDsMachineTagLength,
                static_cast<int32_t>(encodedSize));
  KV_FREE(json);
  *length = kDsMachineTagLength + static_cast<int32_t>(std::strlen(text + kDsMachineTagLength));
  return text;
}

// The map of the Base64 text that follows a matching tag; -1 when the JSON is refused.
int32_t DecodeMap(const uint8_t* encoded, int64_t length) {
  char* text = static_cast<char*>(KV_ALLOC(static_cast<uint64_t>(length) + 1));
  std::memcpy(text, encoded, static_cast<size_t>(length));
  text[length] = 0;
  const int64_t decodedSize = (length + 1) * 3 / 4 + 4;
  char* json = static_cast<char*>(KV_ALLOC_CLEAR(static_cast<uint64_t>(decodedSize)));
  Base64_Decode(text, static_cast<int32_t>(decodedSize), json, true);
  const int32_t id = Json_TextToMap(json, -1);
  KV_FREE(json);
  KV_FREE(text);
  return id;
}

}  // namespace

KV_BUILTIN(F_DsMapSecureSave) {
  DSResult_Real(result, 0);
  const int32_t mapIndex = KVGI32(args, 0);
  const char* name = KVGS(args, 1);
  int32_t length = 0;
  char* text = BuildSecureText(mapIndex, &length);
  LoadSave_WriteFile(name, text, length);
  KV_FREE(text);
}

KV_BUILTIN(F_DsMapSecureSaveBuffer) {
  const int32_t mapIndex = KVGI32(args, 0);
  const int32_t bufferIndex = KVGI32(args, 1);
  int32_t length = 0;
  char* text = BuildSecureText(mapIndex, &length);
  RValue value;
  value.flags = 0;
  value.kind = KIND_STRING;
  value.str = CountedString_Adopt(text, length);
  DSResult_Real(result, Buffer_WriteFast(bufferIndex, buffer_text, &value));
  RValue_FreeRef(&value);
}

KV_BUILTIN(F_DsMapSecureLoad) {
  DSResult_Real(result, -1);
  int32_t size = 0;
  uint8_t* bytes = LoadSave_ReadSaveFile(KVGS(args, 0), &size);
  if (!bytes) return;
  if (size >= kDsMachineTagLength && DS_MachineTagMatches(reinterpret_cast<const char*>(bytes))) {
    DSResult_Real(result, DecodeMap(bytes + kDsMachineTagLength, size - kDsMachineTagLength));
  }
  KV_FREE(bytes);
}

KV_BUILTIN(F_DsMapSecureLoadBuffer) {
  DSResult_Real(result, -1);
  IBuffer* buffer = Buffer_Get(KVGI32(args, 0));
  if (!buffer) return;
  char tag[kDsMachineTagLength];
  if (buffer->ReadBytes(tag, kDsMachineTagLength, 1) != kDsMachineTagLength ||
      !DS_MachineTagMatches(tag)) {
    return;
  }
  const int32_t rest = buffer->Size() - buffer->Position();
  if (rest <= 0) return;
  uint8_t* encoded = static_cast<uint8_t*>(KV_ALLOC(static_cast<uint64_t>(rest)));
  const int32_t read = buffer->ReadBytes(encoded, rest, 1);
  DSResult_Real(result, DecodeMap(encoded, read));
  KV_FREE(encoded);
}
