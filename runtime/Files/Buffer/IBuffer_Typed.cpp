// Typed values: Write and Read at the aligned position, Peek and Poke at an offset, and Fill.
// Values go through a few bytes on the stack; nothing here allocates except growth and
// ReadStringCopy. A buffer_fast buffer takes bytes only, with no alignment, growth or wrap.
#include <algorithm>
#include <cstring>

#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Platform/MemoryManager.h"

// Bytes a value occupies: its type's size, or the encoded text's length for string and text.
static int32_t EncodedLength(int32_t type, const BufferEncoded& value) {
  // Null text counts as no bytes: Write then returns 0 without storing, and Poke and Fill store
  // nothing.
  if (Buffer_IsTextType(type)) return value.text ? value.length : 0;
  return Buffer_DataTypeSize(type);
}

static const uint8_t* EncodedBytes(int32_t type, const BufferEncoded& value) {
  return Buffer_IsTextType(type) ? reinterpret_cast<const uint8_t*>(value.text) : value.scalar;
}

// The text from `start` up to the first zero byte or the end of `size` bytes.
static void ReadText(const uint8_t* data, int32_t size, int32_t start, BufferValue* out) {
  const int32_t remaining = size - start;
  int32_t length = 0;
  if (remaining > 0) {
    const void* zero = std::memchr(data + start, 0, static_cast<size_t>(remaining));
    length = zero ? static_cast<int32_t>(static_cast<const uint8_t*>(zero) - (data + start))
                  : remaining;
  }
  out->kind = BufferValueKind::String;
  // The result points into the buffer and is not a copy, so it must be used before the bytes
  // change or move. When no zero byte was found nothing terminates it, and readers must go by the
  // length.
  out->text = remaining > 0 ? reinterpret_cast<const char*>(data + start) : "";
  out->length = length;
}

int IBuffer::WriteFastByte(const BufferEncoded& value) {
  // Has no range check of its own: Write comes here only after BeginWrite returned 0.
  RaiseUsedSize(static_cast<int64_t>(m_Position) + 1);
  m_pData[m_Position++] = value.scalar[0];
  return 0;
}

int IBuffer::ReadFastByte(int32_t type, BufferValue* out) {
  // Set first, so a refused read still hands back 0.0; the position then stays where it was.
  out->SetReal(0.0);
  if (type != buffer_u8) return -4;
  if (m_Position >= m_Size) return -2;
  out->SetReal(m_pData[m_Position++]);
  return 0;
}

int IBuffer::Write(int32_t type, const BufferEncoded& value) {
  if (const int refused = BeginWrite(type)) return refused;
  if (m_Kind == buffer_fast) return WriteFastByte(value);
  const int64_t length = EncodedLength(type, value);
  // Summed in 64 bits, because position plus length can exceed an int32_t.
  const int64_t end = static_cast<int64_t>(m_Position) + length;
  if (end > m_Size) {
    if (m_Kind == buffer_grow) {
      if (!GrowByDoubling(end)) return -2;
    } else if (!Wraps()) {
      return -2;
    }
  }
  if (length == 0) return 0;
  const uint8_t* bytes = EncodedBytes(type, value);
  if (Wraps()) {
    StoreWrapped(m_Position, bytes, length);
    // Once a write reaches the end, all bytes count as used and the position must come back into
    // range. With size 8, position 6 and a 4-byte value, end is 10, so the used size becomes 8,
    // not 10.
    if (end >= m_Size) {
      m_UsedSize = m_Size;
      SetPosition(WrapForward(end));
      return 0;
    }
  } else if (Buffer_IsTextType(type)) {
    std::memcpy(m_pData + m_Position, bytes, static_cast<size_t>(length));
  } else {
    Buffer_CopyValueBytes(m_pData + m_Position, bytes, static_cast<int32_t>(length));
  }
  m_Position = static_cast<int32_t>(end);
  RaiseUsedSize(end);
  return 0;
}

int IBuffer::Read(int32_t type, BufferValue* out) {
  if (m_Kind == buffer_fast) return ReadFastByte(type, out);
  out->SetReal(0.0);
  // At alignment 1 the call is needed only when the position is at the end; the test after it
  // decides whether anything is left to read.
  if (m_Alignment > 1 || m_Position >= m_Size) AlignPosition();
  if (m_Position >= m_Size) {
    out->SetReal(-3.0);
    return -1;
  }
  if (Buffer_IsTextType(type)) {
    ReadText(m_pData, m_Size, m_Position, out);
    // The extra 1 steps over the zero byte: text "abc" read at position 2 moves the position to 6.
    SetPosition(static_cast<int64_t>(m_Position) + out->length + 1);
    return 0;
  }
  if (!Buffer_IsValidDataType(type)) return -1;
  const int32_t length = Buffer_DataTypeSize(type);
  const int64_t end = static_cast<int64_t>(m_Position) + length;
  // Room for the widest numeric types, which take 8 bytes.
  uint8_t bytes[8];
  if (Wraps()) {
    GatherWrapped(m_Position, bytes, length);
    SetPosition(end >= m_Size ? WrapForward(end) : end);
  } else {
    // A value that would pass the end is refused whole, and the position does not move past it.
    if (end > m_Size) {
      out->SetReal(-3.0);
      return -1;
    }
    Buffer_CopyValueBytes(bytes, m_pData + m_Position, length);
    m_Position = static_cast<int32_t>(end);
  }
  Buffer_DecodeNumber(type, bytes, out);
  return 0;
}

bool IBuffer::Peek(int32_t offset, int32_t type, BufferValue* out) {
  if (m_Kind == buffer_fast) {
    // A buffer_fast peek reports success even for a wrong type or an offset out of range; the
    // value is then 0.0.
    out->SetReal(0.0);
    if (type == buffer_u8 && offset >= 0 && offset < m_Size) out->SetReal(m_pData[offset]);
    return true;
  }
  // Each false return leaves `out` untouched.
  if (offset < 0) return false;
  if (Wraps()) {
    if (m_Size == 0) return false;
    offset %= m_Size;
  }
  if (Buffer_IsTextType(type)) {
    // An offset equal to the size is accepted and gives an empty text.
    if (offset > m_Size) return false;
    ReadText(m_pData, m_Size, offset, out);
    return true;
  }
  const int32_t length = Buffer_DataTypeSize(type);
  // With size 8 and a 4-byte type the last accepted offset is 4. Subtracting from the size avoids
  // the overflow that offset + length could cause.
  if (!Wraps() && offset > m_Size - length) return false;
  if (!Buffer_IsValidDataType(type)) {
    out->SetReal(0.0);
    return true;
  }
  uint8_t bytes[8];
  GatherWrapped(offset, bytes, length);
  Buffer_DecodeNumber(type, bytes, out);
  return true;
}

void IBuffer::Poke(int32_t offset, int32_t type, const BufferEncoded& value) {
  if (m_Kind == buffer_fast) {
    if (type == buffer_u8 && offset >= 0 && offset < m_Size) {
      RaiseUsedSize(static_cast<int64_t>(offset) + 1);
      m_pData[offset] = value.scalar[0];
    }
    return;
  }
  if (offset < 0 || !Buffer_IsValidDataType(type)) return;
  const int32_t length = EncodedLength(type, value);
  if (Wraps()) {
    if (m_Size == 0) return;
    offset %= m_Size;
  } else if (type == buffer_u8 || type == buffer_s8) {
    // A poke never grows the buffer and never moves the position, whatever the kind.
    if (offset >= m_Size) return;
  } else if (offset > m_Size - length) {
    return;
  }
  if (length == 0) return;
  RaiseUsedSize(static_cast<int64_t>(offset) + length);
  StoreWrapped(offset, EncodedBytes(type, value), length);
}

void IBuffer::Fill(int32_t offset, int32_t count, int32_t type, const BufferEncoded& value,
                   int32_t stride, bool zeroGaps) {
  if (m_Size == 0 || !Buffer_IsValidDataType(type)) return;
  int64_t elementLength = EncodedLength(type, value);
  // A stride shorter than the element cuts it: a 4-byte value with stride 2 stores only its first
  // two bytes each time.
  if (stride > 0) elementLength = std::min<int64_t>(elementLength, stride);
  // An element of no bytes repeats nothing: the fill ends at once.
  if (elementLength <= 0) return;
  const uint8_t* element = EncodedBytes(type, value);

  int64_t start = offset;
  int64_t total = count < 0 ? m_Size : count;
  if (Wraps()) {
    start %= m_Size;
    // The C++ remainder keeps the sign, so offset -3 in a buffer of 8 gives -3 here and then 5.
    if (start < 0) start += m_Size;
  } else {
    if (start < 0 || start >= m_Size) return;
    // Only a buffer that does not wrap has its count clipped. In a wrap buffer a count above the
    // size goes round again over bytes already filled.
    total = std::min<int64_t>(total, m_Size - start);
  }

  // Writes `length` bytes (zeros when `bytes` is null) at the buffer offset `at`, wrapping.
  auto put = [&](int64_t at, const uint8_t* bytes, int64_t length) {
    while (length > 0) {
      const int64_t piece = std::min(length, m_Size - at);
      if (bytes) {
        std::memcpy(m_pData + at, bytes, static_cast<size_t>(piece));
        bytes += piece;
      } else {
        std::memset(m_pData + at, 0, static_cast<size_t>(piece));
      }
      RaiseUsedSize(at + piece);
      length -= piece;
      at = 0;
    }
  };
  // `walked` counts bytes from the start of the fill, gaps included; this turns it into a buffer
  // offset.
  auto bufferOffset = [&](int64_t walked) {
    const int64_t at = start + walked;
    return Wraps() ? at % m_Size : at;
  };

  // One byte repeated with no gaps between copies: a plain memset.
  const bool contiguous = stride > 0 ? stride == elementLength : m_Alignment == 1;
  // The gap test matters: with no stride and alignment 4, single bytes land 4 apart and must go
  // through the general loop below.
  if (elementLength == 1 && contiguous) {
    for (int64_t walked = 0; walked < total;) {
      const int64_t at = bufferOffset(walked);
      // Each piece stops at the end of the buffer: size 8, start 6 and total 5 give pieces of 2
      // and 3 bytes.
      const int64_t piece = std::min(total - walked, m_Size - at);
      std::memset(m_pData + at, element[0], static_cast<size_t>(piece));
      RaiseUsedSize(at + piece);
      walked += piece;
    }
    return;
  }

  int64_t walked = 0;
  while (walked < total) {
    int64_t gap;
    if (stride > 0) {
      // Strides are measured from the start of the fill, not from buffer offset 0. With stride 4
      // and a 3-byte element, walked is 3 after the first copy and the gap is 1.
      const int64_t intoStride = walked % stride;
      gap = intoStride == 0 ? 0 : stride - intoStride;
    } else {
      // The next offset of the buffer that is a multiple of the alignment (offset 0 after the end
      // of a wrap buffer).
      const int64_t at = bufferOffset(walked);
      // The mask equals a remainder only for a power of two. At offset 6 with alignment 4 the
      // residue is 2 and the gap 2.
      const int64_t residue = at & (m_Alignment - 1);
      gap = residue == 0 ? 0 : m_Alignment - residue;
      if (Wraps()) gap = std::min(gap, m_Size - at);
    }
    gap = std::min(gap, total - walked);
    if (gap > 0) {
      // Without zeroGaps the skipped bytes keep their old contents.
      if (zeroGaps) put(bufferOffset(walked), nullptr, gap);
      walked += gap;
    }
    // An element is never written in part: a count of 10 with packed 4-byte elements stores two
    // and leaves the last 2 bytes alone.
    if (total - walked < elementLength) break;
    put(bufferOffset(walked), element, elementLength);
    walked += elementLength;
  }
}

int IBuffer::WriteString(const char* text) {
  // Null is stored as the one-character text 0x04, not as an empty string.
  return Write(buffer_string, Buffer_EncodeText(buffer_string, text ? text : "\x04"));
}

char* IBuffer::ReadStringCopy() {
  BufferValue value;
  Read(buffer_string, &value);
  // The result code can be ignored, because a failed read, like any read of a buffer_fast buffer,
  // leaves a real in `value`.
  if (value.kind != BufferValueKind::String) return nullptr;
  // The text still lies inside the buffer, so it is copied with room for a terminator. The caller
  // owns the copy.
  char* copy = static_cast<char*>(KV_ALLOC(static_cast<uint64_t>(value.length) + 1));
  if (!copy) return nullptr;
  if (value.length > 0) std::memcpy(copy, value.text, static_cast<size_t>(value.length));
  copy[value.length] = '\0';
  return copy;
}
