// The "PATH" and "TMLN" chunks (paths and timelines, a slot's index being its position) and
// their part of the JSON manifest.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tools/kvdpack/KvdData.h"
#include "tools/kvdpack/KvdWriter.h"

struct json_object;

namespace kvd {

// Count, record offsets (0 for an empty slot); each record: name, kind, closed, precision, point
// count and the points (x, y, speed as floats).
void WritePaths(FileWriter& f, const std::vector<std::optional<Path>>& paths);
// Count, record offsets (0 for an empty slot); each record: name, moment count and per moment its
// step and the offset of its event record. An event record is an action list of one (count 1,
// then the action's offset); the action record holds the code index at +32.
void WriteTimeLines(FileWriter& f, const std::vector<std::optional<TimeLine>>& timelines);

// The manifest's "paths" array (kind and closed default to 0 and false, precision to 4):
//   [{"name": "pth_a", "kind": 0, "closed": false, "precision": 4, "points": [[x, y, speed]]}, null]
bool ParseManifestPaths(json_object* value, std::optional<std::vector<std::optional<Path>>>* out,
                        std::string* error);
// The manifest's "timelines" array; a moment's "code" is an index of the code entries, and the
// steps must ascend:
//   [{"name": "tl_a", "moments": [{"step": 10, "code": 0}]}, null]
bool ParseManifestTimeLines(json_object* value, std::optional<std::vector<std::optional<TimeLine>>>* out,
                            std::string* error);

}  // namespace kvd
