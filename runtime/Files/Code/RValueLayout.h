// The layout of the script value: 16 bytes, payload first, then the flags word, then the kind word.
// This header depends on nothing but the sanitizer switch (host/HostSanitizer.h), so that object
// and container headers can hold values without pulling in the value operations (those live in
// RValue.h, which includes the array and object classes). Every reader masks the kind word with
// 0xFFFFFF.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "host/HostSanitizer.h"

class KVObjectBase;
class RefDynamicArrayOfRValue;
struct CountedString;

enum RValueKind : uint32_t {
  KIND_NUMBER = 0,
  KIND_STRING = 1,
  KIND_ARRAY = 2,
  KIND_PTR = 3,
  KIND_VEC3 = 4,
  KIND_UNDEFINED = 5,
  KIND_STRUCT = 6,  // a KVObjectBase: struct, method value or any other script object
  KIND_INT32 = 7,
  KIND_VEC4 = 8,
  KIND_VEC44 = 9,
  KIND_INT64 = 10,
  KIND_ACCESSOR = 11,
  KIND_NULL = 12,
  KIND_BOOL = 13,
  KIND_ITERATOR = 14,
  KIND_REF = 15,
  KIND_UNSET = 0xFFFFFF,  // never written
};

constexpr uint32_t RVALUE_KIND_MASK = 0xFFFFFF;

// Whether a kind word names one of the kinds above (its upper byte aside).
constexpr bool RValue_KindIsKnown(uint32_t kind) {
  const uint32_t k = kind & RVALUE_KIND_MASK;
  return k <= KIND_REF || k == KIND_UNSET;
}

// Member attributes of a value that sits in a member slot.
constexpr uint32_t RVALUE_FLAG_ENUMERABLE = 1;
constexpr uint32_t RVALUE_FLAG_CONFIGURABLE = 2;
constexpr uint32_t RVALUE_FLAG_WRITABLE = 4;
// On a pointer value: the value owns the pointed-to object (deleted by RValue_FreeRef).
constexpr uint32_t RVALUE_FLAG_OWNS_POINTER = 8;

struct RValue {
  union {
    double real;     // number, bool
    int32_t i32;     // int32, ref (low half)
    int64_t i64;     // int64
    void* ptr;       // ptr
    CountedString* str;
    RefDynamicArrayOfRValue* arr;
    KVObjectBase* obj;
  };
  uint32_t flags;
  uint32_t kind;
};
static_assert(sizeof(RValue) == 16, "RValue must stay 16 bytes");

// The shared block of a string value. The text may be null (it reads as ""). The sign bit of the
// length word marks a literal whose text is never freed.
struct CountedString {
  const char* text;
  int32_t refCount;
  int32_t length;
};
static_assert(sizeof(CountedString) == 16, "CountedString must stay 16 bytes");

constexpr int32_t COUNTED_STRING_LITERAL = INT32_MIN;

// A string made from bytes holds its text in its own block, right after a word that remembers
// the variable id its text names (Variable_SlotForWriteOfString): one allocation, and a write by
// name that finds the id there reads no name table. The word is the id in its low half and the
// name tables' generation in its high half (0: nothing remembered), so it is read and written
// whole. Next the key hint: where a container last found the string as a key, read and written
// whole. A high half of 0 makes its low half a map's cell number plus 1 (0: none), which a map
// takes only when that cell of its own holds this very string; any other high half is a struct's
// member stamp, and the low half names a member cell in the member pool (MemberCellHint.h), which
// only the struct wearing that stamp takes, for the id remembered beside it. So a set of a key
// already there reads its value straight after the string. After the hint the map key hash of
// the text (CDS_Map_KeyHash) plus 1, made on the first use as a map key (0: not made yet, or the
// one hash that wraps to 0), so a map set by a string key does not checksum its text each time.
// A string is such a block exactly when its text starts right after these words,
// kCountedStringTextOffset bytes in: 4 past a multiple of 8, where no other allocation starts,
// so a text allocated apart is never taken for a block's own.
struct CountedStringBlock {
  CountedString header;
  uint64_t slotAndGeneration;
  uint64_t keyHint;
  uint32_t mapHashPlusOne;
};
constexpr uint64_t kCountedStringTextOffset = offsetof(CountedStringBlock, mapHashPlusOne) + sizeof(uint32_t);
static_assert(kCountedStringTextOffset == 36, "the text starts 36 bytes into the block");

inline char* CountedString_BlockText(CountedStringBlock* block) {
  return reinterpret_cast<char*>(block) + kCountedStringTextOffset;
}

inline CountedStringBlock* CountedString_Block(CountedString* string) {
  auto* block = reinterpret_cast<CountedStringBlock*>(string);
  return string->text == CountedString_BlockText(block) ? block : nullptr;
}

// A pointer value carrying RVALUE_FLAG_OWNS_POINTER points to one of these.
class OwnedPointerObject {
 public:
  virtual ~OwnedPointerObject() = default;
};

// Writes a whole value in one 16-byte store. A value written field by field and then read back
// whole (a copy, a move) stalls until the field stores retire; one that was stored whole forwards.
inline void RValue_StoreWhole(RValue* destination, uint64_t payload, uint32_t flags, uint32_t kind) {
#if defined(__SSE2__)
  const __m128i bits = _mm_set_epi64x(static_cast<int64_t>(uint64_t{kind} << 32 | flags), static_cast<int64_t>(payload));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(destination), bits);
#else
  destination->i64 = static_cast<int64_t>(payload);
  destination->flags = flags;
  destination->kind = kind;
#endif
}
// Copies a whole value, 16 bytes. Under AddressSanitizer clang makes a struct copy between two
// addresses a call of the sanitizer's memcpy, which checks both ranges apart and then calls the C
// library's: on every value the interpreter and the game code copy, some 6% of a game test's
// time there. One vector load and one store are checked inline, the same bytes. Elsewhere the
// compiler's own copy, which is that load and store.
inline void RValue_CopyWhole(RValue* destination, const RValue* source) {
#if defined(KV_ADDRESS_SANITIZER) && defined(__SSE2__)
  _mm_storeu_si128(reinterpret_cast<__m128i*>(destination), _mm_loadu_si128(reinterpret_cast<const __m128i*>(source)));
#else
  *destination = *source;
#endif
}
inline void RValue_StoreWholeReal(RValue* destination, double number, uint32_t kind) {
  uint64_t payload;
  std::memcpy(&payload, &number, sizeof payload);
  RValue_StoreWhole(destination, payload, 0, kind);
}

// The kind word without the upper flag byte.
inline uint32_t RValue_Kind(const RValue* value) { return value->kind & RVALUE_KIND_MASK; }

// String, array and struct are the kinds a copy must share and a release must give back. One test
// on the low five bits: the unset kind (low bits 31) never counts.
constexpr uint32_t RVALUE_REF_KIND_BITS =
    (1u << KIND_STRING) | (1u << KIND_ARRAY) | (1u << KIND_STRUCT);
inline bool RValue_IsRefKind(uint32_t kind) {
  return ((RVALUE_REF_KIND_BITS >> (kind & 31)) & 1) != 0;
}
// The five-bit test reads every known kind as the full kind word does.
constexpr bool RValue_RefKindTestHolds() {
  for (uint32_t k = 0; k <= KIND_REF; ++k) {
    const bool ref = k == KIND_STRING || k == KIND_ARRAY || k == KIND_STRUCT;
    if ((((RVALUE_REF_KIND_BITS >> (k & 31)) & 1) != 0) != ref) return false;
  }
  return ((RVALUE_REF_KIND_BITS >> (KIND_UNSET & 31)) & 1) == 0;
}
static_assert(RValue_RefKindTestHolds());
