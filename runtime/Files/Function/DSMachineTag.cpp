// The machine tag that begins every secure map file: 80 lower-case hexadecimal digits derived
// from the machine identity by two SHA-1 digests. The tag only binds a file to the machine that
// wrote it; it is no secret and protects nothing (the rest of the file is plain Base64). The
// machine identity itself is never written or logged anywhere.
#include <cstring>

#include "runtime/Files/Buffer/Sha1.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionDataStructures.h"
#include "runtime/Files/IO/LoadSave.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr const char* kUnknownMachine = "NOT SUPPORTED";
constexpr const char* kTagSalts[2] = {"kv secure map tag, part one:",
                                      "kv secure map tag, part two:"};

// The system's machine id file, its trailing line end removed.
char* ReadMachineIdFile() {
  int32_t size = 0;
  uint8_t* bytes = LoadSave_ReadWholeFile("/etc/machine-id", &size);
  if (!bytes) return KVC_StrDup(kUnknownMachine);
  while (size > 0 &&
         (bytes[size - 1] == '\n' || bytes[size - 1] == '\r' || bytes[size - 1] == ' ')) {
    --size;
  }
  bytes[size] = 0;
  if (size == 0) {
    KV_FREE(bytes);
    return KVC_StrDup(kUnknownMachine);
  }
  return reinterpret_cast<char*>(bytes);
}

DSMachineIdSource g_MachineIdSource = ReadMachineIdFile;
char g_Tag[kDsMachineTagLength + 1];
bool g_TagMade = false;

void Digest(const char* salt, const char* identity, char (&hex)[41]) {
  Sha1Context context;
  Sha1_Init(&context);
  Sha1_Update(&context, salt, std::strlen(salt));
  Sha1_Update(&context, identity, std::strlen(identity));
  Sha1_Final(&context);
  Sha1_ToHex(context.intermediate, hex);
}

void MakeTag() {
  char* identity = g_MachineIdSource ? g_MachineIdSource() : nullptr;
  const char* text = identity ? identity : kUnknownMachine;
  char hex[41];
  Digest(kTagSalts[0], text, hex);
  std::memcpy(g_Tag, hex, 40);
  Digest(kTagSalts[1], text, hex);
  std::memcpy(g_Tag + 40, hex, 40);
  g_Tag[kDsMachineTagLength] = 0;
  KV_FREE(identity);
  g_TagMade = true;
}

}  // namespace

void DS_SetMachineIdSource(DSMachineIdSource source) {
  g_MachineIdSource = source ? source : ReadMachineIdFile;
  g_TagMade = false;
}

void DS_MachineTag(char (&tag)[kDsMachineTagLength + 1]) {
  if (!g_TagMade) MakeTag();
  std::memcpy(tag, g_Tag, sizeof tag);
}

bool DS_MachineTagMatches(const char* bytes) {
  char tag[kDsMachineTagLength + 1];
  DS_MachineTag(tag);
  return std::memcmp(bytes, tag, kDsMachineTagLength) == 0;
}
