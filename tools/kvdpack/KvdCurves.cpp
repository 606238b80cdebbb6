/*
 * Reads animation curves from the manifest and writes them as the ACRV chunk. Parsing goes down
 * from curve to channel to point, each level adding its place to the path used in error messages,
 * and stops at the first error. Writing follows the same nesting, with an offset table for the
 * curves while channels and points simply follow their counts. Single curves can be parsed, and
 * channel lists written, without the whole list.
 */
#include "tools/kvdpack/KvdCurves.h"

#include <json-c/json.h>

#include "tools/kvdpack/KvdManifestReading.h"

namespace kvd {

// Appends at the end of `c`, so the caller must have written everything that precedes the
// channels. There are no offsets inside: a reader has to go through the points of one channel to
// find the next.
void WriteCurveChannels(FileWriter& f, ChunkWriter& c, const std::vector<CurveChannel>& channels) {
  c.I32(int32_t(channels.size()));
  for (const CurveChannel& channel : channels) {
    c.TextRef(channel.name ? f.Intern(*channel.name) : FileWriter::kNoText);
    c.I32(channel.type);
    c.I32(channel.iterations);
    c.I32(int32_t(channel.points.size()));
    for (const CurvePoint& p : channel.points) {
      // Six 4-byte floats make 24 bytes a point, copied as they lie in memory.
      for (float v : p) c.Raw(&v, 4);
    }
  }
}

void WriteCurves(FileWriter& f, const std::vector<Curve>& curves) {
  std::vector<uint32_t> names;
  for (const Curve& curve : curves) names.push_back(curve.name ? f.Intern(*curve.name) : FileWriter::kNoText);
  ChunkWriter& c = f.Chunk(f.AddChunk(Wad_Tag("ACRV")));
  c.U32(0);
  c.U32(uint32_t(curves.size()));
  const uint32_t offsets = c.Size();
  c.Zeros(curves.size() * 4);
  for (size_t i = 0; i < curves.size(); ++i) {
    // Every curve gets a record, even one without channels, so no offset in this table stays 0.
    c.SetLocalRef(offsets + uint32_t(i) * 4, c.Size());
    c.TextRef(names[i]);
    c.U32(0);
    WriteCurveChannels(f, c, curves[i].channels);
  }
}

namespace {

struct CurveReader : ManifestReader {
  bool Name(json_object* object, const std::string& where, std::optional<std::string>* out) {
    json_object* v = Get(object, "name");
    // A missing key and an explicit null both leave the name unset, which is written as no text;
    // an empty string would be a real name.
    if (v == nullptr || json_object_is_type(v, json_type_null)) return true;
    if (!json_object_is_type(v, json_type_string)) return Fail(where + ".name", "expected a string or null");
    *out = json_object_get_string(v);
    return true;
  }

  bool Point(json_object* v, const std::string& where, CurvePoint* out) {
    if (!json_object_is_type(v, json_type_array) || json_object_array_length(v) != 6) {
      return Fail(where, "expected [x, value, inDx, inDy, outDx, outDy]");
    }
    for (size_t i = 0; i < 6; ++i) {
      json_object* e = json_object_array_get_idx(v, i);
      // Whole numbers are accepted beside fractions. Other types must be refused here, because
      // json_object_get_double converts them to some number instead of failing.
      if (!json_object_is_type(e, json_type_int) && !json_object_is_type(e, json_type_double)) {
        return Fail(where, "expected [x, value, inDx, inDy, outDx, outDy]");
      }
      (*out)[i] = float(json_object_get_double(e));
    }
    return true;
  }

  bool Channel(json_object* v, const std::string& where, CurveChannel* out) {
    if (!OnlyKeys(v, where, {"name", "type", "iterations", "points"}) || !Name(v, where, &out->name) ||
        !Int(v, "type", where, &out->type) || !Int(v, "iterations", where, &out->iterations)) {
      return false;
    }
    // Runs after the key has been read, so it also covers the default that stands when "type" is
    // absent.
    if (out->type < 0 || out->type > 2) return Fail(where + ".type", "expected 0, 1 or 2");
    json_object* points = Get(v, "points");
    if (points == nullptr) return true;
    if (!json_object_is_type(points, json_type_array)) return Fail(where + ".points", "expected an array");
    for (size_t i = 0; i < json_object_array_length(points); ++i) {
      // The point is appended first and filled in place. After a failure the half-read one stays
      // in the list, so the result is of use only when true is returned.
      out->points.emplace_back();
      if (!Point(json_object_array_get_idx(points, i), where + ".points[" + std::to_string(i) + "]",
                 &out->points.back())) {
        return false;
      }
    }
    return true;
  }

  bool One(json_object* v, const std::string& where, Curve* out) {
    // The "unused" key is accepted and must have a valid value, but the value is then dropped.
    bool unused = false;
    if (!OnlyKeys(v, where, {"name", "channels", "unused"}) || !Bool(v, "unused", where, &unused) ||
        !Name(v, where, &out->name)) {
      return false;
    }
    json_object* channels = Get(v, "channels");
    if (channels == nullptr) return true;
    if (!json_object_is_type(channels, json_type_array)) return Fail(where + ".channels", "expected an array");
    for (size_t i = 0; i < json_object_array_length(channels); ++i) {
      out->channels.emplace_back();
      if (!Channel(json_object_array_get_idx(channels, i), where + ".channels[" + std::to_string(i) + "]",
                   &out->channels.back())) {
        return false;
      }
    }
    return true;
  }
};

}  // namespace

// Reads one curve that stands by itself; `where` is the caller's path to it, put in front of the
// places named in errors.
bool ParseManifestCurve(json_object* value, const std::string& where, Curve* out, std::string* error) {
  CurveReader reader{{error}};
  return reader.One(value, where, out);
}

bool ParseManifestCurves(json_object* value, std::optional<std::vector<Curve>>* out, std::string* error) {
  // The shared slot reader yields optional entries, so the list is read into this one first and
  // `out` is left alone if reading fails.
  std::optional<std::vector<std::optional<Curve>>> slots;
  CurveReader reader{{error}};
  if (!ReadManifestSlots(value, "curves", &slots, error,
                         [&](json_object* v, const std::string& where, Curve* c) { return reader.One(v, where, c); })) {
    return false;
  }
  // Curves have no empty slots: a null entry is a curve without a name or channels.
  out->emplace();
  // Each slot yields one curve, which keeps the numbering: in [a, null, b], b is still curve 2.
  for (std::optional<Curve>& curve : *slots) (*out)->push_back(curve ? std::move(*curve) : Curve{});
  return true;
}

}  // namespace kvd
