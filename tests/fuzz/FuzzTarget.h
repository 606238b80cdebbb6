// The entry of a fuzz target. Built for libFuzzer it is LLVMFuzzerTestOneInput; built into the
// replay test (KV_FUZZ_REPLAY) it is the entry named `name` in the table that test runs the kept
// inputs of tests/fuzz/regressions/<name>/ through, so any compiler's build replays them.
#pragma once
#include <cstddef>
#include <cstdint>

using FuzzEntry = int (*)(const uint8_t* data, size_t size);

#if defined(KV_FUZZ_REPLAY)
namespace fuzz_replay {
struct Registration {
  Registration(const char* name, FuzzEntry entry);
};
// The entry of the target of that name, or null.
FuzzEntry Find(const char* name);
}  // namespace fuzz_replay
#define KV_FUZZ_TARGET(name)                                                                    \
  static int FuzzInput_##name(const uint8_t* data, size_t size);                              \
  static const fuzz_replay::Registration g_FuzzRegistration_##name(#name, FuzzInput_##name); \
  static int FuzzInput_##name(const uint8_t* data, size_t size)
#else
#define KV_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
#endif
