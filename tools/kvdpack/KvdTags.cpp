/*
 * Reads the tag and language parts of the JSON manifest into plain structures, and writes such
 * structures as chunks. Assets named by text become a type and index by searching the data file,
 * so its layout generation and asset lists must be filled in before ParseManifestTags runs. Both
 * writers intern their texts and emit references that stay zero until the file writer resolves
 * them. The parsers enforce limits the writers rely on without checking: 24-bit asset indices and
 * one text per key in each language.
 */
#include "tools/kvdpack/KvdTags.h"

#include <json-c/json.h>

#include "runtime/Files/Runner/DataFileFormat.h"
#include "tools/kvdpack/KvdManifestReading.h"

namespace kvd {
namespace {

// The two overloads let Find treat plain and optional names alike; null means the asset has no
// name and can't match.
const std::string* NameOf(const std::string& name) { return &name; }
const std::string* NameOf(const std::optional<std::string>& name) { return name ? &*name : nullptr; }

// The index of the first asset of `list` named `name`, or -1.
template <typename List>
int32_t Find(const std::optional<List>& list, const std::string& name) {
  if (!list) return -1;
  for (size_t i = 0; i < list->size(); ++i) {
    const auto& slot = (*list)[i];
    // Some lists hold optional slots, others plain records. An empty slot is skipped but still
    // counts: with slot 0 empty, a match in slot 1 answers 1.
    if constexpr (requires { slot.has_value(); }) {
      if (!slot) continue;
      const std::string* n = NameOf(slot->name);
      if (n && *n == name) return int32_t(i);
    } else {
      const std::string* n = NameOf(slot.name);
      if (n && *n == name) return int32_t(i);
    }
  }
  return -1;
}

// The runtime's lookup order: object, sprite, sound, background, path, font, timeline, script,
// room, shader, sequence, animation curve.
bool Resolve(const DataFile& d, const std::string& name, int32_t* type, int32_t* index) {
  const int32_t background = d.header.layoutGeneration >= 2 ? 9 : 4;
  // Row order decides when kinds share a name: if sprite 3 and script 0 are both called "x", the
  // answer is type 1, index 3. Sorting the rows by type number would change results.
  const std::pair<int32_t, int32_t> hits[] = {
      {0, Find(d.objects, name)},   {1, Find(d.sprites, name)},   {2, Find(d.sounds, name)},
      {background, Find(d.backgrounds, name)}, {5, Find(d.paths, name)}, {7, Find(d.fonts, name)},
      {8, Find(d.timelines, name)}, {6, Find(d.scripts, name)},   {3, Find(d.rooms, name)},
      {10, Find(d.shaders, name)},  {11, Find(d.sequences, name)}, {12, Find(d.curves, name)},
  };
  for (const auto& [t, i] : hits) {
    if (i < 0) continue;
    *type = t;
    *index = i;
    return true;
  }
  return false;
}

struct TagReader : ManifestReader {
  bool Texts(json_object* v, const std::string& where, std::vector<std::string>* out) {
    // A null value counts as an absent list and adds nothing, whereas a null element inside the
    // array fails the string test below.
    if (v == nullptr) return true;
    if (!json_object_is_type(v, json_type_array)) return Fail(where, "expected an array of strings");
    for (size_t i = 0; i < json_object_array_length(v); ++i) {
      json_object* e = json_object_array_get_idx(v, i);
      if (!json_object_is_type(e, json_type_string)) return Fail(where, "expected an array of strings");
      out->push_back(json_object_get_string(e));
    }
    return true;
  }

  bool Text(json_object* object, const char* key, const std::string& where, std::string* out) {
    json_object* v = Get(object, key);
    if (v == nullptr) return true;
    if (!json_object_is_type(v, json_type_string)) return Fail(where + "." + key, "expected a string");
    *out = json_object_get_string(v);
    return true;
  }

  bool Asset(json_object* v, const DataFile& d, const std::string& where, AssetTags* out) {
    if (v != nullptr && json_object_is_type(v, json_type_string)) {
      if (Resolve(d, json_object_get_string(v), &out->type, &out->index)) return true;
      return Fail(where, std::string("no asset is named \"") + json_object_get_string(v) + "\"");
    }
    if (v != nullptr && json_object_is_type(v, json_type_array) && json_object_array_length(v) == 2 &&
        json_object_is_type(json_object_array_get_idx(v, 0), json_type_int) &&
        json_object_is_type(json_object_array_get_idx(v, 1), json_type_int)) {
      // json-c clamps integers beyond 32 bits, so a huge index still fails the range test. The
      // bound keeps the index within the 24 bits WriteTags gives it: 16777215 passes, 16777216
      // doesn't. A pair is taken as given, without a look at the asset lists.
      out->type = json_object_get_int(json_object_array_get_idx(v, 0));
      out->index = json_object_get_int(json_object_array_get_idx(v, 1));
      if (out->type >= 0 && out->type <= 12 && out->index >= 0 && out->index <= 0xFFFFFF) return true;
    }
    return Fail(where, "expected an asset name or [type 0..12, index]");
  }
};

}  // namespace

void WriteTags(FileWriter& f, const std::vector<AssetTags>& tags) {
  // Every distinct tag text once, in order of first use; records refer to the same texts.
  std::vector<std::string> texts;
  for (const AssetTags& a : tags) {
    for (const std::string& t : a.tags) {
      bool seen = false;
      for (const std::string& s : texts) seen = seen || s == t;
      if (!seen) texts.push_back(t);
    }
  }
  std::vector<uint32_t> ids;
  for (const std::string& t : texts) ids.push_back(f.Intern(t));
  ChunkWriter& c = f.Chunk(f.AddChunk(Wad_Tag("TAGS")));
  c.U32(1);
  c.U32(uint32_t(texts.size()));
  for (uint32_t id : ids) c.TextRef(id);
  c.U32(uint32_t(tags.size()));
  // With 2 distinct texts and 3 assets, this table starts at 4 + 4 + 8 + 4 = 20 and the first
  // record at 32. Each slot is filled once its record's start is known.
  const uint32_t offsets = c.Size();
  c.Zeros(tags.size() * 4);
  for (size_t i = 0; i < tags.size(); ++i) {
    c.SetLocalRef(offsets + uint32_t(i) * 4, c.Size());
    // Type 1 with index 5 packs to 0x01000005.
    c.U32((uint32_t(tags[i].type) << 24) | (uint32_t(tags[i].index) & 0xFFFFFFu));
    c.U32(uint32_t(tags[i].tags.size()));
    // These texts were interned above, so this finds their ids and adds nothing to the string
    // table.
    for (const std::string& t : tags[i].tags) c.TextRef(f.Intern(t));
  }
}

void WriteLanguages(FileWriter& f, const LanguageTableData& languages) {
  std::vector<uint32_t> keys;
  for (const std::string& k : languages.keys) keys.push_back(f.Intern(k));
  std::vector<std::vector<uint32_t>> texts;
  for (const Language& l : languages.list) {
    // No text count is written per language, so the stride is 2 + the key count in references: 20
    // bytes each with 3 keys. A language with fewer texts would shift everything after it.
    std::vector<uint32_t> ids = {f.Intern(l.name), f.Intern(l.region)};
    for (const std::string& t : l.texts) ids.push_back(f.Intern(t));
    texts.push_back(ids);
  }
  ChunkWriter& c = f.Chunk(f.AddChunk(Wad_Tag("LANG")));
  c.U32(1);
  c.U32(uint32_t(languages.list.size()));
  c.U32(uint32_t(languages.keys.size()));
  for (uint32_t id : keys) c.TextRef(id);
  for (const auto& ids : texts) {
    for (uint32_t id : ids) c.TextRef(id);
  }
}

bool ParseManifestTags(json_object* value, const DataFile& data, std::optional<std::vector<AssetTags>>* out,
                       std::string* error) {
  TagReader r{{error}};
  if (!json_object_is_type(value, json_type_array)) return r.Fail("tags", "expected an array");
  // Set before the entries are read, so an empty array gives an empty list rather than none. On
  // failure `out` keeps the entries read so far.
  out->emplace();
  for (size_t i = 0; i < json_object_array_length(value); ++i) {
    json_object* v = json_object_array_get_idx(value, i);
    const std::string where = "tags[" + std::to_string(i) + "]";
    AssetTags a;
    if (!r.OnlyKeys(v, where, {"asset", "tags"}) || !r.Asset(r.Get(v, "asset"), data, where + ".asset", &a) ||
        !r.Texts(r.Get(v, "tags"), where + ".tags", &a.tags)) {
      return false;
    }
    (*out)->push_back(a);
  }
  return true;
}

bool ParseManifestLanguages(json_object* value, std::optional<LanguageTableData>* out, std::string* error) {
  TagReader r{{error}};
  // Filled locally and copied to `out` only at the end, so a failure leaves the caller's value
  // untouched.
  LanguageTableData t;
  if (!r.OnlyKeys(value, "languages", {"keys", "list"}) || !r.Texts(r.Get(value, "keys"), "languages.keys", &t.keys)) {
    return false;
  }
  json_object* list = r.Get(value, "list");
  if (list != nullptr && !json_object_is_type(list, json_type_array)) return r.Fail("languages.list", "expected an array");
  for (size_t i = 0; list && i < json_object_array_length(list); ++i) {
    json_object* v = json_object_array_get_idx(list, i);
    const std::string where = "languages.list[" + std::to_string(i) + "]";
    Language l;
    if (!r.OnlyKeys(v, where, {"name", "region", "texts"}) || !r.Text(v, "name", where, &l.name) ||
        !r.Text(v, "region", where, &l.region) || !r.Texts(r.Get(v, "texts"), where + ".texts", &l.texts)) {
      return false;
    }
    // Needs the keys read first; 3 keys with 2 texts are refused.
    if (l.texts.size() != t.keys.size()) return r.Fail(where + ".texts", "expected one text per key");
    t.list.push_back(l);
  }
  *out = t;
  return true;
}

}  // namespace kvd
