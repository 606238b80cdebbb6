/*
 * Builds small texts and paths, and loads CSV files into grids of strings. Support_LoadCSV holds
 * the whole file in one block and walks it twice with ForEachLine: once to count the lines and
 * find the longest, then, when the grid exists, to cut each line with a CSVLine and store its
 * fields. Both walks must skip the same lines, or the rows would no longer match the grid's
 * height. The functions keep no state between calls.
 */
#include "runtime/Files/Support/SupportVarious.h"

#include <cstring>

#include "host/HostEnv.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/UTF8.h"
#include "runtime/Files/IO/LoadSave.h"
#include "runtime/Files/IO/PathText.h"
#include "runtime/Files/Support/DSGrid.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

char* CopyText(const char* text, uint64_t length) {
  auto* copy = static_cast<char*>(KV_ALLOC(length + 1));
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

}  // namespace

char* Support_GetEnv(const char* name) {
  const char* value = host::GetEnv(name);
  if (!value) return nullptr;
  return CopyText(value, std::strlen(value));
}

char* Support_FilenamePath(const char* path, bool keepSeparator) {
  const char* separator = UTF8_FindLastOf(path, '\\', '/');
  // For "a/b.txt" the separator is at 1, so the length is 1, or 2 with the separator kept. For
  // "/b.txt" it is 0 without the separator, which takes the empty-text path below.
  int64_t length = separator ? (separator - path) + (keepSeparator ? 1 : 0) : 0;
  if (length <= 0) return CopyText("", 0);
  return CopyText(path, static_cast<uint64_t>(length));
}

uint32_t Support_NextPowerOfTwo(uint32_t n) {
  // Subtracting first keeps exact powers unchanged: 8 becomes 7 and returns to 8. For 5, m is 4
  // (binary 100); the shifts copy the top bit into every lower one, giving 111, and adding 1 gives
  // 8.
  uint32_t m = n - 1;
  m |= m >> 1;
  m |= m >> 2;
  m |= m >> 4;
  m |= m >> 8;
  m |= m >> 16;
  return m + 1;
}

char* Common_WideToNarrow(const uint16_t* wide) {
  uint64_t length = 0;
  while (wide[length] != 0) ++length;
  auto* narrow = static_cast<char*>(KV_ALLOC(length + 1));
  for (uint64_t i = 0; i < length; ++i) narrow[i] = static_cast<char>(wide[i] & 0xFF);
  narrow[length] = '\0';
  return narrow;
}

void RValue_SetDirectory(RValue* value, const char* path) {
  const char* text = path ? path : "";
  size_t length = std::strlen(text);
  bool endsInSeparator = length > 0 && (text[length - 1] == '/' || text[length - 1] == '\\');
  // Without a final separator one more byte is copied, the source's own terminator, and that slot
  // then becomes '/'. "saves" gives "saves/", and a null or empty path gives "/".
  char* directory = CopyText(text, length + (endsInSeparator ? 0 : 1));
  if (!endsInSeparator) directory[length] = '/';
  // The old content goes only after the new text has been built, so path may point into the string
  // this value holds.
  RValue_FreeIfRef(value);
  value->flags = 0;
  value->str = CountedString_Adopt(directory, static_cast<int32_t>(std::strlen(directory)));
  value->kind = KIND_STRING;
}

// The save area first, then the bundle (the file layer's path rules).
bool Support_ReadWholeFile(const char* name, uint8_t** data, int64_t* length) {
  *data = nullptr;
  *length = 0;
  char path[kPathCapacity];
  if (!LoadSave_ResolveExistingPath(path, sizeof path, name)) return false;
  int32_t size = 0;
  uint8_t* block = LoadSave_ReadWholeFile(path, &size);
  if (!block) return false;
  if (size > 0) {
    *data = block;
    *length = size;
  } else {
    // An empty file still counts as read: its block is freed here and *data stays null, so the
    // caller must look at the length as well as the result.
    KV_FREE(block);
  }
  return true;
}

// --- CSV -----------------------------------------------------------------------------------------

namespace {

bool IsLineBreak(uint8_t c) { return c == '\r' || c == '\n'; }

// One line of a CSV file, cut into fields. A double quote at the start of a field opens a
// quoted field (commas inside do not separate) and a quote followed by a comma or the line end
// closes it; both are dropped. Of every other pair of quotes in a field the first is dropped
// and the second kept.
class CSVLine {
 public:
  CSVLine(const char* begin, const char* end) : cursor_(begin), end_(end) {}

  bool AtEnd() const { return done_; }

  // The next field's text into buffer (at least the line's length + 1 bytes); its length.
  int32_t NextField(char* buffer) {
    int32_t length = 0;
    bool quoted = false;
    bool pendingQuote = false;
    if (cursor_ < end_ && *cursor_ == '"') {
      quoted = true;
      ++cursor_;
    }
    for (; cursor_ < end_; ++cursor_) {
      char c = *cursor_;
      if (c == ',' && !quoted) break;
      if (c != '"') {
        buffer[length++] = c;
        continue;
      }
      // Traced on "a,""b""",c including its outer quotes: the first comma is kept because the
      // field is quoted, each doubled quote yields one, and the quote before the last comma closes
      // the field. The result is a,"b" and the next field is c.
      const char* next = cursor_ + 1;
      if (quoted && (next == end_ || *next == ',')) {
        quoted = false;
        continue;
      }
      if (pendingQuote) buffer[length++] = '"';
      pendingQuote = !pendingQuote;
    }
    if (cursor_ < end_) {
      ++cursor_;  // the separating comma
    } else {
      // Only a field that runs to the line's end finishes the line. After "a," the cursor is at
      // the end but done_ is still false, so one more, empty field follows and the line has two.
      done_ = true;
    }
    buffer[length] = '\0';
    return length;
  }

 private:
  const char* cursor_;
  const char* end_;
  bool done_ = false;
};

// Calls visit(begin, end) for every non-empty line.
template <typename Visit>
void ForEachLine(const char* text, int64_t length, Visit visit) {
  int64_t start = 0;
  // The extra step at i == length ends a last line that has no line break. The empty stretch
  // between CR and LF fails the i > start test, so a pair counts as one break.
  for (int64_t i = 0; i <= length; ++i) {
    if (i < length && !IsLineBreak(static_cast<uint8_t>(text[i]))) continue;
    if (i > start) visit(text + start, text + i);
    start = i + 1;
  }
}

// Uses the same parser as the filling pass, so the width agrees with the columns found there,
// quoted commas included.
int32_t CountFields(const char* begin, const char* end, char* buffer) {
  CSVLine line(begin, end);
  int32_t fields = 0;
  while (!line.AtEnd()) {
    line.NextField(buffer);
    ++fields;
  }
  return fields;
}

}  // namespace

int32_t Support_LoadCSV(const char* name) {
  uint8_t* bytes = nullptr;
  int64_t length = 0;
  if (!Support_ReadWholeFile(name, &bytes, &length) || length <= 0) {
    KV_FREE(bytes);
    return -1;
  }
  const char* text = reinterpret_cast<const char*>(bytes);
  int64_t lines = 0;
  int64_t longest = 0;
  const char* first = nullptr;
  const char* firstEnd = nullptr;
  ForEachLine(text, length, [&](const char* begin, const char* end) {
    if (!first) {
      first = begin;
      firstEnd = end;
    }
    ++lines;
    if (end - begin > longest) longest = end - begin;
  });
  // One buffer serves every field: NextField writes at most one byte for each byte it reads, so no
  // field outgrows the longest line plus its terminator.
  char* field = static_cast<char*>(KV_ALLOC(static_cast<uint64_t>(longest) + 1));
  int32_t id = -1;
  // A file of line breaks alone has no lines, so no grid is made and the result stays -1.
  if (lines > 0 && lines <= INT32_MAX && field) {
    int32_t width = CountFields(first, firstEnd, field);
    id = DS_GridCreateFast(width, static_cast<int32_t>(lines));
  }
  if (CDS_Grid* grid = DS_FindGrid(id)) {
    int32_t row = 0;
    ForEachLine(text, length, [&](const char* begin, const char* end) {
      CSVLine line(begin, end);
      for (int32_t column = 0; !line.AtEnd(); ++column) {
        int32_t fieldLength = line.NextField(field);
        RValue* cell = grid->Cell(column, row);
        // Fields without a cell, such as those beyond the first line's width, are parsed and
        // dropped. A shorter line leaves its remaining cells as the grid was created.
        if (!cell) continue;
        RValue_FreeIfRef(cell);
        cell->str = CountedString_CreateFromBytes(field, fieldLength);
        cell->kind = KIND_STRING;
      }
      ++row;
    });
  }
  KV_FREE(field);
  KV_FREE(bytes);
  return id;
}
