// Debug information of bytecode: from an instruction's code offset to the source position, the
// line number and file of that position (honouring "#line" directives), and the line's text.
// The error handler, the interpreter's stack traces and the remote debugger read lines through
// here; game code that is native never needs it.
//
// Invariants:
// - A debug-information table lists entries in ascending code offset.
// - A line table is built once per source text and cached by the text's address for the rest of
//   the run, so a source text must stay at its address while code of it can run. Neither the
//   cache nor its tables are ever freed.
// - Main thread (or the debugger's thread while the main thread waits in a modal dialog): the
//   cache and the shared line buffer take no lock.
#pragma once
#include <cstdint>

struct DebugInfoEntry {
  int32_t codeOffset;      // byte offset of an instruction in the code
  int32_t sourcePosition;  // character (code point) index in the code's source text
};

// The debug information a code entry owns: `size` bytes of 8-byte entries.
struct DebugInfo {
  int32_t size = 0;
  const DebugInfoEntry* entries = nullptr;
};

struct LineTableEntry {
  int32_t start;     // character index of the line feed that begins the line (0 for the first)
  int32_t line;      // line number
  const char* file;  // the file a "#line" directive named, or null
};

// entryCount lines plus a sentinel entry holding the text's character count.
struct LineTable {
  int32_t entryCount = 0;  // line feeds + 1
  int64_t length = 0;      // the text's length in bytes
  LineTableEntry* entries = nullptr;
};

// The last entry whose code offset is at most `codeOffset`; null without debug information or
// when even the first entry lies beyond the offset.
const DebugInfoEntry* DebugInfo_FindEntry(const DebugInfo* info, int32_t codeOffset);

// The line number of the entry's source position in `text`, or -1 (no entry, no text, or a
// position outside the text). When the line carries a file name and `file` is given, *file gets
// a memory-manager copy of it, which the caller frees.
int32_t DebugInfo_GetLine(const DebugInfoEntry* entry, const char* text, char** file);

// The text of the line that holds the entry's source position, at most 254 bytes; in a shared
// buffer valid until the next call. "<unknown source line>" for a null entry or text.
const char* DebugInfo_GetSourceLine(const DebugInfoEntry* entry, const char* text);

// A new line table of the text (never freed by the cache; LineTable_Free for the caller's own).
LineTable* LineTable_Build(const char* text);
void LineTable_Free(LineTable* table);
