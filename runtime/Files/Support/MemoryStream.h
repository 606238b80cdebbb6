// A growable byte stream in memory with one position: the write length while writing, the read
// cursor while reading. Numbers are little-endian; a string is an int32 byte count and its bytes.
// Invariants: 0 <= position <= capacity after every read and seek (writes grow the block first);
// capacity never exceeds the block's size; a borrowed block is never freed or reallocated.
// No lock: one thread uses a stream at a time.
#pragma once
#include <cstdint>

class CMemoryStream {
 public:
  // An owned stream with a cleared block of capacity bytes (none for capacity <= 0).
  explicit CMemoryStream(int32_t capacity);
  ~CMemoryStream();
  CMemoryStream(const CMemoryStream&) = delete;
  CMemoryStream& operator=(const CMemoryStream&) = delete;

  // Frees the block unless borrowed; capacity and position 0.
  void Free();

  // Appends count bytes at the position; the count written (0 for no source, count <= 0 or a
  // failed growth).
  int64_t Write(const void* bytes, int64_t count);
  void WriteInt32(int32_t value);
  void WriteInt64(int64_t value);
  void WriteDouble(double value);
  void WriteString(const char* text);  // byte count (0 for null) and the bytes, no terminator

  // Copies up to count bytes from the position; the count copied.
  int64_t Read(void* destination, int64_t count);
  // The value at the position. Fewer bytes left than its size: those bytes, the rest as 0;
  // none left: 0.
  int32_t ReadInt32();
  int64_t ReadInt64();
  double ReadDouble();
  // A new terminated text (memory manager block) of at most the bytes left, or null for a
  // count of 0 or less or no bytes left.
  char* ReadString();

  // origin 0 start, 1 current, 2 end; the new position, kept within 0..capacity.
  int64_t Seek(int32_t offset, int origin);

  // A new text of the bytes before the position as upper-case hexadecimal; null for position 0.
  char* ToHex() const;
  // Replaces the content with the bytes of the leading hexadecimal pairs of text; position 0.
  // An empty text changes nothing.
  void FromHex(const char* text);

  // Expands the zlib stream at the position into output, consuming its input; 0 on success,
  // else a zlib error (-3 data error, also for truncated input; -1 when output cannot grow).
  int Inflate(CMemoryStream* output);

  bool borrowed;     // the bytes belong to someone else
  int64_t capacity;  // bytes in the block; for a stream being read, the readable bytes
  int64_t position;  // write length / read cursor
  uint8_t* data;     // the block (memory manager), or null

 private:
  bool Reserve(int64_t needed);
  int64_t ReadUpTo(void* destination, int64_t count);
  int64_t BytesLeft() const;
};

// Reads a 32-bit length n at the input's position and expands the n zlib bytes after it into a
// new stream at position 0 (the caller deletes it). With no length left to read, or n = 0, the
// whole block is the zlib data. Null when the data does not expand or n exceeds the bytes left.
CMemoryStream* ZDecompressStream(CMemoryStream* input);
