/*
 * Writes shader records and reads them from the manifest, loading the source files into memory on
 * the way. The reading side first turns records without a vertex source into null slots, then has
 * ShaderReader fill a Shader from each remaining record and check the listed uniforms and samplers
 * against the loaded sources. Those two lists serve only that check and are not kept in the
 * Shader. The writing side interns the texts, then writes the records that refer to them.
 */
#include "tools/kvdpack/KvdShaders.h"

#include "tools/kvdpack/KvdManifestReading.h"

namespace kvd {

void WriteShaders(FileWriter& f, const std::vector<std::optional<Shader>>& shaders) {
  struct Texts {
    uint32_t name, vertex, fragment;
    std::vector<uint32_t> attributes;
  };
  // Entries line up with `shaders` by index; those of empty slots stay zeroed and are not read,
  // since the second loop skips the same slots.
  std::vector<Texts> texts(shaders.size());
  for (size_t i = 0; i < shaders.size(); ++i) {
    if (!shaders[i]) continue;
    const Shader& s = *shaders[i];
    texts[i] = {f.Intern(s.name), f.Intern(s.vertex), f.Intern(s.fragment), {}};
    for (const std::string& a : s.attributes) texts[i].attributes.push_back(f.Intern(a));
  }
  ChunkWriter& c = f.Chunk(f.AddChunk(Wad_Tag("SHDR")));
  c.U32(uint32_t(shaders.size()));
  const uint32_t offsets = c.Size();
  c.Zeros(shaders.size() * 4);
  for (size_t i = 0; i < shaders.size(); ++i) {
    if (!shaders[i]) continue;
    c.SetLocalRef(offsets + uint32_t(i) * 4, c.Size());
    const Texts& t = texts[i];
    c.TextRef(t.name);
    c.U32(0);  // type
    c.TextRef(t.vertex);
    c.TextRef(t.fragment);
    // These 24 zero bytes put the attribute count at byte 40 of the record and the first attribute
    // name at 44, so a shader with two attributes takes 52 bytes.
    c.Zeros(4 * 4 + 2 * 4);  // the other sources and the two blobs
    c.U32(uint32_t(t.attributes.size()));
    for (uint32_t a : t.attributes) c.TextRef(a);
  }
}

namespace {

struct ShaderReader : ManifestReader {
  const std::string& folder;

  bool Text(json_object* e, const char* key, const std::string& where, std::string* out) {
    json_object* v = Get(e, key);
    if (!v || !json_object_is_type(v, json_type_string))
      return Fail(where + "." + key, "expected a string");
    *out = json_object_get_string(v);
    return true;
  }

  bool File(json_object* e, const char* key, const std::string& where, std::string* out) {
    std::string name;
    if (!Text(e, key, where, &name)) return false;
    std::vector<uint8_t> bytes;
    // The folder and the name are joined without a separator, so `folder` has to end in a slash
    // unless it is empty: "game/" and "a.vsh" give "game/a.vsh". A name that starts with a slash
    // is used as it stands.
    const std::string path = !name.empty() && name[0] == '/' ? name : folder + name;
    if (!ReadFile(path, &bytes)) return Fail(where + "." + key, "cannot read " + path);
    out->assign(bytes.begin(), bytes.end());
    return true;
  }

  // A list of names; false (with the failure) unless it is an array of strings.
  bool Names(json_object* e, const char* key, const std::string& at, std::vector<std::string>* out) {
    json_object* list = Get(e, key);
    // A missing list is accepted and leaves `out` as it was. Entries that are found are appended,
    // which lets One gather uniforms and samplers in one vector.
    if (!list) return true;
    const std::string where = at + "." + key;
    if (!json_object_is_type(list, json_type_array)) return Fail(where, "expected an array");
    for (size_t i = 0; i < json_object_array_length(list); ++i) {
      json_object* a = json_object_array_get_idx(list, i);
      if (!a || !json_object_is_type(a, json_type_string))
        return Fail(where + "[" + std::to_string(i) + "]", "expected a string");
      out->push_back(json_object_get_string(a));
    }
    return true;
  }
  bool One(json_object* e, const std::string& at, Shader* s) {
    if (!OnlyKeys(e, at, {"name", "vertex", "fragment", "attributes", "uniforms", "samplers"})) return false;
    json_object* name = nullptr;
    // True only for a name key that is present with a JSON null, which leaves the shader's name
    // untouched. A record with no name key at all still goes through Text and fails there.
    const bool unnamed = json_object_object_get_ex(e, "name", &name) && name == nullptr;
    if ((!unnamed && !Text(e, "name", at, &s->name)) || !File(e, "vertex", at, &s->vertex) ||
        !File(e, "fragment", at, &s->fragment) || !Names(e, "attributes", at, &s->attributes))
      return false;
    // The uniforms and samplers a record lists must be declared by its sources.
    std::vector<std::string> declared;
    if (!Names(e, "uniforms", at, &declared) || !Names(e, "samplers", at, &declared)) return false;
    for (const std::string& d : declared) {
      // This is a plain text search, and one source is enough: a uniform that occurs only in the
      // fragment source passes.
      if (s->vertex.find(d) == std::string::npos && s->fragment.find(d) == std::string::npos)
        return Fail(at, "names \"" + d + "\", which its sources do not declare");
    }
    return true;
  }
};

}  // namespace

bool ParseManifestShaders(json_object* value, const std::string& folder,
                          std::optional<std::vector<std::optional<Shader>>>* out,
                          std::string* error) {
  ShaderReader reader{{error}, folder};
  // A record without sources (a slot the game names, no program written for it yet) keeps its
  // slot empty; it may carry only what the slot lists.
  if (json_object_is_type(value, json_type_array)) {
    for (size_t i = 0; i < json_object_array_length(value); ++i) {
      json_object* e = json_object_array_get_idx(value, i);
      // Null slots, values that are not objects and records with a vertex entry are left for
      // ReadManifestSlots to handle.
      if (!json_object_is_type(e, json_type_object) || reader.Get(e, "vertex") != nullptr) continue;
      const std::string at = "shaders[" + std::to_string(i) + "]";
      // The fragment and attributes keys are missing from this list on purpose of the check: a
      // record that gives them without a vertex fails instead of quietly becoming an empty slot.
      if (!ReadSlotMarks(e, at, i, error) ||
          !reader.OnlyKeys(e, at, {"name", "uniforms", "samplers", "unused"}))
        return false;
      // This changes the caller's JSON tree. json-c releases the replaced record, so `e` must not
      // be used after this line.
      json_object_array_put_idx(value, i, nullptr);
    }
  }
  return ReadManifestSlots(value, "shaders", out, error,
                           [&](json_object* e, const std::string& at, Shader* s) {
                             return reader.One(e, at, s);
                           });
}

}  // namespace kvd
