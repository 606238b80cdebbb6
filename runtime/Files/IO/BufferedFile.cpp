/*
 * Carries out file operations on one memory block: opening fills or creates it, reads, writes and
 * seeks move a position over it, and closing passes it to the write rules. Both write methods go
 * through PrepareWrite, which has Reserve grow the block and keeps the size and the final zero
 * byte in step. A file must be ended by exactly one call of Close or Discard, since each frees it.
 */
#include "runtime/Files/IO/BufferedFile.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "runtime/Files/IO/LoadSave.h"
#include "runtime/Files/IO/LoadSavePaths.h"
#include "runtime/Files/IO/PathText.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

BufferedFile::~BufferedFile() {
  KV_FREE(data_);
  KV_FREE(writeName_);
}

BufferedFile* BufferedFile::Open(const char* name, const char* mode) {
  if (!name || !*name || !mode) return nullptr;
  const bool text = std::strchr(mode, 't') != nullptr;
  const bool append = std::strchr(mode, 'a') != nullptr;
  // Appending also reads, because closing rewrites the whole file and the old content would
  // otherwise be lost.
  const bool reads = append || std::strchr(mode, 'r') != nullptr;
  const bool writes = append || std::strchr(mode, 'w') != nullptr || std::strchr(mode, '+');
  if (writes) {
    char resolved[kPathCapacity];
    LoadSave_ResolveWritePath(resolved, sizeof resolved, name);
    if (!*resolved) return nullptr;  // its content could never be written
  }
  BufferedFile* file = nullptr;
  if (reads) {
    int32_t size = 0;
    uint8_t* block = LoadSave_ReadFile(name, &size);
    if (!block) block = LoadSave_ReadSaveFile(name, &size);
    if (block) {
      file = new BufferedFile();
      file->data_ = block;  // size bytes and a zero after them
      file->size_ = size;
      file->capacity_ = size;
      // Only the position skips the signature. The three bytes stay in the block, so they count in
      // the size and Seek(0, 0) lands in front of them.
      if (text && size > 2 && block[0] == 0xEF && block[1] == 0xBB && block[2] == 0xBF) {
        file->position_ = 3;
      }
    }
  }
  if (writes) {
    // Nothing was read, either with plain "w" or because the file is missing, so "r+" on a missing
    // file starts an empty one.
    if (!file) {
      file = new BufferedFile();
      // Even a size of 0 allocates while data_ is null, here 64 bytes plus one for the final zero.
      if (!file->Reserve(0)) {
        delete file;
        return nullptr;
      }
      file->data_[0] = 0;
    } else if (append) {
      file->position_ = file->size_;
    }
    const size_t length = std::strlen(name);
    file->writeName_ = static_cast<char*>(KV_ALLOC(length + 1));
    std::memcpy(file->writeName_, name, length + 1);
    file->writeFlag_ = 1;
  }
  if (file) file->text_ = text;
  return file;
}

BufferedFile* BufferedFile::OpenOverBytes(const char* bytes, int32_t length, bool text) {
  auto* file = new BufferedFile();
  // A negative length counts as empty; bytes is then not touched.
  if (length < 0) length = 0;
  if (!file->Reserve(length)) {
    delete file;
    return nullptr;
  }
  if (length > 0) std::memcpy(file->data_, bytes, size_t(length));
  file->size_ = length;
  file->data_[length] = 0;
  file->text_ = text;
  return file;
}

bool BufferedFile::Close(BufferedFile* file) {
  if (!file) return false;
  bool saved = true;
  if (file->writeFlag_ == 1 && file->writeName_) {
    const char* reason = "";
    saved = LoadSave_WriteFile(file->writeName_, file->data_, file->size_, &reason);
    if (!saved && g_DebugConsole) {
      g_DebugConsole->Output("Failed to write file %s: %s\n", file->writeName_, reason);
    }
  }
  // Freed even when the write failed, so the caller cannot retry with this pointer.
  delete file;
  return saved;
}

void BufferedFile::Discard(BufferedFile* file) { delete file; }

bool BufferedFile::Reserve(int64_t size) {
  // Staying below INT32_MAX leaves room for the zero byte and keeps sizes within int32_t.
  if (size < 0 || size >= INT32_MAX) return false;
  if (data_ && size <= capacity_) return true;
  // Doubles in 64 bits, so it cannot overflow: from 64, a request for 200 gives 128, then 256. The
  // cap below still holds any size accepted above.
  int64_t capacity = capacity_ > 0 ? capacity_ : 64;
  while (capacity < size) capacity *= 2;
  if (capacity >= INT32_MAX) capacity = INT32_MAX - 1;
  auto* block = static_cast<uint8_t*>(KV_REALLOC(data_, uint64_t(capacity) + 1));
  // The members change only after success, so on failure the old block and its content stay in
  // use.
  if (!block) return false;
  data_ = block;
  capacity_ = int32_t(capacity);
  return true;
}

uint8_t* BufferedFile::PrepareWrite(int64_t length) {
  // With size 10, position 14 and length 3, end is 17: bytes 10 to 13 become zero, the size
  // becomes 17 and the result points at byte 14. A write that ends inside the content leaves the
  // size alone.
  const int64_t end = int64_t(position_) + length;
  if (!Reserve(end)) return nullptr;
  if (position_ > size_) std::memset(data_ + size_, 0, size_t(position_ - size_));
  if (end > size_) {
    size_ = int32_t(end);
    data_[size_] = 0;
  }
  uint8_t* at = data_ + position_;
  position_ = int32_t(end);
  return at;
}

int32_t BufferedFile::ReadChar() {
  // 0xFF can also be a content byte, so callers tell the end by the position: in a 5-byte file it
  // is 5 after the last byte and 6 after one read more.
  if (position_ >= size_) {
    if (position_ < INT32_MAX) ++position_;
    return 0xFF;
  }
  return data_[position_++];
}

int32_t BufferedFile::ReadBytes(void* destination, int32_t size, int32_t count) {
  const int64_t wanted = int64_t(size) * count;
  if (wanted <= 0 || !destination || position_ >= size_) return 0;
  // Copies what is left even if it is no whole number of items: size 4 and count 3 with 10 bytes
  // left gives 10.
  const int32_t length = int32_t(wanted < size_ - position_ ? wanted : size_ - position_);
  std::memcpy(destination, data_ + position_, size_t(length));
  position_ += length;
  return length;
}

int32_t BufferedFile::WriteBytes(const void* source, int32_t size, int32_t count) {
  const int64_t length = int64_t(size) * count;
  if (length <= 0 || !source) return 0;
  // A write is all or nothing: when the room cannot be had, nothing changes and the answer is 0.
  uint8_t* at = PrepareWrite(length);
  if (!at) return 0;
  std::memcpy(at, source, size_t(length));
  return int32_t(length);
}

int32_t BufferedFile::WriteText(const char* text) {
  if (!text) return 0;
  int64_t length = 0;
  // Counts first so that the room is made once; the copying loop must use the same test or it
  // would overrun. "a\nb" takes 4 bytes. A CR written by an earlier call is not seen, so a leading
  // LF still gets its own.
  for (const char* c = text; *c; ++c) {
    length += (*c == '\n' && (c == text || c[-1] != '\r')) ? 2 : 1;
  }
  if (length == 0) return 0;
  uint8_t* at = PrepareWrite(length);
  if (!at) return 0;
  for (const char* c = text; *c; ++c) {
    if (*c == '\n' && (c == text || c[-1] != '\r')) *at++ = '\r';
    *at++ = uint8_t(*c);
  }
  return int32_t(length);
}

int32_t BufferedFile::ReadReal(double* out) {
  *out = 0.0;
  while (position_ < size_ && std::isspace(data_[position_])) ++position_;
  if (position_ >= size_) return 0;
  const char* start = reinterpret_cast<const char*>(data_ + position_);
  char* end = nullptr;
  const double value = std::strtod(start, &end);
  // The count leaves out the white space skipped above, and the position stays past that space
  // even when no number follows.
  const int32_t parsed = int32_t(end - start);
  if (parsed <= 0) return 0;
  *out = value;
  position_ += parsed;
  return parsed;
}

int32_t BufferedFile::Seek(int32_t offset, int32_t base) {
  // Computed in 64 bits and then clamped: with size 10, offset -3 from the end gives 7 and -20
  // gives 0.
  int64_t position = position_;
  switch (base) {
    case 0: position = offset; break;
    case 1: position += offset; break;
    case 2: position = int64_t(size_) + offset; break;
    default: return position_;
  }
  position_ = int32_t(position < 0 ? 0 : (position > INT32_MAX ? INT32_MAX : position));
  return position_;
}
