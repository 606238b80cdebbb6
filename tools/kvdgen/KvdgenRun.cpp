#include "tools/kvdgen/KvdgenRun.h"

#include <json-c/json.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "tools/kvdgen/KvdgenCharacters.h"
#include "tools/kvdgen/KvdgenFamilies.h"
#include "tools/kvdgen/KvdgenFontDescriptions.h"
#include "tools/kvdgen/KvdgenImage.h"
#include "tools/kvdgen/KvdgenMusic.h"
#include "tools/kvdgen/KvdgenSound.h"
#include "tools/kvdgen/KvdgenTextureGroups.h"
#include "tools/kvdgen/KvdgenTexts.h"
#include "tools/kvdgen/KvdgenTilesets.h"
#include "tools/kvdpack/KvdData.h"
#include "tools/kvdpack/KvdFonts.h"
#include "tools/kvdpack/KvdManifestInclude.h"
#include "tools/kvdpack/KvdManifestReading.h"

namespace fs = std::filesystem;

namespace kvdgen {
namespace {

// A manifest file of one kind: {"<kind>": [records]}, each record read by `one`.
struct KindFile : kvd::ManifestReader {
  std::string path;
  json_object* root = nullptr;

  ~KindFile() {
    if (root) json_object_put(root);
  }

  template <typename One>
  bool Each(const char* kind, One one) {
    root = kvd::ParseJsonFile(path, error);
    if (root == nullptr) return false;
    if (!OnlyKeys(root, path, {kind})) return false;
    json_object* list = Get(root, kind);
    if (list == nullptr || !json_object_is_type(list, json_type_array)) return Fail(path, std::string(kind) + ": expected an array");
    for (size_t i = 0; i < json_object_array_length(list); ++i) {
      json_object* e = json_object_array_get_idx(list, i);
      std::string at = path + ": " + kind + "[" + std::to_string(i) + "]";
      if (!json_object_is_type(e, json_type_object)) return Fail(at, "expected an object");
      if (!one(e, at, int32_t(i))) return false;
    }
    return true;
  }

  bool Text(json_object* e, const char* key, const std::string& at, std::string* out) {
    json_object* v = Get(e, key);
    if (v == nullptr || json_object_is_type(v, json_type_null)) return true;
    if (!json_object_is_type(v, json_type_string)) return Fail(at + "." + key, "expected a string");
    *out = json_object_get_string(v);
    return true;
  }

  bool Index(json_object* e, const std::string& at, int32_t position) {
    int32_t index = -1;
    if (!Int(e, "index", at, &index)) return false;
    if (index != position) return Fail(at + ".index", "must be the slot's position " + std::to_string(position));
    return true;
  }
};

// The builder's manifest of the pictures just made ({"sprites": [...]}, a null per unused slot):
// each slot's strip by its path from the manifest's folder, cut into its frames, with its origin; a slot whose mask
// comes from the pixels collides precisely, the others by their box.
bool WriteSpriteManifest(const GenerateOptions& o, const std::vector<SpriteSlot>& slots,
                         const std::vector<std::pair<int32_t, int32_t>>& origins, int32_t slotCount,
                         std::string* error) {
  json_object* list = json_object_new_array();
  for (int32_t i = 0; i < slotCount; ++i) json_object_array_add(list, nullptr);
  const fs::path folder = "sprites";
  for (size_t k = 0; k < slots.size(); ++k) {
    const SpriteSlot& slot = slots[k];
    char name[16];
    std::snprintf(name, sizeof name, "%04d.png", int(slot.index));
    json_object* strip = json_object_new_object();
    json_object_object_add(strip, "file", json_object_new_string((folder / name).c_str()));
    json_object_object_add(strip, "count", json_object_new_int(slot.frames));
    json_object* e = json_object_new_object();
    const std::string spriteName = slot.name.empty() ? "sprite_" + std::to_string(slot.index) : slot.name;
    json_object_object_add(e, "name", json_object_new_string(spriteName.c_str()));
    json_object_object_add(e, "strip", strip);
    json_object_object_add(e, "textureGroup", json_object_new_string(TextureGroupOf(slot).c_str()));
    json_object* origin = json_object_new_array();
    json_object_array_add(origin, json_object_new_int(origins[k].first));
    json_object_array_add(origin, json_object_new_int(origins[k].second));
    json_object_object_add(e, "origin", origin);
    json_object_object_add(e, "collision", json_object_new_string(slot.pixelMask ? "precise" : "rectangle"));
    if (!slot.pixelMask) {
      // A slot that collides by its box collides by its whole frame: the clear margins of a
      // placeholder picture never shrink a button's or a die's area.
      json_object* box = json_object_new_object();
      json_object_object_add(box, "mode", json_object_new_int(1));
      for (const char* side : {"left", "top"}) json_object_object_add(box, side, json_object_new_int(0));
      json_object_object_add(box, "right", json_object_new_int(slot.width - 1));
      json_object_object_add(box, "bottom", json_object_new_int(slot.height - 1));
      json_object_object_add(e, "bbox", box);
    }
    json_object_object_add(e, "masks", json_object_new_string(slot.pixelMask ? "separate" : "none"));
    // A backdrop's layers are mostly clear above their ridges and each covers the whole view:
    // stored trimmed to their box of non-clear pixels, they are drawn without the clear rows.
    // So are a scene's props, one small prop a frame of the scene's size.
    const Picture picture = Classify(slot);
    if (picture.family == Family::Backdrop || (picture.family == Family::Prop && slot.label.find("scene") != std::string::npos)) {
      json_object_object_add(e, "trim", json_object_new_boolean(1));
    }
    json_object_array_put_idx(list, size_t(slot.index), e);
  }
  json_object* root = json_object_new_object();
  json_object_object_add(root, "sprites", list);
  const std::string path = (fs::path(o.outFolder) / "sprites.json").string();
  const bool written = json_object_to_file_ext(path.c_str(), root, JSON_C_TO_STRING_PLAIN) == 0;
  json_object_put(root);
  if (!written && error) *error = "cannot write " + path;
  return written;
}

// The English texts of the data folder (LOC_EN.txt), by id: the words a picture may show.
std::map<int32_t, std::string> EnglishTexts(const std::string& dataFolder) {
  std::map<int32_t, std::string> texts;
  std::ifstream in(dataFolder + "/LOC_EN.txt");
  std::string line;
  while (std::getline(in, line)) {
    const size_t eq = line.find(" = \"");
    if (eq == std::string::npos || eq == 0 || !std::isdigit(static_cast<unsigned char>(line[0]))) continue;
    const size_t close = line.rfind('"');
    if (close <= eq + 3) continue;
    texts[std::atoi(line.c_str())] = line.substr(eq + 4, close - eq - 4);
  }
  return texts;
}

// What a picture shows beyond its name: its family ("picture"), a word on it ("label", placed by
// "labelAt"), the names of its frames from the English texts ("labelTexts": [first id, step];
// "frameTexts": [[frame, id], ...] names the frames the game shows under another text) and the
// rarity of each frame ("rarities": one digit a frame).
bool PictureKeys(KindFile& file, json_object* e, const std::string& at, const std::map<int32_t, std::string>& texts,
                 SpriteSlot* slot) {
  if (!file.Text(e, "picture", at, &slot->picture) || !file.Text(e, "label", at, &slot->label) ||
      !file.Text(e, "labelAt", at, &slot->labelAt) ||
      !file.Text(e, "rarities", at, &slot->rarities)) {
    return false;
  }
  if (json_object* l = file.Get(e, "labelTexts")) {
    if (!json_object_is_type(l, json_type_array) || json_object_array_length(l) != 2)
      return file.Fail(at + ".labelTexts", "expected [first text id, step]");
    const int32_t first = json_object_get_int(json_object_array_get_idx(l, 0));
    const int32_t step = json_object_get_int(json_object_array_get_idx(l, 1));
    for (int32_t f = 0; f < slot->frames; ++f) {
      const auto it = texts.find(first + f * step);
      slot->frameLabels.push_back(it == texts.end() ? "" : it->second);
    }
  }
  if (json_object* l = file.Get(e, "frameTexts")) {
    const std::string where = at + ".frameTexts";
    if (!json_object_is_type(l, json_type_array) || slot->frameLabels.empty())
      return file.Fail(where, "expected [[frame, text id], ...] beside \"labelTexts\"");
    for (size_t i = 0; i < json_object_array_length(l); ++i) {
      json_object* pair = json_object_array_get_idx(l, i);
      if (!json_object_is_type(pair, json_type_array) || json_object_array_length(pair) != 2)
        return file.Fail(where, "expected [frame, text id] pairs");
      const int32_t frame = json_object_get_int(json_object_array_get_idx(pair, 0));
      const auto it = texts.find(json_object_get_int(json_object_array_get_idx(pair, 1)));
      if (frame < 0 || frame >= slot->frames) return file.Fail(where, "frame " + std::to_string(frame) + " is past the strip");
      if (it == texts.end()) return file.Fail(where, "no English text for frame " + std::to_string(frame));
      slot->frameLabels[size_t(frame)] = it->second;
    }
  }
  if (json_object* n = file.Get(e, "nineSlice")) {
    if (json_object_is_type(n, json_type_array) && json_object_array_length(n) == 4) {
      for (size_t i = 0; i < 4; ++i) slot->nineSlice.push_back(json_object_get_int(json_object_array_get_idx(n, i)));
    }
  }
  return true;
}

// Every used sprite slot of the data folder's sprites.json, with its origin. A mask taken from
// the pixels: "precise", or the slot another sprite names as its mask ("sprite 1083"), whose
// picture is then the collision shape.
struct SpriteSlots {
  std::vector<SpriteSlot> slots;
  std::vector<std::pair<int32_t, int32_t>> origins;  // per slot in `slots`
  int32_t slotCount = 0;
};

bool ReadSprites(const std::string& dataFolder, SpriteSlots* out, std::string* error) {
  KindFile file{{error}, dataFolder + "/sprites.json"};
  const std::map<int32_t, std::string> texts = EnglishTexts(dataFolder);
  std::set<int32_t> maskSprites;
  bool ok = file.Each("sprites", [&](json_object* e, const std::string& at, int32_t position) {
    out->slotCount = position + 1;
    SpriteSlot slot;
    bool unused = false;
    std::string mask;
    if (!file.OnlyKeys(e, at,
                       {"index", "name", "unused", "width", "height", "frames", "origin", "mask", "bbox",
                        "nineSlice", "white", "picture", "label", "labelAt", "labelTexts", "frameTexts", "rarities", "comment"}) ||
        !file.Index(e, at, position) || !file.Text(e, "name", at, &slot.name) ||
        !file.Bool(e, "unused", at, &unused) || !file.Int(e, "width", at, &slot.width) ||
        !file.Int(e, "height", at, &slot.height) || !file.Int(e, "frames", at, &slot.frames) ||
        !file.Text(e, "mask", at, &mask) || !file.Bool(e, "white", at, &slot.white)) {
      return false;
    }
    if (unused) return true;
    if (slot.width <= 0 || slot.height <= 0 || slot.width > 4096 || slot.height > 4096)
      return file.Fail(at, "the size must be 1..4096 a side");
    if (slot.frames <= 0 || slot.frames > 1024) return file.Fail(at + ".frames", "must be 1..1024");
    slot.index = position;
    slot.pixelMask = mask == "precise";
    if (!PictureKeys(file, e, at, texts, &slot)) return false;
    if (!slot.picture.empty() && !IsFamilyName(slot.picture)) return file.Fail(at + ".picture", "no family \"" + slot.picture + "\"");
    std::pair<int32_t, int32_t> origin{0, 0};
    if (json_object* o = file.Get(e, "origin")) {
      if (!json_object_is_type(o, json_type_array) || json_object_array_length(o) != 2)
        return file.Fail(at + ".origin", "expected [x, y]");
      origin = {json_object_get_int(json_object_array_get_idx(o, 0)), json_object_get_int(json_object_array_get_idx(o, 1))};
    }
    out->origins.push_back(origin);
    if (mask.rfind("sprite ", 0) == 0) maskSprites.insert(int32_t(std::atoi(mask.c_str() + 7)));
    out->slots.push_back(slot);
    return true;
  });
  for (SpriteSlot& slot : out->slots) slot.pixelMask = slot.pixelMask || maskSprites.count(slot.index) != 0;
  return ok;
}

bool Sprites(const GenerateOptions& o, const SpriteSlots& read, std::string* error) {
  const fs::path folder = fs::path(o.outFolder) / "sprites";
  std::error_code ec;
  fs::create_directories(folder, ec);
  for (const SpriteSlot& slot : read.slots) {
    char name[16];
    std::snprintf(name, sizeof name, "%04d.png", int(slot.index));
    if (!WritePng((folder / name).string(), DrawSpriteStrip(slot), error)) return false;
  }
  return WriteSpriteManifest(o, read.slots, read.origins, read.slotCount, error);
}

// What a figure or portrait is drawn as, after its family's name: a figure's body plan, a
// portrait's face.
std::string DrawnAs(const Picture& picture) {
  if (picture.family == Family::Portrait) return " face";
  if (picture.family != Family::Figure) return "";
  std::string who = picture.subject;
  if (who.size() > 6 && who.compare(who.size() - 6, 6, "_chibi") == 0) who.resize(who.size() - 6);
  return std::string(" ") + PlanName(BuildOf(who).character.plan);
}

// The families' lines: "sprite <index> <family>" per used slot (a figure's with its body plan, a
// portrait's "face"), "tileset <index> <family>" per
// tile set of tilesets.json (none without one).
bool FamilyLines(const std::string& dataFolder, const SpriteSlots& read, std::string* lines, std::string* error) {
  for (const SpriteSlot& slot : read.slots) {
    const Picture picture = Classify(slot);
    *lines += "sprite " + std::to_string(slot.index) + " " + FamilyName(picture.family) + DrawnAs(picture) + "\n";
  }
  const std::string path = dataFolder + "/tilesets.json";
  if (!fs::exists(path)) return true;
  json_object* root = kvd::ParseJsonFile(path, error);
  if (root == nullptr) return false;
  json_object* list = nullptr;
  if (json_object_object_get_ex(root, "backgrounds", &list) && json_object_is_type(list, json_type_array)) {
    for (size_t i = 0; i < json_object_array_length(list); ++i) {
      json_object* e = json_object_array_get_idx(list, i);
      json_object* name = nullptr;
      json_object* tileset = nullptr;
      if (e == nullptr || !json_object_object_get_ex(e, "tileset", &tileset) || !json_object_object_get_ex(e, "name", &name)) continue;
      *lines += "tileset " + std::to_string(i) + " " + TilesetFamily(json_object_get_string(name)) + "\n";
    }
  }
  json_object_put(root);
  return true;
}

// The game's name as the data's header gives it (game.json's "header"."gameName"); empty when the
// folder has no such file or name.
std::string GameName(const std::string& dataFolder) {
  const std::string path = dataFolder + "/game.json";
  if (!fs::exists(path)) return "";
  std::string ignored;
  json_object* root = kvd::ParseJsonFile(path, &ignored);
  json_object* header = nullptr;
  json_object* name = nullptr;
  std::string text;
  if (root != nullptr && json_object_object_get_ex(root, "header", &header) &&
      json_object_object_get_ex(header, "gameName", &name) && json_object_is_type(name, json_type_string)) {
    text = json_object_get_string(name);
  }
  if (root != nullptr) json_object_put(root);
  return text;
}

// The image shrunk to size x size by averaging the source pixels each target pixel covers, colour
// weighted by alpha (so clear pixels lend no colour to the edges).
Image Shrink(const Image& from, int32_t size) {
  Image to;
  to.width = to.height = size;
  to.rgba.assign(size_t(size) * size_t(size) * 4, 0);
  const double step = double(from.width) / size;
  for (int32_t y = 0; y < size; ++y) {
    for (int32_t x = 0; x < size; ++x) {
      double sum[4] = {0, 0, 0, 0}, area = 0;
      for (int32_t sy = int32_t(y * step); sy < std::min(from.height, int32_t(std::ceil((y + 1) * step))); ++sy) {
        const double wy = std::min<double>(sy + 1, (y + 1) * step) - std::max<double>(sy, y * step);
        for (int32_t sx = int32_t(x * step); sx < std::min(from.width, int32_t(std::ceil((x + 1) * step))); ++sx) {
          const double w = wy * (std::min<double>(sx + 1, (x + 1) * step) - std::max<double>(sx, x * step));
          const uint8_t* p = &from.rgba[(size_t(sy) * size_t(from.width) + size_t(sx)) * 4];
          for (int32_t c = 0; c < 3; ++c) sum[c] += w * p[c] * p[3];
          sum[3] += w * p[3];
          area += w;
        }
      }
      uint8_t* q = &to.rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
      for (int32_t c = 0; c < 3; ++c) q[c] = sum[3] > 0 ? uint8_t(std::lround(sum[c] / sum[3])) : 0;
      q[3] = area > 0 ? uint8_t(std::lround(sum[3] / area)) : 0;
    }
  }
  return to;
}

// The desktop's icons: the game's logo (the slot named "spr_logo") drawn square at the largest
// size, then shrunk for each smaller one (drawn small, its die and letters would lose their
// shape), laid out as the icon theme lays them. A data folder without a logo or a game name has
// none.
bool Icons(const GenerateOptions& o, const SpriteSlots& read, std::string* error) {
  const auto logo = std::find_if(read.slots.begin(), read.slots.end(),
                                 [](const SpriteSlot& slot) { return slot.name == "spr_logo"; });
  const std::string name = GameName(o.dataFolder);
  if (logo == read.slots.end() || name.empty()) return true;
  if (name.find('/') != std::string::npos) return *error = o.dataFolder + "/game.json: header.gameName: a bare name is expected", false;
  SpriteSlot icon = *logo;
  icon.width = icon.height = *std::max_element(std::begin(kIconSizes), std::end(kIconSizes));
  icon.frames = 1;
  const Image drawn = DrawSpriteStrip(icon);
  for (const int32_t size : kIconSizes) {
    const std::string box = std::to_string(size) + "x" + std::to_string(size);
    const fs::path folder = fs::path(o.outFolder) / "icons" / box / "apps";
    std::error_code ec;
    fs::create_directories(folder, ec);
    const Image image = size == drawn.width ? drawn : Shrink(drawn, size);
    if (!WritePng((folder / (name + ".png")).string(), image, error)) return false;
  }
  return true;
}

bool Fonts(const GenerateOptions& o, std::string* error) {
  KindFile file{{error}, o.dataFolder + "/fonts.json"};
  const fs::path folder = fs::path(o.outFolder) / "fonts";
  std::error_code ec;
  fs::create_directories(folder, ec);
  std::set<std::string> copied;
  return file.Each("fonts", [&](json_object* e, const std::string& at, int32_t position) {
    std::string name, font;
    FontSlot slot;
    if (!file.OnlyKeys(e, at, {"index", "name", "unused", "file", "size", "bold", "glyphFrom", "comment"}) ||
        !file.Index(e, at, position) || !file.Text(e, "file", at, &font) || !file.Text(e, "name", at, &name) ||
        !file.Bool(e, "bold", at, &slot.bold)) {
      return false;
    }
    if (!kvd::ParseGlyphFrom(e, &slot.glyphFrom)) return file.Fail(at + ".glyphFrom", "expected [[code, from], ...]");
    if (json_object* size = file.Get(e, "size")) slot.size = float(json_object_get_double(size));
    if (font.empty()) return true;
    if (font.find('/') != std::string::npos) return file.Fail(at + ".file", "a bare font file name is expected");
    // The font folder given, else the system's fonts (the Debian packages scripts/setup installs).
    fs::path from = fs::path(o.fontFolder) / font;
    if (o.fontFolder.empty() || !fs::is_regular_file(from)) from = kvd::FindSystemFont(font);
    if (from.empty()) return file.Fail(at + ".file", "cannot find " + font + " (did scripts/setup install its package?)");
    if (copied.insert(font).second) {
      fs::copy_file(from, folder / font, fs::copy_options::overwrite_existing, ec);
      if (ec) return file.Fail(at + ".file", "cannot copy " + from.string());
    }
    if (name.empty()) return true;
    slot.name = name;
    slot.file = from.string();
    return WriteFontDescription(slot, o.outFolder, error);
  });
}

// The builder's manifest of the sound slots marked "packed" ({"sounds": [...]}, a null for every
// other slot): each one's placeholder tone by its path from the manifest's folder, as a WAV sound
// (a music slot's tune as Ogg Vorbis).
// The path is stored in the data file as the sound's file name: nothing of the build folder is.
bool WriteSoundManifest(const GenerateOptions& o, const std::vector<std::pair<int32_t, std::string>>& packed,
                        const std::set<int32_t>& music, int32_t slotCount, std::string* error) {
  json_object* list = json_object_new_array();
  for (int32_t i = 0; i < slotCount; ++i) json_object_array_add(list, nullptr);
  const fs::path folder = "sounds";
  for (const auto& [index, name] : packed) {
    const bool ogg = music.count(index) > 0;
    char file[16];
    std::snprintf(file, sizeof file, ogg ? "%04d.ogg" : "%04d.wav", int(index));
    json_object* e = json_object_new_object();
    const std::string soundName = name.empty() ? "sound_" + std::to_string(index) : name;
    json_object_object_add(e, "name", json_object_new_string(soundName.c_str()));
    json_object_object_add(e, "file", json_object_new_string((folder / file).c_str()));
    json_object_object_add(e, "kind", json_object_new_string(ogg ? "ogg" : "wav"));
    json_object_array_put_idx(list, size_t(index), e);
  }
  json_object* root = json_object_new_object();
  json_object_object_add(root, "sounds", list);
  const std::string path = (fs::path(o.outFolder) / "sounds.json").string();
  const bool written = json_object_to_file_ext(path.c_str(), root, JSON_C_TO_STRING_PLAIN) == 0;
  json_object_put(root);
  if (!written && error) *error = "cannot write " + path;
  return written;
}

// Every sound slot in use gets a short tone of its own; the slots marked "packed" go into the
// data file with it.
bool Sounds(const GenerateOptions& o, std::string* error) {
  KindFile file{{error}, o.dataFolder + "/sounds.json"};
  const fs::path folder = fs::path(o.outFolder) / "sounds";
  std::error_code ec;
  fs::create_directories(folder, ec);
  std::vector<std::pair<int32_t, std::string>> packed;
  std::vector<MusicJob> tunes;
  std::set<int32_t> music;
  std::map<std::string, MusicJob> tuneByName;
  std::map<int32_t, std::string> tuneNames;
  int32_t slotCount = 0;
  const bool ok = file.Each("sounds", [&](json_object* e, const std::string& at, int32_t position) {
    slotCount = position + 1;
    std::string name;
    bool unused = false, pack = false;
    int32_t seconds = 0;
    if (!file.OnlyKeys(e, at, {"index", "name", "unused", "packed", "music", "seconds", "comment"}) ||
        !file.Index(e, at, position) || !file.Text(e, "name", at, &name) || !file.Bool(e, "unused", at, &unused) ||
        !file.Bool(e, "packed", at, &pack) || !file.Int(e, "seconds", at, &seconds)) {
      return false;
    }
    if (seconds < 0 || seconds > 600) return file.Fail(at + ".seconds", "a length from 0 to 600 seconds");
    if (unused) return pack ? file.Fail(at + ".packed", "an unused slot is not packed") : true;
    if (json_object* tune = file.Get(e, "music")) {
      MusicJob job{position, {}};
      const std::string where = at + ".music";
      if (!file.OnlyKeys(tune, where, {"tempo", "bars", "key", "pilot"}) || !file.Int(tune, "tempo", where, &job.recipe.tempo) ||
          !file.Int(tune, "bars", where, &job.recipe.bars) || !file.Int(tune, "key", where, &job.recipe.key) ||
          !file.Int(tune, "pilot", where, &job.recipe.pilot)) {
        return false;
      }
      job.recipe.intro = name.size() > 5 && name.compare(name.size() - 5, 5, "_open") == 0;
      tunes.push_back(job);
      tuneByName[name] = job;
      tuneNames[position] = name;
      music.insert(position);
      if (pack) packed.emplace_back(position, name);
      return true;
    }
    char wav[16];
    std::snprintf(wav, sizeof wav, "%04d.wav", int(position));
    const std::string out = (folder / wav).string();
    if (!kvd::WriteFile(out, PlaceholderSound(position, name.rfind("mus_", 0) == 0, seconds))) {
      return file.Fail(at, "cannot write " + out);
    }
    if (pack) packed.emplace_back(position, name);
    return true;
  });
  if (!ok || !WriteMusic(tunes, folder.string(), error)) return false;
  // The sound test's tracks: each loop with the intro of its name.
  std::vector<SoundTestTrack> tracks;
  for (const MusicJob& job : tunes) {
    const std::string& name = tuneNames[job.index];
    if (name.size() <= 5 || name.compare(name.size() - 5, 5, "_loop") != 0) continue;
    SoundTestTrack track{job, false, {}};
    auto intro = tuneByName.find(name.substr(0, name.size() - 5) + "_open");
    if (intro != tuneByName.end()) track.hasIntro = true, track.intro = intro->second;
    tracks.push_back(track);
  }
  if (!tracks.empty()) {
    const fs::path kv = fs::path(o.outFolder) / "kv";
    fs::create_directories(kv, ec);
    if (!WriteSoundTestLevels(tracks, folder.string(), (kv / "soundtest_levels.txt").string(), error)) return false;
  }
  return WriteSoundManifest(o, packed, music, slotCount, error);
}

bool Texts(const GenerateOptions& o, std::string* error) {
  KindFile file{{error}, o.dataFolder + "/texts.json"};
  std::vector<TextId> texts;
  bool ok = file.Each("texts", [&](json_object* e, const std::string& at, int32_t) {
    TextId t;
    t.id = -1;
    if (!file.OnlyKeys(e, at, {"id", "text", "placeholders", "comment"}) || !file.Int(e, "id", at, &t.id) ||
        !file.Text(e, "text", at, &t.text)) {
      return false;
    }
    if (json_object* list = file.Get(e, "placeholders")) {
      if (!json_object_is_type(list, json_type_array)) return file.Fail(at + ".placeholders", "expected an array");
      for (size_t i = 0; i < json_object_array_length(list); ++i) {
        json_object* p = json_object_array_get_idx(list, i);
        if (!json_object_is_type(p, json_type_string)) return file.Fail(at + ".placeholders", "expected strings");
        t.placeholders.push_back(json_object_get_string(p));
      }
    }
    texts.push_back(std::move(t));
    return true;
  });
  std::string contents;
  if (!ok) return false;
  if (!LocalisedTextFile(texts, &contents, error)) return *error = file.path + ": " + *error, false;
  const std::string out = o.outFolder + "/LOC_EN.txt";
  if (!kvd::WriteFile(out, std::vector<uint8_t>(contents.begin(), contents.end())))
    return *error = out + ": cannot write", false;
  return true;
}

}  // namespace

bool Families(const std::string& dataFolder, std::string* lines, std::string* error) {
  SpriteSlots read;
  return ReadSprites(dataFolder, &read, error) && FamilyLines(dataFolder, read, lines, error);
}

bool Generate(const GenerateOptions& options, std::string* error) {
  std::error_code ec;
  fs::create_directories(options.outFolder, ec);
  SpriteSlots read;
  std::string families;
  if (!ReadSprites(options.dataFolder, &read, error) || !Sprites(options, read, error) ||
      !Icons(options, read, error) || !FamilyLines(options.dataFolder, read, &families, error)) {
    return false;
  }
  const std::string out = (fs::path(options.outFolder) / "families.txt").string();
  if (!kvd::WriteFile(out, std::vector<uint8_t>(families.begin(), families.end()))) return *error = out + ": cannot write", false;
  return Fonts(options, error) && Sounds(options, error) && Texts(options, error) && Tilesets(options, error);
}

}  // namespace kvdgen
