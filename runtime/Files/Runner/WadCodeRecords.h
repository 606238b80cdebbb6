// The code records of the data file's code chunk, for code entries that run as bytecode: a
// record's name, its instruction block inside the image and its locals and argument words.
#pragma once
#include <cstdint>

struct WadCodeRecord {
  const char* name = nullptr;
  uint8_t* words = nullptr;  // inside the loaded image (reference chains already resolved)
  int32_t size = 0;          // bytes, a multiple of 4
  int32_t locals = 0;        // local-variable count (format 15 and up; 0 before)
  int32_t argWord = 0;       // argument count with its flag bits (format 15 and up)
};

// Record `index` of the code chunk met in the pre-pass; false when there is no such record, the
// slot is empty or the record does not fit the image.
bool Wad_CodeRecord(int32_t index, WadCodeRecord* out);
