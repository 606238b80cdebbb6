/*
 * Keeps a growable byte block with one position shared by reading and writing, and converts it to
 * and from hexadecimal and out of zlib form. Writes go through Reserve, which grows the block,
 * while reads are clipped to BytesLeft and may come up short. The capacity is both the size of the
 * block and the end of what can be read, so after writing it is the position that tells how many
 * bytes are real. A borrowed stream views memory it does not own and must not outlive it.
 */
#include "runtime/Files/Support/MemoryStream.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

// Numbers are copied byte for byte, so the int32 value 1 is stored as 01 00 00 00.
static_assert(std::endian::native == std::endian::little, "stream values are stored as in memory");

namespace {

constexpr int kInflateChunk = 16384;
constexpr char kHexDigits[] = "0123456789ABCDEF";

int HexValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// The product is taken in 64 bits, so two large 32-bit factors cannot wrap to a small block.
voidpf InflateAlloc(voidpf, uInt items, uInt size) {
  return KV_ALLOC_CLEAR(static_cast<uint64_t>(items) * size);
}

void InflateFree(voidpf, voidpf block) { KV_FREE(block); }

}  // namespace

CMemoryStream::CMemoryStream(int32_t initialCapacity)
    : borrowed(false), capacity(0), position(0), data(nullptr) {
  // With no initial size, or when the allocation fails, the stream starts empty and the first
  // write allocates.
  if (initialCapacity > 0) {
    data = static_cast<uint8_t*>(KV_ALLOC_CLEAR(initialCapacity));
    if (data) capacity = initialCapacity;
  }
}

CMemoryStream::~CMemoryStream() { Free(); }

// A borrowed block is only forgotten, not freed. The stream is empty afterwards and can be used
// again.
void CMemoryStream::Free() {
  if (!borrowed && data) KV_FREE(data);
  data = nullptr;
  borrowed = false;
  capacity = 0;
  position = 0;
}

int64_t CMemoryStream::BytesLeft() const {
  if (!data || position < 0 || position >= capacity) return 0;
  return capacity - position;
}

// Makes room for needed bytes at the position: the block grows to the larger of twice its
// capacity and position + needed. A borrowed block is copied into an owned one instead.
bool CMemoryStream::Reserve(int64_t needed) {
  if (position < 0) position = 0;
  if (data && capacity - position >= needed) return true;
  // With capacity 8, position 6 and 4 bytes needed, only 2 are free, so the block grows to max(16,
  // 10) = 16. Doubling keeps many small writes from reallocating each time.
  int64_t size = std::max(capacity * 2, position + needed);
  uint8_t* block;
  if (borrowed || !data) {
    block = static_cast<uint8_t*>(KV_ALLOC_CLEAR(size));
    if (block && data) std::memcpy(block, data, capacity);
  } else {
    block = static_cast<uint8_t*>(KV_REALLOC(data, size));
  }
  // The members are still untouched here, so a failed growth keeps the old block and its content.
  if (!block) return false;
  data = block;
  borrowed = false;
  capacity = size;
  return true;
}

// Writes all of count or nothing: the answer is count or 0. Bytes already at the position are
// overwritten, not shifted.
int64_t CMemoryStream::Write(const void* bytes, int64_t count) {
  if (!bytes || count <= 0 || !Reserve(count)) return 0;
  std::memcpy(data + position, bytes, count);
  position += count;
  return count;
}

void CMemoryStream::WriteInt32(int32_t value) { Write(&value, sizeof value); }
void CMemoryStream::WriteInt64(int64_t value) { Write(&value, sizeof value); }
void CMemoryStream::WriteDouble(double value) { Write(&value, sizeof value); }

// Stores an int32 length and then the characters without a terminator, so "abc" takes 7 bytes.
// Null is written like an empty text, as a length of 0.
void CMemoryStream::WriteString(const char* text) {
  int32_t length = text ? static_cast<int32_t>(std::strlen(text)) : 0;
  // Grow once for the count and the bytes, so a failed growth writes neither.
  if (!Reserve(sizeof length + static_cast<int64_t>(length))) return;
  WriteInt32(length);
  Write(text, length);
}

int64_t CMemoryStream::ReadUpTo(void* destination, int64_t count) {
  int64_t n = std::min(count, BytesLeft());
  if (n <= 0) return 0;
  std::memcpy(destination, data + position, n);
  position += n;
  return n;
}

int64_t CMemoryStream::Read(void* destination, int64_t count) {
  if (!destination) return 0;
  return ReadUpTo(destination, count);
}

// A short read leaves the missing high bytes zero: with only 34 12 left the answer is 0x1234 and
// the position moves to the end. A caller that must tell this from a real value has to check
// BytesLeft first.
int32_t CMemoryStream::ReadInt32() {
  int32_t value = 0;
  ReadUpTo(&value, sizeof value);
  return value;
}

int64_t CMemoryStream::ReadInt64() {
  int64_t value = 0;
  ReadUpTo(&value, sizeof value);
  return value;
}

double CMemoryStream::ReadDouble() {
  double value = 0;
  ReadUpTo(&value, sizeof value);
  return value;
}

// Answers a new block that the caller must free through the memory manager. Null stands for an
// empty string as well as for a failure. A count of 10 with 4 bytes left gives those 4 characters,
// and the cleared extra byte terminates them.
char* CMemoryStream::ReadString() {
  int32_t count = ReadInt32();
  int64_t n = std::min<int64_t>(count, BytesLeft());
  if (count <= 0 || n <= 0) return nullptr;
  // Sized by the bytes actually there, so a corrupt count cannot ask for a huge block.
  char* text = static_cast<char*>(KV_ALLOC_CLEAR(n + 1));
  if (!text) return nullptr;
  ReadUpTo(text, n);
  return text;
}

int64_t CMemoryStream::Seek(int32_t offset, int origin) {
  int64_t base;
  switch (origin) {
    case 0: base = 0; break;
    case 1: base = position; break;
    case 2: base = capacity; break;
    default: return position;
  }
  // With capacity 10, offset -3 from the end gives 7, while offset 5 from the end is held at 10.
  // An unknown origin has already returned without moving.
  position = std::clamp<int64_t>(base + offset, 0, capacity);
  return position;
}

char* CMemoryStream::ToHex() const {
  // Only the bytes before the position are converted, so a stream that was rewound gives null. The
  // caller frees the text.
  int64_t count = std::min(position, capacity);
  if (count <= 0 || !data) return nullptr;
  char* text = static_cast<char*>(KV_ALLOC(count * 2 + 1));
  if (!text) return nullptr;
  for (int64_t i = 0; i < count; ++i) {
    text[2 * i] = kHexDigits[data[i] >> 4];
    text[2 * i + 1] = kHexDigits[data[i] & 15];
  }
  text[count * 2] = '\0';
  return text;
}

void CMemoryStream::FromHex(const char* text) {
  // Null or empty text leaves the old content alone, whereas text that does not start with a digit
  // pair empties the stream. Counting stops at the first incomplete pair, so "1A2" gives the
  // single byte 0x1A.
  if (!text || !*text) return;
  int64_t pairs = 0;
  while (HexValue(text[2 * pairs]) >= 0 && HexValue(text[2 * pairs + 1]) >= 0) ++pairs;
  // Freeing also puts the position at 0, so reading starts at the first decoded byte.
  Free();
  if (pairs == 0) return;
  data = static_cast<uint8_t*>(KV_ALLOC(pairs));
  if (!data) return;
  for (int64_t i = 0; i < pairs; ++i)
    data[i] = static_cast<uint8_t>(HexValue(text[2 * i]) << 4 | HexValue(text[2 * i + 1]));
  capacity = pairs;
}

// Expands the zlib data at the position into output, answering Z_OK only when the end of the zlib
// stream was reached. The outer loop feeds chunks of input; the inner one repeats while the output
// chunk comes back full, since more may be waiting. Output written before an error stays in
// output.
int CMemoryStream::Inflate(CMemoryStream* output) {
  if (!output) return Z_STREAM_ERROR;
  z_stream zs{};
  zs.zalloc = InflateAlloc;
  zs.zfree = InflateFree;
  int ret = inflateInit(&zs);
  if (ret != Z_OK) return ret;

  uint8_t chunk[kInflateChunk];
  do {
    int64_t left = BytesLeft();
    if (left == 0) {
      ret = Z_DATA_ERROR;  // the data ends before the zlib stream does
      break;
    }
    uInt taken = static_cast<uInt>(std::min<int64_t>(left, kInflateChunk));
    zs.next_in = data + position;
    zs.avail_in = taken;
    do {
      zs.next_out = chunk;
      zs.avail_out = kInflateChunk;
      ret = inflate(&zs, Z_NO_FLUSH);
      // No dictionary is ever supplied, so a stream that asks for one cannot be expanded.
      if (ret == Z_NEED_DICT) ret = Z_DATA_ERROR;
      if (ret == Z_DATA_ERROR || ret == Z_MEM_ERROR || ret == Z_STREAM_ERROR) break;
      int64_t produced = kInflateChunk - zs.avail_out;
      // A failed write replaces even Z_STREAM_END, so truncated output is not reported as success.
      if (produced > 0 && output->Write(chunk, produced) != produced) ret = Z_ERRNO;
    } while (ret == Z_OK && zs.avail_out == 0);
    // Input that zlib did not use is given back, which leaves the position just behind the zlib
    // stream. Z_BUF_ERROR only means that more input is needed, so the loop goes on.
    position += taken - zs.avail_in;
  } while (ret == Z_OK || ret == Z_BUF_ERROR);

  inflateEnd(&zs);
  return ret == Z_STREAM_END ? Z_OK : ret;
}

// Reads an int32 byte length and expands that many bytes into a new stream, which the caller must
// delete. The input position moves past the compressed bytes even when expanding them fails.
CMemoryStream* ZDecompressStream(CMemoryStream* input) {
  if (!input) return nullptr;
  int32_t length = 0;
  if (input->position >= 0 && input->position < input->capacity) length = input->ReadInt32();
  g_DebugConsole->Output("ZDecompressStream %d\n", length);

  // The zlib bytes are read in place through a borrowed view; inflating never changes them.
  CMemoryStream source(0);
  // Set before the data pointer, so that no return path lets the destructor free the input's
  // block.
  source.borrowed = true;
  if (length != 0) {
    // A length beyond the bytes that follow (or a negative one) is corrupt data.
    if (length < 0 || length > input->capacity - input->position) return nullptr;
    source.data = input->data + input->position;
    source.capacity = length;
    input->position += length;
  } else {
    // A length of 0, which is also what an input at its end gives, takes the whole input from its
    // first byte, wherever the position was.
    source.data = input->data;
    source.capacity = input->data ? input->capacity : 0;
    input->position = input->capacity;
  }

  CMemoryStream* output = new CMemoryStream(0);
  if (source.Inflate(output) != Z_OK) {
    delete output;
    return nullptr;
  }
  g_DebugConsole->Output("Done ZDecompressStream\n");
  // The readable bytes are the expanded ones, not the whole grown block.
  output->capacity = output->position;
  // The rewind has to follow the capacity change, which still needs the position as the expanded
  // length.
  output->position = 0;
  return output;
}
