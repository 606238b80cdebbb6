// Whole runs of kvrun in a child process for the audio run tests: a data file of one object
// placed in one room, and the child's end report on standard error.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/HostSanitizer.h"
#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Object/Event.h"
#include "tests/support/FileBytes.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/TestFolder.h"
#include "tools/kvdpack/KvdData.h"

#if defined(KV_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif

namespace sound_run {

namespace fs = std::filesystem;

// The child's whole life: kvrun with these arguments, then "<report> leaks <n>" on standard
// error (the leak count of the sanitizer build; _Exit skips the check at exit).
[[noreturn]] inline void RunKvrun(const std::vector<std::string>& args,
                                  const std::function<std::string()>& report) {
  const int code = kvrun_child::RunInProcess(args);
  int leaks = 0;
#if defined(KV_ADDRESS_SANITIZER)
  leaks = __lsan_do_recoverable_leak_check();
#endif
  std::fprintf(stderr, "%s leaks %d\n", report().c_str(), leaks);
  std::fflush(stderr);
  std::_Exit(code);
}

inline std::string ReadText(const fs::path& path) {
  return test_files::ReadFile(path);
}

struct ProbeEvent {
  int32_t type;
  int32_t number;
  const char* entry;  // the compiled function's name
};

// A data file in `dir` whose one room holds one instance of one object with these events;
// returns its path.
inline std::string WriteProbeGame(const fs::path& dir, const char* objectName,
                                  const std::vector<ProbeEvent>& events,
                                  const std::function<void(kvd::DataFile&)>& adjust = nullptr) {
  if (g_CompiledGame == nullptr) CompiledGame_Create();
  kvd::DataFile data;
  data.header.gameName = "soundrun";
  data.header.layoutGeneration = 1;
  data.header.roomOrder = {0};
  data.header.lastInstanceId = 100010;
  kvd::Object probe;
  probe.name = objectName;
  for (const ProbeEvent& e : events) {
    probe.events.push_back(kvd::ObjectEvent{e.type, e.number, CompiledGame_FindCodeIndex(e.entry)});
  }
  data.objects = std::vector<std::optional<kvd::Object>>{probe};
  kvd::Room room;
  room.name = "rm_audio_probe";
  kvd::RoomInstance placed;
  placed.id = 100001;
  placed.object = 0;
  room.instances = {placed};
  data.rooms = std::vector<std::optional<kvd::Room>>{room};
  if (adjust) adjust(data);
  const std::string path = (dir / "data.kvd").string();
  EXPECT_TRUE(kvd::WriteFile(path, kvd::Build(data)));
  return path;
}

// A fresh folder of the test's own under the temporary directory.
inline fs::path FreshDir(const char* name) { return test_folder::Fresh(name); }

// "tone <hz>" over the stretch of the samples louder than `threshold` (by rising zero
// crossings), or "silence" when that stretch is shorter than a quarter second.
inline std::string DescribeTone(const int16_t* samples, int32_t n, int32_t rate, int32_t threshold) {
  int32_t first = -1, last = -1, rising = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (std::abs(int32_t(samples[i])) > threshold) {
      if (first < 0) first = i;
      last = i;
    }
  }
  if (first < 0 || last - first < rate / 4) return "silence";
  for (int32_t i = first + 1; i <= last; ++i) rising += samples[i - 1] < 0 && samples[i] >= 0;
  return "tone " + std::to_string(int32_t(std::lround(rising * double(rate) / (last - first))));
}

}  // namespace sound_run
