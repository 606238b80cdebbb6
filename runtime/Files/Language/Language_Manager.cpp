/*
 * Builds one global table of texts from the "LANG" chunk. Language_InstallChunkReader registers
 * the loader together with Language_Free, and the loader also calls Language_Free first, so
 * loading again replaces the old table. Only the pointer arrays are allocated here; the strings
 * stay in the chunk's data and must outlive the table.
 */
#include "runtime/Files/Language/Language_Manager.h"

#include "runtime/Files/Runner/DataFileChunkTable.h"
#include "runtime/Files/Runner/DataFileFormat.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Platform/MemoryManager.h"

LanguageTable g_LanguageTable;

namespace {

// Reads `count` text offsets starting at payload position `at` into `out`.
bool ReadTexts(const WadChunk& chunk, uint32_t at, int32_t count, const char** out) {
  for (int32_t i = 0; i < count; ++i) {
    if (!chunk.String(Wad_LoadU32(chunk.Payload() + at + uint32_t(i) * 4), &out[i], "language text")) return false;
  }
  return true;
}

}  // namespace

bool Language_LoadChunk(const WadChunk& chunk) {
  Language_Free();
  int32_t languages, entries;
  if (!chunk.ReadI32(4, &languages, "language count") || !chunk.ReadI32(8, &entries, "language entry count")) {
    return false;
  }
  if (languages <= 0 || entries <= 0) return true;
  // Counts 4-byte words: 3 entries in 2 languages give 3 + 2 * (2 + 3) = 13 words, so 52 bytes are
  // checked from position 12, before anything is allocated.
  const uint64_t words = uint64_t(entries) + uint64_t(languages) * (2 + uint64_t(entries));
  if (!chunk.CheckPayloadRange(12, words * 4, "language records")) return false;
  LanguageTable& t = g_LanguageTable;
  t.keys = static_cast<const char**>(KV_ALLOC_CLEAR(sizeof(char*) * size_t(entries)));
  t.languages = static_cast<LanguageRecord*>(KV_ALLOC_CLEAR(sizeof(LanguageRecord) * size_t(languages)));
  t.languageCount = languages;
  // Both counts are set before any text is read, so that Language_Free can release a half-read
  // table; the cleared records hold null `texts` for languages not reached.
  t.entryCount = entries;
  bool ok = ReadTexts(chunk, 12, entries, t.keys);
  uint32_t at = 12 + uint32_t(entries) * 4;
  for (int32_t l = 0; ok && l < languages; ++l) {
    LanguageRecord& r = t.languages[l];
    r.texts = static_cast<const char**>(KV_ALLOC_CLEAR(sizeof(char*) * size_t(entries)));
    ok = ReadTexts(chunk, at, 1, &r.name) && ReadTexts(chunk, at + 4, 1, &r.region) &&
         ReadTexts(chunk, at + 8, entries, r.texts);
    // Steps over name, region and texts: 20 bytes for 3 entries.
    at += (2 + uint32_t(entries)) * 4;
  }
  if (!ok) {
    Language_Free();
    return false;
  }
  t.current = 0;
  return true;
}

void Language_Free() {
  LanguageTable& t = g_LanguageTable;
  for (int32_t l = 0; l < t.languageCount; ++l) KV_FREE(t.languages[l].texts);
  KV_FREE(t.languages);
  KV_FREE(t.keys);
  t = LanguageTable{};
}

void Language_InstallChunkReader() {
  Wad_RegisterChunkReader(WadPass::ChunkPass, Wad_Tag("LANG"), Language_LoadChunk, Language_Free);
}
