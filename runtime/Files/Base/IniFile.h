// An INI file held in memory: read completely when it is opened, changed in memory, written back
// as a whole. Sections and keys sit in singly linked lists with new items at the front, so after
// a parse the lists hold the file's sections (and each section's keys) from the last to the first;
// lookups take the first match, so of two equal names the later one in the file is found. Writing
// follows the lists, which reverses the file's order: that is the format's known behaviour.
//
// Text format: blanks are space, tab, CR and LF; "#" or ";" where a section or key is expected
// starts a comment to the end of its line; "[name]" opens a section (the name is every byte
// between the brackets); "name = value" is a key, a value in double or single quotes kept as it is,
// any other value cut at CR, LF, "#" or ";" with its trailing spaces and tabs removed. Text before
// the first "[" is ignored. A key whose value would start on a later line is dropped. Names and
// values compare byte for byte, case included.
#pragma once
#include <cstdint>

struct IniKey {
  IniKey* next;
  char* name;   // own copy
  char* value;  // own copy
};

struct IniSection {
  IniSection* next;
  IniKey* keys;
  char* name;  // own copy
};

class IniFile {
 public:
  // Opens the named file and parses it: from the save area when it is there, else from the
  // bundle. A missing file gives an empty INI file that keeps the name, so writes create it. A
  // null name makes an empty nameless INI file (see OpenFromString).
  explicit IniFile(const char* name);
  ~IniFile();
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  // Parses a copy of the text (null is the empty text); a nameless INI file is never written to
  // disk. False when there was nothing to parse.
  bool OpenFromString(const char* text);
  // Parses the text given, or loads the named file first; false when there was none.
  bool Parse();

  IniSection* FindSection(const char* section) const;
  IniKey* FindKey(const char* section, const char* key) const;
  // Stores a value (null stores the empty text); the section "SYSTEM_COMMAND" stores nothing, and
  // its key "INI_FILE_FLUSH" with the value "NOW" writes the file at once. False for a null
  // section or key.
  bool WriteKey(const char* section, const char* key, const char* value);
  bool DeleteKey(const char* section, const char* key);
  bool DeleteSection(const char* section);
  // The whole text as a new zero-terminated memory-manager block. When something changed and the
  // file has a name, the text is also written to it (through the write rules and a temporary
  // file, so a failed write never replaces the old file); a failed write is reported on the
  // debug console and leaves the change pending, so the next write-out tries again.
  char* WriteOut(int32_t* outLength = nullptr);

  const char* Name() const { return name_; }
  bool IsDirty() const { return dirty_; }
  const IniSection* Sections() const { return sections_; }

 private:
  // Parsing (IniFileParse.cpp).
  void SkipBlanksAndComments();
  bool ReadSectionHeader();
  IniKey* ReadKey();
  void AddSection(char* name);

  char* name_ = nullptr;
  IniSection* sections_ = nullptr;
  int32_t textLength_ = 0;
  char* text_ = nullptr;  // only while parsing
  int32_t position_ = 0;
  int32_t lineCounter_ = 0;
  bool dirty_ = false;
};
