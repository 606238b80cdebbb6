// A data file built with the builder library, loaded by the two passes, with every report of the
// loader captured. Each test starts from the loader's defaults and leaves them as it found them.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Option/Options.h"
#include "runtime/Files/Option/OptionsHooks.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Runner/DataFile.h"
#include "runtime/Files/Runner/DataFileChunkTable.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Runner/DataFileSeams.h"
#include "runtime/Files/Runner/DataFileTextures.h"
#include "runtime/Files/Runner/WadCodeSeam.h"
#include "runtime/Files/Script/ScriptChunk.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/Timing.h"
#include "tools/kvdpack/KvdData.h"

namespace datafile_test {

inline std::vector<std::string>& CapturedErrors() {
  static std::vector<std::string> errors;
  return errors;
}
inline void CaptureError(const char* text) { CapturedErrors().push_back(text); }

// The registry's routines, without registering the built-in groups on every pre-pass.
inline WadCodeBinder TestBinder() {
  WadCodeBinder b = WadCodeBinder_Defaults();
  b.registerBuiltins = [] {};
  return b;
}

struct DataFileFixture : ::testing::Test {
  DataFileFixture() {
    CapturedErrors().clear();
    Error_SetHandler(CaptureError);
    g_WadCodeBinder = TestBinder();
    savedCopyOnWrite = g_ArrayCopyOnWrite;
  }

  ~DataFileFixture() override {
    Script_Free();
    Wad_Free();  // the image, the names, the page table, the constants
    KV_FREE(DataFileName);
    DataFileName = nullptr;
    g_Options = OptionSettings{};
    Wad_ResetChunkReaders();
    Wad_SetTextureCreator(nullptr);
    g_WadCodeBinder = TestBinder();
    g_OptionsHooks = OptionsHooks_Defaults();
    g_WadLaunchSettings = WadLaunchSettings{};
    g_SleepMargin = 10;
    g_ArrayCopyOnWrite = savedCopyOnWrite;
    WindowWidth = 1024;
    WindowHeight = 768;
    WindowFlags = 0;
    g_GameSpeed = GameSpeed{};
    Error_SetHandler(nullptr);
  }

  // The built bytes become the loaded image (owned by the loader, freed by Wad_Free).
  void UseBytes(const std::vector<uint8_t>& bytes) {
    KV_FREE(DataFileImage);
    DataFileImage = static_cast<uint8_t*>(KV_ALLOC_CLEAR(bytes.size() + 128));
    if (!bytes.empty()) std::memcpy(DataFileImage, bytes.data(), bytes.size());
    DataFileSize = uint32_t(bytes.size());
  }
  void Use(const kvd::DataFile& data) { UseBytes(kvd::Build(data, &layout)); }

  bool PrePass() { return Wad_PrePass(DataFileImage, DataFileSize); }
  bool ChunkPass() { return Wad_ChunkPass(DataFileImage, DataFileSize); }
  bool LoadBoth() { return PrePass() && ChunkPass(); }

  std::string Errors() const {
    std::string all;
    for (const std::string& e : CapturedErrors()) all += e + "|";
    return all;
  }

  uint32_t U32(uint32_t at) const { return Wad_LoadU32(DataFileImage + at); }
  void SetU32(uint32_t at, uint32_t v) { Wad_StoreU32(DataFileImage + at, v); }

  kvd::Layout layout;
  bool savedCopyOnWrite = false;
};

// A small data file of the current format: header, options, two scripts and an empty slot.
inline kvd::DataFile SmallGame() {
  kvd::DataFile d;
  d.header.gameName = "dice";
  d.header.displayName = "Dice Battles";
  d.header.roomOrder = {2, 0, 1};
  d.options.emplace();
  d.scripts =
      std::vector<kvd::Script>{{"ksl_Script_roll", 0}, {std::nullopt, 0}, {"ksl_Script_hit", 1}};
  return d;
}

}  // namespace datafile_test
