#include "tools/kvdpack/KvdDebugFile.h"

#include <cstring>
#include <filesystem>

namespace kvd {
namespace {

struct Bytes {
  std::vector<uint8_t> b;
  uint32_t Size() const { return uint32_t(b.size()); }
  void U32(uint32_t v) {
    for (int k = 0; k < 4; ++k) b.push_back(uint8_t(v >> (8 * k)));
  }
  void SetU32(uint32_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = uint8_t(v >> (8 * k));
  }
  void Tag(const char* tag) {
    for (int k = 0; k < 4; ++k) b.push_back(uint8_t(tag[k]));
  }
  // A chunk header whose length is patched by EndChunk; answers the length field's place.
  uint32_t BeginChunk(const char* tag) {
    Tag(tag);
    U32(0);
    return Size() - 4;
  }
  void EndChunk(uint32_t lengthAt) { SetU32(lengthAt, Size() - lengthAt - 4); }
};

bool HasDebugInformation(const Code& c) { return !c.lines.empty() || !c.source.empty(); }

// The names of the placed instances' creation codes, in the order the game lists them: room by
// room, instance by instance, those of an object with a creation code.
std::vector<std::string> InstanceCodeNames(const DataFile& d, const std::vector<Code>& code) {
  std::vector<std::string> names;
  if (!d.rooms) return names;
  for (const std::optional<Room>& room : *d.rooms) {
    if (!room) continue;
    for (const RoomInstance& i : room->instances) {
      if (i.object >= 0 && i.creationCode >= 0 && size_t(i.creationCode) < code.size()) {
        names.push_back(code[size_t(i.creationCode)].name);
      }
    }
  }
  return names;
}

void Text(Bytes* f, const std::string& text) {
  f->b.insert(f->b.end(), text.begin(), text.end());
  do f->b.push_back(0); while (f->Size() % 4 != 0);
}

}  // namespace

std::vector<uint8_t> BuildDebugFile(const DataFile& d) {
  if (!d.code) return {};
  const std::vector<Code>& code = *d.code;
  const std::vector<std::string> instanceNames = InstanceCodeNames(d, code);
  bool any = !instanceNames.empty();
  for (const Code& c : code) any = any || HasDebugInformation(c);
  if (!any) return {};
  const uint32_t n = uint32_t(code.size());
  Bytes f;
  f.Tag("FORM");
  f.U32(0);

  const uint32_t dbgi = f.BeginChunk("DBGI");
  f.U32(n);
  uint32_t records = 0;
  for (const Code& c : code) f.U32(c.lines.empty() ? 0xFFFFFFFFu : records++);
  f.U32(records);
  const uint32_t offsets = f.Size();
  for (uint32_t i = 0; i < records; ++i) f.U32(0);
  uint32_t record = 0;
  for (const Code& c : code) {
    if (c.lines.empty()) continue;
    f.SetU32(offsets + 4 * record++, f.Size());
    f.U32(uint32_t(c.lines.size() * 8));
    for (const CodeLine& line : c.lines) {
      f.U32(uint32_t(line.codeOffset));
      f.U32(uint32_t(line.sourcePosition));
    }
  }
  f.EndChunk(dbgi);

  const uint32_t scpt = f.BeginChunk("SCPT");
  f.U32(n);
  const uint32_t texts = f.Size();
  for (uint32_t i = 0; i < n; ++i) f.U32(0);
  for (uint32_t i = 0; i < n; ++i) {
    const std::string& source = code[i].source;
    if (source.empty()) continue;
    f.SetU32(texts + 4 * i, f.Size());
    Text(&f, source);
  }
  f.EndChunk(scpt);

  // Each entry points at a word that holds the name's offset.
  const uint32_t inst = f.BeginChunk("INST");
  const uint32_t k = uint32_t(instanceNames.size());
  f.U32(k);
  const uint32_t entries = f.Size();
  for (uint32_t i = 0; i < 2 * k; ++i) f.U32(0);
  for (uint32_t i = 0; i < k; ++i) {
    f.SetU32(entries + 4 * i, entries + 4 * (k + i));
    f.SetU32(entries + 4 * (k + i), f.Size());
    Text(&f, instanceNames[i]);
  }
  f.EndChunk(inst);
  f.SetU32(4, f.Size() - 8);
  return f.b;
}

bool WriteDebugFile(const DataFile& d, const std::string& outputPath, std::string* error) {
  const std::vector<uint8_t> bytes = BuildDebugFile(d);
  if (bytes.empty()) return true;
  const std::string path = std::filesystem::path(outputPath).replace_extension(".kvdebug").string();
  if (!WriteFile(path, bytes)) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace kvd
