// The skeleton JSON text: setup data (bones, slots, skins with their attachments, events) and
// animations. Every index and name a key refers to is checked; the first bad key ends reading with
// an error text naming it. Constraints, deform timelines and path or point attachments are read
// past with one debug line.
#include <json-c/json.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "runtime/Files/Animation/SkeletonKit.h"
#include "runtime/Platform/Console.h"

namespace {

// State shared by the readers below, which take it by reference. `data` is filled in place and
// stays owned by spSkeletonJson_readSkeletonData; `atlas` is borrowed. A non-empty `error` means
// reading has failed.
struct Reader {
  spSkeletonData* data;
  spAtlas* atlas;
  std::string error;
  bool noted = false;  // one debug line for the parts read past

  // Returns false so a bool reader can write `return r.Fail(...)`; readers that return a pointer
  // append `, nullptr`. The first text is kept, so a later failure cannot hide the original cause.
  bool Fail(const std::string& text) {
    if (error.empty()) error = text;
    return false;
  }
  // `noted` is set before the console check, so the first skipped part uses up the one line even
  // when no console is attached.
  void Skipped(const char* what) {
    if (noted) return;
    noted = true;
    if (g_DebugConsole) g_DebugConsole->Output("Skeleton: %s are not supported and were skipped\n", what);
  }
};

// Gives null for a missing key, for a null or non-object `o`, and for a key whose value is JSON
// null, since json-c represents that as a null pointer. Callers can therefore chain lookups
// without checking the type of the parent first. The result is borrowed from `o` and lives as long
// as the parsed tree.
json_object* Get(json_object* o, const char* key) {
  json_object* v = nullptr;
  return json_object_object_get_ex(o, key, &v) ? v : nullptr;
}
// A value of the wrong type counts as missing: `"x": "5"` yields the fallback, not 5. Integers and
// doubles are both accepted.
float Num(json_object* o, const char* key, float fallback) {
  json_object* v = Get(o, key);
  return v && (json_object_is_type(v, json_type_double) || json_object_is_type(v, json_type_int))
             ? float(json_object_get_double(v))
             : fallback;
}
// A non-string value also yields the fallback. Where a wrong type must be an error, callers test
// Get() first and then let the fallback fail their own check, as with a numeric `"color"`, which
// ends up at Colour() and is refused by its length.
std::string Str(json_object* o, const char* key, const char* fallback = "") {
  json_object* v = Get(o, key);
  return v && json_object_is_type(v, json_type_string) ? json_object_get_string(v) : fallback;
}
bool IsArray(json_object* v) { return v && json_object_is_type(v, json_type_array); }
bool IsObject(json_object* v) { return v && json_object_is_type(v, json_type_object); }
// A number of the text as an int: held to the int range, NaN as 0.
int Whole(float v) {
  // NaN is the one value that does not equal itself. It has to go first, because it would fail
  // both range comparisons and reach the cast, which is undefined for it.
  if (!(v == v)) return 0;
  // 2147483520 is the largest float below 2^31, so whatever reaches int(v) fits. For example 3e9
  // becomes INT32_MAX and -3e9 becomes INT32_MIN.
  return v <= -2147483648.0f ? INT32_MIN : v >= 2147483520.0f ? INT32_MAX : int(v);
}

// "rrggbbaa" or "rrggbb" hex.
bool Colour(const std::string& hex, spColor* out, bool alpha) {
  // The length must match exactly: 8 digits with `alpha`, 6 without. `out` is written after every
  // digit pair has parsed, so a failed call leaves the caller's default untouched. With 6 digits
  // the alpha channel stays 1: "ff8000" gives about (1, 0.502, 0, 1).
  if (hex.size() != (alpha ? 8u : 6u)) return false;
  float ch[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < hex.size() / 2; ++i) {
    char* end = nullptr;
    const std::string part = hex.substr(i * 2, 2);
    const long v = std::strtol(part.c_str(), &end, 16);
    // strtol stops at the first character that is not a hex digit, so anything but the terminator
    // here means a bad pair, such as "g0" or "1z".
    if (*end != 0) return false;
    ch[i] = float(v) / 255.0f;
  }
  *out = spColor{ch[0], ch[1], ch[2], ch[3]};
  return true;
}

// Fills data->bones in file order, so a bone's index is its position in the array. Slots, weighted
// vertices and bone timelines refer to bones by this index.
bool ReadBones(Reader& r, json_object* bones) {
  if (!IsArray(bones)) return r.Fail("\"bones\" is not an array");
  const size_t n = json_object_array_length(bones);
  for (size_t i = 0; i < n; ++i) {
    json_object* b = json_object_array_get_idx(bones, i);
    spBoneData d;
    d.name = Str(b, "name");
    d.index = int(i);
    if (d.name.empty()) return r.Fail("bones[" + std::to_string(i) + "]: no \"name\"");
    // The lookup sees just the bones pushed so far, so a parent always has a smaller index than
    // its child, and a bone naming itself or a later one is refused. Code walking the list from
    // front to back can rely on meeting parents first. The first bone cannot have a parent,
    // because the list is still empty then.
    if (Get(b, "parent")) {
      d.parent = spSkeletonData_findBoneIndex(r.data, Str(b, "parent").c_str());
      if (d.parent < 0) return r.Fail("bone \"" + d.name + "\": \"parent\" names no earlier bone");
    } else if (i > 0) {
      return r.Fail("bone \"" + d.name + "\": no \"parent\" (only the first bone is the root)");
    }
    d.length = Num(b, "length", 0), d.x = Num(b, "x", 0), d.y = Num(b, "y", 0);
    d.rotation = Num(b, "rotation", 0), d.scaleX = Num(b, "scaleX", 1), d.scaleY = Num(b, "scaleY", 1);
    d.shearX = Num(b, "shearX", 0), d.shearY = Num(b, "shearY", 0);
    const std::string mode = Str(b, "transform", "normal");
    // The position in this table is cast straight to spTransformMode, so the order here must stay
    // in step with the enum's values.
    static const char* const kModes[] = {"normal", "onlyTranslation", "noRotationOrReflection", "noScale",
                                         "noScaleOrReflection"};
    int m = -1;
    for (int k = 0; k < 5; ++k) {
      if (mode == kModes[k]) m = k;
    }
    if (m < 0) return r.Fail("bone \"" + d.name + "\": unknown \"transform\" " + mode);
    d.transformMode = spTransformMode(m);
    r.data->bones.push_back(d);
  }
  return true;
}

// Must run after ReadBones, since `"bone"` is resolved to an index here. A missing `"slots"` is
// allowed and leaves the list empty; the position in the array becomes the slot's index.
bool ReadSlots(Reader& r, json_object* slots) {
  if (!slots) return true;
  if (!IsArray(slots)) return r.Fail("\"slots\" is not an array");
  const size_t n = json_object_array_length(slots);
  for (size_t i = 0; i < n; ++i) {
    json_object* s = json_object_array_get_idx(slots, i);
    spSlotData d;
    d.name = Str(s, "name");
    d.index = int(i);
    d.bone = spSkeletonData_findBoneIndex(r.data, Str(s, "bone").c_str());
    if (d.name.empty()) return r.Fail("slots[" + std::to_string(i) + "]: no \"name\"");
    if (d.bone < 0) return r.Fail("slot \"" + d.name + "\": \"bone\" names no bone");
    if (Get(s, "color") && !Colour(Str(s, "color"), &d.color, true)) return r.Fail("slot \"" + d.name + "\": bad \"color\"");
    // `hasDark` records that a dark colour was given, so a slot with black as its dark colour can
    // be told from one with none.
    if (Get(s, "dark")) {
      if (!Colour(Str(s, "dark"), &d.dark, false)) return r.Fail("slot \"" + d.name + "\": bad \"dark\"");
      d.hasDark = true;
    }
    // Kept as a name and not checked here: skins are read after the slots, so there is nothing to
    // look it up in yet.
    d.attachmentName = Str(s, "attachment");
    const std::string blend = Str(s, "blend", "normal");
    if (blend == "additive") d.blendMode = SP_BLEND_ADDITIVE;
    else if (blend == "multiply") d.blendMode = SP_BLEND_MULTIPLY;
    else if (blend == "screen") d.blendMode = SP_BLEND_SCREEN;
    else if (blend != "normal") return r.Fail("slot \"" + d.name + "\": unknown \"blend\" " + blend);
    r.data->slots.push_back(d);
  }
  return true;
}

// Plain (2 floats per vertex) or weighted (count, then bone, x, y, weight per influence).
bool ReadVertices(Reader& r, json_object* a, spAttachment* att, int vertexCount, const std::string& where) {
  json_object* v = Get(a, "vertices");
  if (!IsArray(v)) return r.Fail(where + ": no \"vertices\" array");
  const size_t n = json_object_array_length(v);
  std::vector<float> values(n);
  for (size_t i = 0; i < n; ++i) values[i] = float(json_object_get_double(json_object_array_get_idx(v, i)));
  // Counts x and y per vertex after posing, so it is the same for both forms, however many
  // influences a vertex has.
  att->worldVerticesLength = vertexCount * 2;
  // The form is recognised by length alone: 4 vertices with 8 numbers are plain, any other length
  // is parsed as weighted.
  if (n == size_t(vertexCount) * 2) {
    att->vertices = std::move(values);
    return true;
  }
  const int boneCount = int(r.data->bones.size());
  for (size_t i = 0; i < n;) {
    // Splits the mixed list in two: `bones` gets the count and the bone indices, `vertices` gets
    // x, y, weight per influence. A vertex with 2 influences takes 1 + 2*4 = 9 numbers and becomes
    // 3 ints in `bones` and 6 floats in `vertices`.
    const int count = Whole(values[i++]);
    // `i` already stands past the count, so this makes sure all `count` groups of 4 exist before
    // the inner loop reads them.
    if (count < 0 || i + size_t(count) * 4 > n) return r.Fail(where + ": \"vertices\" weights run past the end");
    att->bones.push_back(count);
    for (int k = 0; k < count; ++k, i += 4) {
      const int bone = Whole(values[i]);
      if (bone < 0 || bone >= boneCount) return r.Fail(where + ": \"vertices\" bone index out of range");
      att->bones.push_back(bone);
      att->vertices.insert(att->vertices.end(), {values[i + 1], values[i + 2], values[i + 3]});
    }
    // Counts down one per vertex read; anything but zero at the end means the weights describe
    // more or fewer vertices than the uvs or `"vertexCount"` promised.
    --vertexCount;
  }
  if (vertexCount != 0) return r.Fail(where + ": \"vertices\" do not match the vertex count");
  return true;
}

// Builds one attachment and hands ownership to the caller. Null has two meanings: with r.error set
// it is a failure, without it the type was skipped, so the caller must look at r.error. Until
// release() the unique_ptr frees the half-built object on every early return.
spAttachment* ReadAttachment(Reader& r, json_object* a, const std::string& name, int slot, const std::string& where,
                             std::vector<std::pair<spAttachment*, std::string>>* linked) {
  auto att = std::make_unique<spAttachment>();
  att->name = name;
  att->path = Str(a, "path", name.c_str());
  const std::string type = Str(a, "type", "region");
  if (Get(a, "color") && !Colour(Str(a, "color"), &att->color, true)) return r.Fail(where + ": bad \"color\""), nullptr;
  if (type == "region" || type == "mesh" || type == "linkedmesh") {
    // `region` and `page` point into the atlas, not at copies, so the atlas must outlive the
    // skeleton data and its `pages` must not be resized. The page is found by the index stored in
    // the region.
    att->region = spAtlas_findRegion(r.atlas, att->path.c_str());
    if (att->region == nullptr) return r.Fail(where + ": region \"" + att->path + "\" is not in the atlas"), nullptr;
    att->page = &r.atlas->pages[size_t(att->region->page)];
  }
  if (type == "region") {
    att->type = SP_ATTACHMENT_REGION;
    att->x = Num(a, "x", 0), att->y = Num(a, "y", 0), att->rotation = Num(a, "rotation", 0);
    att->scaleX = Num(a, "scaleX", 1), att->scaleY = Num(a, "scaleY", 1);
    att->width = Num(a, "width", 32), att->height = Num(a, "height", 32);
    // Comes last in this branch, once the region, placement, scale and size it may draw on are
    // filled in.
    spRegionAttachment_updateOffset(att.get());
  } else if (type == "boundingbox" || type == "clipping") {
    att->type = type == "clipping" ? SP_ATTACHMENT_CLIPPING : SP_ATTACHMENT_BOUNDING_BOX;
    const int count = Whole(Num(a, "vertexCount", 0));
    // Fewer than 3 points enclose no area. The upper limit also keeps the doubled count in
    // ReadVertices far from overflow.
    if (count < 3 || count > 65535) return r.Fail(where + ": \"vertexCount\" must be 3 or more"), nullptr;
    if (!ReadVertices(r, a, att.get(), count, where)) return nullptr;
    if (att->type == SP_ATTACHMENT_CLIPPING) {
      att->endSlot = spSkeletonData_findSlotIndex(r.data, Str(a, "end").c_str());
      // `"end"` may be left out, but when given it has to name an existing slot.
      if (Get(a, "end") && att->endSlot < 0) return r.Fail(where + ": \"end\" names no slot"), nullptr;
    }
  } else if (type == "mesh") {
    att->type = SP_ATTACHMENT_MESH;
    json_object* uvs = Get(a, "uvs");
    json_object* tris = Get(a, "triangles");
    if (!IsArray(uvs) || !IsArray(tris)) return r.Fail(where + ": a mesh needs \"uvs\" and \"triangles\""), nullptr;
    const size_t nuv = json_object_array_length(uvs);
    // The limit of 65535 vertices keeps the largest triangle index at 65534, so the narrowing to
    // uint16_t below loses nothing.
    if (nuv % 2 != 0 || nuv / 2 > 65535) return r.Fail(where + ": odd \"uvs\" length"), nullptr;
    const int vertexCount = int(nuv / 2);
    // Stored as they come, in region space. MapMeshUVs converts them after linked meshes have
    // taken their copies.
    for (size_t i = 0; i < nuv; ++i) att->uvs.push_back(float(json_object_get_double(json_object_array_get_idx(uvs, i))));
    const size_t nt = json_object_array_length(tris);
    if (nt % 3 != 0) return r.Fail(where + ": \"triangles\" length is not a multiple of 3"), nullptr;
    for (size_t i = 0; i < nt; ++i) {
      const int t = json_object_get_int(json_object_array_get_idx(tris, i));
      if (t < 0 || t >= vertexCount) return r.Fail(where + ": \"triangles\" index out of range"), nullptr;
      att->triangles.push_back(uint16_t(t));
    }
    if (!ReadVertices(r, a, att.get(), vertexCount, where)) return nullptr;
    att->width = Num(a, "width", 0), att->height = Num(a, "height", 0);
  } else if (type == "linkedmesh") {
    att->type = SP_ATTACHMENT_MESH;
    if (Get(a, "parent") == nullptr) return r.Fail(where + ": a linked mesh needs \"parent\""), nullptr;
    // The parent may sit in a skin or slot not read yet, so the mesh is queued with a key
    // "skin\nslot\nparent", for example "default\n3\nbody", and ReadSkins resolves it at the end.
    // The parent is looked up in the same slot. The raw pointer stays valid because nothing
    // between here and release() can fail.
    linked->push_back({att.get(), Str(a, "skin", "default") + "\n" + std::to_string(slot) + "\n" + Str(a, "parent")});
  } else {
    r.Skipped(("attachments of type " + type).c_str());
    return nullptr;  // no error: the entry is left out
  }
  return att.release();
}

// The mesh's uvs are in region space: they become page uvs.
void MapMeshUVs(spAttachment* a) {
  if (a->type != SP_ATTACHMENT_MESH || a->region == nullptr) return;
  const spAtlasRegion* g = a->region;
  for (size_t i = 0; i + 1 < a->uvs.size(); i += 2) {
    const float u = a->uvs[i], v = a->uvs[i + 1];
    // The region lies turned by 90 degrees on the page, so the axes swap: the mesh's v runs along
    // the page's u, and its u runs backwards along the page's v. The mesh corner (0, 0) lands on
    // (g->u, g->v2).
    if (g->degrees == 90) {
      a->uvs[i] = g->u + v * (g->u2 - g->u);
      a->uvs[i + 1] = g->v + (1 - u) * (g->v2 - g->v);
    } else {
      a->uvs[i] = g->u + u * (g->u2 - g->u);
      a->uvs[i + 1] = g->v + v * (g->v2 - g->v);
    }
  }
}

bool ReadSkin(Reader& r, const std::string& skinName, json_object* slotMap,
              std::vector<std::pair<spAttachment*, std::string>>* linked) {
  if (!slotMap || !json_object_is_type(slotMap, json_type_object)) return r.Fail("skin \"" + skinName + "\": no attachments object");
  spSkin* skin = spSkin_create(skinName.c_str());
  // The skin joins the data before its attachments are read, so if a later entry fails, deleting
  // the data also frees the skin and what it already holds.
  r.data->skins.push_back(skin);
  if (skinName == "default") r.data->defaultSkin = skin;
  json_object_object_foreach(slotMap, slotName, attachments) {
    const int slot = spSkeletonData_findSlotIndex(r.data, slotName);
    if (slot < 0) return r.Fail("skin \"" + skinName + "\": slot \"" + slotName + "\" does not exist");
    if (!json_object_is_type(attachments, json_type_object)) return r.Fail("skin \"" + skinName + "\": slot \"" + slotName + "\" is not an object");
    json_object_object_foreach(attachments, attName, value) {
      const std::string where = "skin \"" + skinName + "\" attachment \"" + attName + "\"";
      const std::string name = Str(value, "name", attName);
      spAttachment* a = ReadAttachment(r, value, name, slot, where, linked);
      // Tests the error text and not the pointer, because a null result without an error is just a
      // skipped type and the loop must go on.
      if (!r.error.empty()) return false;
      // Stored under the key `attName`, not under the attachment's own `name`, which `"name"` can
      // override. Lookups from linked meshes use this key. The skin takes over ownership here.
      if (a) spSkin_setAttachment(skin, slot, attName, a);
    }
  }
  return true;
}

// Works in three passes whose order matters: read all skins, resolve linked meshes, then map uvs.
bool ReadSkins(Reader& r, json_object* skins) {
  if (!skins) return true;
  std::vector<std::pair<spAttachment*, std::string>> linked;
  // Two layouts are accepted: an array of objects with `"name"` and `"attachments"`, or an object
  // that maps each skin name directly to its slots.
  if (IsArray(skins)) {
    for (size_t i = 0, n = json_object_array_length(skins); i < n; ++i) {
      json_object* s = json_object_array_get_idx(skins, i);
      if (!ReadSkin(r, Str(s, "name"), Get(s, "attachments"), &linked)) return false;
    }
  } else if (json_object_is_type(skins, json_type_object)) {
    json_object_object_foreach(skins, name, value) {
      if (!ReadSkin(r, name, value, &linked)) return false;
    }
  } else {
    return r.Fail("\"skins\" is neither an array nor an object");
  }
  for (auto& [mesh, key] : linked) {
    // Takes the key from ReadAttachment apart at its two newlines: "default\n3\nbody" gives skin
    // "default", slot 3 and attachment "body".
    const size_t a = key.find('\n'), b = key.find('\n', a + 1);
    spSkin* skin = spSkeletonData_findSkin(r.data, key.substr(0, a).c_str());
    const spAttachment* parent =
        skin ? spSkin_getAttachment(skin, std::atoi(key.substr(a + 1, b - a - 1).c_str()), key.substr(b + 1).c_str())
             : nullptr;
    if (parent == nullptr || parent->type != SP_ATTACHMENT_MESH) {
      return r.Fail("linked mesh \"" + mesh->name + "\": \"parent\" names no mesh");
    }
    // The geometry is copied, so each mesh owns its arrays and can be freed alone. The region
    // stays the linked mesh's own.
    mesh->bones = parent->bones, mesh->vertices = parent->vertices, mesh->triangles = parent->triangles;
    mesh->worldVerticesLength = parent->worldVerticesLength;
    mesh->uvs = parent->uvs;
  }
  // Must follow the copying above: the parent's uvs have to be in region space when copied, so
  // that each linked mesh can map them through its own region, which may lie elsewhere on the page
  // or be rotated.
  for (spSkin* skin : r.data->skins) {
    for (spSkinEntry& e : skin->entries) MapMeshUVs(e.attachment);
  }
  return true;
}

bool ReadEvents(Reader& r, json_object* events) {
  if (!events) return true;
  if (!json_object_is_type(events, json_type_object)) return r.Fail("\"events\" is not an object");
  json_object_object_foreach(events, name, value) {
    spEventData e;
    e.name = name;
    // These values serve as defaults: an event key in an animation that lacks `"int"`, `"float"`
    // or `"string"` takes them from here.
    e.intValue = Whole(Num(value, "int", 0));
    e.floatValue = Num(value, "float", 0);
    e.stringValue = Str(value, "string");
    r.data->events.push_back(e);
  }
  return true;
}

// The curve of key `k`: "stepped", a bezier as [cx1, cy1, cx2, cy2] or c1..c4 / curve + c2..c4.
spCurve ReadCurve(json_object* key) {
  spCurve c;
  json_object* curve = Get(key, "curve");
  // A key without `"curve"` keeps the default-constructed curve; so does a string other than
  // "stepped".
  if (curve == nullptr) return c;
  if (json_object_is_type(curve, json_type_string)) {
    if (std::strcmp(json_object_get_string(curve), "stepped") == 0) c.type = 1;
    return c;
  }
  c.type = 2;
  if (IsArray(curve) && json_object_array_length(curve) >= 4) {
    float v[4];
    for (size_t i = 0; i < 4; ++i) v[i] = float(json_object_get_double(json_object_array_get_idx(curve, i)));
    c.cx1 = v[0], c.cy1 = v[1], c.cx2 = v[2], c.cy2 = v[3];
  } else {
    // In this form the number in `"curve"` is the first control value and the rest sit beside it
    // on the key. `"curve": 0.25, "c3": 0.75` gives (0.25, 0, 0.75, 1).
    c.cx1 = float(json_object_get_double(curve));
    c.cy1 = Num(key, "c2", 0), c.cx2 = Num(key, "c3", 1), c.cy2 = Num(key, "c4", 1);
  }
  return c;
}

// Appends one time and one curve per key, plus either a name or `stride` floats, so the lists stay
// parallel: the values of key i start at i * stride. `fields` and `defaults` need `stride` entries
// for bone timelines and are not touched for attachment and colour types, which is why the slot
// caller passes null. `duration` is raised to the latest key time across all timelines.
bool ReadKeys(Reader& r, json_object* keys, spTimeline* t, float* duration, const std::string& where,
              const char* const* fields, const float* defaults) {
  if (!IsArray(keys)) return r.Fail(where + " is not an array");
  for (size_t i = 0, n = json_object_array_length(keys); i < n; ++i) {
    json_object* k = json_object_array_get_idx(keys, i);
    const float time = Num(k, "time", 0);
    // Equal times are allowed; a smaller one is refused, so `times` is sorted in ascending order.
    if (!t->times.empty() && time < t->times.back()) return r.Fail(where + ": key times go backwards");
    t->times.push_back(time);
    *duration = std::max(*duration, time);
    t->curves.push_back(ReadCurve(k));
    if (t->type == SP_TIMELINE_ATTACHMENT) {
      t->names.push_back(Str(k, "name"));
    } else if (t->type == SP_TIMELINE_COLOR || t->type == SP_TIMELINE_TWOCOLOR) {
      spColor light, dark{0, 0, 0, 1};
      if (!Colour(Str(k, t->type == SP_TIMELINE_COLOR ? "color" : "light"), &light, true) ||
          (t->type == SP_TIMELINE_TWOCOLOR && !Colour(Str(k, "dark"), &dark, false))) {
        return r.Fail(where + ": bad colour key");
      }
      // Pushes 4 floats for a colour key and 3 more for a two-colour key, which must match the
      // strides 4 and 7 set in ReadAnimation. The dark colour's alpha is dropped.
      t->values.insert(t->values.end(), {light.r, light.g, light.b, light.a});
      if (t->type == SP_TIMELINE_TWOCOLOR) t->values.insert(t->values.end(), {dark.r, dark.g, dark.b});
    } else {
      for (int f = 0; f < t->stride; ++f) t->values.push_back(Num(k, fields[f], defaults[f]));
    }
  }
  return true;
}

// Builds the animation in a local and moves it into the data at the end, so a failure leaves no
// partial animation behind. Bones, slots and events must have been read before, as names are
// resolved to indices or pointers here.
bool ReadAnimation(Reader& r, const char* name, json_object* a) {
  spAnimation anim;
  anim.name = name;
  const std::string at = "animation \"" + anim.name + "\"";
  if (json_object* bones = Get(a, "bones")) {
    if (!IsObject(bones)) return r.Fail(at + ": \"bones\" is not an object");
    json_object_object_foreach(bones, boneName, timelines) {
      const int bone = spSkeletonData_findBoneIndex(r.data, boneName);
      if (bone < 0) return r.Fail(at + ": bone \"" + boneName + "\" does not exist");
      if (!IsObject(timelines)) return r.Fail(at + ": bone \"" + boneName + "\" is not an object");
      json_object_object_foreach(timelines, kind, keys) {
        static const char* const kRotate[] = {"angle"};
        static const char* const kXY[] = {"x", "y"};
        // Missing fields fall back to the neutral value of their kind: 0 for rotation, translation
        // and shear, 1 for scale.
        static const float k0[] = {0, 0}, k1[] = {1, 1};
        spTimeline t{};
        t.target = bone;
        const char* const* fields = kXY;
        const float* defaults = k0;
        if (std::strcmp(kind, "rotate") == 0) t.type = SP_TIMELINE_ROTATE, t.stride = 1, fields = kRotate;
        else if (std::strcmp(kind, "translate") == 0) t.type = SP_TIMELINE_TRANSLATE, t.stride = 2;
        else if (std::strcmp(kind, "scale") == 0) t.type = SP_TIMELINE_SCALE, t.stride = 2, defaults = k1;
        else if (std::strcmp(kind, "shear") == 0) t.type = SP_TIMELINE_SHEAR, t.stride = 2;
        else return r.Fail(at + ": unknown bone timeline \"" + kind + "\"");
        if (!ReadKeys(r, keys, &t, &anim.duration, at + " bone \"" + boneName + "\" " + kind, fields, defaults)) return false;
        anim.timelines.push_back(std::move(t));
      }
    }
  }
  if (json_object* slots = Get(a, "slots")) {
    if (!IsObject(slots)) return r.Fail(at + ": \"slots\" is not an object");
    json_object_object_foreach(slots, slotName, timelines) {
      const int slot = spSkeletonData_findSlotIndex(r.data, slotName);
      if (slot < 0) return r.Fail(at + ": slot \"" + slotName + "\" does not exist");
      if (!IsObject(timelines)) return r.Fail(at + ": slot \"" + slotName + "\" is not an object");
      json_object_object_foreach(timelines, kind, keys) {
        spTimeline t{};
        t.target = slot;
        if (std::strcmp(kind, "attachment") == 0) t.type = SP_TIMELINE_ATTACHMENT;
        else if (std::strcmp(kind, "color") == 0) t.type = SP_TIMELINE_COLOR, t.stride = 4;
        else if (std::strcmp(kind, "twoColor") == 0) t.type = SP_TIMELINE_TWOCOLOR, t.stride = 7;
        else return r.Fail(at + ": unknown slot timeline \"" + kind + "\"");
        if (!ReadKeys(r, keys, &t, &anim.duration, at + " slot \"" + slotName + "\" " + kind, nullptr, nullptr)) return false;
        anim.timelines.push_back(std::move(t));
      }
    }
  }
  if (json_object* events = Get(a, "events")) {
    if (!IsArray(events)) return r.Fail(at + ": \"events\" is not an array");
    spTimeline t{};
    t.type = SP_TIMELINE_EVENT;
    for (size_t i = 0, n = json_object_array_length(events); i < n; ++i) {
      json_object* k = json_object_array_get_idx(events, i);
      const std::string en = Str(k, "name");
      const spEventData* d = nullptr;
      for (const spEventData& e : r.data->events) {
        // No break, so with duplicate event names the last one wins, unlike the find functions
        // below, which return the first.
        if (e.name == en) d = &e;
      }
      if (d == nullptr) return r.Fail(at + ": event \"" + en + "\" does not exist");
      const float time = Num(k, "time", 0);
      t.times.push_back(time);
      anim.duration = std::max(anim.duration, time);
      // Keeps a pointer into data->events, so that vector must not grow or shrink while animations
      // exist.
      t.events.push_back(spEvent{d, time, Whole(Num(k, "int", float(d->intValue))), Num(k, "float", d->floatValue),
                                 Str(k, "string", d->stringValue.c_str())});
    }
    anim.timelines.push_back(std::move(t));
  }
  json_object* order = Get(a, "drawOrder");
  // Both spellings of the key are accepted; "drawOrder" wins when both are present.
  if (order == nullptr) order = Get(a, "draworder");
  if (order) {
    if (!IsArray(order)) return r.Fail(at + ": \"drawOrder\" is not an array");
    spTimeline t{};
    t.type = SP_TIMELINE_DRAWORDER;
    const int slotCount = int(r.data->slots.size());
    for (size_t i = 0, n = json_object_array_length(order); i < n; ++i) {
      json_object* k = json_object_array_get_idx(order, i);
      const float time = Num(k, "time", 0);
      t.times.push_back(time);
      anim.duration = std::max(anim.duration, time);
      // Indexed by place in the drawing order, holding slot indices. A key without `"offsets"`
      // stores an empty list, not the setup order written out.
      std::vector<int> drawOrder;
      if (json_object* offsets = Get(k, "offsets")) {
        if (!IsArray(offsets)) return r.Fail(at + ": \"drawOrder\" offsets are not an array");
        // Each named slot moves by its offset; the rest keep their order in the gaps.
        drawOrder.assign(size_t(slotCount), -1);
        // With 4 slots and slot 0 moved by +2: place 2 gets slot 0, `unchanged` becomes 1, 2, 3,
        // and filling the gaps from the back gives 1, 2, 0, 3.
        std::vector<int> unchanged;
        int original = 0;
        for (size_t j = 0, m = json_object_array_length(offsets); j < m; ++j) {
          json_object* o = json_object_array_get_idx(offsets, j);
          const int slot = spSkeletonData_findSlotIndex(r.data, Str(o, "slot").c_str());
          // `original` is the next slot not yet handled, so this one test refuses unknown names
          // (-1), repeated slots and slots listed out of ascending order. The loop below then
          // collects the slots passed over.
          if (slot < original) return r.Fail(at + ": \"drawOrder\" names a bad slot");
          while (original != slot) unchanged.push_back(original++);
          const int offset = Whole(Num(o, "offset", 0));
          // Whole() can return values up to the int limits, so the offset is bounded before the
          // addition below, which could otherwise overflow.
          if (offset < -slotCount || offset > slotCount) return r.Fail(at + ": \"drawOrder\" offset out of range");
          const int to = original + offset;
          // The second half refuses two slots that move to the same place.
          if (to < 0 || to >= slotCount || drawOrder[size_t(to)] != -1) return r.Fail(at + ": \"drawOrder\" offset out of range");
          drawOrder[size_t(to)] = original++;
        }
        while (original < slotCount) unchanged.push_back(original++);
        size_t u = unchanged.size();
        // Filling from the back while taking from the end of `unchanged` keeps the unmoved slots
        // in their relative order.
        for (int j = slotCount - 1; j >= 0; --j) {
          if (drawOrder[size_t(j)] == -1) {
            if (u == 0) return r.Fail(at + ": \"drawOrder\" offsets overlap");
            drawOrder[size_t(j)] = unchanged[--u];
          }
        }
      }
      t.drawOrders.push_back(std::move(drawOrder));
    }
    anim.timelines.push_back(std::move(t));
  }
  for (const char* skipped : {"ik", "transform", "path", "deform", "attachments"}) {
    if (Get(a, skipped)) r.Skipped("constraint and deform timelines");
  }
  r.data->animations.push_back(std::move(anim));
  return true;
}

}  // namespace

// The atlas is held by pointer and is not freed by the dispose below.
spSkeletonJson* spSkeletonJson_create(spAtlas* atlas) { return new spSkeletonJson{atlas, {}}; }
void spSkeletonJson_dispose(spSkeletonJson* json) { delete json; }

// Returns data the caller must free with spSkeletonData_dispose, or null with the reason in
// json->error, which is cleared at each call.
spSkeletonData* spSkeletonJson_readSkeletonData(spSkeletonJson* json, const char* text, int length) {
  json->error.clear();
  json_tokener* tok = json_tokener_new();
  json_object* root = json_tokener_parse_ex(tok, text, length);
  // Incomplete text gives a null root with a "continue" status and not a success, so cut-off input
  // is refused here too.
  const bool parsed = root != nullptr && json_tokener_get_error(tok) == json_tokener_success;
  json_tokener_free(tok);
  if (!parsed || !json_object_is_type(root, json_type_object)) {
    // `root` may be null here; json_object_put accepts that.
    json_object_put(root);
    json->error = "the skeleton text is not a JSON object";
    return nullptr;
  }
  auto* data = new spSkeletonData();
  Reader r{data, json->atlas, {}};
  if (json_object* s = Get(root, "skeleton")) data->width = Num(s, "width", 0), data->height = Num(s, "height", 0);
  // Everything after this is chained through `ok`, so without an atlas no reader runs and
  // ReadAttachment can use r.atlas unchecked.
  bool ok = json->atlas != nullptr || r.Fail("no atlas");
  // The order follows the references: slots name bones, skins name slots and bones, and animations
  // name all of these and events.
  ok = ok && ReadBones(r, Get(root, "bones")) && ReadSlots(r, Get(root, "slots"));
  for (const char* skipped : {"ik", "transform", "path"}) {
    if (Get(root, skipped)) r.Skipped("constraints");
  }
  ok = ok && ReadSkins(r, Get(root, "skins")) && ReadEvents(r, Get(root, "events"));
  // Events are referred to by pointer from the keys: no event is added after this point.
  if (ok) {
    if (json_object* animations = Get(root, "animations")) {
      if (!IsObject(animations)) {
        ok = r.Fail("\"animations\" is not an object");
      } else {
        json_object_object_foreach(animations, name, value) {
          if (!ReadAnimation(r, name, value)) {
            ok = false;
            break;
          }
        }
      }
    }
  }
  // Releases the whole tree on success and failure alike; the json_object pointers the readers
  // borrowed end here.
  json_object_put(root);
  // An empty `"bones"` array passes ReadBones, so it is refused here with its own text.
  if (!ok || data->bones.empty()) {
    json->error = ok ? "the skeleton has no bones" : r.error;
    delete data;
    return nullptr;
  }
  if (data->defaultSkin == nullptr && !data->skins.empty()) data->defaultSkin = nullptr;
  return data;
}

// Skins are held as raw pointers and freed here, together with the attachments they own. Skins
// combined by spSkin_addSkin borrow those attachments and must not be used afterwards.
spSkeletonData::~spSkeletonData() {
  for (spSkin* s : skins) spSkin_dispose(s);
}
void spSkeletonData_dispose(spSkeletonData* data) { delete data; }

// The result points into data->animations and stays valid until that vector changes or the data is
// disposed.
spAnimation* spSkeletonData_findAnimation(spSkeletonData* data, const char* name) {
  if (data == nullptr || name == nullptr) return nullptr;
  for (spAnimation& a : data->animations) {
    if (a.name == name) return &a;
  }
  return nullptr;
}
spSkin* spSkeletonData_findSkin(spSkeletonData* data, const char* name) {
  if (data == nullptr || name == nullptr) return nullptr;
  for (spSkin* s : data->skins) {
    if (s->name == name) return s;
  }
  return nullptr;
}
// Returns -1 for an unknown name, which the readers turn into their errors. Unlike the two finders
// above, this and the slot version do not check for null: `data` and `name` must both be valid.
int spSkeletonData_findBoneIndex(const spSkeletonData* data, const char* name) {
  for (size_t i = 0; i < data->bones.size(); ++i) {
    if (data->bones[i].name == name) return int(i);
  }
  return -1;
}
int spSkeletonData_findSlotIndex(const spSkeletonData* data, const char* name) {
  for (size_t i = 0; i < data->slots.size(); ++i) {
    if (data->slots[i].name == name) return int(i);
  }
  return -1;
}

// A new skin owns its attachments until spSkin_addSkin is called on it.
spSkin* spSkin_create(const char* name) { return new spSkin{name ? name : "", {}, true}; }
void spSkin_dispose(spSkin* skin) {
  if (skin == nullptr) return;
  if (skin->ownsAttachments) {
    for (spSkinEntry& e : skin->entries) delete e.attachment;
  }
  delete skin;
}
// Slot and name together are the key. An existing entry is replaced, and its old attachment is
// freed if the skin owns it, so no other pointer to it may still be in use.
void spSkin_setAttachment(spSkin* skin, int slot, const char* name, spAttachment* attachment) {
  for (spSkinEntry& e : skin->entries) {
    if (e.slot == slot && e.name == name) {
      if (skin->ownsAttachments) delete e.attachment;
      e.attachment = attachment;
      return;
    }
  }
  skin->entries.push_back(spSkinEntry{slot, name, attachment});
}
spAttachment* spSkin_getAttachment(const spSkin* skin, int slot, const char* name) {
  if (skin == nullptr || name == nullptr) return nullptr;
  for (const spSkinEntry& e : skin->entries) {
    if (e.slot == slot && e.name == name) return e.attachment;
  }
  return nullptr;
}
// Shares the other skin's attachments without copying. Entries already present win, so when
// several skins are combined, the one added first decides a slot and name they have in common.
void spSkin_addSkin(spSkin* skin, const spSkin* other) {
  if (other == nullptr) return;
  // Without this, disposing of the combined skin would delete attachments that the other skin
  // deletes as well.
  skin->ownsAttachments = false;  // the attachments stay the data's
  for (const spSkinEntry& e : other->entries) {
    if (!spSkin_getAttachment(skin, e.slot, e.name.c_str())) skin->entries.push_back(e);
  }
}
void spAttachment_dispose(spAttachment* attachment) { delete attachment; }
