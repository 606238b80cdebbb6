// The language table of the "LANG" chunk: entry keys and, per language, its name, region and
// one text per key, all pointing into the data file.
#pragma once
#include <cstdint>

struct WadChunk;

struct LanguageRecord {
  const char* name = nullptr;
  const char* region = nullptr;
  const char** texts = nullptr;  // entryCount texts
};

struct LanguageTable {
  int32_t languageCount = 0;
  int32_t entryCount = 0;
  int32_t current = -1;  // 0 once a language is read
  const char** keys = nullptr;
  LanguageRecord* languages = nullptr;
};

extern LanguageTable g_LanguageTable;

bool Language_LoadChunk(const WadChunk& chunk);
void Language_Free();
void Language_InstallChunkReader();
