#include "runtime/Files/Code/DebugInfo.h"

#include <cstring>

#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/UTF8.h"
#include "runtime/Platform/HashMap.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr int32_t kLineTableCacheSlots = 128;
constexpr int32_t kSourceLineBuffer = 255;
constexpr char kLineDirective[] = "#line ";
constexpr int32_t kLineDirectiveLength = sizeof kLineDirective - 1;

// Made once and never destroyed: the tables live to the end of the process.
using LineTableCache = HashMap<LineTable*, HashMapCacheKey>;
LineTableCache* g_LineTables = nullptr;
char g_SourceLine[kSourceLineBuffer];

int32_t EncodedSize(uint32_t codePoint) {
  return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
}

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The line that begins at `line` (the byte after a line feed), when it is a directive: its first
// character is skipped, then "#line <file> <number>" must follow. The file name is copied.
bool ReadLineDirective(const char* line, const char** fileOut, int32_t* numberOut) {
  if (*line == '\0' || *line == '\n') return false;
  int32_t size;
  UTF8_DecodeAt(line, &size);
  const char* at = line + size;
  if (std::strncmp(at, kLineDirective, kLineDirectiveLength) != 0) return false;
  at += kLineDirectiveLength;
  const char* wordEnd = at;
  while (*wordEnd != '\0' && !IsWhiteSpace(*wordEnd)) ++wordEnd;
  const auto wordLength = static_cast<size_t>(wordEnd - at);
  char* file = static_cast<char*>(KV_ALLOC(wordLength + 1));
  std::memcpy(file, at, wordLength);
  file[wordLength] = '\0';
  const char* digits = wordEnd;
  while (*digits == ' ' || *digits == '\t') ++digits;
  int64_t number = 0;
  while (*digits >= '0' && *digits <= '9' && number < INT32_MAX) {
    number = number * 10 + (*digits - '0');
    ++digits;
  }
  *fileOut = file;
  *numberOut = static_cast<int32_t>(number > INT32_MAX ? INT32_MAX : number);
  return true;
}

LineTable* CachedLineTable(const char* text) {
  if (g_LineTables == nullptr) {
    g_LineTables = new LineTableCache();
    g_LineTables->Init(kLineTableCacheSlots);
  }
  if (auto* cell = g_LineTables->Find(text)) return cell->value;
  LineTable* table = LineTable_Build(text);
  g_LineTables->Insert(text, table);
  return table;
}

}  // namespace

const DebugInfoEntry* DebugInfo_FindEntry(const DebugInfo* info, int32_t codeOffset) {
  if (info == nullptr || info->entries == nullptr) return nullptr;
  const int32_t count = info->size / static_cast<int32_t>(sizeof(DebugInfoEntry));
  const DebugInfoEntry* found = nullptr;
  for (int32_t i = 0; i < count && info->entries[i].codeOffset <= codeOffset; ++i) {
    found = &info->entries[i];
  }
  return found;
}

LineTable* LineTable_Build(const char* text) {
  const int64_t length = static_cast<int64_t>(std::strlen(text));
  int32_t lineFeeds = 0;
  for (const char* at = text; *at != '\0';) {
    if (UTF8_DecodeChar(&at) == '\n') ++lineFeeds;
  }
  auto* table = static_cast<LineTable*>(KV_ALLOC_CLEAR(sizeof(LineTable)));
  table->entryCount = lineFeeds + 1;
  table->length = length;
  table->entries = static_cast<LineTableEntry*>(
      KV_ALLOC(sizeof(LineTableEntry) * (static_cast<uint64_t>(lineFeeds) + 2)));
  table->entries[0] = {0, 1, nullptr};

  int32_t written = 1;
  int32_t character = 0;
  int32_t line = 1;
  const char* file = nullptr;
  for (const char* at = text; *at != '\0'; ++character) {
    if (UTF8_DecodeChar(&at) != '\n') continue;
    const char* directiveFile;
    int32_t directiveLine;
    if (ReadLineDirective(at, &directiveFile, &directiveLine)) {
      file = directiveFile;
      line = directiveLine;
    } else {
      ++line;
    }
    table->entries[written++] = {character, line, file};
  }
  table->entries[written] = {character, line, nullptr};
  return table;
}

void LineTable_Free(LineTable* table) {
  if (table == nullptr) return;
  // File names are shared by the lines after their directive: free each once.
  const char* previous = nullptr;
  for (int32_t i = 0; i < table->entryCount; ++i) {
    const char* file = table->entries[i].file;
    if (file != nullptr && file != previous) KV_FREE(const_cast<char*>(file));
    previous = file;
  }
  KV_FREE(table->entries);
  KV_FREE(table);
}

int32_t DebugInfo_GetLine(const DebugInfoEntry* entry, const char* text, char** file) {
  if (entry == nullptr || text == nullptr) return -1;
  const LineTable* table = CachedLineTable(text);
  const int32_t position = entry->sourcePosition;
  int32_t low = 0;
  int32_t high = table->entryCount - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const LineTableEntry& at = table->entries[middle];
    if (at.start > position) {
      high = middle - 1;
    } else if (table->entries[middle + 1].start <= position) {
      low = middle + 1;
    } else {
      if (at.file != nullptr && file != nullptr) *file = KVC_StrDup(at.file);
      return at.line;
    }
  }
  return -1;
}

const char* DebugInfo_GetSourceLine(const DebugInfoEntry* entry, const char* text) {
  if (entry == nullptr || text == nullptr) return "<unknown source line>";
  const int64_t characters = UTF8_Length(text);
  int64_t n = entry->sourcePosition;
  if (n >= characters) n = characters - 1;
  const char* lineStart = text;
  const char* at = text;
  for (int64_t i = 0; i < n && *at != '\0'; ++i) {
    if (UTF8_DecodeChar(&at) == '\n') lineStart = at;
  }
  char* out = g_SourceLine;
  char* const end = g_SourceLine + kSourceLineBuffer - 1;
  for (const char* from = lineStart; *from != '\0';) {
    int32_t size;
    const uint32_t codePoint = UTF8_DecodeAt(from, &size);
    if (codePoint == '\n' || out + EncodedSize(codePoint) > end) break;
    UTF8_PutChar(&out, codePoint);
    from += size;
  }
  *out = '\0';
  return g_SourceLine;
}
