// The two text routines that the string built-ins and the debug output share: filling the
// numbered placeholders "{0}", "{1}", ... of a format, and replacing a search text. Both scan by
// UTF-8 characters, so a match never starts inside a multi-byte character, and both write into
// the caller's builder, which the caller then turns into a script string.
#pragma once
#include <cstdint>

struct TextBuilder;

// The longest text a string routine builds. A script value's length is 32-bit and the builder
// grows by half again, so results are kept well below 2 GB; a longer one is reported instead of
// being built.
constexpr int64_t TEXT_RESULT_MAX_BYTES = 0x20000000;
// True when `bytes` may be built; otherwise reports "text result of N bytes is too long".
bool Text_CheckResultSize(int64_t bytes);

// Appends the format with each placeholder "{i}" (i below count) replaced by arguments[i].
// Replaced text is not scanned again. From index 1000 on a placeholder is only its first five
// characters ("{1000"), so "{1000}" with 1001 arguments leaves its "}" behind. A null format
// appends nothing; with no arguments the format is copied. False (reported) when the result
// would be too long; the builder then holds part of it.
bool String_SubstitutePlaceholders(TextBuilder* out, const char* format, int32_t count,
                                   const char* const* arguments);

// The placeholder index that the bytes at `text` (a "{") spell for count arguments, and in
// *length the bytes it spans; -1 when they spell none.
int32_t String_MatchPlaceholder(const char* text, int32_t count, int32_t* length);

// Appends the text with the first (or every) occurrence of search replaced. Occurrences do not
// overlap. A null text appends nothing; an empty search copies the text. False (reported) when
// the result would be too long.
bool String_ReplaceText(TextBuilder* out, const char* text, const char* search,
                        const char* replacement, bool replaceAll);
