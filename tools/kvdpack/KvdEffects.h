// The "FEDS" chunk (filter and effect definitions) and its part of the JSON manifest.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tools/kvdpack/KvdData.h"
#include "tools/kvdpack/KvdWriter.h"

struct json_object;

namespace kvd {

// A word not read, the definition count, the records' offsets; each record the offsets of the
// definition's name and of its JSON text.
void WriteEffects(FileWriter& f, const std::vector<EffectDefinition>& effects);

// The manifest's "effects": [{"name": "filter_x", "json": {"name": ..., "type": "filter", ...}}];
// the JSON object is stored as its text.
bool ParseManifestEffects(json_object* value, std::optional<std::vector<EffectDefinition>>* out, std::string* error);

}  // namespace kvd
