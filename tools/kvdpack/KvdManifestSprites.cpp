// The manifest's "sprites" array: frames are PNG files (or one strip cut into equal frames),
// decoded here into the RGBA pixels the sprite writer packs.
#include <png.h>

#include <algorithm>

#include "tools/kvdpack/KvdManifestReading.h"
#include "tools/kvdpack/KvdSequences.h"
#include "tools/kvdpack/KvdSprites.h"

namespace kvd {

namespace {

// Holds decoded pixels as rows from the top, four bytes each (red, green, blue, alpha) with no
// padding, so pixel (x, y) starts at byte (y * width + x) * 4. AddFrame relies on this layout.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// Uses libpng's simplified API in two steps: the first call reads only the header, the second
// decodes into a buffer sized from it. Asking for PNG_FORMAT_RGBA makes libpng convert palette,
// grey and 16-bit images, so callers see one layout.
bool DecodePng(const std::vector<uint8_t>& bytes, Image* out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
  image.format = PNG_FORMAT_RGBA;
  out->width = int(image.width);
  out->height = int(image.height);
  // The limit is tested before the buffer is allocated: the largest accepted image, 16384 by
  // 16384, takes 16384 * 16384 * 4 = 1 GiB, which still fits 32-bit size arithmetic. Returning
  // here skips the finishing call that would release libpng's state, hence the explicit
  // png_image_free.
  if (out->width <= 0 || out->height <= 0 || out->width > 16384 || out->height > 16384) {
    png_image_free(&image);
    return false;
  }
  out->rgba.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 asks for tightly packed rows. This call releases libpng's state whether it
  // succeeds or not.
  return png_image_finish_read(&image, nullptr, out->rgba.data(), 0, nullptr) != 0;
}

// Carries the error sink in its base and the asset folder by reference, so the folder string must
// outlive the reader. Its methods return false at the first problem, and by then the sprite may be
// partly filled.
struct SpriteReader : ManifestReader {
  const std::string& folder;

  bool Load(json_object* v, const std::string& where, Image* out) {
    if (!v || !json_object_is_type(v, json_type_string)) return Fail(where, "expected a file name");
    const std::string name = json_object_get_string(v);
    // A leading slash means the name is used as it stands. Otherwise it is joined to the folder
    // without a separator, so the folder must be empty or end in one: "art/" and "a.png" give
    // "art/a.png".
    const std::string path = !name.empty() && name[0] == '/' ? name : folder + name;
    std::vector<uint8_t> bytes;
    if (!ReadFile(path, &bytes)) return Fail(where, "cannot read " + path);
    if (!DecodePng(bytes, out)) return Fail(where, path + " is not a PNG image");
    return true;
  }

  // The frame of `width` columns from `left` of the image.
  bool AddFrame(Sprite* s, const Image& image, int left, int width, const std::string& where) {
    // The first frame sets the sprite's size and later ones must match it. Listed frames, strip
    // cuts and skeleton pages all pass through here, so one size holds across the three sources.
    if (s->frames.empty()) {
      s->width = width;
      s->height = image.height;
    } else if (width != s->width || image.height != s->height) {
      return Fail(where, "frames must share one size");
    }
    SpriteFrame f;
    f.rgba.resize(size_t(s->width) * size_t(s->height) * 4);
    for (int y = 0; y < s->height; ++y) {
      // Copies row by row because a strip's rows are longer than the frame's. With a 64-wide
      // image, left 32 and width 16, row 2 is read from byte (2 * 64 + 32) * 4 = 640 and written
      // at 2 * 16 * 4 = 128, 64 bytes long.
      std::memcpy(&f.rgba[size_t(y) * size_t(s->width) * 4],
                  &image.rgba[(size_t(y) * size_t(image.width) + size_t(left)) * 4], size_t(s->width) * 4);
    }
    s->frames.push_back(std::move(f));
    return true;
  }

  // Both keys are optional and may be combined: listed files come first, strip frames are appended
  // after them. With neither, the sprite gets no frames here and the call still succeeds.
  bool Frames(json_object* e, const std::string& at, Sprite* s) {
    if (json_object* list = Get(e, "frames")) {
      if (!json_object_is_type(list, json_type_array)) return Fail(at + ".frames", "expected an array");
      for (size_t i = 0; i < json_object_array_length(list); ++i) {
        const std::string where = at + ".frames[" + std::to_string(i) + "]";
        Image image;
        if (!Load(json_object_array_get_idx(list, i), where, &image) || !AddFrame(s, image, 0, image.width, where)) return false;
      }
    }
    if (json_object* strip = Get(e, "strip")) {
      const std::string where = at + ".strip";
      int32_t count = 1;
      Image image;
      if (!OnlyKeys(strip, where, {"file", "count"}) || !Int(strip, "count", where, &count) ||
          !Load(Get(strip, "file"), where + ".file", &image)) {
        return false;
      }
      // Zero and negative counts are treated as 1, which makes the whole image one frame and keeps
      // the division below valid.
      count = std::max(count, 1);
      // Columns left over on the right belong to no frame.
      const Image frame{image.width / count, image.height, {}};
      // Integer division gives 0 when there are more frames than columns, such as 3 columns for 4
      // frames.
      if (frame.width < 1) return Fail(where, "the strip is narrower than its frame count");
      for (int32_t i = 0; i < count; ++i) {
        if (!AddFrame(s, image, i * frame.width, frame.width, where)) return false;
      }
    }
    return true;
  }

  bool Text(json_object* v, const std::string& where, std::string* out) {
    if (!v || !json_object_is_type(v, json_type_string)) return Fail(where, "expected a file name");
    const std::string path = folder + json_object_get_string(v);
    std::vector<uint8_t> bytes;
    if (!ReadFile(path, &bytes)) return Fail(where, "cannot read " + path);
    out->assign(bytes.begin(), bytes.end());
    return true;
  }

  // {"json": "x.json", "atlas": "x.atlas", "pages": ["x.png", ...]}: the page images become the
  // sprite's frames (untrimmed, one size).
  bool Skeleton(json_object* v, const std::string& at, Sprite* s) {
    // The key is optional, and without it s->skeleton stays unset. Once it is given, "json",
    // "atlas" and "pages" are all required, though "pages" may be an empty array.
    if (v == nullptr) return true;
    SpriteSkeleton k;
    if (!OnlyKeys(v, at, {"json", "atlas", "pages"}) || !Text(Get(v, "json"), at + ".json", &k.json) ||
        !Text(Get(v, "atlas"), at + ".atlas", &k.atlas)) {
      return false;
    }
    json_object* pages = Get(v, "pages");
    if (!pages || !json_object_is_type(pages, json_type_array)) return Fail(at + ".pages", "expected an array");
    for (size_t i = 0; i < json_object_array_length(pages); ++i) {
      const std::string where = at + ".pages[" + std::to_string(i) + "]";
      Image image;
      if (!Load(json_object_array_get_idx(pages, i), where, &image) || !AddFrame(s, image, 0, image.width, where)) {
        return false;
      }
      // One size is recorded per page, in page order. One calls Frames first, so when the entry
      // also has frames of its own, page 0 is not frame 0.
      k.pageSizes.emplace_back(image.width, image.height);
    }
    s->skeleton = std::move(k);
    return true;
  }

  // Stores the position of the matching name, so the order of `names` defines the numbers:
  // "rotated" in the collision list gives 2. The comparison is case-sensitive, and a missing key
  // leaves `out` as the caller set it.
  bool Choice(json_object* e, const char* key, const std::string& at, std::initializer_list<const char*> names,
              int32_t* out) {
    json_object* v = Get(e, key);
    if (!v) return true;
    if (json_object_is_type(v, json_type_string)) {
      int32_t i = 0;
      for (const char* n : names) {
        if (std::strcmp(n, json_object_get_string(v)) == 0) {
          *out = i;
          return true;
        }
        ++i;
      }
    }
    // Reached by an unknown name and by a value that is not a string; both get the list of
    // accepted names.
    std::string list;
    for (const char* n : names) list += std::string(list.empty() ? "" : ", ") + "\"" + n + "\"";
    return Fail(at + "." + key, "expected one of " + list);
  }

  // Whole numbers are accepted too, so 30 and 30.0 read alike. A missing key keeps the value
  // already in `out`.
  bool Float(json_object* e, const char* key, const std::string& at, float* out) {
    json_object* v = Get(e, key);
    if (!v) return true;
    if (!json_object_is_type(v, json_type_int) && !json_object_is_type(v, json_type_double))
      return Fail(at + "." + key, "expected a number");
    *out = float(json_object_get_double(v));
    return true;
  }

  bool One(json_object* e, const std::string& at, Sprite* s) {
    // Unknown keys are refused before anything is read, so a new manifest key has to be added here
    // as well as handled below.
    if (!OnlyKeys(e, at, {"name", "frames", "strip", "origin", "bbox", "collision", "masks", "speed",
                          "speedType", "trim", "nineSlice", "group", "textureGroup", "recordVersion", "sequence",
                          "vector", "skeleton"})) {
      return false;
    }
    json_object* name = Get(e, "name");
    if (!name || !json_object_is_type(name, json_type_string)) return Fail(at + ".name", "expected a string");
    s->name = json_object_get_string(name);
    if (!Frames(e, at, s) || !Skeleton(Get(e, "skeleton"), at + ".skeleton", s)) return false;
    if (json_object* vector = Get(e, "vector")) {
      if (!json_object_is_type(vector, json_type_string)) return Fail(at + ".vector", "expected a file name");
      const std::string file = json_object_get_string(vector);
      const std::string path = !file.empty() && file[0] == '/' ? file : folder + file;
      // A file shorter than four bytes is reported the same way as one that cannot be read.
      if (!ReadFile(path, &s->vector) || s->vector.size() < 4) return Fail(at + ".vector", "cannot read " + path);
    }
    if (json_object* origin = Get(e, "origin")) {
      if (!json_object_is_type(origin, json_type_array) || json_object_array_length(origin) != 2)
        return Fail(at + ".origin", "expected [x, y]");
      s->originX = json_object_get_int(json_object_array_get_idx(origin, 0));
      s->originY = json_object_get_int(json_object_array_get_idx(origin, 1));
    }
    if (json_object* box = Get(e, "bbox")) {
      const std::string w = at + ".bbox";
      if (!OnlyKeys(box, w, {"mode", "left", "top", "right", "bottom"}) || !Int(box, "mode", w, &s->bboxMode) ||
          !Int(box, "left", w, &s->bboxLeft) || !Int(box, "top", w, &s->bboxTop) ||
          !Int(box, "right", w, &s->bboxRight) || !Int(box, "bottom", w, &s->bboxBottom)) {
        return false;
      }
      if (s->bboxMode < 0 || s->bboxMode > 2) return Fail(w + ".mode", "expected 0, 1 or 2");
    }
    // These are the values for missing keys, "precise" and "separate", since both are stored in
    // the sprite below whether or not the manifest names them.
    int32_t collision = 1, masks = 0;
    if (!Choice(e, "collision", at, {"rectangle", "precise", "rotated"}, &collision) ||
        !Choice(e, "masks", at, {"separate", "shared", "none"}, &masks) || !Float(e, "speed", at, &s->speed) ||
        !Int(e, "speedType", at, &s->speedType) || !Bool(e, "trim", at, &s->trim) ||
        !Int(e, "group", at, &s->group)) {
      return false;
    }
    if (json_object* group = Get(e, "textureGroup")) {
      if (!json_object_is_type(group, json_type_string)) return Fail(at + ".textureGroup", "expected a group name");
      s->textureGroup = json_object_get_string(group);
    }
    s->collision = collision;
    // The cast ties the order of the names given to Choice to the numeric values of Sprite::Masks;
    // change them together.
    s->masks = Sprite::Masks(masks);
    // Version 0 is a legal choice, so it cannot stand for "not given"; the field is assigned only
    // when the key exists.
    if (Get(e, "recordVersion")) {
      int32_t version = 0;
      if (!Int(e, "recordVersion", at, &version)) return false;
      if (version < 0 || version > 3) return Fail(at + ".recordVersion", "expected 0..3");
      s->recordVersion = version;
    }
    if (json_object* sequence = Get(e, "sequence")) {
      // The optional must hold a value before the parser can fill it in place through the pointer.
      s->sequence.emplace();
      if (!ParseManifestSequence(sequence, at + ".sequence", &*s->sequence, error)) return false;
    }
    if (json_object* nine = Get(e, "nineSlice")) {
      const std::string w = at + ".nineSlice";
      // Filled on the side and stored only after all checks pass. Without "tileModes" the modes
      // keep the defaults of SpriteNineSlice.
      SpriteNineSlice n;
      if (!OnlyKeys(nine, w, {"left", "top", "right", "bottom", "enabled", "tileModes"}) ||
          !Int(nine, "left", w, &n.left) || !Int(nine, "top", w, &n.top) || !Int(nine, "right", w, &n.right) ||
          !Int(nine, "bottom", w, &n.bottom) || !Bool(nine, "enabled", w, &n.enabled)) {
        return false;
      }
      if (json_object* modes = Get(nine, "tileModes")) {
        if (!json_object_is_type(modes, json_type_array) || json_object_array_length(modes) != 5)
          return Fail(w + ".tileModes", "expected five modes");
        for (size_t i = 0; i < 5; ++i) {
          const int32_t mode = json_object_get_int(json_object_array_get_idx(modes, i));
          if (mode < 0 || mode > 4) return Fail(w + ".tileModes", "a mode is 0..4");
          n.tileModes[i] = mode;
        }
      }
      s->nineSlice = n;
    }
    return true;
  }
};

}  // namespace

// Appends one image as a frame, so a sprite that already has frames accepts only an image of the
// same size.
bool LoadManifestImage(json_object* value, const std::string& folder, const std::string& where, Sprite* sprite,
                       std::string* error) {
  SpriteReader reader{{error}, folder};
  Image image;
  return reader.Load(value, where, &image) && reader.AddFrame(sprite, image, 0, image.width, where);
}

bool ParseManifestSprites(json_object* value, const std::string& folder,
                          std::optional<std::vector<std::optional<Sprite>>>* out, std::string* error) {
  SpriteReader reader{{error}, folder};
  return ReadManifestSlots(value, "sprites", out, error,
                           [&](json_object* e, const std::string& at, Sprite* s) { return reader.One(e, at, s); });
}

}  // namespace kvd
