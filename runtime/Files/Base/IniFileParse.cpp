// The INI parser: a cursor over the text that reads a first section header and then keys and
// further headers until the text ends or a "[" has no "]".
#include <cstring>

#include "runtime/Files/Base/IniFile.h"
#include "runtime/Files/IO/LoadSave.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

char* CopyRange(const char* text, int32_t length) {
  auto* copy = static_cast<char*>(KV_ALLOC(uint64_t(length) + 1));
  if (length > 0) std::memcpy(copy, text, size_t(length));
  copy[length] = '\0';
  return copy;
}

}  // namespace

void IniFile::SkipBlanksAndComments() {
  while (position_ < textLength_) {
    const char c = text_[position_];
    if (IsBlank(c)) {
      // A CR LF pair counts once, at its LF.
      if (c == '\n' || (c == '\r' && (position_ + 1 >= textLength_ || text_[position_ + 1] != '\n'))) {
        ++lineCounter_;
      }
      ++position_;
    } else if (c == '#' || c == ';') {
      while (position_ < textLength_ && !IsLineEnd(text_[position_])) ++position_;
    } else {
      return;
    }
  }
}

bool IniFile::ReadSectionHeader() {
  SkipBlanksAndComments();
  while (position_ < textLength_ && text_[position_] != '[') ++position_;
  if (position_ >= textLength_) return false;
  const int32_t start = position_ + 1;
  int32_t end = start;
  while (end < textLength_ && text_[end] != ']') ++end;
  if (end >= textLength_) {
    position_ = textLength_;
    return false;
  }
  AddSection(CopyRange(text_ + start, end - start));
  position_ = end + 1;
  return true;
}

IniKey* IniFile::ReadKey() {
  SkipBlanksAndComments();
  if (position_ >= textLength_ || text_[position_] == '[') return nullptr;
  const int32_t nameStart = position_;
  int32_t equals = nameStart;
  while (equals < textLength_ && text_[equals] != '=') ++equals;
  if (equals >= textLength_) {
    position_ = textLength_;
    return nullptr;
  }
  int32_t nameEnd = equals;
  while (nameEnd > nameStart &&
         (IsBlank(text_[nameEnd - 1]) || text_[nameEnd - 1] == '#' || text_[nameEnd - 1] == ';')) {
    --nameEnd;
  }
  position_ = equals + 1;
  const int32_t linesBefore = lineCounter_;
  while (position_ < textLength_ && IsBlank(text_[position_])) {
    const char c = text_[position_];
    if (c == '\n' || (c == '\r' && (position_ + 1 >= textLength_ || text_[position_ + 1] != '\n'))) {
      ++lineCounter_;
    }
    ++position_;
  }
  if (lineCounter_ != linesBefore) return nullptr;  // the value would start on a later line

  int32_t valueStart = position_;
  int32_t valueEnd = position_;
  const char first = position_ < textLength_ ? text_[position_] : '\0';
  if (first == '"' || first == '\'') {
    valueStart = valueEnd = position_ + 1;
    while (valueEnd < textLength_ && text_[valueEnd] != first && !IsLineEnd(text_[valueEnd])) {
      ++valueEnd;
    }
    position_ = valueEnd;
    while (position_ < textLength_ && !IsLineEnd(text_[position_])) ++position_;
  } else {
    while (valueEnd < textLength_ && !IsLineEnd(text_[valueEnd]) && text_[valueEnd] != '#' &&
           text_[valueEnd] != ';') {
      ++valueEnd;
    }
    position_ = valueEnd;
    while (valueEnd > valueStart && (text_[valueEnd - 1] == ' ' || text_[valueEnd - 1] == '\t')) {
      --valueEnd;
    }
  }
  auto* key = static_cast<IniKey*>(KV_ALLOC(sizeof(IniKey)));
  key->next = nullptr;
  key->name = CopyRange(text_ + nameStart, nameEnd - nameStart);
  key->value = CopyRange(text_ + valueStart, valueEnd - valueStart);
  return key;
}

bool IniFile::Parse() {
  if (!text_) {
    if (!name_) return false;
    int32_t size = 0;
    uint8_t* block = LoadSave_SaveFileExists(name_) ? LoadSave_ReadSaveFile(name_, &size)
                                                    : LoadSave_ReadFile(name_, &size);
    if (!block) return false;
    text_ = reinterpret_cast<char*>(block);
    textLength_ = size;
  }
  position_ = 0;
  lineCounter_ = 0;
  if (textLength_ >= 3 && std::memcmp(text_, "\xEF\xBB\xBF", 3) == 0) position_ = 3;
  if (ReadSectionHeader()) {
    while (position_ < textLength_) {
      if (IniKey* key = ReadKey()) {
        key->next = sections_->keys;
        sections_->keys = key;
      } else if (position_ < textLength_ && text_[position_] == '[') {
        if (!ReadSectionHeader()) break;
      }
    }
  }
  KV_FREE(text_);
  text_ = nullptr;
  textLength_ = 0;
  return true;
}
