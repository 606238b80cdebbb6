// The "OBJT" chunk: the object definitions with their physics settings and event tables, as the
// runtime's object loader reads them, and their part of the JSON manifest.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tools/kvdpack/KvdData.h"
#include "tools/kvdpack/KvdWriter.h"

struct json_object;

namespace kvd {

// Count, record offsets (0 for an empty slot), then each record: name, sprite, visible, managed,
// solid, depth, persistent, parent, mask; from format version 6 the physics block (friction,
// awake and kinematic from 9) and the vertices; then the event table of 15 types (more when an
// event names a higher type), each list a count and event offsets, each event its number and one
// action record whose word 8 is the code index (no action when the event has no code).
void WriteObjects(FileWriter& f, const std::vector<std::optional<Object>>& objects, uint32_t formatVersion);

// The manifest's "objects" array:
//   [{"name": "obj_a", "sprite": -1, "visible": true, "solid": false, "persistent": false,
//     "managed": false, "depth": 0, "parent": -1, "mask": -1,
//     "physics": {"uses": false, "sensor": false, "shape": 0, "density": 0.5, "restitution": 0.1,
//                 "group": 0, "linearDamping": 0.1, "angularDamping": 0.1, "friction": 0.2,
//                 "awake": true, "kinematic": false, "vertices": [[0, 0], [16, 0]]},
//     "events": [{"type": 3, "number": 0, "code": 5}]}, null]
// False with the reason (and where) in `error`.
bool ParseManifestObjects(json_object* value, std::optional<std::vector<std::optional<Object>>>* out,
                          std::string* error);

}  // namespace kvd
