// Construction, the position (alignment, wrapping, seeking), resizing and raw byte access.
#include "runtime/Files/Buffer/IBuffer.h"

#include <algorithm>
#include <cstring>

#include "runtime/Platform/MemoryManager.h"

// Manages one block of bytes and the position that moves through it. Two pointers are kept: the
// block as allocated, which is what gets freed, and the data start inside it, from which all
// offsets count. Resize moves the contents to a new block, so a data pointer taken earlier is
// stale after any call that may grow the buffer. On a wrap buffer, WrapForward and Seek also
// maintain m_WrapPhase, so that the alignment grid runs on unbroken across the end.
static uint8_t* AlignUp(uint8_t* block, int32_t alignment) {
  const uintptr_t mask = static_cast<uintptr_t>(alignment) - 1;
  return reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(block) + mask) & ~mask);
}

// Rounding up skips at most alignment - 1 bytes, so the extra alignment bytes guarantee that
// `size` bytes fit behind the data start. If the allocation fails, both pointers stay null and the
// size stays 0.
IBuffer::IBuffer(int32_t size, int32_t kind, int32_t alignment) {
  m_Kind = kind;
  m_Alignment = Buffer_NormaliseAlignment(alignment);
  size = std::clamp<int32_t>(size, 0, kBufferMaxSize);
  m_pBlock = static_cast<uint8_t*>(KV_ALLOC(static_cast<uint64_t>(size) + m_Alignment));
  if (m_pBlock) {
    m_BlockSize = size + m_Alignment;
    m_pData = AlignUp(m_pBlock, m_Alignment);
    m_Size = size;
  }
}

IBuffer::IBuffer() = default;

IBuffer::~IBuffer() { ReleaseBlock(); }

void IBuffer::ReleaseBlock() {
  // Frees the block start, not m_pData, which may have been rounded up past it.
  if (m_Owns && m_pBlock) KV_FREE(m_pBlock);
  m_pBlock = nullptr;
  m_pData = nullptr;
  m_Size = 0;
  m_BlockSize = 0;
  m_UsedSize = 0;
}

void IBuffer::InitOverMemory(void* memory, int32_t size, int32_t kind, int32_t alignment,
                             bool owns) {
  // Must run while m_Owns still describes the old block; with the new flag already set, an owned
  // block could leak or a borrowed one be freed.
  ReleaseBlock();
  m_Kind = kind;
  m_Alignment = Buffer_NormaliseAlignment(alignment);
  m_pBlock = static_cast<uint8_t*>(memory);
  m_pData = m_pBlock;
  m_Size = memory ? std::clamp<int32_t>(size, 0, kBufferMaxSize) : 0;
  m_BlockSize = m_Size + m_Alignment;
  m_Position = 0;
  // None of the handed-over bytes count as used until the used size is raised.
  m_UsedSize = 0;
  m_WrapPhase = 0;
  m_Owns = owns;
  m_AsyncRefCount = 0;
}

void IBuffer::InitEmpty() {
  ReleaseBlock();
  m_Kind = buffer_grow;
  m_Alignment = 1;
  m_Position = 0;
  m_WrapPhase = 0;
  m_Owns = true;
  m_AsyncRefCount = 0;
}

// The phase keeps (position + phase) congruent to the unwrapped position modulo the alignment.
// Size 10, alignment 4, phase 0, position 12: one lap, residue 2, so the phase becomes 2 and the
// position 2, and 2 + 2 is on the grid just as 12 was. Divides by m_Size, so the size must not be
// 0.
int64_t IBuffer::WrapForward(int64_t position) {
  const int64_t laps = position / m_Size;
  const int64_t sizeResidue = m_Size % m_Alignment;
  m_WrapPhase = static_cast<int32_t>((m_WrapPhase + (laps % m_Alignment) * sizeResidue) % m_Alignment);
  return position - laps * m_Size;
}

int32_t IBuffer::Seek(int32_t base, int32_t offset) {
  switch (base) {
    case 0:
      m_WrapPhase = 0;
      m_Position = std::max(offset, 0);
      break;
    case 1: {
      int64_t position = static_cast<int64_t>(m_Position) + offset;
      if (Wraps() && m_Size > 0) {
        if (position < 0) {
          // Each lap backwards moves the grid back by the size's residue.
          const int64_t laps = (-position + m_Size - 1) / m_Size;
          // Size 10, alignment 4, phase 0, position -3: one lap, back is 2, the phase becomes 2
          // and the position 7; 7 + 2 and -3 both leave 1 modulo 4.
          const int64_t back = (laps % m_Alignment) * (m_Size % m_Alignment) % m_Alignment;
          m_WrapPhase = static_cast<int32_t>((m_WrapPhase - back + m_Alignment) % m_Alignment);
          position += laps * m_Size;
        }
        if (position >= m_Size) position = WrapForward(position);
      }
      SetPosition(position);
      break;
    }
    case 2:
      m_WrapPhase = 0;
      // Positive offsets count backwards: size 10 and offset 3 give 7. A negative offset gives the
      // end, one beyond the size gives the start.
      m_Position = m_Size - std::min(m_Size, std::max(offset, 0));
      break;
    default:
      break;
  }
  return m_Position;
}

// Refusal and failed allocation also answer the used size, so a caller learns of success only by
// checking m_Size. The old block is released after the copy, which leaves the buffer intact on
// failure.
int32_t IBuffer::Resize(int32_t newSize) {
  if (newSize < 0 || newSize > kBufferMaxSize) return m_UsedSize;
  uint8_t* block = static_cast<uint8_t*>(KV_ALLOC(static_cast<uint64_t>(newSize) + m_Alignment));
  if (!block) return m_UsedSize;
  uint8_t* data = AlignUp(block, m_Alignment);
  const int32_t kept = std::min(m_Size, newSize);
  if (kept > 0) std::memcpy(data, m_pData, kept);
  std::memset(data + kept, 0, static_cast<size_t>(newSize - kept));
  if (m_Owns && m_pBlock) KV_FREE(m_pBlock);
  m_pBlock = block;
  m_pData = data;
  m_BlockSize = newSize + m_Alignment;
  m_Size = newSize;
  m_Owns = true;
  // A position exactly at the new end also returns to the start.
  if (m_Position >= newSize) {
    m_Position = 0;
    m_WrapPhase = 0;
  }
  // Bytes before the position count as used: used 4, position 6, resized from 8 to 16 gives used
  // 6.
  m_UsedSize = std::min(std::max(m_UsedSize, m_Position), newSize);
  return m_UsedSize;
}

bool IBuffer::GrowByDoubling(int64_t end) {
  if (end > kBufferMaxSize) return false;
  // An empty buffer starts from 4, as doubling 0 would never end: for an end of 9 it goes 4, 8,
  // 16.
  int64_t size = m_Size > 0 ? m_Size : 4;
  while (size < end) size *= 2;
  Resize(static_cast<int32_t>(std::min<int64_t>(size, kBufferMaxSize)));
  return m_Size >= end;
}

// Size 8, offset 6, length 5 stores 2 bytes at the end and 3 at the start. Data longer than the
// buffer overwrites its own earlier laps.
void IBuffer::StoreWrapped(int64_t offset, const uint8_t* bytes, int64_t length) {
  while (length > 0) {
    const int64_t piece = std::min(length, m_Size - offset);
    std::memcpy(m_pData + offset, bytes, static_cast<size_t>(piece));
    bytes += piece;
    length -= piece;
    offset = 0;
  }
}

void IBuffer::GatherWrapped(int64_t offset, uint8_t* bytes, int64_t length) const {
  while (length > 0) {
    const int64_t piece = std::min(length, m_Size - offset);
    std::memcpy(bytes, m_pData + offset, static_cast<size_t>(piece));
    bytes += piece;
    length -= piece;
    offset = 0;
  }
}

int IBuffer::WriteArray(int32_t type, const void* bytes, int32_t count) {
  if (type != buffer_u8) return -4;
  if (count <= 0 || !bytes) return 0;
  const int64_t end = static_cast<int64_t>(m_Position) + count;
  if (end > m_Size) {
    if (m_Kind != buffer_grow || end > kBufferMaxSize) return -2;
    // The new size is at least `end`, which is past the position, so Resize does not reset the
    // position used below.
    Resize(static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(2LL * m_Size, end), kBufferMaxSize)));
    if (end > m_Size) return -2;
  }
  std::memcpy(m_pData + m_Position, bytes, static_cast<size_t>(count));
  m_Position = static_cast<int32_t>(end);
  RaiseUsedSize(end);
  return 0;
}

int32_t IBuffer::WriteBytes(const void* source, int32_t count, int32_t elementSize) {
  int64_t length = static_cast<int64_t>(count) * elementSize;
  if (length <= 0 || !source) {
    // An empty write still marks everything before the position as used, for instance after a
    // seek.
    RaiseUsedSize(m_Position);
    return 0;
  }
  const uint8_t* bytes = static_cast<const uint8_t*>(source);
  if (m_Kind == buffer_grow) {
    const int64_t end = std::max(m_Position, 0) + length;
    // Grows to the exact end, without doubling. If that fails or the end is too large, the code
    // below copies only what fits.
    if (end > m_Size && end <= kBufferMaxSize) Resize(static_cast<int32_t>(end));
  }
  if (m_Size == 0) return 0;
  if (Wraps()) {
    const int64_t start = m_Position % m_Size;
    StoreWrapped(start, bytes, length);
    // A write that crosses the end gives a sum above the size, which is capped, so the whole
    // buffer then counts as used.
    RaiseUsedSize(start + length);
    m_Position = static_cast<int32_t>((start + length) % m_Size);
    return static_cast<int32_t>(std::min<int64_t>(length, INT32_MAX));
  }
  const int32_t start = std::max(m_Position, 0);
  if (start >= m_Size) return 0;
  length = std::min<int64_t>(length, m_Size - start);
  std::memcpy(m_pData + start, bytes, static_cast<size_t>(length));
  m_Position = static_cast<int32_t>(start + length);
  RaiseUsedSize(m_Position);
  return static_cast<int32_t>(length);
}

int32_t IBuffer::ReadBytes(void* destination, int32_t count, int32_t elementSize) {
  int64_t length = static_cast<int64_t>(count) * elementSize;
  if (length <= 0 || !destination || m_Size == 0) return 0;
  uint8_t* bytes = static_cast<uint8_t*>(destination);
  if (Wraps()) {
    const int64_t start = m_Position % m_Size;
    GatherWrapped(start, bytes, length);
    m_Position = static_cast<int32_t>((start + length) % m_Size);
    return static_cast<int32_t>(std::min<int64_t>(length, INT32_MAX));
  }
  const int32_t start = std::max(m_Position, 0);
  if (start >= m_Size) return 0;
  // Clipped to the size, not the used size. Size 10, position 8, 4 bytes asked: 2 are copied and
  // the next read answers 0.
  length = std::min<int64_t>(length, m_Size - start);
  std::memcpy(bytes, m_pData + start, static_cast<size_t>(length));
  m_Position = static_cast<int32_t>(start + length);
  return static_cast<int32_t>(length);
}
