// The "ACRV" chunk: the animation curves, a curve's index being its position, and their part of
// the JSON manifest.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tools/kvdpack/KvdData.h"
#include "tools/kvdpack/KvdWriter.h"

struct json_object;

namespace kvd {

// An unread word, the count, the curve record offsets; each record: name, an unread word, the
// channel count and the channel records (name, type, iterations, point count, 24-byte points).
void WriteCurves(FileWriter& f, const std::vector<Curve>& curves);
// A curve's channel count and channel records (the part that sequences embed too).
void WriteCurveChannels(FileWriter& f, ChunkWriter& c, const std::vector<CurveChannel>& channels);

// The manifest's "curves" array:
//   [{"name": "curve_a", "channels": [{"name": "x", "type": 0, "iterations": 16,
//      "points": [[x, value, inDx, inDy, outDx, outDy], ...]}]},
//    {"unused": true}]
// An unused slot (or "name": null) is a curve without a name; one without "channels" has none.
bool ParseManifestCurves(json_object* value, std::optional<std::vector<Curve>>* out, std::string* error);
// One curve object of that form; `where` names it in errors.
bool ParseManifestCurve(json_object* value, const std::string& where, Curve* out, std::string* error);

}  // namespace kvd
