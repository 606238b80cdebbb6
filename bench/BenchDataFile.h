// A benchmark's data file: built with the data-file builder, held where the runtime holds the
// loaded file, and read by the passes with one chunk reader installed, as the runtime reads it.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/Files/Runner/DataFile.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Runner/WadCodeSeam.h"
#include "runtime/Platform/MemoryManager.h"
#include "tools/kvdpack/KvdData.h"

namespace bench_data {

// Aborts when the passes refuse the file: a benchmark of a file that did not load measures nothing.
inline void Load(const kvd::DataFile& data, void (*installReader)()) {
  const std::vector<uint8_t> bytes = kvd::Build(data);
  DataFileImage = static_cast<uint8_t*>(KV_ALLOC_CLEAR(bytes.size() + 128));
  std::memcpy(DataFileImage, bytes.data(), bytes.size());
  DataFileSize = static_cast<uint32_t>(bytes.size());
  WadCodeBinder binder = WadCodeBinder_Defaults();
  binder.registerBuiltins = [] {};
  g_WadCodeBinder = binder;
  installReader();
  if (!Wad_PrePass(DataFileImage, DataFileSize) || !Wad_ChunkPass(DataFileImage, DataFileSize)) std::abort();
}

}  // namespace bench_data
