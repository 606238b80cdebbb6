// The JSON manifest of a data file. Every key is checked: an unknown key, a value of the wrong
// type or a missing file is an error naming where it is, so a typing slip never yields a data file
// that silently lacks something. Slot records (objects, rooms) may carry "index", checked against
// their position, and "comment".
//
// {
//   "include": ["objects.json", "rooms.json"],  (files whose keys count as this file's own)
//   "header": {"formatVersion": 17, "layoutGeneration": 2, "gameName": "game", "displayName": "..",
//              "config": "Default", "gameId": 0, "windowWidth": 1280, "windowHeight": 720,
//              "windowFlags": 0, "lastInstanceId": 100000, "lastTileId": 10000000,
//              "debuggerOff": true, "featureMask": -1, "roomOrder": [0], "gameSpeed": 60},
//             (gameSpeed: frames per second; none: the speed of the room order's first room)
//   "options": {"layout": "new", "version": 2, "flags": {"showCursor": true, ...}, "flagBits": 0,
//               "windowColour": 0, "constants": [["@@DrawColour", "0xFF"], ["Name", null]]},
//   "scripts": [{"name": "ksl_Script_x", "code": 0}, null],
//   "globalInit": [0], "gameEnd": [1], "features": ["name"],
//   "code": ["ksl_Script_x", {"name": "...", "words": [0]}],
//   "variables": [{"name": "x", "kind": -1, "id": -1}],
//   "variableCounts": {"global": 0, "instance": 0, "third": 0},
//   "functions": ["name", {"name": "f", "refs": [[0, 4]]}],
//   "strings": ["text"],  (the string table's first entries, at these indices)
//   a code record may give "locals" and "args" (bytecode entries), "source" and "lines"
//   ([[code offset, source position], ...], written to "<name>.kvdebug"), a variable or function object
//   "refs": [[code index, word index of the instruction whose operand names it], ...]
//   "textures": [{"file": "page.png", "group": 0, "flags": 0, "external": false}],
//   "texturePageEntries": [0],
//   "embeddedImages": [{"name": "pt_shape_disk", "image": "disk.png"}, {"name": "x", "pageEntry": 0}],
//   "textureGroups": [{"name": "level", "directory": "groups", "extension": ".png",
//                      "loadType": 1, "textures": [0], "sprites": [], "fonts": [], "tilesets": []}],
//   "shaders": [{"name": "sh_a", "vertex": "a.vsh", "fragment": "a.fsh", "attributes": []}, null],
//   "sounds": [{"name": "snd_a", "file": "a.wav", "kind": "wav", "volume": 1, "group": 0}, null],
//   "audioGroups": ["audiogroup_default"],
//   "backgrounds": [{"name": "bg_a", "image": "a.png", "preload": false, "tileset": {...}}, null]
//                  (KvdBackgrounds.h),
//   "paths": [{"name": "pth_a", "kind": 0, "closed": false, "precision": 4,
//              "points": [[x, y, speed]]}, null],
//   "timelines": [{"name": "tl_a", "moments": [{"step": 10, "code": 0}]}, null],
//   "tags": [{"asset": "spr_a" | [type, index], "tags": ["a"]}],
//   "languages": {"keys": ["k"], "list": [{"name": "en", "region": "GB", "texts": ["t"]}]},
//   "effects": [{"name": "filter_x", "json": {"name": "filter_x", "type": "filter", "parameters": []}}]
// }
#include <json-c/json.h>

#include <cstring>
#include <initializer_list>

#include "tools/kvdpack/KvdBackgrounds.h"
#include "tools/kvdpack/KvdCurves.h"
#include "tools/kvdpack/KvdEmbeddedImages.h"
#include "tools/kvdpack/KvdExtensions.h"
#include "tools/kvdpack/KvdSequences.h"
#include "tools/kvdpack/KvdFonts.h"
#include "tools/kvdpack/KvdSprites.h"
#include "tools/kvdpack/KvdData.h"
#include "tools/kvdpack/KvdManifestInclude.h"
#include "tools/kvdpack/KvdManifestReading.h"
#include "tools/kvdpack/KvdObjects.h"
#include "tools/kvdpack/KvdPaths.h"
#include "tools/kvdpack/KvdRooms.h"
#include "tools/kvdpack/KvdShaders.h"
#include "tools/kvdpack/KvdSounds.h"
#include "tools/kvdpack/KvdEffects.h"
#include "tools/kvdpack/KvdTags.h"

namespace kvd {
namespace {

// Turns the merged JSON tree into a DataFile; the kinds of data without a method here go to the
// ParseManifest functions, which write to the same error string. Reading stops at the first failed
// check, and whatever was stored before it stays in the output, so a false result means the output
// is incomplete. The place given to Fail must start with the top-level key ("code[3].words"),
// because ErrorOrigin looks up the file by the text before the first '[', '.' or ':'.
struct Reader : ManifestReader {
  // The manifest's directory with its trailing slash, or empty when the path has no slash, so that
  // a relative file name can simply be appended: "data/" and "page.png" give "data/page.png".
  std::string folder;

  // An absent key counts as success and leaves *out as it was. Callers that need the text
  // therefore test the optional afterwards and report the missing name themselves. The string is
  // copied out of the JSON node, so it outlives the tree.
  bool Text(json_object* object, const char* key, const std::string& where,
            std::optional<std::string>* out) {
    json_object* v = Get(object, key);
    if (v == nullptr) return true;
    if (!json_object_is_type(v, json_type_string))
      return Fail(where + "." + key, "expected a string");
    *out = json_object_get_string(v);
    return true;
  }

  // To be called before json_object_array_length, which json-c defines for arrays only. A JSON
  // null is a null pointer in json-c, so it is refused here as well.
  bool Array(json_object* v, const std::string& where) {
    return json_object_is_type(v, json_type_array) || Fail(where, "expected an array");
  }

  // Appends without clearing, so callers hand in an empty list. A number written as 5.0 is a
  // double to json-c and is refused; the error names the element, as in "header.roomOrder[2]".
  bool IntList(json_object* v, const std::string& where, std::vector<int32_t>* out) {
    if (!Array(v, where)) return false;
    for (size_t i = 0; i < json_object_array_length(v); ++i) {
      json_object* e = json_object_array_get_idx(v, i);
      if (!json_object_is_type(e, json_type_int)) {
        return Fail(where + "[" + std::to_string(i) + "]", "expected an integer");
      }
      // Only the low 32 bits are kept. A code word written as 4294967295 becomes -1 here, and the
      // cast to uint32_t in CodeList turns it back into 0xFFFFFFFF, so either spelling gives the
      // same word.
      out->push_back(int32_t(json_object_get_int64(e)));
    }
    return true;
  }

  // The chain of reads stops at its first failure, so with several bad keys the error names the
  // first in the order of the chain, not in the order of the manifest. A new header key has to be
  // added both to the OnlyKeys list and to the reads.
  bool Header(json_object* v, kvd::Header* h) {
    const std::string w = "header";
    if (!OnlyKeys(v, w,
                  {"formatVersion", "layoutGeneration", "debuggerOff", "config", "gameName",
                   "displayName", "gameId", "lastInstanceId", "lastTileId", "windowWidth",
                   "windowHeight", "windowFlags", "featureMask", "roomOrder", "gameSpeed"})) {
      return false;
    }
    std::optional<std::string> gameName;
    if (!Int(v, "formatVersion", w, &h->formatVersion) ||
        !Int(v, "layoutGeneration", w, &h->layoutGeneration) ||
        !Bool(v, "debuggerOff", w, &h->debuggerOff) || !Text(v, "config", w, &h->configName) ||
        !Text(v, "gameName", w, &gameName) || !Text(v, "displayName", w, &h->displayName) ||
        !Int(v, "gameId", w, &h->gameId) || !Int(v, "lastInstanceId", w, &h->lastInstanceId) ||
        !Int(v, "lastTileId", w, &h->lastTileId) || !Int(v, "windowWidth", w, &h->windowWidth) ||
        !Int(v, "windowHeight", w, &h->windowHeight) ||
        !Int(v, "windowFlags", w, &h->windowFlags) || !Int(v, "featureMask", w, &h->featureMask)) {
      return false;
    }
    // Copied only when given, so a manifest without the key keeps the name the header already had.
    if (gameName) h->gameName = *gameName;
    if (h->formatVersion > 255) return Fail(w + ".formatVersion", "must be 0..255");
    if (json_object* speed = Get(v, "gameSpeed")) {
      if (!json_object_is_type(speed, json_type_int) && !json_object_is_type(speed, json_type_double))
        return Fail(w + ".gameSpeed", "expected a number");
      const double fps = json_object_get_double(speed);
      // Written as a negated range so that a NaN, for which every comparison is false, is refused
      // along with zero and negative speeds. 59.94 passes, 0 does not.
      if (!(fps > 0 && fps <= WAD_GAME_SPEED_MAX)) return Fail(w + ".gameSpeed", "must be above 0 and at most 1000000");
      h->gameSpeed = fps;
    }
    if (json_object* rooms = Get(v, "roomOrder"))
      return IntList(rooms, w + ".roomOrder", &h->roomOrder);
    return true;
  }

  // Changes only the bits whose names appear in the object. The others keep the value they had in
  // *flags, which Options has filled from "flagBits" beforehand.
  bool OptionFlags(json_object* v, uint64_t* flags) {
    struct Name {
      const char* key;
      uint32_t bit;
    };
    // Each entry pairs a manifest key with a bit position, not a mask. A new flag needs only a row
    // here, since the lookup and the unknown-flag error both work from this table.
    static constexpr Name kNames[] = {
        {"fullscreen", WadOptionBit::Fullscreen},
        {"audioGroups", WadOptionBit::AudioGroups},
        {"showCursor", WadOptionBit::ShowCursor},
        {"altEnterFullscreen", WadOptionBit::AltEnterFullscreen},
        {"freezeWhenInactive", WadOptionBit::FreezeWhenInactive},
        {"errorsEndGame", WadOptionBit::ErrorsEndGame},
        {"integerCollisionPositions", WadOptionBit::IntegerCollisionPositions},
        {"sandboxOff", WadOptionBit::SandboxOff},
        {"arrayCopyOnWrite", WadOptionBit::ArrayCopyOnWrite},
    };
    const std::string w = "options.flags";
    if (!json_object_is_type(v, json_type_object)) return Fail(w, "expected an object");
    json_object_object_foreach(v, key, value) {
      const Name* found = nullptr;
      // The loop runs to the end instead of stopping at a match; as the keys in the table are
      // distinct, the result is the same.
      for (const Name& n : kNames) found = std::strcmp(n.key, key) == 0 ? &n : found;
      if (found == nullptr) return Fail(w, std::string("unknown flag \"") + key + "\"");
      if (!json_object_is_type(value, json_type_boolean))
        return Fail(w + "." + key, "expected true or false");
      // The 64-bit one matters: shifting a plain int would not reach positions above 31. For
      // position 3 the mask is 8, so true turns 2 into 10 and false turns 10 back into 2.
      uint64_t bit = uint64_t(1) << found->bit;
      *flags = json_object_get_boolean(value) ? (*flags | bit) : (*flags & ~bit);
    }
    return true;
  }

  // Pairs are kept in manifest order and repeated names are not merged: each pair adds an entry of
  // its own.
  bool Constants(json_object* v, kvd::Options* o) {
    const std::string w = "options.constants";
    if (!Array(v, w)) return false;
    for (size_t i = 0; i < json_object_array_length(v); ++i) {
      json_object* pair = json_object_array_get_idx(v, i);
      std::string at = w + "[" + std::to_string(i) + "]";
      if (!json_object_is_type(pair, json_type_array) || json_object_array_length(pair) != 2) {
        return Fail(at, "expected [name, value]");
      }
      json_object* name = json_object_array_get_idx(pair, 0);
      json_object* value = json_object_array_get_idx(pair, 1);
      if (!json_object_is_type(name, json_type_string))
        return Fail(at, "the name must be a string");
      std::optional<std::string> text;
      // A JSON null arrives as a null pointer and leaves the text without a value, which keeps it
      // distinct from a constant whose value is the empty string.
      if (value != nullptr) {
        if (!json_object_is_type(value, json_type_string))
          return Fail(at, "the value must be a string or null");
        text = json_object_get_string(value);
      }
      o->constants.emplace_back(json_object_get_string(name), text);
    }
    return true;
  }

  // Reads the plain values first and the nested "flags" and "constants" after them. That order is
  // needed because "flagBits" overwrites the whole flag word, while the named flags adjust single
  // bits of it.
  bool Options(json_object* v, kvd::Options* o) {
    const std::string w = "options";
    if (!OnlyKeys(v, w, {"layout", "version", "flags", "flagBits", "windowColour", "constants"})) {
      return false;
    }
    std::optional<std::string> layout;
    if (!Text(v, "layout", w, &layout) || !Int(v, "version", w, &o->version) ||
        !Int(v, "flagBits", w, &o->flags) || !Int(v, "windowColour", w, &o->windowColour)) {
      return false;
    }
    if (layout && *layout != "new" && *layout != "old")
      return Fail(w + ".layout", "expected \"new\" or \"old\"");
    // Without a "layout" key this is false, so the new layout is the default.
    o->oldLayout = layout && *layout == "old";
    // With "flagBits" and "flags" both given, a named flag wins over the same bit in "flagBits",
    // whether it sets or clears it.
    if (json_object* flags = Get(v, "flags"); flags && !OptionFlags(flags, &o->flags)) return false;
    if (json_object* c = Get(v, "constants"); c && !Constants(c, o)) return false;
    return true;
  }

  // A script's index is its position in the array, so a null entry still adds a Script, one
  // without a name, and the scripts after it keep their numbers.
  bool Scripts(json_object* v, std::vector<Script>* out) {
    if (!Array(v, "scripts")) return false;
    for (size_t i = 0; i < json_object_array_length(v); ++i) {
      json_object* e = json_object_array_get_idx(v, i);
      std::string at = "scripts[" + std::to_string(i) + "]";
      Script s;
      if (e != nullptr) {
        if (!OnlyKeys(e, at, {"name", "code"}) || !Text(e, "name", at, &s.name) ||
            !Int(e, "code", at, &s.codeIndex)) {
          return false;
        }
        // An object without a name is an error rather than an empty slot, so a forgotten "name"
        // can't pass for a deliberate null.
        if (!s.name) return Fail(at, "a script needs a name (null makes an empty slot)");
      }
      out->push_back(s);
    }
    return true;
  }

  // Unlike the scripts array, this has no empty slots: a null entry fails the string check. It
  // serves "features", "strings" and "audioGroups", and `where` supplies the key for the error
  // text.
  bool Names(json_object* v, const std::string& where, std::vector<std::string>* out) {
    if (!Array(v, where)) return false;
    for (size_t i = 0; i < json_object_array_length(v); ++i) {
      json_object* e = json_object_array_get_idx(v, i);
      if (!json_object_is_type(e, json_type_string)) {
        return Fail(where + "[" + std::to_string(i) + "]", "expected a string");
      }
      out->push_back(json_object_get_string(e));
    }
    return true;
  }

  // An entry is either a bare name, which gives a record with nothing but that name set, or an
  // object with its bytecode and debug data. Refs later checks word positions against these
  // records, so this list must be complete before variables and functions are read.
  bool CodeList(json_object* v, std::vector<Code>* out) {
    if (!Array(v, "code")) return false;
    for (size_t i = 0; i < json_object_array_length(v); ++i) {
      json_object* e = json_object_array_get_idx(v, i);
      std::string at = "code[" + std::to_string(i) + "]";
      Code c;
      if (json_object_is_type(e, json_type_string)) {
        c.name = json_object_get_string(e);
      } else {
        std::optional<std::string> name;
        int32_t locals = 0, args = 0;
        std::optional<std::string> source;
        if (!OnlyKeys(e, at, {"name", "words", "locals", "args", "source", "lines"}) ||
            !Text(e, "name", at, &name) || !Text(e, "source", at, &source) ||
            !Int(e, "locals", at, &locals) || !Int(e, "args", at, &args)) {
          return false;
        }
        // Both counts are read as 32-bit values and tested before they are narrowed to 16 bits;
        // otherwise 65536 would be stored as 0.
        if (locals < 0 || locals > 0xFFFF) return Fail(at + ".locals", "expected 0 to 65535");
        if (args < 0 || args > 0xFFFF) return Fail(at + ".args", "expected 0 to 65535");
        c.locals = uint16_t(locals);
        c.argWord = uint16_t(args);
        if (!name) return Fail(at, "a code record needs a name");
        c.name = *name;
        std::vector<int32_t> words;
        if (json_object* w = Get(e, "words"); w && !IntList(w, at + ".words", &words)) return false;
        // IntList delivers signed values; the cast keeps their bits, so -1 becomes 0xFFFFFFFF.
        for (int32_t word : words) c.words.push_back(uint32_t(word));
        if (source) c.source = *source;
        if (json_object* l = Get(e, "lines"); l && !Lines(l, at + ".lines", &c.lines)) return false;
      }
      out->push_back(c);
    }
    return true;
  }

  // "lines": [[code offset, source position], ...], in ascending code offset.
  bool Lines(json_object* v, const std::string& where, std::vector<CodeLine>* out) {
    if (!Array(v, where)) return false;
    for (size_t i = 0; i < json_object_array_length(v); ++i) {
      const std::string at = where + "[" + std::to_string(i) + "]";
      std::vector<int32_t> pair;
      if (!IntList(json_object_array_get_idx(v, i), at, &pair)) return false;
      // The size is tested first, which is what makes reading pair[0] and pair[1] valid. Zero is
      // allowed for both.
      if (pair.size() != 2 || pair[0] < 0 || pair[1] < 0) {
        return Fail(at, "expected [code offset, source position]");
      }
      // Strictly ascending, so a repeated offset fails too: [[0, 0], [8, 15], [8, 20]] is refused
      // at index 2. The first pair has nothing to compare with, and the test relies on *out having
      // been empty at the start.
      if (!out->empty() && pair[0] <= out->back().codeOffset) return Fail(at, "code offsets must ascend");
      out->push_back(CodeLine{pair[0], pair[1]});
    }
    return true;
  }

  // "refs": places in the code whose operand word (the word after the instruction) names the entry.
  bool Refs(json_object* e, const std::string& at, const std::vector<Code>* code,
            std::vector<Reference>* out) {
    // The key is optional, and an entry without it keeps an empty list of references.
    json_object* v = Get(e, "refs");
    if (v == nullptr) return true;
    if (!Array(v, at + ".refs")) return false;
    for (size_t i = 0; i < json_object_array_length(v); ++i) {
      const std::string where = at + ".refs[" + std::to_string(i) + "]";
      json_object* r = json_object_array_get_idx(v, i);
      if (!json_object_is_type(r, json_type_array) || json_object_array_length(r) != 2 ||
          !json_object_is_type(json_object_array_get_idx(r, 0), json_type_int) ||
          !json_object_is_type(json_object_array_get_idx(r, 1), json_type_int)) {
        return Fail(where, "expected [code index, word index]");
      }
      // The numbers stay 64 bits wide until both range checks are done, so a huge value is refused
      // instead of wrapping round to an index that happens to exist.
      const int64_t c = json_object_get_int64(json_object_array_get_idx(r, 0));
      const int64_t w = json_object_get_int64(json_object_array_get_idx(r, 1));
      // `code` is null when the manifest has no "code" key, and then any reference at all is an
      // error.
      if (code == nullptr || c < 0 || c >= int64_t(code->size())) return Fail(where, "no such code record");
      // The operand is the word after the instruction, so the last word of a record can't be
      // named. With 5 words, 0 to 3 are accepted and 4 is refused; a record without words accepts
      // none.
      if (w < 0 || w + 1 >= int64_t((*code)[size_t(c)].words.size())) {
        return Fail(where, "the word and its operand lie outside the code record");
      }
      out->push_back(Reference{uint32_t(c), uint32_t(w)});
    }
    return true;
  }

  // A bare string is short for an object with only a name. `code` is passed on for checking the
  // references and may be null as long as there are none.
  bool Functions(json_object* v, const std::vector<Code>* code, std::vector<Function>* out) {
    if (!Array(v, "functions")) return false;
    for (size_t i = 0; i < json_object_array_length(v); ++i) {
      json_object* e = json_object_array_get_idx(v, i);
      const std::string at = "functions[" + std::to_string(i) + "]";
      Function f;
      if (json_object_is_type(e, json_type_string)) {
        f.name = json_object_get_string(e);
      } else {
        std::optional<std::string> name;
        if (!json_object_is_type(e, json_type_object)) return Fail(at, "expected a name or an object");
        if (!OnlyKeys(e, at, {"name", "refs"}) || !Text(e, "name", at, &name) ||
            !Refs(e, at, code, &f.references)) {
          return false;
        }
        if (!name) return Fail(at, "a function needs a name");
        f.name = *name;
      }
      out->push_back(f);
    }
    return true;
  }

  // Entries are objects only, with no short form as functions have. Names may repeat, since
  // nothing here compares one variable with another.
  bool Variables(json_object* v, const std::vector<Code>* code, std::vector<Variable>* out) {
    if (!Array(v, "variables")) return false;
    for (size_t i = 0; i < json_object_array_length(v); ++i) {
      json_object* e = json_object_array_get_idx(v, i);
      std::string at = "variables[" + std::to_string(i) + "]";
      Variable var;
      std::optional<std::string> name;
      if (!OnlyKeys(e, at, {"name", "kind", "id", "refs"}) || !Text(e, "name", at, &name) ||
          !Int(e, "kind", at, &var.kind) || !Int(e, "id", at, &var.id) ||
          !Refs(e, at, code, &var.references)) {
        return false;
      }
      if (!name) return Fail(at, "a variable needs a name");
      var.name = *name;
      out->push_back(var);
    }
    return true;
  }

  // Image bytes are stored as read from the file, without decoding. The file is optional, so a
  // record can consist of its numbers alone, for instance with an explicit width and height.
  bool Textures(json_object* v, std::vector<Texture>* out) {
    if (!Array(v, "textures")) return false;
    for (size_t i = 0; i < json_object_array_length(v); ++i) {
      json_object* e = json_object_array_get_idx(v, i);
      std::string at = "textures[" + std::to_string(i) + "]";
      Texture t;
      std::optional<std::string> file;
      // -1 stands for "not given", so that an explicit 0 can still be told apart from a missing
      // key.
      int32_t width = -1, height = -1;
      if (!OnlyKeys(e, at,
                    {"file", "group", "flags", "keptValue", "external", "width", "height"}) ||
          !Text(e, "file", at, &file) || !Int(e, "group", at, &t.group) ||
          !Int(e, "flags", at, &t.flags) || !Int(e, "keptValue", at, &t.keptValue) ||
          !Bool(e, "external", at, &t.external) || !Int(e, "width", at, &width) ||
          !Int(e, "height", at, &height)) {
        return false;
      }
      if (file) {
        // A path that begins with a slash is used as it stands; any other is taken relative to the
        // manifest's folder, not to the working directory.
        std::string path = file->size() && (*file)[0] == '/' ? *file : folder + *file;
        if (!ReadFile(path, &t.data)) return Fail(at + ".file", "cannot read " + path);
        // A PNG names its size in the IHDR chunk.
        static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        // 24 bytes is the least that holds both numbers: the 8-byte signature, the chunk's 4-byte
        // length and 4-byte type, then 4 bytes each of width and height. A file in another format
        // is accepted but leaves the size to the explicit keys.
        if (t.data.size() >= 24 && std::memcmp(t.data.data(), kPng, 8) == 0) {
          auto be = [&](size_t at) {
            return int32_t(t.data[at] << 24 | t.data[at + 1] << 16 | t.data[at + 2] << 8 |
                           t.data[at + 3]);
          };
          // PNG numbers are big-endian: the bytes 0, 0, 4, 0 at offset 16 give a width of 1024.
          t.width = int16_t(be(16));
          t.height = int16_t(be(20));
        }
      }
      // Applied after the PNG header is read, so an explicit size overrides the picture's own. The
      // two are independent: giving only the width leaves the height as found.
      if (width >= 0) t.width = int16_t(width);
      if (height >= 0) t.height = int16_t(height);
      out->push_back(std::move(t));
    }
    return true;
  }

  // The member lists hold indices exactly as written; they are not compared with the textures,
  // sprites, fonts or tilesets of the manifest here.
  bool TextureGroups(json_object* v, std::vector<TextureGroup>* out) {
    if (!Array(v, "textureGroups")) return false;
    for (size_t i = 0; i < json_object_array_length(v); ++i) {
      json_object* e = json_object_array_get_idx(v, i);
      std::string at = "textureGroups[" + std::to_string(i) + "]";
      TextureGroup g;
      std::optional<std::string> name;
      if (!OnlyKeys(e, at,
                    {"name", "directory", "extension", "loadType", "textures", "sprites", "fonts",
                     "tilesets"}) ||
          !Text(e, "name", at, &name) || !Text(e, "directory", at, &g.directory) ||
          !Text(e, "extension", at, &g.extension) || !Int(e, "loadType", at, &g.loadType)) {
        return false;
      }
      if (!name) return Fail(at, "a texture group needs a name");
      g.name = *name;
      // The pointers lead into this round's `g`, so the lists must be filled before it is moved
      // into *out.
      const std::pair<const char*, std::vector<int32_t>*> lists[] = {
          {"textures", &g.textures}, {"sprites", &g.sprites}, {"fonts", &g.fonts},
          {"tilesets", &g.tilesets}};
      for (const auto& [key, list] : lists) {
        if (json_object* l = Get(e, key); l && !IntList(l, at + "." + key, list)) return false;
      }
      out->push_back(std::move(g));
    }
    return true;
  }

  // The keys were checked against kManifestKeys when the includes were merged.
  bool Manifest(json_object* root, DataFile* d) {
    if (json_object* v = Get(root, "header"); v && !Header(v, &d->header)) return false;
    // The optional is created before its contents are read. A key with an empty value therefore
    // gives an empty section, while an absent key leaves the optional unset; the same holds for
    // the sections below that call emplace.
    if (json_object* v = Get(root, "options")) {
      d->options.emplace();
      if (!Options(v, &*d->options)) return false;
    }
    if (json_object* v = Get(root, "scripts")) {
      d->scripts.emplace();
      if (!Scripts(v, &*d->scripts)) return false;
    }
    if (json_object* v = Get(root, "globalInit")) {
      d->globalInit.emplace();
      if (!IntList(v, "globalInit", &*d->globalInit)) return false;
    }
    if (json_object* v = Get(root, "gameEnd")) {
      d->gameEnd.emplace();
      if (!IntList(v, "gameEnd", &*d->gameEnd)) return false;
    }
    if (json_object* v = Get(root, "features")) {
      d->features.emplace();
      if (!Names(v, "features", &*d->features)) return false;
    }
    if (json_object* v = Get(root, "code")) {
      d->code.emplace();
      if (!CodeList(v, &*d->code)) return false;
    }
    if (json_object* v = Get(root, "variables")) {
      d->variables.emplace();
      // "code" has been read by now, whatever the order of the keys in the manifest; moving this
      // above it would make every reference fail as "no such code record". The functions depend on
      // it in the same way.
      if (!Variables(v, d->code ? &*d->code : nullptr, &*d->variables)) return false;
    }
    if (json_object* v = Get(root, "variableCounts")) {
      const std::string w = "variableCounts";
      if (!OnlyKeys(v, w, {"global", "instance", "third"}) ||
          !Int(v, "global", w, &d->variableGlobalCount) ||
          !Int(v, "instance", w, &d->variableInstanceCount) ||
          !Int(v, "third", w, &d->variableThirdCount)) {
        return false;
      }
    }
    if (json_object* v = Get(root, "functions")) {
      d->functions.emplace();
      if (!Functions(v, d->code ? &*d->code : nullptr, &*d->functions)) return false;
    }
    if (json_object* v = Get(root, "strings")) {
      d->strings.emplace();
      if (!Names(v, "strings", &*d->strings)) return false;
    }
    if (json_object* v = Get(root, "textures")) {
      d->textures.emplace();
      if (!Textures(v, &*d->textures)) return false;
    }
    if (json_object* v = Get(root, "texturePageEntries")) {
      std::vector<int32_t> pages;
      if (!IntList(v, "texturePageEntries", &pages)) return false;
      // Created only after the whole list has been read, so a bad element leaves the section
      // unset. Each value is then narrowed to 16 bits.
      d->pageEntries.emplace();
      for (int32_t p : pages) d->pageEntries->push_back(int16_t(p));
    }
    // These parsers receive the error string itself, so their messages reach LoadManifest by the
    // same route as the ones from Fail.
    if (json_object* v = Get(root, "objects"); v && !ParseManifestObjects(v, &d->objects, error)) return false;
    if (json_object* v = Get(root, "rooms"); v && !ParseManifestRooms(v, &d->rooms, error)) return false;
    if (json_object* v = Get(root, "shaders"); v && !ParseManifestShaders(v, folder, &d->shaders, error))
      return false;
    if (json_object* v = Get(root, "curves"); v && !ParseManifestCurves(v, &d->curves, error)) return false;
    if (json_object* v = Get(root, "extensions"); v && !ParseManifestExtensions(v, &d->extensions, error))
      return false;
    if (json_object* v = Get(root, "sequences"); v && !ParseManifestSequences(v, &d->sequences, error)) return false;
    if (json_object* v = Get(root, "fonts"); v && !ParseManifestFonts(v, folder, &d->fonts, error)) return false;
    if (json_object* v = Get(root, "sprites"); v && !ParseManifestSprites(v, folder, &d->sprites, error))
      return false;
    if (json_object* v = Get(root, "backgrounds"); v && !ParseManifestBackgrounds(v, folder, &d->backgrounds, error))
      return false;
    if (json_object* v = Get(root, "embeddedImages");
        v && !ParseManifestEmbeddedImages(v, folder, &d->embeddedImages, error))
      return false;
    if (json_object* v = Get(root, "sounds"); v && !ParseManifestSounds(v, folder, &d->sounds, error))
      return false;
    if (json_object* v = Get(root, "audioGroups")) {
      d->audioGroups.emplace();
      if (!Names(v, "audioGroups", &*d->audioGroups)) return false;
    }
    if (json_object* v = Get(root, "paths"); v && !ParseManifestPaths(v, &d->paths, error)) return false;
    if (json_object* v = Get(root, "timelines"); v && !ParseManifestTimeLines(v, &d->timelines, error)) return false;
    if (json_object* v = Get(root, "textureGroups")) {
      d->textureGroups.emplace();
      if (!TextureGroups(v, &*d->textureGroups)) return false;
    }
    // After every asset list: tagged assets may be named.
    if (json_object* v = Get(root, "tags"); v && !ParseManifestTags(v, *d, &d->tags, error)) return false;
    if (json_object* v = Get(root, "languages"); v && !ParseManifestLanguages(v, &d->languages, error)) return false;
    if (json_object* v = Get(root, "effects"); v && !ParseManifestEffects(v, &d->effects, error)) return false;
    return true;
  }
};

}  // namespace

// Parses the file, merges its includes into one tree and reads that. When the file can't be
// parsed, *out is left untouched; after a later failure it may be partly filled, so only a true
// result makes it usable.
bool LoadManifest(const std::string& path, DataFile* out, std::string* error) {
  json_object* root = ParseJsonFile(path, error);
  if (root == nullptr) return false;
  size_t slash = path.find_last_of('/');
  // The folder is cut just after the last slash: "game/data.json" gives "game/", and "data.json"
  // gives an empty folder.
  Reader reader{{error}, slash == std::string::npos ? std::string() : path.substr(0, slash + 1)};
  *out = DataFile{};
  // Filled by the merge with the file each included key came from, and needed afterwards to name
  // the right file in an error.
  KeyOrigins origins;
  bool ok = MergeManifestIncludes(root, path, reader.folder, &origins, error);
  if (ok) {
    ok = reader.Manifest(root, out);
    // Only errors from reading get the file name put in front here; those from merging already
    // carry it. A bad word in an included file reads like "code.json: code[3].words[2]: ...".
    if (!ok) *error = ErrorOrigin(*error, origins, path) + ": " + *error;
  }
  // Releases the whole tree, on success and failure alike. From the parse onwards there must be no
  // return before this line.
  json_object_put(root);
  return ok;
}

}  // namespace kvd
