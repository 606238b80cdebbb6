#include "runtime/Files/Buffer/BufferFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Platform/MemoryManager.h"

bool BufferFile_Write(const char* name, const void* bytes, int64_t length, const char** reason) {
  *reason = "";
  if (!name || !*name) {
    *reason = "no file name";
    return false;
  }
  const size_t nameLength = std::strlen(name);
  char* temporary = static_cast<char*>(KV_ALLOC(nameLength + 5));
  if (!temporary) {
    *reason = "out of memory";
    return false;
  }
  std::memcpy(temporary, name, nameLength);
  std::memcpy(temporary + nameLength, ".tmp", 5);

  bool written = false;
  if (FILE* file = std::fopen(temporary, "wb")) {
    const size_t wanted = static_cast<size_t>(length > 0 ? length : 0);
    written = (wanted == 0 || std::fwrite(bytes, 1, wanted, file) == wanted);
    if (!written) *reason = std::strerror(errno);
    if (std::fclose(file) != 0 && written) {
      written = false;
      *reason = std::strerror(errno);
    }
    if (written && std::rename(temporary, name) != 0) {
      written = false;
      *reason = std::strerror(errno);
    }
    if (!written) std::remove(temporary);
  } else {
    *reason = std::strerror(errno);
  }
  KV_FREE(temporary);
  return written;
}

bool BufferFile_Read(const char* name, uint8_t** data, int64_t* length) {
  *data = nullptr;
  *length = 0;
  if (!name || !*name) return false;
  FILE* file = std::fopen(name, "rb");
  if (!file) return false;
  bool ok = std::fseek(file, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(file) : -1;
  ok = ok && size >= 0 && size <= kBufferMaxSize && std::fseek(file, 0, SEEK_SET) == 0;
  uint8_t* block = nullptr;
  if (ok && size > 0) {
    block = static_cast<uint8_t*>(KV_ALLOC(static_cast<uint64_t>(size)));
    ok = block && std::fread(block, 1, static_cast<size_t>(size), file) == static_cast<size_t>(size);
  }
  // A directory opens but cannot be read.
  if (ok && size == 0) ok = std::fgetc(file) == EOF && !std::ferror(file);
  std::fclose(file);
  if (!ok) {
    KV_FREE(block);
    return false;
  }
  *data = block;
  *length = size;
  return true;
}
