/*
 * Reads sounds from the manifest and spreads them over the output: records and group 0 data go
 * into chunks of the data file, other groups into one audiogroup file each, and streamed sounds
 * into files of their own. KeepsData and InGroup decide where a sound's bytes go. The audio index
 * in a record is a position in its group's entry table, so WriteSounds, WriteSoundData and
 * GroupEntries all have to walk the sounds in the same order with the same filter.
 */
#include "tools/kvdpack/KvdSounds.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "tools/kvdpack/KvdManifestReading.h"

namespace kvd {

namespace {

constexpr uint32_t kStreamed = 100;

// Only the kind matters here: a sound of another kind with empty data still counts and takes a
// zero-length entry.
bool KeepsData(const std::optional<Sound>& s) { return s && s->kind != kStreamed; }
// Group 0 and negative groups are one group, so a sound of group -1 is found under 0. WriteSounds
// folds groups the same way for its counters; if the two differed, audio indices would point at
// the wrong entries.
bool InGroup(const std::optional<Sound>& s, int32_t group) {
  return KeepsData(s) && (s->group <= 0 ? 0 : s->group) == group;
}

// An AUDO payload of the group's sounds; entry offsets are `base` + their place in it.
std::vector<uint8_t> GroupEntries(const std::vector<std::optional<Sound>>& sounds, int32_t group, uint32_t base) {
  std::vector<const Sound*> members;
  for (const std::optional<Sound>& s : sounds) {
    if (InGroup(s, group)) members.push_back(&*s);
  }
  std::vector<uint8_t> out;
  // Stores little-endian, by index and not by pointer, because `out` may reallocate as it grows.
  auto u32 = [&](size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) out[at + k] = uint8_t(v >> (8 * k));
  };
  out.resize(4 + 4 * members.size());
  u32(0, uint32_t(members.size()));
  for (size_t i = 0; i < members.size(); ++i) {
    // With base 16 and two sounds of 5 and 8 bytes, the table ends at 12, so the first offset is
    // 28. That entry runs to 21 and is padded to 24, which makes the second offset 40.
    u32(4 + 4 * i, base + uint32_t(out.size()));
    const size_t at = out.size();
    out.resize(at + 4);
    u32(at, uint32_t(members[i]->data.size()));
    out.insert(out.end(), members[i]->data.begin(), members[i]->data.end());
    while (out.size() % 4) out.push_back(0);
  }
  return out;
}

// A file name that stays inside the output's folder.
bool SafeBesideName(const std::string& name) {
  if (name.empty() || name[0] == '/') return false;
  size_t start = 0;
  while (start <= name.size()) {
    // For the last component find returns npos, which min cuts to the name's length; `start` then
    // passes the end and the loop stops.
    const size_t end = std::min(name.find('/', start), name.size());
    // Only a component of exactly two dots is refused: "a/../b" fails, "a..b" passes.
    if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

void WriteSounds(FileWriter& f, const std::vector<std::optional<Sound>>& sounds) {
  std::vector<std::pair<uint32_t, uint32_t>> texts(sounds.size());
  for (size_t i = 0; i < sounds.size(); ++i) {
    if (sounds[i]) texts[i] = {f.Intern(sounds[i]->name), f.Intern(sounds[i]->file)};
  }
  ChunkWriter& c = f.Chunk(f.AddChunk(Wad_Tag("SOND")));
  c.U32(uint32_t(sounds.size()));
  const uint32_t offsets = c.Size();
  c.Zeros(sounds.size() * 4);
  std::map<int32_t, int32_t> audioIndex;  // per group
  for (size_t i = 0; i < sounds.size(); ++i) {
    if (!sounds[i]) continue;
    const Sound& s = *sounds[i];
    c.SetLocalRef(offsets + uint32_t(i) * 4, c.Size());
    c.TextRef(texts[i].first);
    c.U32(s.kind);
    c.U32(0);
    c.TextRef(texts[i].second);
    c.U32(0);
    uint32_t volume;
    std::memcpy(&volume, &s.volume, 4);
    c.U32(volume);
    c.U32(0);
    c.I32(s.group);
    // Kept sounds of groups 0, 1, -1 and 0 get the indices 0, 0, 1 and 2. A streamed sound gets -1
    // and does not advance its group's counter, while the group field above is written unfolded.
    c.I32(KeepsData(sounds[i]) ? audioIndex[s.group <= 0 ? 0 : s.group]++ : -1);
  }
}

void WriteSoundData(FileWriter& f, const std::vector<std::optional<Sound>>& sounds) {
  int32_t audioIndex = 0;
  // The entries are counted first because the offset table has to be reserved before any data
  // follows it. The loop below uses the same filter, so it fills the table exactly.
  for (const std::optional<Sound>& s : sounds) audioIndex += InGroup(s, 0) ? 1 : 0;
  ChunkWriter& a = f.Chunk(f.AddChunk(Wad_Tag("AUDO")));
  a.U32(uint32_t(audioIndex));
  const uint32_t entries = a.Size();
  a.Zeros(size_t(audioIndex) * 4);
  uint32_t entry = 0;
  for (const std::optional<Sound>& s : sounds) {
    if (!InGroup(s, 0)) continue;
    a.SetLocalRef(entries + 4 * entry++, a.Size());
    a.U32(uint32_t(s->data.size()));
    a.Raw(s->data.data(), s->data.size());
    while (a.Size() % 4) a.U8(0);
  }
}

void WriteAudioGroups(FileWriter& f, const std::vector<std::string>& names) {
  std::vector<uint32_t> texts;
  for (const std::string& n : names) texts.push_back(f.Intern(n));
  ChunkWriter& c = f.Chunk(f.AddChunk(Wad_Tag("AGRP")));
  c.U32(uint32_t(names.size()));
  const uint32_t offsets = c.Size();
  c.Zeros(names.size() * 4);
  for (size_t i = 0; i < names.size(); ++i) {
    c.SetLocalRef(offsets + uint32_t(i) * 4, c.Size());
    c.TextRef(texts[i]);
  }
}

// Stops at the first failure and leaves the files written before it on disk.
bool WriteBesideFiles(const DataFile& d, const std::string& outputPath, std::string* error) {
  if (!d.sounds) return true;
  const std::filesystem::path folder = std::filesystem::path(outputPath).parent_path();
  std::set<int32_t> groups;
  for (const std::optional<Sound>& s : *d.sounds) {
    // The set gives one file per group however many sounds it has, and a group whose sounds are
    // all streamed gets none.
    if (KeepsData(s) && s->group >= 1) groups.insert(s->group);
    if (!s || s->kind != kStreamed || s->data.empty()) continue;
    if (!SafeBesideName(s->file)) {
      *error = "sound " + s->name + ": the streamed file name " + s->file + " leaves the output's folder";
      return false;
    }
    const std::filesystem::path target = folder / s->file;
    // The error code is dropped because the result of WriteFile below decides whether the sound
    // was written.
    std::error_code ignored;
    std::filesystem::create_directories(target.parent_path(), ignored);
    if (!WriteFile(target.string(), s->data)) {
      *error = "cannot write " + target.string();
      return false;
    }
  }
  for (const int32_t group : groups) {
    // The 16 is the size of the header built below, so the entry offsets count from the start of
    // the group file.
    std::vector<uint8_t> payload = GroupEntries(*d.sounds, group, 16);
    std::vector<uint8_t> file(16);
    auto u32 = [&](size_t at, uint32_t v) {
      for (int k = 0; k < 4; ++k) file[at + k] = uint8_t(v >> (8 * k));
    };
    std::memcpy(file.data(), "FORM", 4);
    // The outer size leaves out its own tag and size word: a 36-byte payload gives 44 here and a
    // file of 52 bytes.
    u32(4, uint32_t(8 + payload.size()));
    std::memcpy(file.data() + 8, "AUDO", 4);
    u32(12, uint32_t(payload.size()));
    file.insert(file.end(), payload.begin(), payload.end());
    const std::string name = (folder / ("audiogroup" + std::to_string(group) + ".dat")).string();
    if (!WriteFile(name, file)) {
      *error = "cannot write " + name;
      return false;
    }
  }
  return true;
}

namespace {

struct Kind {
  const char* name;
  uint32_t value;
  const char* magic;  // the file's first bytes
  size_t magicAt;
};
// The value for "streamed" has to equal kStreamed, which One and the writers compare against.
constexpr Kind kKinds[] = {{"wav", 101, "WAVE", 8}, {"ogg", 102, "OggS", 0},
                           {"oggDecoded", 103, "OggS", 0}, {"streamed", 100, "", 0}};

struct SoundReader : ManifestReader {
  const std::string& folder;

  bool Text(json_object* e, const char* key, const std::string& where, std::string* out) {
    json_object* v = Get(e, key);
    if (!v || !json_object_is_type(v, json_type_string)) return Fail(where + "." + key, "expected a string");
    *out = json_object_get_string(v);
    return true;
  }

  bool One(json_object* e, const std::string& at, Sound* s) {
    if (!OnlyKeys(e, at, {"name", "file", "kind", "volume", "group"}) || !Text(e, "name", at, &s->name) ||
        !Text(e, "file", at, &s->file) || !Int(e, "group", at, &s->group)) {
      return false;
    }
    std::string kindName = "wav";
    if (Get(e, "kind") && !Text(e, "kind", at, &kindName)) return false;
    const Kind* kind = nullptr;
    for (const Kind& k : kKinds) {
      if (kindName == k.name) kind = &k;
    }
    if (!kind) return Fail(at + ".kind", "expected \"wav\", \"ogg\", \"oggDecoded\" or \"streamed\"");
    s->kind = kind->value;
    if (json_object* v = Get(e, "volume")) {
      if (!json_object_is_type(v, json_type_double) && !json_object_is_type(v, json_type_int))
        return Fail(at + ".volume", "expected a number");
      s->volume = float(json_object_get_double(v));
    }
    const std::string path = !s->file.empty() && s->file[0] == '/' ? s->file : folder + s->file;
    // A streamed file found beside the manifest is copied beside the data file; one that is not
    // there is expected beside the game already.
    if (s->kind == kStreamed) {
      // Clearing makes empty data stand for a source that could not be read; WriteBesideFiles then
      // skips the sound.
      if (!ReadFile(path, &s->data)) s->data.clear();
      return true;
    }
    if (!ReadFile(path, &s->data)) return Fail(at + ".file", "cannot read " + path);
    const size_t n = std::strlen(kind->magic);
    // The size test comes first so that memcmp stays inside the data: a wav needs at least 8 + 4 =
    // 12 bytes, an ogg 4.
    if (s->data.size() < kind->magicAt + n || std::memcmp(s->data.data() + kind->magicAt, kind->magic, n) != 0) {
      return Fail(at + ".file", path + " is not " + (s->kind == 101 ? "a RIFF WAVE file" : "an Ogg file"));
    }
    return true;
  }
};

}  // namespace

bool ParseManifestSounds(json_object* value, const std::string& folder,
                         std::optional<std::vector<std::optional<Sound>>>* out, std::string* error) {
  SoundReader reader{{error}, folder};
  return ReadManifestSlots(value, "sounds", out, error,
                           [&](json_object* e, const std::string& at, Sound* s) { return reader.One(e, at, s); });
}

}  // namespace kvd
