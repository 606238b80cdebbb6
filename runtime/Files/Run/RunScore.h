// The ten-entry high-score table, highest value first, and its file "hiscore.dat" in the save
// area: "HISC", the whole file's 32-bit size, then ten entries of (32-bit name length, the name
// padded with 0xF0 bytes to a multiple of 4, 32-bit value), little-endian.
#pragma once
#include <cstdint>

constexpr int32_t HIGHSCORE_COUNT = 10;
constexpr int32_t HIGHSCORE_NAME_LIMIT = 256;
constexpr const char* HIGHSCORE_FILE = "hiscore.dat";

// Every entry "<nobody>" with value 0.
void HighScore_Clear();
// Reads the file when it exists and is sound; entries are taken in order up to the first one
// that is malformed or runs past the bytes read. Clears the changed flag.
void HighScore_Load();
// Puts the entry after every entry whose value is not smaller; nothing when all ten are larger
// or equal.
void HighScore_Add(const char* name, int32_t value);
// Writes the file when the table changed since it was loaded or saved. A failed write keeps the
// changed flag, so a later save tries again.
void HighScore_Save();
// Entry i (0 to 9; other indices give "" and 0).
const char* HighScore_Name(int32_t i);
int32_t HighScore_Value(int32_t i);
int32_t HighScore_LastAdded();  // -1 before any add
bool HighScore_Changed();
