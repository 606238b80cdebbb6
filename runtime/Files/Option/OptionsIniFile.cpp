// A small reader of "options.ini" for start-up, standing in until the file layer's INI files
// exist: sections "[name]", lines "key = value" (quoted or plain, a plain value ending at "#" or
// ";"), comment lines beginning with "#" or ";". Keys before the first section are ignored; of
// two equal sections or keys the later one in the file is found.
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/Files/Option/Options.h"
#include "runtime/Files/Runner/DataFile.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

struct IniKey {
  std::string name;
  std::string value;
};
struct IniSection {
  std::string name;
  std::vector<IniKey> keys;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

class OptionsIniFile final : public OptionsIni {
 public:
  explicit OptionsIniFile(const std::string& text) { Parse(text); }

  const char* Read(const char* section, const char* key) const override {
    for (auto s = sections_.rbegin(); s != sections_.rend(); ++s) {
      if (s->name != section) continue;
      for (auto k = s->keys.rbegin(); k != s->keys.rend(); ++k) {
        if (k->name == key) return k->value.c_str();
      }
      return nullptr;
    }
    return nullptr;
  }
  int32_t SectionCount() const override { return int32_t(sections_.size()); }
  const char* SectionName(int32_t index) const override {
    return sections_[size_t(index)].name.c_str();
  }

 private:
  void Parse(const std::string& text) {
    size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (pos < text.size()) {
      size_t end = text.find('\n', pos);
      if (end == std::string::npos) end = text.size();
      if (!ParseLine(text.substr(pos, end - pos))) return;
      pos = end + 1;
    }
  }

  // False when a section header has no closing bracket (the rest of the file is not read).
  bool ParseLine(const std::string& line) {
    size_t i = 0;
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size() || line[i] == '#' || line[i] == ';') return true;
    if (line[i] == '[') {
      size_t close = line.find(']', i + 1);
      if (close == std::string::npos) return false;
      sections_.push_back(IniSection{line.substr(i + 1, close - i - 1), {}});
      return true;
    }
    size_t equals = line.find('=', i);
    if (equals == std::string::npos || sections_.empty()) return true;
    size_t nameEnd = equals;
    while (nameEnd > i && IsBlank(line[nameEnd - 1])) --nameEnd;
    size_t v = equals + 1;
    while (v < line.size() && IsBlank(line[v])) ++v;
    if (v == line.size()) return true;  // an empty value at the end of a line makes no key
    std::string value;
    if (line[v] == '"' || line[v] == '\'') {
      size_t close = line.find(line[v], v + 1);
      value = line.substr(v + 1, (close == std::string::npos ? line.size() : close) - v - 1);
    } else {
      size_t stop = line.find_first_of("#;", v);
      if (stop == std::string::npos) stop = line.size();
      while (stop > v && IsBlank(line[stop - 1])) --stop;
      value = line.substr(v, stop - v);
    }
    sections_.back().keys.push_back(IniKey{line.substr(i, nameEnd - i), value});
    return true;
  }

  std::vector<IniSection> sections_;
};

}  // namespace

OptionsIni* Options_OpenIniFile(const char* path) {
  uint32_t size = 0;
  uint8_t* bytes = Wad_ReadWholeFile(path, &size);
  if (bytes == nullptr) return nullptr;
  OptionsIni* ini = new OptionsIniFile(std::string(reinterpret_cast<char*>(bytes), size));
  KV_FREE(bytes);
  return ini;
}
