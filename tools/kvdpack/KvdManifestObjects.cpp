// The manifest's "objects" array (see KvdObjects.h). Like the rest of the manifest, every key is
// checked: an unknown key or a value of the wrong type is an error naming where it is.
#include <json-c/json.h>

#include "tools/kvdpack/KvdManifestReading.h"
#include "tools/kvdpack/KvdObjects.h"

namespace kvd {
namespace {

// Turns the entries of the manifest's object list into Object records. ParseManifestObjects walks
// the slots and hands the non-null entries to One, which checks the keys, reads the plain fields
// and passes the nested parts on to Physics and Events. The field readers write straight into the
// record and leave a field as it is when its key is missing or null. The first failure writes its
// place into the shared error string, and the false then travels up and ends the whole read.
struct ObjectReader : ManifestReader {
  // json-c parses 1 as an int and 1.0 as a double, so both types have to pass wherever a float is
  // wanted.
  bool IsNumber(json_object* v) { return json_object_is_type(v, json_type_int) || json_object_is_type(v, json_type_double); }

  bool Float(json_object* object, const char* key, const std::string& where, float* out) {
    json_object* v = Get(object, key);
    if (v == nullptr) return true;
    if (!IsNumber(v)) return Fail(where + "." + key, "expected a number");
    *out = float(json_object_get_double(v));
    return true;
  }

  bool Vertices(json_object* v, const std::string& where, std::vector<std::pair<float, float>>* out) {
    if (!json_object_is_type(v, json_type_array)) return Fail(where, "expected an array");
    for (size_t i = 0; i < json_object_array_length(v); ++i) {
      json_object* pair = json_object_array_get_idx(v, i);
      std::string at = where + "[" + std::to_string(i) + "]";
      // The order of the tests matters: a length may only be asked of an array, and elements 0 and
      // 1 are looked at once there are exactly two. In the first object, [[0, 0], [16]] fails as
      // "objects[0].physics.vertices[1]: expected [x, y]".
      if (!json_object_is_type(pair, json_type_array) || json_object_array_length(pair) != 2 ||
          !IsNumber(json_object_array_get_idx(pair, 0)) || !IsNumber(json_object_array_get_idx(pair, 1))) {
        return Fail(at, "expected [x, y]");
      }
      out->emplace_back(float(json_object_get_double(json_object_array_get_idx(pair, 0))),
                        float(json_object_get_double(json_object_array_get_idx(pair, 1))));
    }
    return true;
  }

  bool Physics(json_object* v, const std::string& where, Object* o) {
    // This list and the reads below must be kept in step. A key that is read but not listed is
    // refused before it gets there, and a key that is listed but not read would be accepted and
    // ignored.
    if (!OnlyKeys(v, where,
                  {"uses", "sensor", "shape", "density", "restitution", "group", "linearDamping", "angularDamping",
                   "friction", "awake", "kinematic", "vertices"})) {
      return false;
    }
    if (!Bool(v, "uses", where, &o->usesPhysics) || !Bool(v, "sensor", where, &o->sensor) ||
        !Int(v, "shape", where, &o->shape) || !Float(v, "density", where, &o->density) ||
        !Float(v, "restitution", where, &o->restitution) || !Int(v, "group", where, &o->collisionGroup) ||
        !Float(v, "linearDamping", where, &o->linearDamping) ||
        !Float(v, "angularDamping", where, &o->angularDamping) || !Float(v, "friction", where, &o->friction) ||
        !Bool(v, "awake", where, &o->awake) || !Bool(v, "kinematic", where, &o->kinematic)) {
      return false;
    }
    if (json_object* vertices = Get(v, "vertices")) return Vertices(vertices, where + ".vertices", &o->vertices);
    return true;
  }

  bool Events(json_object* v, const std::string& where, std::vector<ObjectEvent>* out) {
    if (!json_object_is_type(v, json_type_array)) return Fail(where, "expected an array");
    for (size_t i = 0; i < json_object_array_length(v); ++i) {
      json_object* e = json_object_array_get_idx(v, i);
      std::string at = where + "[" + std::to_string(i) + "]";
      ObjectEvent event;
      if (!OnlyKeys(e, at, {"type", "number", "code"}) || !Int(e, "type", at, &event.type) ||
          !Int(e, "number", at, &event.number)) {
        return false;
      }
      // Int accepts a missing key, so the one required field needs a test of its own. It comes
      // before the range test, which would otherwise judge a type that was not given.
      if (Get(e, "type") == nullptr) return Fail(at, "an event needs a type");
      if (event.type < 0) return Fail(at + ".type", "must not be negative");
      if (Get(e, "code") != nullptr) {
        // The code is read into a local and assigned only when the key is there, so an event
        // without one keeps the value ObjectEvent starts with. The -1 is overwritten by Int before
        // the assignment.
        int32_t code = -1;
        if (!Int(e, "code", at, &code)) return false;
        event.code = code;
      }
      out->push_back(event);
    }
    return true;
  }

  bool One(json_object* v, const std::string& at, Object* o) {
    if (!OnlyKeys(v, at,
                  {"name", "sprite", "visible", "solid", "persistent", "managed", "depth", "parent", "mask",
                   "physics", "events"})) {
      return false;
    }
    if (json_object* name = Get(v, "name")) {
      if (!json_object_is_type(name, json_type_string)) return Fail(at + ".name", "expected a string");
      o->name = json_object_get_string(name);
    }
    if (!Int(v, "sprite", at, &o->sprite) || !Bool(v, "visible", at, &o->visible) ||
        !Bool(v, "solid", at, &o->solid) || !Bool(v, "persistent", at, &o->persistent) ||
        !Bool(v, "managed", at, &o->managed) || !Int(v, "depth", at, &o->depth) ||
        !Int(v, "parent", at, &o->parent) || !Int(v, "mask", at, &o->mask)) {
      return false;
    }
    if (json_object* physics = Get(v, "physics"); physics && !Physics(physics, at + ".physics", o)) return false;
    if (json_object* events = Get(v, "events"); events && !Events(events, at + ".events", &o->events)) return false;
    return true;
  }
};

}  // namespace

bool ParseManifestObjects(json_object* value, std::optional<std::vector<std::optional<Object>>>* out,
                          std::string* error) {
  ObjectReader reader{{error}};
  // ReadManifestSlots has already checked and removed "index" and "comment" when it calls One,
  // which is why One's key list does not name them.
  return ReadManifestSlots(value, "objects", out, error,
                           [&reader](json_object* entry, const std::string& where, Object* record) {
                             return reader.One(entry, where, record);
                           });
}

}  // namespace kvd
