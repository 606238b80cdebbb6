#include "tools/kvdpack/KvdEffects.h"

#include <json-c/json.h>

#include "runtime/Files/Runner/DataFileFormat.h"
#include "tools/kvdpack/KvdManifestReading.h"

namespace kvd {

void WriteEffects(FileWriter& f, const std::vector<EffectDefinition>& effects) {
  std::vector<std::pair<uint32_t, uint32_t>> texts;
  for (const EffectDefinition& e : effects) texts.emplace_back(f.Intern(e.name), f.Intern(e.json));
  ChunkWriter& c = f.Chunk(f.AddChunk(Wad_Tag("FEDS")));
  c.U32(0);
  c.U32(uint32_t(effects.size()));
  const uint32_t offsets = c.Size();
  c.Zeros(effects.size() * 4);
  for (size_t i = 0; i < effects.size(); ++i) {
    c.SetLocalRef(offsets + uint32_t(i) * 4, c.Size());
    c.TextRef(texts[i].first);
    c.TextRef(texts[i].second);
  }
}

bool ParseManifestEffects(json_object* value, std::optional<std::vector<EffectDefinition>>* out, std::string* error) {
  ManifestReader r{error};
  if (!json_object_is_type(value, json_type_array)) return r.Fail("effects", "expected an array");
  out->emplace();
  for (size_t i = 0; i < json_object_array_length(value); ++i) {
    const std::string at = "effects[" + std::to_string(i) + "]";
    json_object* e = json_object_array_get_idx(value, i);
    if (!r.OnlyKeys(e, at, {"name", "json"})) return false;
    json_object* name = ManifestReader::Get(e, "name");
    json_object* json = ManifestReader::Get(e, "json");
    if (!name || !json_object_is_type(name, json_type_string)) return r.Fail(at + ".name", "expected a string");
    if (!json || !json_object_is_type(json, json_type_object)) return r.Fail(at + ".json", "expected an object");
    (*out)->push_back({json_object_get_string(name), json_object_to_json_string_ext(json, JSON_C_TO_STRING_PLAIN)});
  }
  return true;
}

}  // namespace kvd
