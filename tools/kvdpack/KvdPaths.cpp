/*
 * Reads paths and timelines from the manifest and writes them as the "PATH" and "TMLN" chunks. On
 * the way in, the ParseManifest functions give ReadManifestSlots a callback into a PathReader,
 * whose methods check an entry and fill its struct. On the way out, both writers go through
 * WriteSlots, which handles names and the offset table and leaves the rest of the record to a
 * lambda. Ranges and step order are checked during reading; the writers take the values as they
 * are.
 */
#include "tools/kvdpack/KvdPaths.h"

#include <json-c/json.h>

#include <cstring>

#include "tools/kvdpack/KvdManifestReading.h"

namespace kvd {
namespace {

constexpr uint32_t kActionWords = 9;  // the code index is word 8 (+32)
constexpr uint32_t kActionCodeWord = 8;

// Writes the float's bit pattern, not a converted number: 1.0f goes out as 0x3F800000. The memcpy
// avoids the undefined behaviour of a pointer cast.
void F32(ChunkWriter& c, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  c.U32(bits);
}

// The slot list: the count, then the offsets, each filled by `record` when the slot is used.
template <typename Record, typename WriteRecord>
void WriteSlots(FileWriter& f, const char (&tag)[5], const std::vector<std::optional<Record>>& slots,
                WriteRecord record) {
  std::vector<uint32_t> names;
  // Empty slots get a placeholder so that names[i] keeps matching slots[i].
  for (const auto& s : slots) names.push_back(s ? f.Intern(s->name) : FileWriter::kNoText);
  ChunkWriter& c = f.Chunk(f.AddChunk(Wad_Tag(tag)));
  c.U32(uint32_t(slots.size()));
  const uint32_t offsets = c.Size();
  c.Zeros(slots.size() * 4);
  for (size_t i = 0; i < slots.size(); ++i) {
    // Skipping leaves the offset at the zero reserved above, which marks the slot as empty while
    // later slots keep their index.
    if (!slots[i]) continue;
    c.SetLocalRef(offsets + uint32_t(i) * 4, c.Size());
    c.TextRef(names[i]);
    record(c, *slots[i]);
  }
}

bool Number(json_object* v) { return json_object_is_type(v, json_type_int) || json_object_is_type(v, json_type_double); }

struct PathReader : ManifestReader {
  // The name is the one key both kinds of entry must have; a missing one fails just like one that
  // is not a string.
  bool Name(json_object* v, const std::string& where, std::string* out) {
    json_object* name = Get(v, "name");
    if (name == nullptr || !json_object_is_type(name, json_type_string)) return Fail(where + ".name", "expected a string");
    *out = json_object_get_string(name);
    return true;
  }

  bool OnePath(json_object* v, const std::string& where, Path* out) {
    if (!OnlyKeys(v, where, {"name", "kind", "closed", "precision", "points"}) || !Name(v, where, &out->name) ||
        !Int(v, "kind", where, &out->kind) || !Bool(v, "closed", where, &out->closed) ||
        !Int(v, "precision", where, &out->precision)) {
      return false;
    }
    if (out->kind != 0 && out->kind != 1) return Fail(where + ".kind", "expected 0 (straight) or 1 (smooth)");
    if (out->precision < 0 || out->precision > 8) return Fail(where + ".precision", "expected 0..8");
    json_object* points = Get(v, "points");
    // A path without "points" is accepted and has none.
    if (points == nullptr) return true;
    if (!json_object_is_type(points, json_type_array)) return Fail(where + ".points", "expected an array");
    for (size_t i = 0; i < json_object_array_length(points); ++i) {
      json_object* p = json_object_array_get_idx(points, i);
      const std::string at = where + ".points[" + std::to_string(i) + "]";
      // The length must be exactly 3, so a speed cannot be left out: [0, 0] is refused, [0, 0,
      // 100] is taken.
      if (!json_object_is_type(p, json_type_array) || json_object_array_length(p) != 3) {
        return Fail(at, "expected [x, y, speed]");
      }
      std::array<float, 3> point{};
      for (size_t k = 0; k < 3; ++k) {
        json_object* e = json_object_array_get_idx(p, k);
        if (!Number(e)) return Fail(at, "expected [x, y, speed]");
        point[k] = float(json_object_get_double(e));
      }
      out->points.push_back(point);
    }
    return true;
  }

  bool OneTimeLine(json_object* v, const std::string& where, TimeLine* out) {
    if (!OnlyKeys(v, where, {"name", "moments"}) || !Name(v, where, &out->name)) return false;
    json_object* moments = Get(v, "moments");
    if (moments == nullptr) return true;
    if (!json_object_is_type(moments, json_type_array)) return Fail(where + ".moments", "expected an array");
    for (size_t i = 0; i < json_object_array_length(moments); ++i) {
      json_object* m = json_object_array_get_idx(moments, i);
      const std::string at = where + ".moments[" + std::to_string(i) + "]";
      TimeLineMoment moment;
      if (!OnlyKeys(m, at, {"step", "code"})) return false;
      // Neither key has a default, so presence is tested before the values are read.
      if (Get(m, "step") == nullptr || Get(m, "code") == nullptr) return Fail(at, "a moment needs a step and a code");
      if (!Int(m, "step", at, &moment.step) || !Int(m, "code", at, &moment.code)) return false;
      // Compares with the last moment stored, so equal steps fail as well: 10 then 20 passes, 10
      // then 10 does not. The first moment has nothing to be compared with.
      if (!out->moments.empty() && moment.step <= out->moments.back().step) {
        return Fail(at + ".step", "the steps must ascend");
      }
      out->moments.push_back(moment);
    }
    return true;
  }
};

}  // namespace

void WritePaths(FileWriter& f, const std::vector<std::optional<Path>>& paths) {
  WriteSlots(f, "PATH", paths, [](ChunkWriter& c, const Path& p) {
    c.I32(p.kind);
    c.U32(p.closed ? 1 : 0);
    c.I32(p.precision);
    c.U32(uint32_t(p.points.size()));
    for (const auto& point : p.points) {
      for (float v : point) F32(c, v);
    }
  });
}

void WriteTimeLines(FileWriter& f, const std::vector<std::optional<TimeLine>>& timelines) {
  WriteSlots(f, "TMLN", timelines, [](ChunkWriter& c, const TimeLine& t) {
    c.I32(int32_t(t.moments.size()));
    const uint32_t entries = c.Size();
    // Reserves 8 bytes per moment, the step and then a pointer, so the table stays contiguous
    // while event records are appended behind it. Moment 2 has its step at entries + 16 and its
    // pointer at entries + 20.
    c.Zeros(t.moments.size() * 8);
    for (size_t i = 0; i < t.moments.size(); ++i) {
      const uint32_t entry = entries + uint32_t(i) * 8;
      c.SetU32(entry, uint32_t(t.moments[i].step));
      c.SetLocalRef(entry + 4, c.Size());
      c.U32(1);  // the event record: an action list of one
      const uint32_t action = c.Size();
      c.U32(0);
      c.SetLocalRef(action, c.Size());
      // Writes 36 bytes, all zero except the code index in the last word, at byte 8 * 4 = 32.
      for (uint32_t w = 0; w < kActionWords; ++w) c.I32(w == kActionCodeWord ? t.moments[i].code : 0);
    }
  });
}

bool ParseManifestPaths(json_object* value, std::optional<std::vector<std::optional<Path>>>* out,
                        std::string* error) {
  PathReader reader{{error}};
  return ReadManifestSlots(value, "paths", out, error,
                           [&](json_object* v, const std::string& where, Path* p) { return reader.OnePath(v, where, p); });
}

bool ParseManifestTimeLines(json_object* value, std::optional<std::vector<std::optional<TimeLine>>>* out,
                            std::string* error) {
  PathReader reader{{error}};
  return ReadManifestSlots(value, "timelines", out, error, [&](json_object* v, const std::string& where, TimeLine* t) {
    return reader.OneTimeLine(v, where, t);
  });
}

}  // namespace kvd
