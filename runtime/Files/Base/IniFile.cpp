#include "runtime/Files/Base/IniFile.h"

#include <cstring>

#include "runtime/Files/IO/LoadSave.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

char* CopyText(const char* text) {
  if (!text) text = "";
  const size_t length = std::strlen(text);
  auto* copy = static_cast<char*>(KV_ALLOC(length + 1));
  std::memcpy(copy, text, length + 1);
  return copy;
}

void FreeKeys(IniKey* key) {
  while (key) {
    IniKey* next = key->next;
    KV_FREE(key->name);
    KV_FREE(key->value);
    KV_FREE(key);
    key = next;
  }
}

void FreeSection(IniSection* section) {
  FreeKeys(section->keys);
  KV_FREE(section->name);
  KV_FREE(section);
}

void Append(char** cursor, const char* text) {
  const size_t length = std::strlen(text);
  std::memcpy(*cursor, text, length);
  *cursor += length;
}

}  // namespace

IniFile::IniFile(const char* name) {
  if (!name) return;
  name_ = CopyText(name);
  Parse();
}

IniFile::~IniFile() {
  while (IniSection* section = sections_) {
    sections_ = section->next;
    FreeSection(section);
  }
  KV_FREE(name_);
  KV_FREE(text_);
}

bool IniFile::OpenFromString(const char* text) {
  KV_FREE(text_);
  text_ = CopyText(text);
  textLength_ = int32_t(std::strlen(text_));
  return Parse();
}

void IniFile::AddSection(char* name) {
  auto* section = static_cast<IniSection*>(KV_ALLOC(sizeof(IniSection)));
  section->next = sections_;
  section->keys = nullptr;
  section->name = name;
  sections_ = section;
}

IniSection* IniFile::FindSection(const char* section) const {
  if (!section) return nullptr;
  for (IniSection* s = sections_; s; s = s->next) {
    if (std::strcmp(s->name, section) == 0) return s;
  }
  return nullptr;
}

IniKey* IniFile::FindKey(const char* section, const char* key) const {
  IniSection* s = FindSection(section);
  if (!s || !key) return nullptr;
  for (IniKey* k = s->keys; k; k = k->next) {
    if (std::strcmp(k->name, key) == 0) return k;
  }
  return nullptr;
}

bool IniFile::WriteKey(const char* section, const char* key, const char* value) {
  dirty_ = true;
  if (section && std::strcmp(section, "SYSTEM_COMMAND") == 0) {
    if (key && value && std::strcmp(key, "INI_FILE_FLUSH") == 0 && std::strcmp(value, "NOW") == 0) {
      KV_FREE(WriteOut());
    }
    return true;
  }
  if (!section || !key) return false;
  if (IniKey* existing = FindKey(section, key)) {
    KV_FREE(existing->value);
    existing->value = CopyText(value);
    return true;
  }
  IniSection* s = FindSection(section);
  if (!s) {
    AddSection(CopyText(section));
    s = sections_;
  }
  auto* k = static_cast<IniKey*>(KV_ALLOC(sizeof(IniKey)));
  k->next = s->keys;
  k->name = CopyText(key);
  k->value = CopyText(value);
  s->keys = k;
  return true;
}

bool IniFile::DeleteKey(const char* section, const char* key) {
  IniSection* s = FindSection(section);
  if (!s || !key) return false;
  for (IniKey** link = &s->keys; *link; link = &(*link)->next) {
    if (std::strcmp((*link)->name, key) != 0) continue;
    IniKey* found = *link;
    *link = found->next;
    found->next = nullptr;
    FreeKeys(found);
    dirty_ = true;
    return true;
  }
  return false;
}

bool IniFile::DeleteSection(const char* section) {
  if (!section) return false;
  for (IniSection** link = &sections_; *link; link = &(*link)->next) {
    if (std::strcmp((*link)->name, section) != 0) continue;
    IniSection* found = *link;
    *link = found->next;
    FreeSection(found);
    dirty_ = true;
    return true;
  }
  return false;
}

char* IniFile::WriteOut(int32_t* outLength) {
  size_t length = 0;
  for (const IniSection* s = sections_; s; s = s->next) {
    length += std::strlen(s->name) + 4;
    for (const IniKey* k = s->keys; k; k = k->next) {
      length += std::strlen(k->name) + std::strlen(k->value) + 5;
    }
  }
  auto* text = static_cast<char*>(KV_ALLOC(length + 1));
  char* cursor = text;
  for (const IniSection* s = sections_; s; s = s->next) {
    Append(&cursor, "[");
    Append(&cursor, s->name);
    Append(&cursor, "]\r\n");
    for (const IniKey* k = s->keys; k; k = k->next) {
      Append(&cursor, k->name);
      Append(&cursor, "=\"");
      Append(&cursor, k->value);
      Append(&cursor, "\"\r\n");
    }
  }
  *cursor = '\0';
  if (dirty_ && name_) {
    const char* reason = "";
    if (LoadSave_WriteFile(name_, text, int64_t(length), &reason)) {
      dirty_ = false;
    } else if (g_DebugConsole) {
      g_DebugConsole->Output("Failed to write INI file %s: %s\n", name_, reason);
    }
  }
  if (outLength) *outLength = int32_t(length);
  return text;
}
