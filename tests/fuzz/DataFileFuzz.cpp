// libFuzzer target: any bytes given to the two passes as a data file are refused or loaded,
// never read outside the image, and a refused load loses nothing. The loader runs as in kvrun:
// the same chunk readers are registered (the default table with shaders and curves, and the
// texture groups, embedded images and rooms with their layers that graphics start-up adds), pages
// are made by kvrun's texture creator, and every load error is raised as a script exception out
// of the reader that reported it, caught and reported where start-up catches it. There is no
// graphics device, so a shader is kept with the error text kvrun gives it without one. As in
// kvrun, the page and sound data are taken out of the image and read from the input. Every
// name resolves, so the fuzzer reaches the chains too.
#include <cstdint>
#include <cstring>

#include "runtime/Files/Code/CodeVariableBuiltIn.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Code/ScriptException.h"
#include "runtime/Files/Graphics_API/TexturePageDecoders.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureHandle.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Object/ObjectStartup.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Runner/DataFile.h"
#include "runtime/Files/Runner/DataFileBlobs.h"
#include "runtime/Files/Runner/DataFileChunkTable.h"
#include "runtime/Files/Runner/DataFileSeams.h"
#include "runtime/Files/Runner/WadCodeRecords.h"
#include "runtime/Files/Runner/WadCodeSeam.h"
#include "runtime/Files/Script/ScriptChunk.h"
#include "runtime/Files/Script/ScriptError.h"
#include "runtime/Files/Shader/EffectsManager.h"
#include "runtime/Files/Shader/Shader_Main.h"
#include "runtime/Files/Sound/Audio_Main.h"
#include "runtime/Files/TimeLine/SequenceManager.h"
#include "runtime/Files/Variable/Variable_BuiltIn.h"
#include "runtime/Platform/MemoryManager.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

bool AnyFunction(const char*, int32_t* id) { return *id = 7, true; }
int32_t AnyVariable(const char*, int32_t) { return 100001; }
int32_t AnyOldVariable(const char*) { return 100002; }

// A pass as start-up runs it: a raised load error is reported as an uncaught one and ends the
// load.
bool LoadRaising(bool (*load)()) {
  ErrorContextScope loading(ERROR_EVENT_LOAD, 0, -1);
  try {
    return load();
  } catch (const KVKSLException& exception) {
    KSLException_ReportUncaught(exception);
    return false;
  }
}

bool PrePass() { return Wad_PrePass(DataFileImage, DataFileSize); }

// Every code record the loaded file holds, read as the interpreter takes it when its code entry
// is made (kvrun makes them from the compiled game, which this target has none of): its words
// lie inside the image. A record that fails raises as in the load.
volatile uint32_t g_CodeSum;
bool ReadCodeRecords() {
  uint32_t sum = 0;
  for (int32_t i = 0, n = Wad_CodeRecordCount(); i < n; ++i) {
    WadCodeRecord record;
    if (!Wad_CodeRecord(i, &record)) continue;
    for (int32_t at = 0; at < record.size; ++at) sum += record.words[at];
  }
  g_CodeSum = sum;
  return true;
}

}  // namespace

KV_FUZZ_TARGET(datafile) {
  if (size > (1u << 24)) return 0;
  static bool ready = [] {
    MemoryManager_Init();
    Variable_BuiltIn_Init();
    ScriptError_Install();
    g_ErrorState.headless = true;
    g_ErrorServices.requestAbort = nullptr;  // nothing runs to be ended
    g_WadCodeBinder.registerBuiltins = [] {};
    g_WadCodeBinder.findFunction = AnyFunction;
    g_WadCodeBinder.findVariableForLoad = AnyVariable;
    g_WadCodeBinder.findOrAddVariable = AnyOldVariable;
    // What graphics start-up installs for the chunk pass, short of the device.
    TexturePageDecoders_InstallHooks();
    TextureTable_InstallHooks();
    Texture_InstallDataFileCreator();
    WadSeam_InstallChunkReaders();
    return true;
  }();
  (void)ready;
  // The image is exactly the input, with no tail after it, so a read past its end is caught.
  // As kvrun loads a file, the blobs leave the image and are read from the input when used.
  DataFileImage = static_cast<uint8_t*>(KV_ALLOC_CLEAR(size ? size : 1));
  if (size) std::memcpy(DataFileImage, data, size);
  DataFileSize = uint32_t(size);
  WadBlobs_UseBytes(data, uint32_t(size));
  WadBlobs_TakeOut(DataFileImage, DataFileSize);
  if (LoadRaising(PrePass) && LoadRaising(LoadGameData)) LoadRaising(ReadCodeRecords);
  g_ErrorState.aborting = false;
  // The shutdown's frees of what the readers made.
  CSequenceManager::FreeAnimCurves();
  Room_FreeAll();
  Code_FreeTable();  // the rooms' creation code
  ObjectStartup_Free();
  Texture_FreeAll();
  Script_Free();
  Shader_FreeAll();
  // kvrun frees the effect definitions as the next load begins; the last input's would otherwise
  // go only with the table's static, which frees its cells but not what they hold.
  EffectsManager::FreeDefinitions();
  Audio_Quit();  // audio stays off here: the sound tables are emptied
  TextureHandle_Clear();
  Wad_Free();
  return 0;
}
