// Slot files a player may find damaged, played through the real start-up by the files put in the
// save area before the game starts: a slot the game cannot read is listed by its number as a
// damaged save that takes no click, its delete button beside it, and that button deletes it; a
// slot whose saved hero is out of the table, or whose values are of the wrong kind, is refused
// (listed as damaged, its file left as it is) while the good slot beside it loads.
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

#include "tests/game/playthrough/PlaythroughSupport.h"
#include "tests/game/town/TownTestSupport.h"
#include "tests/support/FileBytes.h"

namespace playthrough {
namespace {

constexpr int32_t kObjTown = 1, kObjSaver = 58;
constexpr int32_t kPageConfirmDelete = 212;

class SlotFaults : public PlaythroughRun {
 protected:
  std::filesystem::path Slot(const std::string& file) const { return SaveArea() / "default" / file; }
  void WriteSlot(const std::string& file, const std::string& bytes) const {
    std::filesystem::create_directories(SaveArea() / "default");
    std::ofstream(Slot(file), std::ios::binary | std::ios::trunc) << bytes;
  }
  // A town save of slot 1 made by the game itself in a quiet run of the same save area.
  void SaveSlot1() {
    {
      game_test::GameRun maker({.dataHome = (folder / home).string()});
      ASSERT_TRUE(maker.Running()) << maker.ConsoleText();
      maker.Frames(1);
      town_test::SetUpCampaign(maker);
      for (const auto& [name, v] : {std::pair<const char*, ksl::Value>{"g_tutorial_beaten", true},
                                    {"in_town", true}, {"g_current_slot", 0}, {"elevator_used", false},
                                    {"current_bank_items", -1}, {"g_gold", 37}, {"g_quest_progression", 2}}) {
        maker.SetGlobal(name, v);
      }
      game_test::CallScript(game_test::ScriptNamed("save_game"), {}, nullptr);
      for (int32_t i = 0; i < 60 && !maker.Instances(kObjSaver).empty(); ++i) maker.Frames(1);
      good = test_files::ReadFile(Slot("0.hlm"));
      ASSERT_GT(good.size(), 10u);
    }
    Returning();
  }
  // A copy of slot 1 with the saved values changed, written as `file`. Needs a run (any) for the
  // map built-ins: the file is the version text, then the map text, each ending in a zero.
  void WriteCopy(const std::string& file, std::initializer_list<std::pair<const char*, ksl::Value>> values) const {
    const size_t mapStart = good.find('\0') + 1;
    const ksl::Value map = game_test::CallBuiltin("ds_map_create", {});
    game_test::CallBuiltin("ds_map_read", {map, good.substr(mapStart, good.size() - mapStart - 1).c_str()});
    // An undefined value leaves the key out, as an older or damaged file would; a text that opens
    // with '[' is an array in JSON (a case's arrays are made in the writing run).
    for (const auto& [key, value] : values) {
      if (value.IsUndefined()) {
        game_test::CallBuiltin("ds_map_delete", {map, key});
      } else if (value.Kind() == KIND_STRING && value.Text()[0] == '[') {
        game_test::CallBuiltin("ds_map_set", {map, key, game_test::CallBuiltin("json_parse", {value})});
      } else {
        game_test::CallBuiltin("ds_map_set", {map, key, value});
      }
    }
    WriteSlot(file, good.substr(0, mapStart) + game_test::CallBuiltin("ds_map_write", {map}).Text() +
                        std::string(1, '\0'));
  }
  void SaveSlot1AndACopyWith(const char* key, double value) {
    SaveSlot1();
    if (HasFatalFailure()) return;
    game_test::GameRun writer;
    WriteCopy("1.hlm", {{key, value}});
  }
  // Whether the run told of the file's refusal, naming the value.
  bool Told(const std::string& file, const std::string& key) const {
    for (const std::string& line : run->DebugMessages()) {
      if (line.find(file) != std::string::npos && line.find(key) != std::string::npos) return true;
    }
    return false;
  }

  // The slot is listed by its number as damaged, its caption left of its delete button, and
  // takes no click (the player's buttons are the ones that take one).
  void ExpectListedAsDamaged(int32_t slot) const {
    const std::string caption = "Slot " + std::to_string(slot) + ": damaged save";
    EXPECT_TRUE(player->Sees(caption)) << caption << "; shown: " << player->Captions();
    SeenButton load;
    EXPECT_FALSE(player->FindButton("Slot " + std::to_string(slot), &load)) << caption << " takes a click";
    double captionRight = -1;
    for (const game_test::RecordedDraw& d : player->LastFrameDraws()) {
      if (d.text.find(caption) != std::string::npos) captionRight = d.record.right;
    }
    for (const SeenButton& b : player->Buttons()) {
      if (b.caption == "Delete" && run->Variable(b.instance, "pos").Real() == slot - 1) {
        EXPECT_GT(b.left, captionRight) << caption << ": its delete button stands beside it";
      }
    }
  }

  std::string good;
};

TEST_F(SlotFaults, ADamagedSlotIsDeletedByItsDeleteButton) {
  Returning();
  WriteSlot("0.hlm", std::string("not a save\0\x01\x02", 13));
  Start();
  ToTheMainMenu();
  ASSERT_TRUE(player->Click(kStory));
  player->Screen("slot page with a damaged slot", ShowsText("Delete"));
  ASSERT_TRUE(player->Until("the damaged slot's delete button", [&] { return player->Sees("Delete"); }, 120))
      << player->Captions();
  player->Wait(20);
  ExpectListedAsDamaged(1);
  player->Keep("damaged_slot_listed");
  ASSERT_TRUE(player->Click("Delete"));
  player->Screen("the deletion's question", ShowsThat("the deletion's page", [&] { return run->Global("g_menu_current").Real() == kPageConfirmDelete; }));
  ASSERT_TRUE(player->Until("the question", [&] { return run->Global("g_menu_current").Real() == kPageConfirmDelete; }, 60));
  player->Wait(30);  // the page's glow runs
  player->Keep("delete_damaged_slot");
  EXPECT_TRUE(player->Sees("Slot 1: damaged save")) << "the slot named as damaged, not by its file: " << player->Captions();
  EXPECT_TRUE(player->Sees("Yes, delete this save")) << "the page's answer: " << player->Captions();
  ASSERT_TRUE(player->Click("Yes"));
  ASSERT_TRUE(player->Until("the file deleted", [&] { return !std::filesystem::exists(Slot("0.hlm")); }, 60));
  player->Wait(10);
  EXPECT_TRUE(player->Sees(kBack)) << player->Captions();
}

TEST_F(SlotFaults, ASlotWhoseHeroIsOutOfTheTableIsRefusedAndTheOtherSlotLoads) {
  SaveSlot1AndACopyWith("character_class", 1000000);
  ASSERT_FALSE(HasFatalFailure());
  const std::string refused = test_files::ReadFile(Slot("1.hlm"));
  Start();
  ToTheMainMenu();
  ToTheListedSlot1();
  player->Wait(20);
  ExpectListedAsDamaged(2);
  EXPECT_TRUE(Told("1.hlm", "character_class")) << "the message names the file and the value";
  player->Keep("out_of_range_slot_refused");
  ASSERT_TRUE(player->Click("Slot 1"));
  player->Screen("loading the good slot", shows::Town(*run));
  ASSERT_TRUE(player->UntilRoom(kRoomTown, 240));
  ASSERT_TRUE(player->Until("the town", [&] { return !run->Instances(kObjTown).empty(); }, 60));
  EXPECT_EQ(run->Global("g_gold").Real(), 37);
  EXPECT_EQ(test_files::ReadFile(Slot("1.hlm")), refused) << "the refused file is left as it was";
}

// A run save (out of town) whose value is of the wrong kind, each a value the game takes as a
// number, a flag or a text where it is used, an array whose elements are not what the game reads
// of them, or a run without its quest or floor: the slot page lists both such slots as damaged,
// each beside its delete button, and the good slot beside them loads. Two cases a start, the slot
// page holding three slots.
TEST_F(SlotFaults, SlotsWhoseValuesHaveTheWrongKindShowAsDamagedAndTheOtherSlotLoads) {
  SaveSlot1();
  ASSERT_FALSE(HasFatalFailure());
  const std::pair<const char*, ksl::Value> kCases[][2] = {
      {{"map_current_zone", "0"}, {"current_quest", "2"}},
      {{"map_stat_value", "2"}, {"map_tutorial", "yes"}},
      {{"map_dungeon_floor", "3"}, {"map_current_seed", "7"}},
      {{"map_run_time", "600"}, {"map_wounds", "1"}},
      {{"highest_chapter", "1"}, {"filename", 5}},
      // An array's elements: the map's hearts read each class's flag, the shop each class's shelf.
      {{"amsidian_used", R"(["no", "no", "no", "no"])"}, {"amsidian_used", "[]"}},
      {{"rest_used", R"([false, false, "x", false])"}, {"shop", R"(["a", "b", "c", "d"])"}},
      {{"smith_buff", "[[], [], [], []]"}, {"map_room_data", R"([[0, 0, "yes", 1, 2, [], 0, 1]])"}},
      // A run on the map without its quest or floor has no floor to load.
      {{"current_quest", ksl::Value()}, {"map_dungeon_floor", ksl::Value()}},
  };
  const size_t last = std::size(kCases) - 1;
  for (size_t i = 0; i <= last; ++i) {
    const auto& [second, third] = kCases[i];
    const std::string what = std::string(second.first) + ", " + third.first;
    player.reset();
    run.reset();
    {
      game_test::GameRun writer;
      WriteCopy("1.hlm", {{"in_town", false}, second});
      WriteCopy("2.hlm", {{"in_town", false}, third});
    }
    Start();
    ToTheMainMenu();
    ToTheListedSlot1();
    ASSERT_FALSE(HasFatalFailure()) << what;
    player->Wait(20);
    size_t deletes = 0;
    for (const SeenButton& b : player->Buttons()) deletes += b.caption == "Delete" ? 1 : 0;
    EXPECT_EQ(deletes, 3u) << what << ": each slot's delete button; " << player->Captions();
    ExpectListedAsDamaged(2);
    ExpectListedAsDamaged(3);
    EXPECT_TRUE(Told("1.hlm", second.first)) << second.first;
    EXPECT_TRUE(Told("2.hlm", third.first)) << third.first;
    EXPECT_TRUE(run->ScriptErrors().empty()) << what << ": " << run->ScriptErrors().front();
    if (i == 0) player->Keep("wrong_kind_slots_damaged");
  }
  ASSERT_TRUE(player->Click("Slot 1"));
  player->Screen("loading the good slot", shows::Town(*run));
  ASSERT_TRUE(player->UntilRoom(kRoomTown, 240));
  ASSERT_TRUE(player->Until("the town", [&] { return !run->Instances(kObjTown).empty(); }, 60));
  EXPECT_EQ(run->Global("g_gold").Real(), 37);
}

}  // namespace
}  // namespace playthrough
