#include "tools/kvdpack/KvdSounds.h"

#include <cstring>

#include "tools/kvdpack/KvdManifestReading.h"

namespace kvd {

namespace {

constexpr uint32_t kStreamed = 100;

bool KeepsData(const std::optional<Sound>& s) { return s && s->kind != kStreamed; }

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
  int32_t audioIndex = 0;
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
    c.I32(KeepsData(sounds[i]) ? audioIndex++ : -1);
  }
}

void WriteSoundData(FileWriter& f, const std::vector<std::optional<Sound>>& sounds) {
  int32_t audioIndex = 0;
  for (const std::optional<Sound>& s : sounds) audioIndex += KeepsData(s) ? 1 : 0;
  ChunkWriter& a = f.Chunk(f.AddChunk(Wad_Tag("AUDO")));
  a.U32(uint32_t(audioIndex));
  const uint32_t entries = a.Size();
  a.Zeros(size_t(audioIndex) * 4);
  uint32_t entry = 0;
  for (const std::optional<Sound>& s : sounds) {
    if (!KeepsData(s)) continue;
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

namespace {

struct Kind {
  const char* name;
  uint32_t value;
  const char* magic;  // the file's first bytes
  size_t magicAt;
};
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
    if (s->kind == kStreamed) return true;  // played from its file, which stays beside the game
    const std::string path = !s->file.empty() && s->file[0] == '/' ? s->file : folder + s->file;
    if (!ReadFile(path, &s->data)) return Fail(at + ".file", "cannot read " + path);
    const size_t n = std::strlen(kind->magic);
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
