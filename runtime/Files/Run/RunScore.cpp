/*
 * Keeps the high scores in one in-memory table whose order comes from insertion alone: nothing
 * sorts it after a load, so the file's order is taken as it stands. Loading parses the file's
 * bytes straight into the table, while saving builds the whole file in memory before writing it.
 * An add raises the changed flag, and without that flag a save does nothing.
 */
#include "runtime/Files/Run/RunScore.h"

#include <cstring>
#include <string>
#include <vector>

#include "runtime/Files/IO/LoadSave.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr const char* kNobody = "<nobody>";
constexpr uint8_t kNamePad = 0xF0;
constexpr int32_t kHeaderBytes = 8;

struct Entry {
  std::string name = kNobody;
  int32_t value = 0;
};

struct Table {
  Entry entries[HIGHSCORE_COUNT];
  int32_t lastAdded = -1;
  bool changed = false;
};
Table g_Scores;

uint32_t ReadU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PutU32(std::vector<uint8_t>* out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out->push_back(uint8_t(v >> shift));
}

// Rounds up to a multiple of 4: 5 gives 8, while 0 and 8 stay as they are.
int32_t Padded(uint32_t length) { return int32_t((length + 3) & ~3u); }

// Reads the entries in order; stops at the first whose length, name or value would run past
// the bytes read, or whose name is longer than the limit (that entry keeps no name).
void ReadEntries(const uint8_t* bytes, int32_t size) {
  int32_t at = kHeaderBytes;
  for (Entry& e : g_Scores.entries) {
    if (size - at < 4) return;
    const uint32_t length = ReadU32(bytes + at);
    at += 4;
    // Tested before the padding is worked out, so a huge length can neither wrap round to a small
    // one nor turn negative as a signed size.
    if (length > uint32_t(HIGHSCORE_NAME_LIMIT)) {
      e.name.clear();
      return;
    }
    const int32_t stored = Padded(length);
    // Name and value are checked together, so an entry cut off in its value keeps its old name
    // too.
    if (size - at < stored + 4) return;
    e.name.assign(reinterpret_cast<const char*>(bytes + at), length);
    at += stored;
    e.value = int32_t(ReadU32(bytes + at));
    at += 4;
  }
}

std::vector<uint8_t> FileBytes() {
  std::vector<uint8_t> out = {'H', 'I', 'S', 'C', 0, 0, 0, 0};
  for (const Entry& e : g_Scores.entries) {
    const bool named = !e.name.empty();
    const uint32_t length = named ? uint32_t(e.name.size()) : 0;
    PutU32(&out, length);
    out.insert(out.end(), e.name.begin(), e.name.begin() + length);
    out.resize(out.size() + size_t(Padded(length) - int32_t(length)), kNamePad);
    // An entry with an empty name is stored with value 0, whatever value it holds.
    PutU32(&out, named ? uint32_t(e.value) : 0);
  }
  const uint32_t total = uint32_t(out.size());
  // The size field stays zero until here, because the total is known only once every entry is
  // appended.
  for (int i = 0; i < 4; ++i) out[4 + i] = uint8_t(total >> (8 * i));
  return out;
}

}  // namespace

void HighScore_Clear() {
  for (Entry& e : g_Scores.entries) e = Entry{};
}

void HighScore_Load() {
  g_Scores.changed = false;
  int32_t size = 0;
  uint8_t* bytes = LoadSave_ReadSaveFile(HIGHSCORE_FILE, &size);
  if (bytes == nullptr) return;
  // The size test comes first because the other two read the 8 header bytes. A file longer than
  // its stated size passes; a shorter one is rejected.
  if (size >= kHeaderBytes && std::memcmp(bytes, "HISC", 4) == 0 &&
      uint32_t(size) >= ReadU32(bytes + 4)) {
    ReadEntries(bytes, size);
  }
  KV_FREE(bytes);
}

void HighScore_Add(const char* name, int32_t value) {
  int32_t place = 0;
  while (place < HIGHSCORE_COUNT && g_Scores.entries[place].value >= value) ++place;
  // Ties go below older entries: adding 30 to 50, 30, 10 gives place 2. In a cleared table a value
  // of 0 finds no place.
  if (place == HIGHSCORE_COUNT) return;
  // Runs from the bottom up, so each entry is moved down before its slot is overwritten; the last
  // one drops out.
  for (int32_t i = HIGHSCORE_COUNT - 1; i > place; --i) {
    g_Scores.entries[i] = std::move(g_Scores.entries[i - 1]);
  }
  g_Scores.entries[place].name = name != nullptr ? name : "";
  g_Scores.entries[place].value = value;
  g_Scores.lastAdded = place;
  g_Scores.changed = true;
}

void HighScore_Save() {
  if (!g_Scores.changed) return;
  const std::vector<uint8_t> bytes = FileBytes();
  const char* reason = nullptr;
  if (LoadSave_WriteFile(HIGHSCORE_FILE, bytes.data(), int64_t(bytes.size()), &reason)) {
    g_Scores.changed = false;
  } else if (g_DebugConsole) {
    g_DebugConsole->Output("High scores not saved: %s\n", reason != nullptr ? reason : "");
  }
}

const char* HighScore_Name(int32_t i) {
  return i >= 0 && i < HIGHSCORE_COUNT ? g_Scores.entries[i].name.c_str() : "";
}

int32_t HighScore_Value(int32_t i) {
  return i >= 0 && i < HIGHSCORE_COUNT ? g_Scores.entries[i].value : 0;
}

int32_t HighScore_LastAdded() { return g_Scores.lastAdded; }
bool HighScore_Changed() { return g_Scores.changed; }
