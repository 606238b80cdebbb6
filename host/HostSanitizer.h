#pragma once

// KV_ADDRESS_SANITIZER is defined in a build under AddressSanitizer, whichever the compiler: GCC
// defines __SANITIZE_ADDRESS__, clang answers __has_feature(address_sanitizer) alone.
#if defined(__SANITIZE_ADDRESS__)
#define KV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_ADDRESS_SANITIZER 1
#endif
#endif

// Marks memory the program holds but must not touch (a kept block lent out again later), so a
// touch is reported as a use after poison; outside the sanitizer these are nothing.
#ifdef KV_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#define KV_POISON_MEMORY(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define KV_UNPOISON_MEMORY(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define KV_POISON_MEMORY(p, n) ((void)(p), (void)(n))
#define KV_UNPOISON_MEMORY(p, n) ((void)(p), (void)(n))
#endif
