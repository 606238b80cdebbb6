// The sound chunks and their part of the JSON manifest: SOND (one record per sound), AGRP (the
// audio groups' names) and AUDO (the sounds' data, each entry a 32-bit length and the bytes).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tools/kvdpack/KvdData.h"
#include "tools/kvdpack/KvdWriter.h"

struct json_object;

namespace kvd {

// SOND; AUDO with an entry per sound of group 0 that keeps its data, in sound order (a sound's
// audio index counts the sounds of its group with data before it).
void WriteSounds(FileWriter& f, const std::vector<std::optional<Sound>>& sounds);
void WriteSoundData(FileWriter& f, const std::vector<std::optional<Sound>>& sounds);
void WriteAudioGroups(FileWriter& f, const std::vector<std::string>& names);

// The manifest's "sounds" array, files read relative to `folder`:
//   [{"name": "snd_hit", "file": "hit.wav", "kind": "wav", "volume": 0.8, "group": 0}, null]
// "kind" is "wav" (the default), "ogg", "oggDecoded" or "streamed".
bool ParseManifestSounds(json_object* value, const std::string& folder,
                         std::optional<std::vector<std::optional<Sound>>>* out, std::string* error);

}  // namespace kvd
