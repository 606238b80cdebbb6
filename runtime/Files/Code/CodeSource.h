// What code reads of the loaded data file: the image its strings and bytecode lie in, the string
// table that string constants and listings name by index (uint32 length, then the text), the code
// chunk's records of the entries that run as bytecode, and the debug file's lines and source
// texts. The data-file reader sets the image and the string table as it loads, and fills the
// record hooks when it meets a code chunk; without them every entry runs compiled code by
// position.
#pragma once
#include <cstdint>

// The loaded image and its size in bytes (null and 0 when nothing is loaded).
extern uint8_t* DataFileImage;
extern uint32_t DataFileSize;

// The string chunk: count and offsets inside the image.
struct DataStringTable {
  uint32_t count = 0;
  const uint8_t* offsets = nullptr;
};
extern DataStringTable g_DataStrings;

// A code record: its name, its instruction block inside the image and its locals and argument
// words.
struct WadCodeRecord {
  const char* name = nullptr;
  uint8_t* words = nullptr;  // inside the loaded image (reference chains already resolved)
  int32_t size = 0;          // bytes, a multiple of 4
  int32_t locals = 0;        // local-variable count (format 15 and up; 0 before)
  int32_t argWord = 0;       // argument count with its flag bits (format 15 and up)
};

// A code index's debug information: a byte count, then 8-byte entries (code offset, source
// position).
struct DebugInfoEntryTable {
  int32_t size = 0;
  const uint8_t* entries = nullptr;
};

struct CodeSourceHooks {
  bool (*hasCodeChunk)() = nullptr;
  // Record `index`; false when there is no such record or it does not fit the image.
  bool (*record)(int32_t index, WadCodeRecord* out) = nullptr;
  // False without debug information for the code index.
  bool (*debugInfo)(int32_t codeIndex, DebugInfoEntryTable* out) = nullptr;
  // The code index's source text, or null.
  const char* (*sourceText)(int32_t codeIndex) = nullptr;
};
extern CodeSourceHooks g_CodeSource;
