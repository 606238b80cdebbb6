// The default game data: every manifest under data/ against the inventory's facts (every slot at
// its index and name, parents, persistence, frame counts, sizes), the rulings of its conflicts,
// and a run of kvrun on the packed file that reaches the first room.
#include <gtest/gtest.h>
#include <json-c/json.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Run/FrameTick.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/kvdpack/KvdManifestTestSupport.h"
#include "tools/kvdgen/KvdgenFontDescriptions.h"
#include "tools/kvdgen/KvdgenImage.h"
#include "tools/kvdpack/KvdData.h"
#include "tools/kvdpack/KvdManifestInclude.h"

namespace fs = std::filesystem;

namespace {

const std::string kData = test_paths::Source("data/");

// The slots each kind's code names by index; assets named only by text come after them.
const std::map<std::string, int> kSlots = {{"objects", 98}, {"rooms", 9},  {"sprites", 1084},
                                           {"sounds", 207}, {"fonts", 7},  {"shaders", 6},
                                           {"curves", 7},   {"sequences", 1}, {"tilesets", 8}};

struct Json {
  json_object* root = nullptr;
  explicit Json(const std::string& path) {
    std::string error;
    root = kvd::ParseJsonFile(path, &error);
    EXPECT_NE(root, nullptr) << error;
  }
  ~Json() {
    if (root) json_object_put(root);
  }
  Json(const Json&) = delete;
  Json& operator=(const Json&) = delete;
};

json_object* Get(json_object* o, const char* key) {
  json_object* v = nullptr;
  return o && json_object_object_get_ex(o, key, &v) ? v : nullptr;
}
bool IsNull(json_object* v) { return v == nullptr || json_object_is_type(v, json_type_null); }
std::string Text(json_object* v) { return IsNull(v) ? std::string() : json_object_get_string(v); }
std::string Show(json_object* v) { return IsNull(v) ? "null" : json_object_to_json_string(v); }

size_t Length(json_object* list) { return list ? json_object_array_length(list) : 0; }
json_object* At(json_object* list, size_t i) { return json_object_array_get_idx(list, i); }

// The inventory entry's name of another asset resolved to its index (a name or an index).
int IndexOf(json_object* kind, json_object* ref) {
  if (IsNull(ref)) return -1;
  if (json_object_is_type(ref, json_type_int)) return json_object_get_int(ref);
  for (size_t i = 0; i < Length(kind); ++i) {
    if (Text(Get(At(kind, i), "name")) == Text(ref)) return json_object_get_int(Get(At(kind, i), "index"));
  }
  ADD_FAILURE() << "no asset named " << Text(ref);
  return -2;
}

class DefaultData : public ::testing::Test {
 protected:
  Json inventory{kData + "inventory.json"};
  json_object* Kind(const char* kind) { return Get(inventory.root, kind); }
};

TEST_F(DefaultData, EveryKindHoldsEverySlotAtItsIndexWithTheInventorysName) {
  const std::map<std::string, std::string> files = {
      {"objects", "objects.json"}, {"rooms", "rooms.json"},     {"sprites", "sprites.json"},
      {"sounds", "sounds.json"},   {"fonts", "fonts.json"},     {"shaders", "shaders.json"},
      {"curves", "curves.json"},   {"sequences", "sequences.json"}, {"tilesets", "tilesets.json"}};
  for (const auto& [kind, slots] : kSlots) {
    Json manifest(kData + files.at(kind));
    // Tile sets are the builder's backgrounds; an empty slot there is null.
    json_object* records = Get(manifest.root, kind == "tilesets" ? "backgrounds" : kind.c_str());
    ASSERT_NE(records, nullptr) << kind;
    ASSERT_GE(Length(records), size_t(slots)) << kind << ": every slot of the range is listed";
    for (size_t i = 0; i < Length(records); ++i) {
      if (kind == "tilesets" && IsNull(At(records, i))) continue;
      EXPECT_EQ(json_object_get_int(Get(At(records, i), "index")), int(i)) << kind << " slot " << i;
    }
    json_object* entries = Kind(kind.c_str());
    std::vector<bool> known(Length(records), false);
    for (size_t e = 0; e < Length(entries); ++e) {
      json_object* entry = At(entries, e);
      const int index = json_object_get_int(Get(entry, "index"));
      ASSERT_GE(index, 0) << kind;
      ASSERT_LT(size_t(index), Length(records)) << kind << " " << index;
      known[size_t(index)] = true;
      json_object* record = At(records, size_t(index));
      const std::string at = kind + " " + std::to_string(index);
      if (!IsNull(Get(entry, "name"))) {
        EXPECT_EQ(Text(Get(record, "name")), Text(Get(entry, "name"))) << at;
      }
      EXPECT_EQ(Get(record, "unused"), nullptr) << at << ": a slot the inventory knows is in use";
      const bool ours = json_object_get_boolean(Get(entry, "index_ours"));
      EXPECT_EQ(ours, index >= slots) << at << ": indices after the range are ours, and only they";
      if (ours) {
        EXPECT_NE(Text(Get(record, "comment")).find("index ours"), std::string::npos) << at;
      }
    }
    for (size_t i = 0; i < known.size(); ++i) {
      if (known[i]) continue;
      json_object* record = At(records, i);
      EXPECT_LT(int(i), slots) << kind << " " << i << ": no slot of our own without an asset";
      EXPECT_TRUE(IsNull(Get(record, "name"))) << kind << " " << i << ": an unused slot keeps a minimal entry";
    }
  }
}

TEST_F(DefaultData, ObjectsKeepTheirParentsPersistenceDepthAndSprite) {
  Json manifest(kData + "objects.json");
  json_object* records = Get(manifest.root, "objects");
  json_object* objects = Kind("objects");
  for (size_t e = 0; e < Length(objects); ++e) {
    json_object* entry = At(objects, e);
    json_object* record = At(records, size_t(json_object_get_int(Get(entry, "index"))));
    const std::string at = Text(Get(entry, "name"));
    json_object* parent = Get(record, "parent");
    EXPECT_EQ(IsNull(parent) ? -1 : json_object_get_int(parent), IndexOf(objects, Get(entry, "parent"))) << at;
    EXPECT_EQ(json_object_get_boolean(Get(record, "persistent")), json_object_get_boolean(Get(entry, "persistent"))) << at;
    if (!IsNull(Get(entry, "depth"))) {
      EXPECT_EQ(Show(Get(record, "depth")), Show(Get(entry, "depth"))) << at;
    }
    if (!IsNull(Get(entry, "visible"))) {
      EXPECT_EQ(Get(record, "visible") == nullptr || json_object_get_boolean(Get(record, "visible")),
                json_object_get_boolean(Get(entry, "visible"))) << at;
    }
    if (!IsNull(Get(entry, "sprite")) && !json_object_is_type(Get(entry, "sprite"), json_type_string)) {
      EXPECT_EQ(Show(Get(record, "sprite")), Show(Get(entry, "sprite"))) << at;
    }
  }
  // The facts later code relies on, stated outright.
  EXPECT_EQ(Text(Get(At(records, 76), "name")), "obj_control");
  EXPECT_TRUE(json_object_get_boolean(Get(At(records, 76), "persistent")));
  EXPECT_EQ(Text(Get(At(records, 83), "name")), "obj_hearts");
  EXPECT_EQ(json_object_get_int(Get(At(records, 83), "parent")), 84);  // obj_btn
  // The life panels and the wound buttons' overlay are made once per run and outlive its rooms.
  EXPECT_TRUE(json_object_get_boolean(Get(At(records, 83), "persistent")));
  EXPECT_TRUE(json_object_get_boolean(Get(At(records, 44), "persistent")));
  EXPECT_EQ(Get(At(records, 86), "parent"), nullptr);  // the greed pointer takes no pointer input
}

TEST_F(DefaultData, RoomsAndSpritesKeepTheirStatedSizesSpeedsAndFrames) {
  Json rooms(kData + "rooms.json"), sprites(kData + "sprites.json");
  const std::pair<json_object*, json_object*> kinds[] = {{Kind("rooms"), Get(rooms.root, "rooms")},
                                                         {Kind("sprites"), Get(sprites.root, "sprites")}};
  for (const auto& [entries, records] : kinds) {
    for (size_t e = 0; e < Length(entries); ++e) {
      json_object* entry = At(entries, e);
      const int index = json_object_get_int(Get(entry, "index"));
      json_object* record = At(records, size_t(index));
      for (const char* key : {"width", "height", "speed", "frames", "origin", "mask", "bbox"}) {
        if (!IsNull(Get(entry, key))) {
          EXPECT_EQ(Show(Get(record, key)), Show(Get(entry, key))) << key << " of " << index;
        }
      }
      if (json_object_get_boolean(Get(entry, "persistent"))) {
        EXPECT_TRUE(json_object_get_boolean(Get(record, "persistent"))) << "room " << index;
      }
    }
  }
  EXPECT_EQ(json_object_get_int(Get(At(Get(sprites.root, "sprites"), 229), "frames")), 22);  // as ruled
}

// Pictures the game draws round or beside a caption, each sized to the room its layout leaves:
// too large, one lies over the caption's first letters; too small (the default 16 x 16), the
// caption runs out of it.
TEST_F(DefaultData, PicturesRoundOrBesideACaptionFitTheRoomItsLayoutLeaves) {
  Json sprites(kData + "sprites.json");
  struct Room {
    int sprite;
    int minWidth, maxWidth, minHeight, maxHeight;
    const char* where;
  };
  const Room rooms[] = {
      {943, 2, 5, 9, 17, "a connecting attack's sign: from its frame's edge (frame x + 20) to the row's name (+ 25), a row high"},
      {115, 60, 68, 17, 19, "a lit attack row's outline: from 7 pixels before the row to its lit end (x + 61), a row high and a pixel round"},
      {61, 8, 14, 8, 14, "the ATK warning: from 3 pixels right of the hero's value to the stat's name, and 14 pixels before the tooltip's warning text"},
      {438, 8, 14, 8, 14, "the DEF warning, as the ATK one"},
      {492, 8, 14, 8, 14, "the SPD warning, as the ATK one"},
      {278, 8, 14, 8, 14, "the stamina warning, as the ATK one"},
      {425, 8, 13, 10, 17, "an attack row's number: from 15 pixels before the hero's row to its frame (x - 2), a row high"},
      {43, 8, 14, 8, 14, "the run summary's closing sign: centred 16 pixels before its line, on the line and above the spoils row"},
      {80, 38, 45, 27, 30, "the bottom bar's stamina plate: from x + 51 past the stamina's value (centred at x + 83), from y + 1 down past the full-stamina label under it (y + 16 to y + 26)"},
      {404, 9, 13, 17, 22, "the attack column's back piece: from 2 pixels in to the rows' frames (the numbers' strip), a slot high and the top piece's 5-pixel cap"},
      {2, 70, 80, 106, 111, "the battle's stat panel (from y 2): under its five rows down to the stamina's (its text to 107) and the full-stamina label over that row (87 to 95), and out of sight at its hidden y (-114) with its shadow 3 lower"},
      {305, 70, 80, 106, 111, "the stat panel's shadow, as the panel"},
      {1000, 14, 20, 8, 10, "the sound test's polyphony plate: under its two digits (at 3 and 9), clear of the label (at 21), as high as the digits' line, not a box beside the label's first letters"},
  };
  for (const Room& room : rooms) {
    json_object* record = At(Get(sprites.root, "sprites"), size_t(room.sprite));
    ASSERT_FALSE(IsNull(Get(record, "width"))) << room.sprite << " keeps the default size: " << room.where;
    const int w = json_object_get_int(Get(record, "width")), h = json_object_get_int(Get(record, "height"));
    EXPECT_TRUE(w >= room.minWidth && w <= room.maxWidth) << room.sprite << " is " << w << " wide: " << room.where;
    EXPECT_TRUE(h >= room.minHeight && h <= room.maxHeight) << room.sprite << " is " << h << " high: " << room.where;
  }
}

// The town's talk button, drawn at (240, 226), stands between the panel of a hovered house above
// it (the inn's and the shop's reach down to y 221) and the bag's row under it (from y 235).
TEST_F(DefaultData, TheTownsTalkButtonStandsBetweenTheHousesPanelsAndTheBagsRow) {
  constexpr int kSprTalk = 96, kTalkY = 226, kPanelsBottom = 221, kBagRowTop = 235;
  Json sprites(kData + "sprites.json");
  json_object* record = At(Get(sprites.root, "sprites"), size_t(kSprTalk));
  const int top = kTalkY - json_object_get_int(At(Get(record, "origin"), 1));
  const int bottom = top + json_object_get_int(Get(record, "height"));
  EXPECT_GT(top, kPanelsBottom) << "the button's top under the houses' panels";
  EXPECT_LE(bottom, kBagRowTop) << "the button's bottom over the bag's row";
}

// The town's bobbing quest signs (standing on their point, 7 pixels up and down) stand clear of
// the houses' names as the pictures paint them: a sign over a name hides its letters. The houses
// stand where the town places them; the signs where each house and the talk button (at 240, 226)
// put theirs.
TEST_F(DefaultData, TheTownsQuestSignsStandClearOfTheHousesNames) {
  constexpr int kSprSign = 829, kBob = 7;
  Json sprites(kData + "sprites.json");
  json_object* records = Get(sprites.root, "sprites");
  struct Painted {
    kvdgen::Image strip;
    int width, height, originX, originY;
    // Opaque in the first frame (a house's plain look): (r, g, b) of 255 each for white only.
    bool At(int x, int y, bool white) const {
      if (x < 0 || y < 0 || x >= width || y >= height) return false;
      const uint8_t* p = &strip.rgba[(size_t(y) * size_t(strip.width) + size_t(x)) * 4];
      return p[3] == 255 && (!white || (p[0] == 255 && p[1] == 255 && p[2] == 255));
    }
  };
  const auto paint = [&](int sprite) {
    json_object* record = At(records, size_t(sprite));
    kvdgen::SpriteSlot slot;
    slot.index = sprite;
    slot.width = json_object_get_int(Get(record, "width"));
    slot.height = json_object_get_int(Get(record, "height"));
    slot.frames = json_object_get_int(Get(record, "frames"));
    slot.picture = Text(Get(record, "picture"));
    slot.label = Text(Get(record, "label"));
    slot.labelAt = Text(Get(record, "labelAt"));
    return Painted{kvdgen::DrawSpriteStrip(slot), slot.width, slot.height,
                   json_object_get_int(At(Get(record, "origin"), 0)), json_object_get_int(At(Get(record, "origin"), 1))};
  };
  const Painted sign = paint(kSprSign);
  const struct House {
    int sprite, x, y;
    const char* name;
  } houses[] = {{850, -10, 86, "shop"}, {489, 150, -44, "inn"}, {529, 358, 44, "witch"},
                {812, 10, 14, "bank"},  {468, 284, 6, "smithy"}, {619, 0, 0, "elevator"}};
  const struct Sign {
    int x, y;
    const char* whose;
  } signs[] = {{48, 86, "the shop's"},  {235, 21, "the inn's"},     {415, 94, "the witch's"},     {85, 9, "the bank's"},
               {354, 16, "the smithy's"}, {230, 155, "the elevator's"}, {230, 176, "the talk button's"}};
  for (const House& house : houses) {
    const Painted picture = paint(house.sprite);
    const int left = house.x - picture.originX, top = house.y - picture.originY;
    int letters = 0;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        if (!picture.At(x, y, true)) continue;
        ++letters;
        for (const Sign& at : signs) {
          bool under = false;
          for (int bob = -kBob; bob <= kBob && !under; ++bob) {
            under = sign.At(left + x - at.x + sign.originX, top + y - at.y - bob + sign.originY, false);
          }
          EXPECT_FALSE(under) << at.whose << " quest sign over the " << house.name << "'s name at (" << left + x
                              << ", " << top + y << ")";
          if (under) return;
        }
      }
    }
    EXPECT_GT(letters, 0) << "the " << house.name << " names itself";
  }
}

TEST_F(DefaultData, EveryConflictHasARulingAndEveryTextIdALine) {
  json_object* conflicts = Kind("conflicts");
  ASSERT_GT(Length(conflicts), 0u);
  for (size_t i = 0; i < Length(conflicts); ++i) {
    EXPECT_FALSE(Text(Get(At(conflicts, i), "ruling")).empty()) << Show(Get(At(conflicts, i), "what"));
  }
  Json texts(kData + "texts.json");
  std::map<int, std::string> placeholders;
  json_object* records = Get(texts.root, "texts");
  for (size_t i = 0; i < Length(records); ++i) {
    placeholders[json_object_get_int(Get(At(records, i), "id"))] = Show(Get(At(records, i), "placeholders"));
  }
  json_object* ids = Kind("text_ids");
  ASSERT_GT(Length(ids), 0u);
  for (size_t i = 0; i < Length(ids); ++i) {
    const int id = json_object_get_int(Get(At(ids, i), "id"));
    ASSERT_EQ(placeholders.count(id), 1u) << "text " << id;
    json_object* wanted = Get(At(ids, i), "placeholders");
    EXPECT_EQ(placeholders[id], Length(wanted) ? Show(wanted) : "null") << "text " << id;
  }
}

// An empty shader slot makes no entry in the shader table, so every later handle would be one
// less than the slot the game's code names it by: every slot up to the last named one has its
// program.
TEST_F(DefaultData, EveryShaderSlotTheGameNamesCarriesItsProgram) {
  Json manifest(kData + "shaders.json");
  json_object* records = Get(manifest.root, "shaders");
  ASSERT_GE(Length(records), size_t(kSlots.at("shaders")));
  for (size_t i = 0; i < size_t(kSlots.at("shaders")); ++i) {
    json_object* record = At(records, i);
    EXPECT_FALSE(IsNull(Get(record, "vertex")) || IsNull(Get(record, "fragment"))) << "shader slot " << i;
  }
}

TEST_F(DefaultData, TheTopManifestPacksTheObjectsAndRoomsInOrder) {
  kvd::DataFile data;
  std::string error;
  ASSERT_TRUE(kvd::LoadManifest(kData + "game.json", &data, &error)) << error;
  ASSERT_TRUE(data.objects && data.rooms);
  Json objects(kData + "objects.json");
  ASSERT_EQ(data.objects->size(), Length(Get(objects.root, "objects")));
  EXPECT_EQ(*(*data.objects)[76]->name, "obj_control");
  const size_t code = data.code ? data.code->size() : 0;
  for (const auto& object : *data.objects) {
    for (const kvd::ObjectEvent& event : object ? object->events : std::vector<kvd::ObjectEvent>{}) {
      EXPECT_TRUE(event.code && size_t(*event.code) < code) << *object->name << ": an event comes with its code";
    }
  }
  ASSERT_EQ(data.rooms->size(), 9u);
  EXPECT_EQ(data.header.roomOrder.at(0), 0) << "the game starts in room 0";
}

// The program binds each place of the code list to the function of that name and refuses a name it
// lacks: every event's place names the function of that very event, and the program has them all.
TEST_F(DefaultData, EveryEventsCodeNamesItsOwnFunctionAndTheProgramHasEveryListedOne) {
  kvd::DataFile data;
  std::string error;
  ASSERT_TRUE(kvd::LoadManifest(kData + "game.json", &data, &error)) << error;
  ASSERT_TRUE(data.code && data.objects);
  if (g_CompiledGame == nullptr) CompiledGame_Create();
  for (const kvd::Code& code : *data.code) {
    EXPECT_GE(CompiledGame_FindCodeIndex(code.name.c_str()), 0) << code.name << ": run python3 tools/game_code_index.py";
  }
  static const char* const kEventNames[] = {"Create",   "Destroy",    "Alarm",   "Step",    "Collision",
                                            "Keyboard", "Mouse",      "Other",   "Draw",    "KeyPress",
                                            "KeyRelease", "Trigger",  "CleanUp", "Gesture", "PreCreate"};
  for (const auto& object : *data.objects) {
    for (const kvd::ObjectEvent& event : object ? object->events : std::vector<kvd::ObjectEvent>{}) {
      if (!event.code || size_t(*event.code) >= data.code->size()) continue;  // the test above says so
      const std::string own = "ksl_Object_" + *object->name + "_" + kEventNames[event.type] + "_" +
                              std::to_string(event.number);
      EXPECT_EQ((*data.code)[size_t(*event.code)].name, own);
    }
  }
}

// kvrun on the packed default data, off-screen: the room it is in after each frame.
int g_Room = -2;
void (*g_Frame)() = nullptr;

[[noreturn]] void RunDefaultData(const std::string& path) {
  g_Frame = g_FrameTickHooks.frame;
  g_FrameTickHooks.frame = [] {
    if (g_Room == -2) kvrun_child::RemoveTitleInstances();  // room 0 as a quiet room: the boot alone
    if (g_Frame) g_Frame();
    g_Room = g_CurrentRoomIndex;
  };
  const std::string log = path + ".log";
  const std::string home = std::filesystem::path(path).parent_path().string() + "/home";  // the saves stay here
  const int code = kvrun_child::RunInProcess({"-game", path, "-testframes", "5", "-output", log, "-debugoutput", log}, home);
  std::fprintf(stderr, "room %d\n", g_Room);
  std::fflush(stderr);
  // The death test's child made a folder of its own before it got here: it goes with the child.
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::path(path).parent_path().parent_path(), ignored);
  std::_Exit(code);
}

TEST(DefaultDataRun, KvrunReachesTheFirstRoom) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  kvd::DataFile data;
  std::string error;
  ASSERT_TRUE(kvd::LoadManifest(kData + "game.json", &data, &error)) << error;
  const std::string dir = kvd_test::UniqueTempPath("");
  fs::create_directories(dir + "/kv");
  // The fonts' description files go beside the data file, as the build puts them: the boot
  // registers the fonts from them.
  const std::string path = dir + "/kv/data.kvd";
  ASSERT_TRUE(data.fonts.has_value());
  for (const std::optional<kvd::Font>& font : *data.fonts) {
    if (!font || font->file.empty()) continue;
    ASSERT_TRUE(kvdgen::WriteFontDescription({font->name, font->file, font->size, font->bold, font->glyphFrom}, dir, &error)) << error;
  }
  ASSERT_TRUE(kvd::WriteFile(path, kvd::Build(data)));
  EXPECT_EXIT(RunDefaultData(path), ::testing::ExitedWithCode(0), "room 0\n");
  fs::remove_all(dir);
}

}  // namespace
