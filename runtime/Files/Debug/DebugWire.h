// The remote debugger's byte layout: little-endian fields with no padding, written through the
// reply buffer's typed writes, the string and value encodings every reply uses, and the
// back-patched counts of its lists. Requests are read through a bounded reader over the packet.
#pragma once
#include <cstdint>

class IBuffer;
class KVObjectBase;
struct RValue;

namespace dbg {

void W16(IBuffer* b, uint32_t v);
void W32(IBuffer* b, uint32_t v);
void WI32(IBuffer* b, int32_t v);
void W64(IBuffer* b, uint64_t v);
void WF32(IBuffer* b, float v);
void WF64(IBuffer* b, double v);

// A uint32 placeholder at the position, patched with the count of what follows.
struct CountPatch {
  explicit CountPatch(IBuffer* buffer);
  void Finish(uint32_t count);
  IBuffer* buffer;
  int32_t at;
};

// Reads of a request: fields past its end give the reader's failure value -3 (0xFFFFFFFD as a
// uint32), as the typed read of a fixed buffer does.
struct Reader {
  Reader(const uint8_t* bytes, int32_t size) : bytes(bytes), size(size) {}
  uint32_t U32();
  int32_t I32() { return int32_t(U32()); }
  uint64_t U64();
  double F64();
  uint8_t U8();
  bool Has(int64_t n) const { return n >= 0 && position + n <= size; }
  const uint8_t* bytes;
  int32_t size;
  int32_t position = 0;
};

}  // namespace dbg

// Texts: uint32 length + 1, the bytes and a 0 byte; null goes as "<null>".
void WriteDebugString(IBuffer* b, const char* text);
// Values: the kind word and the payload of its kind. Arrays and structs go as handles of the
// live-object registry (DebugHandles.h), never as raw addresses.
void WriteRValue(IBuffer* b, const RValue* value);
// Command 8's member list: own members, then those along the prototype chain.
void WriteStructMembers(IBuffer* b, KVObjectBase* object, bool membersWanted);
// The six slot counts of the data-structure tables.
void WriteDSCounts(IBuffer* b);
