// The code points above 160 that the text-to-number conversion skips as white space, by their
// Unicode general category. The table is generated (tools/gen_unicode_whitespace.py): sorted,
// disjoint, inclusive ranges, searched by binary search.
#pragma once
#include <cstdint>

struct CodePointRange {
  uint32_t first;
  uint32_t last;
};

extern const CodePointRange g_UnicodeWhiteSpaceRanges[];
extern const int g_UnicodeWhiteSpaceRangeCount;
