// KV_ASSERT(condition): an invariant that a comment states, checked where NDEBUG is not defined
// (the sanitizer build, scripts/build-config's kv_asan_flags, and any Debug build) and compiled
// out where it is (the release build, kv_build_flags): there the condition is neither evaluated
// nor costs a byte, but still compiles, so it cannot rot. A failed check names the condition and
// its place on stderr (under the sanitizer with the stack) and aborts. Conditions are cheap and
// free of effects, so the checked build runs as the release one does. Depends on nothing else of
// the runtime, so the data tools may use it too.
#pragma once

#ifdef NDEBUG
#define KV_ASSERT(condition) static_cast<void>(sizeof(!(condition)))
#else
#include <cstdio>
#include <cstdlib>

#include "host/HostSanitizer.h"
#ifdef KV_ADDRESS_SANITIZER
#include <sanitizer/common_interface_defs.h>
#endif

[[noreturn, gnu::cold, gnu::noinline]] inline void KvAssertFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
#ifdef KV_ADDRESS_SANITIZER
  __sanitizer_print_stack_trace();
#endif
  std::abort();
}

#define KV_ASSERT(condition) \
  (__builtin_expect(!(condition), 0) ? KvAssertFailed(#condition, __FILE__, __LINE__) : static_cast<void>(0))
#endif
