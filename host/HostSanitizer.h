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
