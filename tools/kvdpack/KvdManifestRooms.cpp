// The manifest's "rooms" array (see KvdRooms.h). Every key is checked: an unknown key or a value
// of the wrong type is an error naming where it is.
#include <json-c/json.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "tools/kvdpack/KvdManifestReading.h"
#include "tools/kvdpack/KvdRooms.h"

namespace kvd {
namespace {

// One field of a record: its key and where its value goes (exactly one target is set).
struct Field {
  const char* key;
  int32_t* i32 = nullptr;
  uint32_t* u32 = nullptr;
  float* f32 = nullptr;
  bool* flag = nullptr;
};
// The four helpers choose the target by the pointer's type, so a key paired with a field of
// another type does not compile. Build a Field through them, because Store relies on one target
// being set.
Field I(const char* key, int32_t* v) { return Field{key, v, nullptr, nullptr, nullptr}; }
// A 32-bit value with its top bit set, such as 4294967295, goes through a 64-bit read before it is
// narrowed to uint32_t, so it arrives whole.
Field U(const char* key, uint32_t* v) { return Field{key, nullptr, v, nullptr, nullptr}; }
Field R(const char* key, float* v) { return Field{key, nullptr, nullptr, v, nullptr}; }
Field B(const char* key, bool* v) { return Field{key, nullptr, nullptr, nullptr, v}; }

// Reads room records from tables: a method lists its keys with their targets, Fields walks the
// JSON object once and Store converts the values. One list thus serves both as the check for
// unknown keys and as the reading itself. Strings, lists and nested objects have no Field target.
// They are named as extra keys and read separately through Get, which treats null as missing,
// while a null for a listed field is a type error.
struct RoomReader : ManifestReader {
  // Reads the listed fields; keys outside the list (and `extra`) are errors.
  bool Fields(json_object* object, const std::string& where, std::initializer_list<Field> fields,
              std::initializer_list<const char*> extra = {}) {
    // The walk below needs a real object, so this test has to come first. It is also what refuses
    // a null or a number standing in a list of records.
    if (!json_object_is_type(object, json_type_object)) return Fail(where, "expected an object");
    json_object_object_foreach(object, key, value) {
      const Field* field = nullptr;
      // The pointer refers to an element of the caller's list, which lives until the call returns,
      // so it is still good when Store uses it.
      for (const Field& f : fields) field = std::strcmp(f.key, key) == 0 ? &f : field;
      bool known = field != nullptr;
      // An extra key is only let through here. The caller has to read it, or its value goes
      // unnoticed.
      for (const char* k : extra) known = known || std::strcmp(k, key) == 0;
      if (!known) return Fail(where, std::string("unknown key \"") + key + "\"");
      // Values are stored in the order the JSON gives them, so after a failure the fields met
      // earlier have already been written.
      if (field != nullptr && !Store(*field, value, where + "." + key)) return false;
    }
    return true;
  }

  // The target that is set decides which JSON type is accepted. The last branch takes u32 without
  // testing it, which holds as long as one of the four targets is set.
  bool Store(const Field& f, json_object* v, const std::string& at) {
    const bool isInt = json_object_is_type(v, json_type_int);
    if (f.flag != nullptr) {
      if (!json_object_is_type(v, json_type_boolean)) return Fail(at, "expected true or false");
      *f.flag = json_object_get_boolean(v) != 0;
    } else if (f.f32 != nullptr) {
      // Whole numbers are welcome for a float field: "xScale": 2 is stored as 2.0.
      if (!isInt && !json_object_is_type(v, json_type_double)) return Fail(at, "expected a number");
      *f.f32 = float(json_object_get_double(v));
    } else if (!isInt) {
      // Both integer targets share this test. A number written with a fraction is refused even
      // when it is whole, so "width": 640.0 fails where 640 passes.
      return Fail(at, "expected an integer");
    } else if (f.i32 != nullptr) {
      *f.i32 = int32_t(json_object_get_int64(v));
    } else {
      *f.u32 = uint32_t(json_object_get_int64(v));
    }
    return true;
  }

  // Reads an optional array of records, with `read` as the method for one item. A missing or null
  // key leaves the list as it was. Unlike the top-level slots, a null item is not an empty place:
  // it goes to `read`, whose Fields call refuses it.
  template <typename Item, typename Read>
  bool List(json_object* room, const char* key, const std::string& where, std::vector<Item>* out, Read read) {
    json_object* v = Get(room, key);
    if (v == nullptr) return true;
    const std::string at = where + "." + key;
    if (!json_object_is_type(v, json_type_array)) return Fail(at, "expected an array");
    for (size_t i = 0; i < json_object_array_length(v); ++i) {
      Item item;
      // The path grows with the nesting, so a bad field in the first view of room 3 is reported
      // under "rooms[3].views[0]". The item joins the list only after it was read in full.
      if (!(this->*read)(json_object_array_get_idx(v, i), at + "[" + std::to_string(i) + "]", &item)) return false;
      out->push_back(item);
    }
    return true;
  }

  // A new plain field needs just one more entry in this list. Keys the manifest leaves out keep
  // the values RoomBackground starts with.
  bool Background(json_object* v, const std::string& at, RoomBackground* b) {
    return Fields(v, at,
                  {B("visible", &b->visible), B("foreground", &b->foreground), I("index", &b->index), I("x", &b->x),
                   I("y", &b->y), B("tileX", &b->tileX), B("tileY", &b->tileY), I("speedX", &b->speedX),
                   I("speedY", &b->speedY), B("stretch", &b->stretch)});
  }

  // The JSON key and the member differ for one field here: "object" fills followedObject.
  bool View(json_object* v, const std::string& at, RoomView* w) {
    return Fields(v, at,
                  {B("visible", &w->visible), I("viewX", &w->viewX), I("viewY", &w->viewY),
                   I("viewWidth", &w->viewWidth), I("viewHeight", &w->viewHeight), I("portX", &w->portX),
                   I("portY", &w->portY), I("portWidth", &w->portWidth), I("portHeight", &w->portHeight),
                   I("borderX", &w->borderX), I("borderY", &w->borderY), I("speedX", &w->speedX),
                   I("speedY", &w->speedY), I("object", &w->followedObject)});
  }

  bool Instance(json_object* v, const std::string& at, RoomInstance* i) {
    return Fields(v, at,
                  {I("x", &i->x), I("y", &i->y), I("object", &i->object), I("id", &i->id),
                   I("creationCode", &i->creationCode), R("xScale", &i->xScale), R("yScale", &i->yScale),
                   R("imageSpeed", &i->imageSpeed), I("imageIndex", &i->imageIndex), U("colour", &i->colour),
                   R("angle", &i->angle), I("preCreateCode", &i->preCreateCode)});
  }

  bool Tile(json_object* v, const std::string& at, RoomTile* t) {
    return Fields(v, at,
                  {I("x", &t->x), I("y", &t->y), I("background", &t->background), I("sourceX", &t->sourceX),
                   I("sourceY", &t->sourceY), I("width", &t->width), I("height", &t->height), I("depth", &t->depth),
                   I("id", &t->id), R("xScale", &t->xScale), R("yScale", &t->yScale), U("colour", &t->colour)});
  }

  // Reads a single optional string. A missing or null key leaves `out` unset, so the caller can
  // tell it from a string that was given.
  bool Strings(json_object* v, const std::string& at, const char* key, std::optional<std::string>* out) {
    json_object* text = Get(v, key);
    if (text == nullptr) return true;
    if (!json_object_is_type(text, json_type_string)) return Fail(at + "." + key, "expected a string");
    *out = json_object_get_string(text);
    return true;
  }

  // Appends to `out` without clearing it, and Cells depends on that to gather several rows in one
  // list. A null element is not an integer and fails with its index.
  template <typename T>
  bool Numbers(json_object* v, const std::string& at, std::vector<T>* out) {
    if (!json_object_is_type(v, json_type_array)) return Fail(at, "expected an array");
    for (size_t i = 0; i < json_object_array_length(v); ++i) {
      json_object* n = json_object_array_get_idx(v, i);
      if (!json_object_is_type(n, json_type_int)) return Fail(at + "[" + std::to_string(i) + "]", "expected an integer");
      out->push_back(T(json_object_get_int64(n)));
    }
    return true;
  }

  // A tilemap's cells: one flat list of words, or rows of words (each row width words long).
  bool Cells(json_object* v, const std::string& at, RoomLayer* l) {
    if (!json_object_is_type(v, json_type_array)) return Fail(at, "expected an array");
    const size_t n = json_object_array_length(v);
    // The first element decides the form. An empty list counts as flat and adds nothing. In a flat
    // list a later row fails as a non-integer, and among rows a later bare number fails as a
    // non-array.
    if (n == 0 || !json_object_is_type(json_object_array_get_idx(v, 0), json_type_array)) {
      return Numbers(v, at, &l->cells);
    }
    for (size_t row = 0; row < n; ++row) {
      const std::string where = at + "[" + std::to_string(row) + "]";
      json_object* words = json_object_array_get_idx(v, row);
      // The list already holds the earlier rows, so the length of this row is the growth since
      // here. With width 3, a second row of two words takes the size from 3 to 5, and the
      // difference of 2 is refused.
      const size_t before = l->cells.size();
      if (!Numbers(words, where, &l->cells)) return false;
      // The width has to be known by now, so Layer reads the tilemap's own fields before its
      // cells. A width of zero or less counts as 0 and then only empty rows pass.
      if (l->cells.size() - before != size_t(l->tilemapWidth > 0 ? l->tilemapWidth : 0)) {
        return Fail(where, "expected a row of width words");
      }
    }
    return true;
  }

  bool LayerTile(json_object* v, const std::string& at, RoomLayerTile* t) {
    return Fields(v, at,
                  {I("x", &t->x), I("y", &t->y), I("sprite", &t->sprite), I("left", &t->left), I("top", &t->top),
                   I("width", &t->width), I("height", &t->height), R("xScale", &t->xScale), R("yScale", &t->yScale),
                   U("colour", &t->colour)});
  }

  // Serves both the "sprites" and the "sequences" of a layer. The name is listed as an extra key
  // because Field has no string target, and Strings reads it afterwards.
  bool LayerAsset(json_object* v, const std::string& at, RoomLayerAsset* a) {
    return Fields(v, at,
                  {I("index", &a->index), I("x", &a->x), I("y", &a->y), R("xScale", &a->xScale),
                   R("yScale", &a->yScale), U("colour", &a->colour), R("speed", &a->speed),
                   I("speedType", &a->speedType), R("position", &a->position), R("angle", &a->angle)},
                  {"name"}) &&
           Strings(v, at, "name", &a->name);
  }

  bool LayerProperty(json_object* v, const std::string& at, RoomLayerProperty* p) {
    std::optional<std::string> name, value;
    if (!Fields(v, at, {I("type", &p->type)}, {"name", "value"}) || !Strings(v, at, "name", &name) ||
        !Strings(v, at, "value", &value)) {
      return false;
    }
    // The property holds plain strings, so a name or value that is missing or null becomes an
    // empty string here and is not an error.
    p->name = name.value_or("");
    p->value = value.value_or("");
    return true;
  }

  // Takes the value itself and not its owner, so a null pointer means that no type was given and
  // `type` keeps its value. A number is stored as it stands, without a look at the names.
  bool LayerType(json_object* v, const std::string& at, int32_t* type) {
    if (v == nullptr) return true;
    if (json_object_is_type(v, json_type_int)) {
      *type = int32_t(json_object_get_int64(v));
      return true;
    }
    // The position in the table is the number stored, so "tilemap" gives 4 and the order must not
    // change. Positions 0 and 5 have no name and can only be given as numbers.
    static const char* const kNames[] = {nullptr, "background", "instances", "assets", "tilemap", nullptr, "effect"};
    const char* text = json_object_is_type(v, json_type_string) ? json_object_get_string(v) : "";
    // The bound must match the length of the table. The null entries are skipped before strcmp,
    // which cannot take a null pointer.
    for (int32_t i = 0; i < 7; ++i) {
      if (kNames[i] != nullptr && std::strcmp(kNames[i], text) == 0) {
        *type = i;
        return true;
      }
    }
    return Fail(at, "expected background, instances, assets, tilemap, effect or a number");
  }

  // The type does not decide which parts are read: any part present in the record is checked and
  // stored, whatever the layer's type. The plain fields come first, then the nested objects and
  // last the lists.
  bool Layer(json_object* v, const std::string& at, RoomLayer* l) {
    if (!Fields(v, at,
                {I("id", &l->id), I("depth", &l->depth), R("x", &l->x), R("y", &l->y), R("hspeed", &l->hspeed),
                 R("vspeed", &l->vspeed), B("visible", &l->visible), B("effectEnabled", &l->effectEnabled)},
                {"name", "type", "effect", "background", "instances", "tiles", "sprites", "sequences", "tilemap"}) ||
        !Strings(v, at, "name", &l->name) || !LayerType(Get(v, "type"), at + ".type", &l->type)) {
      return false;
    }
    if (json_object* effect = Get(v, "effect")) {
      // The empty field list still makes Fields check that the effect is an object holding no
      // other keys than the two named.
      if (!Fields(effect, at + ".effect", {}, {"type", "properties"}) || !Strings(effect, at + ".effect", "type", &l->effectType) ||
          !List(effect, "properties", at + ".effect", &l->properties, &RoomReader::LayerProperty)) {
        return false;
      }
      // An effect object without a type still leaves effectType set, which keeps it distinct from
      // a layer that has no effect at all.
      if (!l->effectType) l->effectType = "";
    }
    if (json_object* b = Get(v, "background")) {
      RoomLayerBackground& g = l->background;
      if (!Fields(b, at + ".background",
                  {B("visible", &g.visible), B("foreground", &g.foreground), I("sprite", &g.sprite),
                   B("tileX", &g.tileX), B("tileY", &g.tileY), B("stretch", &g.stretch), U("colour", &g.colour),
                   R("imageIndex", &g.imageIndex), R("imageSpeed", &g.imageSpeed), I("speedType", &g.speedType)})) {
        return false;
      }
    }
    // These are bare integers, unlike the room's own "instances", which are full records.
    if (json_object* ids = Get(v, "instances")) {
      if (!Numbers(ids, at + ".instances", &l->instances)) return false;
    }
    if (json_object* t = Get(v, "tilemap")) {
      const std::string where = at + ".tilemap";
      // The size must be stored before the cells are read, since Cells measures the rows against
      // tilemapWidth.
      if (!Fields(t, where, {I("tileset", &l->tileset), I("width", &l->tilemapWidth), I("height", &l->tilemapHeight)},
                  {"cells"})) {
        return false;
      }
      if (json_object* cells = Get(t, "cells")) {
        if (!Cells(cells, where + ".cells", l)) return false;
      }
      // The sides are raised to at least 0 and widened before the multiplication, so a negative
      // side gives 0 and does not turn into a huge unsigned number. Width 4 and height 3 ask for
      // 12 words. The test also runs when "cells" is left out, so such a tilemap passes only if
      // its area is 0. For cells given as rows, this is what checks the number of rows.
      const size_t expected = size_t(l->tilemapWidth > 0 ? l->tilemapWidth : 0) * size_t(l->tilemapHeight > 0 ? l->tilemapHeight : 0);
      if (l->cells.size() != expected) return Fail(where + ".cells", "expected width x height words");
    }
    return List(v, "tiles", at, &l->tiles, &RoomReader::LayerTile) &&
           List(v, "sprites", at, &l->sprites, &RoomReader::LayerAsset) &&
           List(v, "sequences", at, &l->sequences, &RoomReader::LayerAsset);
  }

  bool One(json_object* v, const std::string& at, Room* r) {
    // Field has no 16-bit target, so the version passes through a wider local. It stays 0 when the
    // key is missing, and that 0 is then stored.
    int32_t version = 0;
    if (!Fields(v, at,
                {I("width", &r->width), I("height", &r->height), I("speed", &r->speed),
                 B("persistent", &r->persistent), U("backgroundColour", &r->backgroundColour),
                 B("showBackgroundColour", &r->showBackgroundColour), I("creationCode", &r->creationCode),
                 B("viewsEnabled", &r->viewsEnabled), B("clearViewBackground", &r->clearViewBackground),
                 B("keepDisplayBuffer", &r->keepDisplayBuffer), I("recordVersion", &version)},
                {"name", "caption", "physics", "backgrounds", "views", "instances", "tiles", "layers", "sequences"})) {
      return false;
    }
    // The test must come before the cast: 40000 would otherwise be stored as -25536.
    if (version < INT16_MIN || version > INT16_MAX) return Fail(at + ".recordVersion", "must fit in 16 bits");
    r->recordVersion = int16_t(version);
    json_object* name = Get(v, "name");
    // The name is required, and a missing or null one gives the same error as a value of the wrong
    // type.
    if (name == nullptr || !json_object_is_type(name, json_type_string)) return Fail(at + ".name", "expected a string");
    r->name = json_object_get_string(name);
    if (json_object* caption = Get(v, "caption")) {
      if (!json_object_is_type(caption, json_type_string)) return Fail(at + ".caption", "expected a string");
      r->caption = json_object_get_string(caption);
    }
    if (json_object* sequences = Get(v, "sequences")) {
      if (!Numbers(sequences, at + ".sequences", &r->sequences)) return false;
    }
    // "enabled" goes to the room's `physics` flag. The object being present does not switch that
    // flag on by itself.
    if (json_object* physics = Get(v, "physics")) {
      if (!Fields(physics, at + ".physics",
                  {B("enabled", &r->physics), R("gravityX", &r->gravityX), R("gravityY", &r->gravityY),
                   R("pixelsToMetres", &r->pixelsToMetres)})) {
        return false;
      }
    }
    // The calls run from left to right and stop at the first failure, so `error` describes the
    // first bad list in this order, which need not be the order in the JSON.
    return List(v, "backgrounds", at, &r->backgrounds, &RoomReader::Background) &&
           List(v, "views", at, &r->views, &RoomReader::View) &&
           List(v, "instances", at, &r->instances, &RoomReader::Instance) &&
           List(v, "tiles", at, &r->tiles, &RoomReader::Tile) &&
           List(v, "layers", at, &r->layers, &RoomReader::Layer);
  }
};

}  // namespace

bool ParseManifestRooms(json_object* value, std::optional<std::vector<std::optional<Room>>>* out,
                        std::string* error) {
  // The inner braces initialise the ManifestReader base, so the reader and ReadManifestSlots write
  // to the same error string.
  RoomReader reader{{error}};
  return ReadManifestSlots(value, "rooms", out, error,
                           [&reader](json_object* entry, const std::string& where, Room* record) {
                             return reader.One(entry, where, record);
                           });
}

}  // namespace kvd
