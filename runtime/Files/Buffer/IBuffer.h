// A buffer: a block of raw bytes with a seek position, a size, a used size, an alignment and a
// kind that decides what happens at the end (BufferTypes.h).
//
// Invariants: 0 <= used size <= size; data is the block rounded up to the alignment (or memory
// handed over as it is); the alignment is a power of two from 1 to 512; the wrap phase lies in
// 0..alignment-1 and is the offset of the alignment grid of a wrap buffer after its position has
// wrapped; the position is never negative but may lie past the end after a seek. A wrap buffer of
// size 0 has no room at all: nothing is written, reads fail as past the end, nothing loops.
//
// The bytes on disk, in Base64 and in a compressed stream are exactly a range of the buffer's
// bytes, with no header. A buffer has no lock: buffers in the buffer table are used under
// "g_pBufferMutex" (Buffer_Manager.h).
#pragma once
#include <cstdint>

#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Files/Buffer/BufferValue.h"

struct RValue;

class IBuffer {
 public:
  // An owned block of size + alignment bytes (uncleared), data aligned inside it.
  IBuffer(int32_t size, int32_t kind, int32_t alignment);
  // No block, size 0, alignment 1, buffer_grow.
  IBuffer();
  virtual ~IBuffer();
  IBuffer(const IBuffer&) = delete;
  IBuffer& operator=(const IBuffer&) = delete;

  // Makes `memory` the contents as it is (no rounding); released on destruction when `owns`
  // (it must then come from the memory manager).
  void InitOverMemory(void* memory, int32_t size, int32_t kind, int32_t alignment, bool owns);
  void InitEmpty();

  // --- Typed values (the position moves to the next aligned point first, except in buffer_fast)
  // 0, -1 unknown type, -2 no room; buffer_fast: -4 for a type other than u8.
  int Write(int32_t type, const BufferEncoded& value);
  // 0, or -1 with `out` the real -3.0 when past the end (the real 0 for an unknown type);
  // buffer_fast: -2 past the end, -4 for a type other than u8. A string read points into the
  // buffer.
  int Read(int32_t type, BufferValue* out);
  // Reads at an offset without moving the position; false (out untouched) when nothing is read.
  bool Peek(int32_t offset, int32_t type, BufferValue* out);
  // Stores at an offset without moving the position; never grows.
  void Poke(int32_t offset, int32_t type, const BufferEncoded& value);
  // Repeats a value over a range; stride <= 0 starts each copy at the next aligned offset.
  void Fill(int32_t offset, int32_t count, int32_t type, const BufferEncoded& value, int32_t stride,
            bool zeroGaps);
  // A string value; a null text is written as the text "\x04".
  int WriteString(const char* text);
  // A memory-manager copy of the next string, or null when none could be read.
  char* ReadStringCopy();

  // --- The same on script values (BufferScriptValue.h gives the conversions). A value is
  // converted only once the write or poke can happen.
  int Write(int32_t type, RValue* value);
  int Read(int32_t type, RValue* out);
  // `out` is left untouched when nothing is read.
  bool Peek(int32_t offset, int32_t type, RValue* out);
  void Poke(int32_t offset, int32_t type, RValue* value);
  void Fill(int32_t offset, int32_t count, int32_t type, RValue* value, int32_t stride,
            bool zeroGaps);

  // --- Position and raw bytes (no alignment)
  // base 0 start, 1 relative, 2 back from the end; answers the new position.
  int32_t Seek(int32_t base, int32_t offset);
  // Only type u8 (else -4); -2 when a non-growing buffer has no room.
  int WriteArray(int32_t type, const void* bytes, int32_t count);
  // Answer the number of bytes copied.
  int32_t WriteBytes(const void* source, int32_t count, int32_t elementSize);
  int32_t ReadBytes(void* destination, int32_t count, int32_t elementSize);
  // A new owned block of the new size (old bytes kept, the rest zeroed); answers the used size.
  // A negative size is refused.
  int32_t Resize(int32_t newSize);

  // --- Bulk copies (the destination's position is not used)
  // Copies this buffer's bytes into `destination`; nothing when there is nothing to copy.
  void CopyTo(int32_t sourceOffset, int32_t count, IBuffer* destination,
              int32_t destinationOffset);
  // Copies `count` bytes (-1: all) of a memory block into `buffer` at an offset, growing,
  // wrapping or clipping as asked; answers the end offset in the buffer or -1.
  static int32_t CopyFromMemory(IBuffer* buffer, const void* source, int32_t sourceLength,
                                int32_t sourceOffset, int32_t count, int32_t destinationOffset,
                                bool mayGrow, bool destinationWraps, bool sourceWraps);

  // --- Files (the used bytes of a range; no header)
  // False (with a console message naming the file and the reason) when the file was not written.
  bool Save(const char* name, int32_t offset, int32_t count);
  // False for a URL or a file that cannot be found; the position does not move.
  bool Load(const char* name, int32_t fileOffset, int32_t count, int32_t bufferOffset);

  // --- Encodings and digests
  // A new memory-manager text holding the Base64 of a range of used bytes.
  char* Base64Encode(int32_t offset, int32_t count);
  // False for a missing text or one that decodes to nothing.
  bool Base64Decode(const char* text, int32_t offset, int32_t count);
  // Digests of a range of the whole size (wrapping across the end of a wrap buffer), as lower
  // case hexadecimal; false, leaving the output as it was, for a buffer of size 0.
  bool MD5(char (&hex)[33], int32_t offset, int32_t count);
  bool SHA1(char (&hex)[41], int32_t offset, int32_t count);
  // The runtime's CRC-32 register (the complement of the usual CRC-32).
  bool CRC32(uint32_t* crc, int32_t offset, int32_t count);

  // The same into script values (a string, or the CRC as a real); `out` is left as it was when
  // there is nothing to digest.
  void Base64Encode(RValue* out, int32_t offset, int32_t count);
  void MD5(RValue* out, int32_t offset, int32_t count);
  void SHA1(RValue* out, int32_t offset, int32_t count);
  void CRC32(RValue* out, int32_t offset, int32_t count);

  // --- Compression (zlib streams; the caller owns the block, KV_FREE)
  uint8_t* Compress(int32_t offset, int32_t count, int32_t* outLength);
  // Null for no used bytes or a stream that does not inflate (with a console line), or one that
  // inflates to more than `limit` bytes.
  uint8_t* Decompress(int32_t* outLength, int32_t limit = kBufferMaxSize);

  // --- State
  uint8_t* Data() const { return m_pData; }
  int32_t Size() const { return m_Size; }
  int32_t UsedSize() const { return m_UsedSize; }
  int32_t Position() const { return m_Position; }
  int32_t Alignment() const { return m_Alignment; }
  int32_t Kind() const { return m_Kind; }
  int32_t WrapPhase() const { return m_WrapPhase; }
  bool Owns() const { return m_Owns; }
  // Raises the used size to min(size, buffer size); never lowers it.
  void RaiseUsedSize(int64_t size) {
    const int64_t capped = size < m_Size ? size : m_Size;
    if (capped > m_UsedSize) m_UsedSize = static_cast<int32_t>(capped);
  }
  // Asynchronous loads still pending into this buffer; deletion waits for 0.
  int32_t AsyncRefCount() const { return m_AsyncRefCount; }
  void AddAsyncRef() { ++m_AsyncRefCount; }
  void ReleaseAsyncRef() {
    if (m_AsyncRefCount > 0) --m_AsyncRefCount;
  }

 private:
  void ReleaseBlock();
  bool Wraps() const { return m_Kind == buffer_wrap; }
  // Moves the position to the next aligned point of the stream, wrapping a wrap buffer.
  void AlignPosition() {
    int64_t position = m_Position;
    if (m_Alignment > 1) {
      const int64_t mask = m_Alignment - 1;
      position = ((position + m_WrapPhase + mask) & ~mask) - m_WrapPhase;
    }
    if (position >= m_Size && Wraps() && m_Size > 0) position = WrapForward(position);
    SetPosition(position);
  }
  // Wraps a position at or past the end of a wrap buffer of non-zero size, phase kept.
  int64_t WrapForward(int64_t position);
  void SetPosition(int64_t position) {
    m_Position = static_cast<int32_t>(position < 0 ? 0 : (position > INT32_MAX ? INT32_MAX : position));
  }
  // Grows a grow buffer by doubling (from 4) until `end` bytes fit; false when it cannot.
  bool GrowByDoubling(int64_t end);
  // Offset of a range of used bytes (Save, Base64Encode, Compress); false when it is empty.
  bool UsedRange(int32_t offset, int32_t count, int32_t* start, int32_t* length) const;
  // Range of the whole size for the digests: start reduced or clamped, count not clipped in a
  // wrap buffer; calls `consume` for each contiguous piece. False for a buffer of size 0.
  template <typename Consume>
  bool ForEachDigestPiece(int32_t offset, int32_t count, Consume consume) const;
  // Copies bytes in or out at an offset, continuing at the start each time the end is reached
  // (offset within 0..size-1, size > 0).
  void StoreWrapped(int64_t offset, const uint8_t* bytes, int64_t length);
  void GatherWrapped(int64_t offset, uint8_t* bytes, int64_t length) const;

  // The checks before a typed write encodes its value: aligns, then 0 or the refusal code.
  int BeginWrite(int32_t type) {
    if (m_Kind == buffer_fast) {
      if (type != buffer_u8) return -4;
      return m_Position >= m_Size ? -2 : 0;
    }
    if (m_Alignment > 1 || m_Position >= m_Size) AlignPosition();
    if (m_Position >= m_Size && m_Kind != buffer_grow) return -2;
    return Buffer_IsValidDataType(type) ? 0 : -1;
  }
  int WriteFastByte(const BufferEncoded& value);
  int ReadFastByte(int32_t type, BufferValue* out);

  uint8_t* m_pBlock = nullptr;
  int32_t m_BlockSize = 0;
  uint8_t* m_pData = nullptr;
  int32_t m_Size = 0;
  int32_t m_Alignment = 1;
  int32_t m_Kind = buffer_grow;
  int32_t m_Position = 0;
  int32_t m_UsedSize = 0;
  int32_t m_WrapPhase = 0;
  bool m_Owns = true;
  int32_t m_AsyncRefCount = 0;
};

// Kinds buffer_fixed, buffer_grow, buffer_wrap and buffer_vbuffer.
class Buffer_Standard : public IBuffer {
 public:
  using IBuffer::IBuffer;
};

// Kind buffer_fast: byte streams, one type check and one bounds check per byte.
class Buffer_Fast : public IBuffer {
 public:
  using IBuffer::IBuffer;
};

// The copy rules of CopyFromMemory between two plain blocks; answers the end offset in the
// destination, or -1 when a block is missing, a length is 0 or less, or a non-wrapping
// destination offset lies at or past its end.
int32_t Buffer_CopyWrapped(void* destination, int32_t destinationLength, const void* source,
                           int32_t sourceLength, int32_t sourceOffset, int32_t count,
                           int32_t destinationOffset, bool destinationWraps, bool sourceWraps);
