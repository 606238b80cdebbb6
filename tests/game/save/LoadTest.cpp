// Loading: the loader's defaults for keys an older save lacks, a town save's state back in a new
// game, and damaged slots, which are refused with the message naming them and left as they are.
#include <cmath>
#include <random>

#include "tests/game/save/SaveTestSupport.h"

namespace save_test {
namespace {

// Slots are written by the game's own save and read back through game_start, the way the menu
// continues a game, with the test changing globals or file bytes in between. SetUp brings the run
// into town first, since the saves here are made there. The two refusal tests share one cycle:
// keep the good bytes, write a damaged version, continue, then expect the menu, a single message
// naming the file, and an unchanged slot. The defaults test skips the file and hands load_game_new
// a nearly empty save_content map.
class Load : public SaveRun {
 protected:
  void SetUp() override {
    SaveRun::SetUp();
    // A failed assertion or a skip in the base SetUp returns only from that function, so this one
    // must stop by itself before it uses a run that may not exist.
    if (!run || HasFatalFailure()) return;
    InTownAfterTheTutorial();
  }
  // A continue of slot 0, as the load-slot button leaves it for the game's start.
  void Continue() {
    run->SetGlobal("g_current_save", "0.hlm");
    run->SetGlobal("g_challenge_mode", false);
    Call("game_start", {});
    FinishSaving();
  }
  std::filesystem::path SaveSlot0() {
    Call("save_game", {});
    FinishSaving();
    return SaveFile("default/0.hlm");
  }
  static void Write(const std::filesystem::path& path, const std::string& bytes) {
    // The stream is a temporary and closes at the end of the statement, so the bytes are in the
    // file before the next Continue reads it. Truncating matters because the cases differ in
    // length: a short one must not keep the tail of a longer one.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
};

TEST_F(Load, KeysAnOlderSaveLacksTakeTheLoadersDefaults) {
  // Only the two keys set next remain in the map, so every other value the loader asks for is
  // missing.
  game_test::CallBuiltin("ds_map_clear", {Global("save_content")});
  game_test::CallBuiltin("ds_map_set", {Global("save_content"), "ability_discovered", Array({true, true})});
  game_test::CallBuiltin("ds_map_set", {Global("save_content"), "building_level", Array({1, 1, 1, 1, 1})});
  // Set away from its default, so the 0 expected below has to come from the loader.
  run->SetGlobal("g_highest_chapter", 4);
  EXPECT_TRUE(Call("load_game_new", {true}).Truth()) << "a preview answers true";
  const struct {
    const char* global;
    double value;
  } kDefaults[] = {{"in_town", 1}, {"g_highest_chapter", 0}, {"g_ACC_tutorial", 0}, {"g_blacksmith_tip", 0},
                   {"g_difficulty", 0}, {"g_gold", 0}};
  for (const auto& d : kDefaults) EXPECT_EQ(Global(d.global).Real(), d.value) << d.global;
  EXPECT_EQ(Numbers(Global("g_buyback_index")), (std::vector<double>{4, 4, 4, 4}));
  const Value abilities = Global("g_ability_discovered");
  ASSERT_EQ(Length(abilities), 60) << "kept entries, then false up to 60";
  EXPECT_TRUE(At(abilities, 1).Truth());
  // Index 2 is the first entry past the two saved ones and 59 the last of the filled part, so both
  // ends of the padding are checked.
  EXPECT_FALSE(At(abilities, 2).Truth());
  EXPECT_FALSE(At(abilities, 59).Truth());
}

TEST_F(Load, ATownSaveComesBackInANewGame) {
  run->SetGlobal("g_gold", 150);
  run->SetGlobal("g_quest_progression", 2);
  run->SetGlobal("current_bank_items", Array({57, 12054321057.0}));
  run->SetGlobal("g_building_level", Array({2, 3, 1, 1, 2}));
  const auto slot = SaveSlot0();
  ASSERT_FALSE(slot.empty());
  // The globals still hold what was just saved. Without this reset the checks after Continue would
  // pass even if nothing had been loaded.
  Call("define_globals", {});
  run->SetGlobal("g_gold", 0);
  Continue();
  EXPECT_TRUE(run->ScriptErrors().empty());
  EXPECT_EQ(Global("g_gold").Real(), 150);
  EXPECT_EQ(Global("g_quest_progression").Real(), 2);
  EXPECT_EQ(Numbers(Global("current_bank_items")), (std::vector<double>{57, 12054321057.0}));
  EXPECT_EQ(Numbers(Global("g_building_level")), (std::vector<double>{2, 3, 1, 1, 2}));
}

TEST_F(Load, ASaveLargerThanAHundredKilobytesLoadsWhole) {
  const Value long_list = game_test::CallBuiltin("array_create", {6000, 123456789.0});
  // Only the last element differs from the fill, so a read that stops early cannot produce the 42
  // expected at index 5999.
  game_test::CallBuiltin("array_set", {long_list, 5999, 42});
  run->SetGlobal("g_enemy_discovered", long_list);
  const auto slot = SaveSlot0();
  ASSERT_FALSE(slot.empty());
  // Guards the test itself: a more compact map text could bring the file under the size this test
  // is about, and it would then pass without proving anything.
  ASSERT_GT(Bytes(slot).size(), 150000u);
  Call("define_globals", {});
  Mark();
  Continue();
  EXPECT_TRUE(Logged({"show_tooltip"}).empty()) << "no refusal";
  const Value back = Global("g_enemy_discovered");
  ASSERT_EQ(Length(back), 6000);
  EXPECT_EQ(At(back, 5999).Real(), 42) << "the end of the file was read";
  EXPECT_TRUE(run->ScriptErrors().empty());
}

TEST_F(Load, ADamagedSlotIsRefusedNamedAndLeftAsItIs) {
  const auto slot = SaveSlot0();
  ASSERT_FALSE(slot.empty());
  const std::string good = Bytes(slot);
  // Makes sure that the cut at 5 bytes really removes something.
  ASSERT_GT(good.size(), 10u);
  std::string wrongShape;
  {
    // A keyed file whose bags are a number where an array of arrays is read.
    const Value map = game_test::CallBuiltin("ds_map_create", {});
    game_test::CallBuiltin("ds_map_set", {map, "game_version", 1.09});
    game_test::CallBuiltin("ds_map_set", {map, "in_town", 1});
    game_test::CallBuiltin("ds_map_set", {map, "inv_array", 5});
    // A slot is the version text, a zero byte, the map text and a closing zero byte. The length 5
    // is given because a string built from the literal alone would end before its zero.
    wrongShape = std::string("1.09\0", 5) + game_test::CallBuiltin("ds_map_write", {map}).Text() + std::string(1, '\0');
  }
  std::string noise(300, '\0');
  // A fixed seed gives the same 300 bytes on every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (char& c : noise) c = char(random() & 0xff);
  const struct {
    const char* what;
    std::string bytes;
  } kCases[] = {
      {"cut at 1 byte", good.substr(0, 1)},      {"cut at 5 bytes", good.substr(0, 5)},
      {"cut at half", good.substr(0, good.size() / 2)}, {"cut at n-1", good.substr(0, good.size() - 1)},
      {"values of a wrong shape", wrongShape},   {"random bytes", noise},
  };
  run->LogInsteadOf<"show_tooltip">();  // the message the refusal asks the bubble to show
  for (const auto& c : kCases) {
    Write(slot, c.bytes);
    Mark();
    Continue();
    EXPECT_EQ(Bytes(slot), c.bytes) << c.what << ": the file is left as it was";
    EXPECT_EQ(run->Room(), kRoomMenu) << c.what;
    const auto told = Logged({"show_tooltip"});
    // Fatal, because told[0] is read next and an empty log has no first element.
    ASSERT_EQ(told.size(), 1u) << c.what;
    EXPECT_NE(told[0].find("0.hlm"), std::string::npos) << c.what << ": " << told[0];
    EXPECT_TRUE(run->ScriptErrors().empty()) << c.what;
  }
  // Lets the menu run on after the last refusal, so an error that a half-finished load left for a
  // later frame would still be seen.
  run->Frames(3);
  EXPECT_TRUE(run->ScriptErrors().empty());
}

// Every saved value that indexes a table is checked against it before the loader uses it, and
// every other value for its kind: one out of its table or of the wrong kind refuses the slot with
// the loader's message naming the file.
TEST_F(Load, AValueOutOfItsTableRefusesTheSlotNamingIt) {
  const auto slot = SaveSlot0();
  ASSERT_FALSE(slot.empty());
  const std::string good = Bytes(slot);
  // Skips the version text and its zero byte: with "1.09" the zero is at 4 and the map text starts
  // at 5.
  const size_t mapStart = good.find('\0') + 1;
  // Rebuilds the good slot with one key replaced, or added where the save lacks it. The rest stays
  // valid, so a refusal can only come from that key.
  const auto withValue = [&](const char* key, const Value& value) {
    const Value map = game_test::CallBuiltin("ds_map_create", {});
    // The extra 1 taken off the length leaves out the closing zero byte, which is put back when
    // the map is written again.
    game_test::CallBuiltin("ds_map_read", {map, good.substr(mapStart, good.size() - mapStart - 1).c_str()});
    game_test::CallBuiltin("ds_map_set", {map, key, value});
    return good.substr(0, mapStart) + game_test::CallBuiltin("ds_map_write", {map}).Text() + std::string(1, '\0');
  };
  // character_class shows the ways a value can be wrong: far past the table, below 0, not whole,
  // and a number kept as text. The array cases put the bad value inside, such as "57" after a good
  // 57 in bank, so the elements have to be checked as well as the array.
  const struct {
    const char* key;
    Value value;
  } kCases[] = {
      {"character_class", 200000000},  {"character_class", -1},   {"character_class", 1.5},
      {"character_class", "1"},        {"current_quest_slot", 4}, {"difficulty", 3},
      {"highest_chapter", 7},          {"map_current_zone", 6},   {"map_hero_x", 9},
      {"map_hero_y", -1},              {"inv_array", Array({Array({12, 500})})},
      {"map_items2", Array({-3})},     {"bank", Array({57, "57"})},
      // Values of the wrong kind: a number kept as text ends the game where it is used.
      {"current_quest", 13},           {"current_quest", "2"},    {"map_dungeon_floor", 2.5},
      {"map_dungeon_floor", "3"},      {"map_current_seed", "7"}, {"map_run_time", "600"},
      {"map_run_time", INFINITY},      {"map_wounds", "1"},       {"map_stat_value", "2"},
      {"map_tutorial", "yes"},         {"in_town", "town"},       {"quest_progression", "2"},
      {"inv_gold", "37"},              {"filename", 5},           {"building_level", Array({1, "2"})},
      {"map_current_zone", "0"},
  };
  run->LogInsteadOf<"show_tooltip">();
  for (const auto& c : kCases) {
    const std::string what = std::string(c.key) + " = " + game_test::CallBuiltin("string", {c.value}).Text();
    const std::string bytes = withValue(c.key, c.value);
    Write(slot, bytes);
    Mark();
    Continue();
    EXPECT_EQ(run->Room(), kRoomMenu) << what;
    const auto told = Logged({"show_tooltip"});
    ASSERT_EQ(told.size(), 1u) << what;
    EXPECT_NE(told[0].find("0.hlm"), std::string::npos) << what << ": " << told[0];
    EXPECT_EQ(Bytes(slot), bytes) << what << ": the file is left as it was";
    std::string said;
    // Keeps the last matching line, so a message from an earlier case that is still in the list
    // gives way to the newest one.
    for (const std::string& line : run->DebugMessages()) {
      if (line.find("not loaded") != std::string::npos) said = line;
    }
    // The tooltip names only the file for the player; the debug line must also name the key that
    // caused the refusal.
    EXPECT_NE(said.find(c.key), std::string::npos) << what << ": " << said;
  }
  EXPECT_TRUE(run->ScriptErrors().empty());
}

}  // namespace
}  // namespace save_test
