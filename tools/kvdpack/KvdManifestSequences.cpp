// The manifest's "sequences": every record's keys are checked, and a track's keys by its type.
#include <json-c/json.h>

#include <cerrno>
#include <cstdlib>

#include "tools/kvdpack/KvdCurves.h"
#include "tools/kvdpack/KvdManifestReading.h"
#include "tools/kvdpack/KvdSequences.h"

namespace kvd {

namespace {

// Reads animation sequences from JSON into Sequence records, from a whole array or from one record
// alone. One reads a record's own fields and hands its tracks to Track, which calls itself for
// nested tracks. Track keys, messages and moments share the templates Keyframes and Channels, and
// a callback decides what a channel's value becomes. A track's type is settled before its
// keyframes are read, because Key picks the allowed fields by it. Curves go to ParseManifestCurve
// with the same error string.
constexpr const char* kTrackTypes[] = {"GraphicTrack",  "AudioTrack",        "RealTrack",     "ColourTrack",
                                       "BoolTrack",     "StringTrack",       "SequenceTrack", "ClipMaskTrack",
                                       "ClipMask_Mask", "ClipMask_Subject", "GroupTrack",    "SpriteFramesTrack",
                                       "InstanceTrack", "TextTrack"};

// Nested tracks, tags and curves are added to their list first and then filled in place. After a
// false the record is therefore partly filled, and its contents count only when the read returned
// true.
struct SequenceReader : ManifestReader {
  bool Real(json_object* object, const char* key, const std::string& where, float* out) {
    json_object* v = Get(object, key);
    if (v == nullptr) return true;
    if (!json_object_is_type(v, json_type_int) && !json_object_is_type(v, json_type_double)) {
      return Fail(where + "." + key, "expected a number");
    }
    *out = float(json_object_get_double(v));
    return true;
  }

  // A missing key and a null both leave `out` unset. A caller that needs the text has to test for
  // it, as Track does for its type.
  bool Text(json_object* object, const char* key, const std::string& where, std::optional<std::string>* out) {
    json_object* v = Get(object, key);
    if (v == nullptr || json_object_is_type(v, json_type_null)) return true;
    if (!json_object_is_type(v, json_type_string)) return Fail(where + "." + key, "expected a string or null");
    *out = json_object_get_string(v);
    return true;
  }

  // Success does not mean there is an array: `out` is null when the key is missing or null.
  // Callers have to test it before asking for a length.
  bool Array(json_object* object, const char* key, const std::string& where, json_object** out) {
    *out = Get(object, key);
    if (*out == nullptr || json_object_is_type(*out, json_type_array)) return true;
    return Fail(where + "." + key, "expected an array");
  }

  // A JSON object's key as a number ("0", "12", "-1").
  bool Number(const char* text, const std::string& where, int32_t* out) {
    // strtol sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would make a good number fail.
    errno = 0;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    // An empty key needs its own test, since strtol then stops at the terminator just as it does
    // after a good number. "12a" is caught by the character left over. The bounds matter where
    // long has 64 bits: 3000000000 fits there without an error but not in an int32_t.
    if (*text == '\0' || *end != '\0' || errno != 0 || n < INT32_MIN || n > INT32_MAX) {
      return Fail(where, std::string("\"") + text + "\" is not a number");
    }
    *out = int32_t(n);
    return true;
  }

  // {"<channel>": value, ...} in key order, each value read by readOne(value, where, &entry).
  template <typename Entry, typename ReadOne>
  bool Channels(json_object* keyframe, const std::string& where, std::vector<Entry>* out, ReadOne readOne) {
    json_object* channels = Get(keyframe, "channels");
    if (channels == nullptr) return true;
    if (!json_object_is_type(channels, json_type_object)) return Fail(where + ".channels", "expected an object");
    json_object_object_foreach(channels, key, value) {
      const std::string at = where + ".channels." + key;
      Entry entry;
      // The channel number is read before the value, so a bad key is reported first. An Entry type
      // used here has to have an int32_t `channel`.
      if (!Number(key, at, &entry.channel) || !readOne(value, at, &entry)) return false;
      out->push_back(std::move(entry));
    }
    return true;
  }

  // The frame around the channels is the same for track keys, messages and moments, so only Entry
  // and readOne differ. A missing list is fine, but a null keyframe fails as a non-object in
  // OnlyKeys.
  template <typename Entry, typename ReadOne>
  bool Keyframes(json_object* owner, const char* key, const std::string& where,
                 std::vector<SequenceKeyframeOf<Entry>>* out, ReadOne readOne) {
    json_object* list = nullptr;
    if (!Array(owner, key, where, &list)) return false;
    if (list == nullptr) return true;
    for (size_t i = 0; i < json_object_array_length(list); ++i) {
      json_object* v = json_object_array_get_idx(list, i);
      const std::string at = where + "." + key + "[" + std::to_string(i) + "]";
      SequenceKeyframeOf<Entry> k;
      if (!OnlyKeys(v, at, {"frame", "length", "stretch", "disabled", "channels"}) || !Real(v, "frame", at, &k.frame) ||
          !Real(v, "length", at, &k.length) || !Bool(v, "stretch", at, &k.stretch) ||
          !Bool(v, "disabled", at, &k.disabled) || !Channels(v, at, &k.channels, readOne)) {
        return false;
      }
      out->push_back(std::move(k));
    }
    return true;
  }

  bool EmbeddedCurve(json_object* v, const std::string& at, SequenceKey* k) {
    json_object* curve = Get(v, "embeddedCurve");
    if (curve == nullptr) return true;
    // The optional is filled first because the curve reader needs an object to write into. Without
    // the key it stays unset.
    k->embeddedCurve.emplace();
    return ParseManifestCurve(curve, at + ".embeddedCurve", &*k->embeddedCurve, error);
  }

  // Four of the types store their one reference in the same `index` under different JSON names,
  // such as "sprite" or "object". The key list goes with the type, so "sprite" on an InstanceTrack
  // is an unknown key. A field left out keeps the value SequenceKey starts with.
  bool Key(const std::string& type, json_object* v, const std::string& at, SequenceKey* k) {
    if (type == "GraphicTrack") return OnlyKeys(v, at, {"sprite"}) && Int(v, "sprite", at, &k->index);
    if (type == "SequenceTrack") return OnlyKeys(v, at, {"sequence"}) && Int(v, "sequence", at, &k->index);
    if (type == "SpriteFramesTrack") return OnlyKeys(v, at, {"image"}) && Int(v, "image", at, &k->index);
    if (type == "InstanceTrack") return OnlyKeys(v, at, {"object"}) && Int(v, "object", at, &k->index);
    if (type == "AudioTrack") {
      return OnlyKeys(v, at, {"sound", "emitter", "mode"}) && Int(v, "sound", at, &k->index) &&
             Int(v, "emitter", at, &k->emitter) && Int(v, "mode", at, &k->playbackMode);
    }
    // The value, the curve index and the embedded curve are independent here, and a key may carry
    // more than one of them.
    if (type == "RealTrack") {
      return OnlyKeys(v, at, {"value", "curve", "embeddedCurve"}) && Real(v, "value", at, &k->value) &&
             Int(v, "curve", at, &k->curveIndex) && EmbeddedCurve(v, at, k);
    }
    if (type == "ColourTrack") {
      return OnlyKeys(v, at, {"colour", "curve", "embeddedCurve"}) && Int(v, "colour", at, &k->colour) &&
             Int(v, "curve", at, &k->curveIndex) && EmbeddedCurve(v, at, k);
    }
    if (type == "BoolTrack") return OnlyKeys(v, at, {"value"}) && Bool(v, "value", at, &k->flag);
    if (type == "StringTrack") return OnlyKeys(v, at, {"value"}) && Text(v, "value", at, &k->text);
    if (type == "TextTrack") {
      bool wrap = false;
      if (!OnlyKeys(v, at, {"text", "wrap", "alignment", "font"}) || !Text(v, "text", at, &k->text) ||
          !Bool(v, "wrap", at, &wrap) || !Int(v, "alignment", at, &k->alignment) || !Int(v, "font", at, &k->font)) {
        return false;
      }
      // Bool writes to a bool, so the answer goes through a local and is stored as 1 or 0. A
      // TextTrack key without "wrap" gets 0 and not the value SequenceKey starts with.
      k->wrap = wrap ? 1 : 0;
      return true;
    }
    // Reached by the known types without a branch above, such as GroupTrack. Key runs once for a
    // channel, so a keyframe without channels on such a track still passes.
    return Fail(at, "a " + type + " has no keys");
  }

  bool Tag(json_object* v, const std::string& at, SequenceTrackTag* tag) {
    return OnlyKeys(v, at, {"kind", "link"}) && Int(v, "kind", at, &tag->kind) && Int(v, "link", at, &tag->linkedTrack);
  }

  bool Track(json_object* v, const std::string& at, SequenceTrack* t) {
    if (!OnlyKeys(v, at,
                  {"type", "name", "subType", "traits", "creationFlag", "tags", "curves", "tracks", "interpolation",
                   "keyframes"})) {
      return false;
    }
    std::optional<std::string> type;
    if (!Text(v, "type", at, &type)) return false;
    bool known = false;
    // The test of `type` guards the dereference. A missing type matches no name and ends in the
    // same error as an unknown one.
    for (const char* name : kTrackTypes) known = known || (type && *type == name);
    if (!known) return Fail(at + ".type", "expected a track type such as \"GraphicTrack\"");
    // This has to be stored before the Keyframes call at the end, whose callback reads t->type.
    t->type = *type;
    json_object *tags = nullptr, *curves = nullptr, *tracks = nullptr;
    if (!Text(v, "name", at, &t->name) || !Int(v, "subType", at, &t->subType) || !Int(v, "traits", at, &t->traits) ||
        !Bool(v, "creationFlag", at, &t->creationFlag) || !Int(v, "interpolation", at, &t->interpolation) ||
        !Array(v, "tags", at, &tags) || !Array(v, "curves", at, &curves) || !Array(v, "tracks", at, &tracks)) {
      return false;
    }
    // The null test is part of the loop condition and comes before the length, so a missing list
    // simply runs no passes.
    for (size_t i = 0; tags != nullptr && i < json_object_array_length(tags); ++i) {
      t->tags.emplace_back();
      if (!Tag(json_object_array_get_idx(tags, i), at + ".tags[" + std::to_string(i) + "]", &t->tags.back())) {
        return false;
      }
    }
    for (size_t i = 0; curves != nullptr && i < json_object_array_length(curves); ++i) {
      json_object* curve = json_object_array_get_idx(curves, i);
      // The entry is added before the null test, so the curves keep their positions: [null, {...}]
      // gives two entries, the first of them unset.
      t->curves.emplace_back();
      if (curve == nullptr) continue;  // an entry that adds nothing
      t->curves.back().emplace();
      if (!ParseManifestCurve(curve, at + ".curves[" + std::to_string(i) + "]", &*t->curves.back(), error)) return false;
    }
    // Nested tracks are read to any depth, and the path grows with them, as in
    // "sequences[0].tracks[1].tracks[0]". Only t's own list grows here, so t itself stays valid
    // during the recursion.
    for (size_t i = 0; tracks != nullptr && i < json_object_array_length(tracks); ++i) {
      t->tracks.emplace_back();
      if (!Track(json_object_array_get_idx(tracks, i), at + ".tracks[" + std::to_string(i) + "]", &t->tracks.back())) {
        return false;
      }
    }
    return Keyframes(v, "keyframes", at, &t->keyframes,
                     [&](json_object* value, const std::string& where, SequenceKey* k) { return Key(t->type, value, where, k); });
  }

  bool Messages(json_object* v, const std::string& at, SequenceEventChannel* e) {
    if (!json_object_is_type(v, json_type_array)) return Fail(at, "expected an array of message names");
    for (size_t i = 0; i < json_object_array_length(v); ++i) {
      json_object* name = json_object_array_get_idx(v, i);
      // A null name keeps its place as an unset entry, so the names after it do not move up.
      e->events.emplace_back();
      if (name == nullptr) continue;
      if (!json_object_is_type(name, json_type_string)) return Fail(at, "expected an array of message names");
      e->events.back() = json_object_get_string(name);
    }
    return true;
  }

  bool Moment(json_object* v, const std::string& at, SequenceEventChannel* e) {
    // Channels still adds the entry after this return, so {"0": null} gives channel 0 with an
    // empty event list.
    if (v == nullptr) return true;  // a channel that calls nothing
    if (!json_object_is_type(v, json_type_string)) return Fail(at, "expected a function name or null");
    e->events.emplace_back(json_object_get_string(v));
    return true;
  }

  bool Events(json_object* v, const std::string& at, Sequence* s) {
    json_object* events = Get(v, "events");
    if (events == nullptr) return true;
    if (!json_object_is_type(events, json_type_object)) return Fail(at + ".events", "expected an object");
    // The keys are numbers written as strings, so {"3": "name"} is stored as the pair 3 and
    // "name". A null value is an error here, unlike in a moment.
    json_object_object_foreach(events, key, value) {
      int32_t slot = 0;
      if (!Number(key, at + ".events." + key, &slot)) return false;
      if (!json_object_is_type(value, json_type_string)) return Fail(at + ".events." + key, "expected a function name");
      s->events.emplace_back(slot, json_object_get_string(value));
    }
    return true;
  }

  bool One(json_object* v, const std::string& at, Sequence* s) {
    json_object* tracks = nullptr;
    // Only the type of this value is checked, and nothing from it is stored in the Sequence.
    bool unused = false;  // a slot no code uses yet: a sequence without a name or tracks
    if (!OnlyKeys(v, at,
                  {"name", "loopmode", "speed", "speedType", "length", "xorigin", "yorigin", "volume", "tracks",
                   "messages", "moments", "events", "unused"}) ||
        !Bool(v, "unused", at, &unused) ||
        !Text(v, "name", at, &s->name) || !Int(v, "loopmode", at, &s->loopmode) || !Real(v, "speed", at, &s->speed) ||
        !Int(v, "speedType", at, &s->speedType) || !Real(v, "length", at, &s->length) ||
        !Int(v, "xorigin", at, &s->xorigin) || !Int(v, "yorigin", at, &s->yorigin) || !Real(v, "volume", at, &s->volume) ||
        !Array(v, "tracks", at, &tracks)) {
      return false;
    }
    for (size_t i = 0; tracks != nullptr && i < json_object_array_length(tracks); ++i) {
      s->tracks.emplace_back();
      if (!Track(json_object_array_get_idx(tracks, i), at + ".tracks[" + std::to_string(i) + "]", &s->tracks.back())) {
        return false;
      }
    }
    // Messages and moments differ only in the callback: a message channel holds an array of names,
    // a moment channel one name or null.
    return Keyframes(v, "messages", at, &s->messages,
                     [&](json_object* value, const std::string& where, SequenceEventChannel* e) {
                       return Messages(value, where, e);
                     }) &&
           Keyframes(v, "moments", at, &s->moments,
                     [&](json_object* value, const std::string& where, SequenceEventChannel* e) {
                       return Moment(value, where, e);
                     }) &&
           Events(v, at, s);
  }
};

}  // namespace

bool ParseManifestSequences(json_object* value, std::optional<std::vector<std::optional<Sequence>>>* out,
                            std::string* error) {
  SequenceReader reader{{error}};
  return ReadManifestSlots(value, "sequences", out, error,
                           [&](json_object* v, const std::string& where, Sequence* s) { return reader.One(v, where, s); });
}

// Reads one record that stands outside the array, with `where` as the start of its error texts.
// ReadSlotMarks does not run on this path, so "index" and "comment" are unknown keys here. The
// record is written straight into `out`, which may be partly filled after a false.
bool ParseManifestSequence(json_object* value, const std::string& where, Sequence* out, std::string* error) {
  SequenceReader reader{{error}};
  return reader.One(value, where, out);
}

}  // namespace kvd
