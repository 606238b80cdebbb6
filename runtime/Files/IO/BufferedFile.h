// One open file of the script file functions. It is never a live system handle: opening reads the
// whole file into memory, every read, write and seek works on that memory, and closing a file
// opened for writing writes the whole content back in one go, through the write rules and a
// temporary file that replaces the old one.
//
// Invariants: 0 <= size <= capacity; the byte at data[size] is always 0 (number parsing stops
// there); the position is never negative but may lie past the end (a read at the end moves it
// on). A file opened for writing always has a write name that the write rules accept.
#pragma once
#include <cstdint>

class BufferedFile {
 public:
  // Mode letters anywhere in `mode`: "t" text, "r" read, "w" write, "a" append, "+" update.
  // With "r" or "a" the file is read, by the read rules and else by the write rules; in text mode
  // a leading UTF-8 signature is skipped. With "w", "a" or "+" the file is written back at close
  // ("a" starts at the end). Null when nothing was read for a read-only open, or when the write
  // rules refuse the name of a writing open.
  static BufferedFile* Open(const char* name, const char* mode);
  // A read-only file over a copy of the bytes (no signature test).
  static BufferedFile* OpenOverBytes(const char* bytes, int32_t length, bool text);
  // Writes back when opened for writing, then frees the file. False when the write-back failed
  // (the debug console says why).
  static bool Close(BufferedFile* file);
  // Frees the file without writing anything.
  static void Discard(BufferedFile* file);

  // The next byte, or 0xFF past the end (the position still moves on).
  int32_t ReadChar();
  // Answer the number of bytes copied.
  int32_t ReadBytes(void* destination, int32_t size, int32_t count);
  int32_t WriteBytes(const void* source, int32_t size, int32_t count);
  // Writes text with every LF that does not follow a CR made CR LF; the bytes written.
  int32_t WriteText(const char* text);
  // Skips white space, then parses a number as strtod does; the characters parsed (0 and a value
  // of 0 when nothing parses).
  int32_t ReadReal(double* out);
  // base 0 from the start, 1 from the position, 2 from the end; any other base leaves the
  // position. Answers the new position.
  int32_t Seek(int32_t offset, int32_t base);

  int32_t Position() const { return position_; }
  int32_t Size() const { return size_; }
  bool AtEnd() const { return position_ >= size_; }
  bool AtLineEnd() const {
    return AtEnd() || data_[position_] == '\r' || data_[position_] == '\n';
  }
  bool IsText() const { return text_; }
  bool IsWritable() const { return writeFlag_ == 1; }
  // The content (size bytes followed by a zero byte).
  const uint8_t* Data() const { return data_; }
  void SetPosition(int32_t position) { position_ = position < 0 ? 0 : position; }

 private:
  BufferedFile() = default;
  ~BufferedFile();
  // Room for at least `size` bytes and the zero after them; false when it cannot be had.
  bool Reserve(int64_t size);
  // Room for `length` bytes at the position (a gap after the end filled with zeros).
  uint8_t* PrepareWrite(int64_t length);

  uint8_t* data_ = nullptr;
  int32_t size_ = 0;
  int32_t capacity_ = 0;
  int32_t position_ = 0;
  bool text_ = false;
  char* writeName_ = nullptr;
  int32_t writeFlag_ = 0;
};
