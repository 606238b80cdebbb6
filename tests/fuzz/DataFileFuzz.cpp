// libFuzzer target: any bytes given to the two passes as a data file are refused or loaded,
// never read outside the image. Every name resolves, so the fuzzer reaches the chains too.
#include <cstdint>
#include <cstring>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Runner/DataFile.h"
#include "runtime/Files/Runner/WadCodeSeam.h"
#include "runtime/Files/Script/ScriptChunk.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

void Quiet(const char*) {}
bool AnyFunction(const char*, int32_t* id) { return *id = 7, true; }
int32_t AnyVariable(const char*, int32_t) { return 100001; }
int32_t AnyOldVariable(const char*) { return 100002; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 24)) return 0;
  static bool ready = [] {
    Error_SetHandler(Quiet);
    g_WadCodeBinder.registerBuiltins = [] {};
    g_WadCodeBinder.findFunction = AnyFunction;
    g_WadCodeBinder.findVariableForLoad = AnyVariable;
    g_WadCodeBinder.findOrAddVariable = AnyOldVariable;
    return true;
  }();
  (void)ready;
  // The image is exactly the input, with no tail after it, so a read past its end is caught.
  DataFileImage = static_cast<uint8_t*>(KV_ALLOC_CLEAR(size ? size : 1));
  if (size) std::memcpy(DataFileImage, data, size);
  DataFileSize = uint32_t(size);
  if (Wad_PrePass(DataFileImage, DataFileSize)) LoadGameData();
  Script_Free();
  Wad_Free();
  return 0;
}
