// The "SHDR" chunk and its part of the JSON manifest.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tools/kvdpack/KvdData.h"
#include "tools/kvdpack/KvdWriter.h"

struct json_object;

namespace kvd {

// Count, record offsets (0 for an empty slot), then per shader: name, type 0, six source texts
// (vertex, fragment, four none), two empty blobs, the attribute count and the attribute names.
void WriteShaders(FileWriter& f, const std::vector<std::optional<Shader>>& shaders);

// The manifest's "shaders" array, the files read relative to `folder`:
//   [{"name": "sh_a", "vertex": "a.vsh", "fragment": "a.fsh", "attributes": ["in_Position"],
//     "uniforms": ["u_a"], "samplers": ["s_a"]}, null]
// (a null name packs as the empty name; "uniforms" and "samplers" must be declared by the
// sources). A record without "vertex" keeps its slot empty.
bool ParseManifestShaders(json_object* value, const std::string& folder,
                          std::optional<std::vector<std::optional<Shader>>>* out,
                          std::string* error);

}  // namespace kvd
