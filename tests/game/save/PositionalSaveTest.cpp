// The positional layout, chosen by switching the keyed saves off: a save on the map is the
// progress, bank, stock, inventory and map blocks field by field, with every value kept inside
// its field; a save in the spoils room carries the map snapshot in their place; the challenge
// bank is its one block; two savers made at once both finish, the older first; a file cut
// anywhere is refused; a run saved on the map comes back whole in a new run; and with the
// start-up switch no positional saver is ever made.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "tests/game/save/RunOnTheMap.h"
#include "tests/support/TestFolder.h"

namespace save_test {
namespace {

namespace fs = std::filesystem;
using namespace on_map;

constexpr int32_t kObjSaveBak = 71, kObjSave = 58, kObjInvBtn = 90;
constexpr int32_t kRoomSpoils = 5, kRoomMenu = 1;

// The bytes a file must hold, field by field, little-endian.
class Expected {
 public:
  void U8(double v) { Bytes(static_cast<uint32_t>(v), 1); }
  void S8(double v) { Bytes(static_cast<uint32_t>(static_cast<int32_t>(v)), 1); }
  void U16(double v) { Bytes(static_cast<uint32_t>(v), 2); }
  void U32(double v) { Bytes(static_cast<uint32_t>(v), 4); }
  void Flag(const Value& v) { U8(v.Truth() ? 1 : 0); }
  void Text(const std::string& s) { bytes_ += s + std::string(1, '\0'); }
  void NumberText(const Value& v) { Text(Shown(v)); }
  void Append(const Expected& more) { bytes_ += more.bytes_; }
  const std::string& bytes() const { return bytes_; }

 private:
  void Bytes(uint32_t v, int32_t n) {
    for (int32_t i = 0; i < n; ++i) bytes_ += static_cast<char>((v >> (8 * i)) & 0xFF);
  }
  std::string bytes_;
};

Value G(const char* name) { return CallBuiltin("variable_global_get", {name}); }
double N(const Value& v) { return v.Real(); }
Value At(const Value& array, int32_t i) { return game_test::ArrayAt(array, i); }
int32_t Length(const Value& array) {
  return array.Kind() == KIND_ARRAY ? static_cast<int32_t>(game_test::ArrayLength(array)) : 0;
}

// The progress block from the live globals; `stamp` is the date text the file begins with, and
// the edge values the test set stand as their field keeps them.
void ExpectProgress(Expected& e, const std::string& stamp, bool inBattle) {
  e.Text(stamp);
  e.Flag(G("in_town"));
  e.U8(inBattle ? 1 : 0);
  e.Flag(G("elevator_used"));
  e.Flag(G("g_tutorial_beaten"));
  e.U8(1);  // 5 deaths, kept as a flag
  for (const char* total : {"g_total_amsidian_used", "g_total_gems_picked_up", "g_total_tiles_revealed"}) e.Flag(G(total));
  for (int32_t i = 0; i < 4; ++i) {
    e.U8(N(At(G("g_attack_unlocks"), i)));
    e.Flag(At(G("g_character_unlocked"), i));
    e.Flag(At(G("g_character_unlock_tip"), i));
    e.S8(N(At(G("g_amsidian_used"), i)));
  }
  for (const char* tip : {"g_map_tutorial", "g_kohler_tip", "g_doctor_tip", "g_chest_tip", "g_pink_dice_tip", "g_lava_tip",
                          "g_fleet_resist_tip", "g_avenge_tip"}) {
    e.Flag(G(tip));
  }
  e.U32(N(G("g_quest_progression")));
  for (const char* g : {"g_current_quest", "g_current_quest_slot", "g_character_class"}) e.U8(N(G(g)));
  for (int32_t i = 0; i < 4; ++i) e.Flag(At(G("g_character_tutorial"), i));
  for (int32_t i = 0; i < 4; ++i) {
    for (int32_t j = 0; j < 4; ++j) e.U8(N(At(At(G("g_smith_buff"), i), j)));
  }
  for (int32_t i = 0; i < 14; ++i) e.Flag(At(G("g_enemy_discovered"), i));
  for (int32_t i = 0; i < 29; ++i) e.Flag(At(G("g_journal_unlocked"), i));
  e.U8(N(At(G("g_building_level"), 0)));
  e.U8(255);  // a level of 300 stays at the field's top
  for (int32_t b = 2; b < 5; ++b) e.U8(N(At(G("g_building_level"), b)));
}

void ExpectBankAndStock(Expected& e) {
  const Value bank = G("current_bank_items");
  e.U8(Length(bank));
  for (int32_t i = 0; i < Length(bank); ++i) e.NumberText(At(bank, i));
  for (int32_t i = 0; i < 4; ++i) {
    e.U8(N(At(G("g_starting_stamina"), i)));
    for (const char* g : {"g_rest_used", "g_witch_orb_purchased", "g_smith_buff_purchased"}) e.Flag(At(G(g), i));
  }
  const Value shop = G("g_current_shop_items");
  for (int32_t i = 0; i < 4; ++i) {
    const Value row = At(shop, i);
    e.U8(Length(row));
    for (int32_t j = 0; j < Length(row); ++j) e.NumberText(At(row, j));
  }
}

void ExpectInventory(Expected& e) {
  e.U16(N(G("g_gold")));
  e.U8(N(G("g_key_count")));
  for (int32_t c = 2; c <= 9; ++c) {
    const int32_t n = N(At(G("g_inv_size"), c));
    e.U8(n);
    const Value container = CallGame("get_inv", {c});
    for (int32_t j = 0; j < n; ++j) e.NumberText(CallGame("write_items_data", {j, container}));
  }
}

// The starting flag of each slot button of the hero's bag, then equipment, in slot order.
void ExpectStartingFlags(Expected& e, game_test::GameRun& run) {
  const int32_t hero = N(G("g_character_class"));
  for (int32_t k = 0; k < 2; ++k) {
    const int32_t m = hero + 2 + 4 * k;
    for (int32_t j = 0; j < N(At(G("g_inv_max_size"), m)); ++j) {
      for (CInstance* button : run.Instances(kObjInvBtn)) {
        if (N(run.Variable(button, "type")) == j && N(run.Variable(button, "alignment")) == m) {
          e.Flag(run.Variable(button, "starting"));
        }
      }
    }
  }
}

// The map block of the floor PrepareRunOnTheMap lays: one room, a door that is also a bridge;
// `runTime` as the save found it.
void ExpectMap(Expected& e, game_test::GameRun& run, const Value& runTime) {
  e.U8(N(At(G("g_wounds"), 0)));
  e.U8(N(At(At(G("g_stat_value"), 4), 0)));
  e.U8(N(G("g_dungeon_floor")));
  e.U8(N(G("g_current_zone")));
  e.U8(255);  // hero x 300
  e.U8(N(G("g_hero_y")));
  e.NumberText(G("g_current_seed"));
  e.U8(N(G("g_total_enemies")));
  e.U16(65535);  // 70000 gold collected
  e.U32(N(runTime));
  ExpectStartingFlags(e, run);
  e.U8(0);  // no loose items
  e.U8(1);  // the locked door, joining the one room to itself
  for (int32_t i = 0; i < 4; ++i) e.U8(0);
  e.U8(1);  // the bridge, open
  for (int32_t i = 0; i < 4; ++i) e.U8(0);
  e.U8(1);
  e.U8(1);  // the room cell: x, y, visited, lit, no structure, not cleared, not open
  e.U8(0);
  e.U8(0);
  e.U8(1);
  e.U8(1);
  e.S8(-1);
  e.U8(0);
  e.U8(0);
}

// The edge values: a negative use count, a total above one, a level and a place past a byte,
// gold collected past two bytes, and a shop row with nothing in it.
void SetEdgeValues() {
  SetGameGlobal("DIP_new_saving", false);
  CallBuiltin("array_set", {G("g_amsidian_used"), 1, -3});
  SetGameGlobal("g_total_deaths", 5);
  CallBuiltin("array_set", {G("g_building_level"), 1, 300});
  SetGameGlobal("g_hero_x", 300);
  SetGameGlobal("g_gold_collected", 70000);
  CallBuiltin("array_set", {G("g_current_shop_items"), 2, CallBuiltin("array_create", {0, 0})});
}

void FinishPositionalSaving(game_test::GameRun& run) {
  for (int32_t i = 0; i < 30 && !run.Instances(kObjSaveBak).empty(); ++i) run.Frames(1);
  ASSERT_TRUE(run.Instances(kObjSaveBak).empty()) << "the positional saver never finished";
}

class PositionalSave : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
    home_ = test_folder::Fresh("kv_positional_save") / "home";
    run_ = std::make_unique<game_test::GameRun>(game_test::RunOptions{.dataHome = home_.string()});
    ASSERT_TRUE(run_->Running()) << run_->ConsoleText();
    run_->LogInsteadOf<"generate_floor">();  // the floor stays the one the test laid
    run_->Frames(1);
    PrepareRunOnTheMap(*run_);
    SetEdgeValues();
  }
  void TearDown() override {
    if (run_ && !run_->ScriptErrors().empty()) ADD_FAILURE() << run_->ScriptErrors().front();
    run_.reset();
    if (!home_.empty() && !HasFailure()) fs::remove_all(home_.parent_path());
  }
  fs::path File(const std::string& name) const { return home_ / "kvdice" / name; }
  std::string Save(bool checkpoint = false) {
    runTime_ = G("g_run_time");  // the file is written at once, the clock goes on
    CallGame("save_game", {checkpoint});
    EXPECT_EQ(run_->Instances(kObjSave).size(), 0u) << "the keyed saver stays out";
    FinishPositionalSaving(*run_);
    return FileBytes(File("default/0.hlm"));
  }
  static std::string Stamp(const std::string& bytes) { return bytes.substr(0, bytes.find('\0')); }

  fs::path home_;
  std::unique_ptr<game_test::GameRun> run_;
  Value runTime_;
};

TEST_F(PositionalSave, ASaveOnTheMapIsItsFiveBlocksFieldByFieldEachValueKeptInsideItsField) {
  const std::string file = Save();
  ASSERT_FALSE(file.empty()) << run_->ConsoleText();
  EXPECT_EQ(Stamp(file).size(), std::string("2026.12.19 17:30").size()) << Stamp(file);
  Expected e;
  ExpectProgress(e, Stamp(file), false);
  ExpectBankAndStock(e);
  ExpectInventory(e);
  ExpectMap(e, *run_, runTime_);
  ASSERT_EQ(file.size(), e.bytes().size());
  for (size_t i = 0; i < file.size(); ++i) ASSERT_EQ(file[i], e.bytes()[i]) << "byte " << i;
}

TEST_F(PositionalSave, ASaveInTheSpoilsRoomCarriesTheSnapshotTakenOnTheMap) {
  Expected snapshot;  // as the hero leaves the map
  ExpectInventory(snapshot);
  ExpectMap(snapshot, *run_, G("g_run_time"));
  CallGame("save_map_state_to_buffer", {});
  EXPECT_EQ(FileBytes(File("map.hlm")), snapshot.bytes());
  run_->EnterRoom(kRoomSpoils);
  CallBuiltin("instance_destroy", {kObjInvBtn});  // the spoils screen's slots, never set up here
  const std::string file = Save();
  Expected e;
  ExpectProgress(e, Stamp(file), true);
  ExpectBankAndStock(e);
  e.Append(snapshot);
  EXPECT_EQ(file, e.bytes());
}

TEST_F(PositionalSave, TheChallengeBankIsItsOneBlockAndTwoSaversMadeAtOnceBothFinish) {
  SetGameGlobal("current_bank_items", -1);
  SetGameGlobal("g_challenge_mode", true);
  CallGame("save_game", {});
  FinishPositionalSaving(*run_);
  EXPECT_EQ(FileBytes(File("default/challenge.hlm")), std::string(1, '\0')) << "an empty bank is one zero byte";
  // More entries than a count byte holds: the first 255 are kept, the count matching them.
  SetGameGlobal("current_bank_items", CallBuiltin("array_create", {300, 57}));
  CallGame("save_game", {});
  FinishPositionalSaving(*run_);
  std::string most = "\xFF";
  for (int32_t i = 0; i < 255; ++i) most += std::string("57\0", 3);
  EXPECT_EQ(FileBytes(File("default/challenge.hlm")), most);

  // A story save with its checkpoint and a bank save, made in one frame.
  SetGameGlobal("g_challenge_mode", false);
  SetGameGlobal("current_bank_items", CallBuiltin("array_create", {1, 57}));
  CallGame("instance_create_v", {0, 0, kObjSaveBak, false, 0, true});
  CallGame("instance_create_v", {0, 0, kObjSaveBak, false, 3});
  FinishPositionalSaving(*run_);
  const std::string slot = FileBytes(File("default/0.hlm"));
  ASSERT_FALSE(slot.empty());
  EXPECT_EQ(FileBytes(File("default/0.checkpoint.hlm")), slot);
  EXPECT_EQ(FileBytes(File("default/bank.hlm")), std::string("\x01" "57\0", 4));
}

TEST_F(PositionalSave, AFileCutAnywhereIsRefusedAndItsPreviewIsNoSave) {
  SetGameGlobal("in_town", true);
  const std::string whole = Save();
  ASSERT_FALSE(whole.empty());
  const size_t stamp = Stamp(whole).size();
  const struct {
    const char* where;
    size_t length;
  } kCuts[] = {{"inside the date stamp", 3},
               {"right after the date stamp", stamp + 1},
               {"inside the progress block", stamp + 40},
               {"one byte short", whole.size() - 1}};
  for (const auto& cut : kCuts) {
    {
      std::ofstream out(File("default/0.hlm"), std::ios::binary | std::ios::trunc);
      out << whole.substr(0, cut.length);
    }
    const Value buffer = CallBuiltin("buffer_load", {"default/0.hlm"});
    EXPECT_FALSE(CallGame("load_game", {buffer, true}).Truth()) << cut.where;

    const size_t mark = run_->Calls().size();
    run_->LogInsteadOf<"show_tooltip">();
    run_->SetGlobal("g_current_save", "0.hlm");
    CallGame("game_start", {});
    FinishPositionalSaving(*run_);
    run_->Frames(1);
    EXPECT_TRUE(RefusedSince(*run_, mark, "0.hlm")) << cut.where;
    EXPECT_EQ(run_->Room(), kRoomMenu) << cut.where;
    SetGameGlobal("DIP_new_saving", false);
  }
  // The whole file is no refusal.
  {
    std::ofstream out(File("default/0.hlm"), std::ios::binary | std::ios::trunc);
    out << whole;
  }
  EXPECT_TRUE(CallGame("load_game", {CallBuiltin("buffer_load", {"default/0.hlm"}), true}).Truth());
}

TEST_F(PositionalSave, ASlotsPreviewReadsThePositionalFileAndACutOneHidesTheSlot) {
  SetGameGlobal("in_town", true);
  const std::string whole = Save();
  ASSERT_FALSE(whole.empty());
  const Value slot = Make(kPlainObject, 0, 0);  // a load-slot button's fields
  Set(slot, "pos", 0);
  Set(slot, "bm", false);
  Set(slot, "visible", true);
  const auto preview = [&] {
    game_test::CallScript(game_test::ScriptNamed("set_save_previews"), {}, static_cast<KVObjectBase*>(Instance_FindById(slot.Int())));
  };
  preview();
  EXPECT_EQ(Shown(At(G("g_save_previews"), 0)), Shown(CallGame("gtxt", {21})) + "&" + Stamp(whole) + "&150")
      << "the town, the date stamp and the gold";
  EXPECT_FALSE(Get(slot, "damaged").Truth());
  {
    std::ofstream out(File("default/0.hlm"), std::ios::binary | std::ios::trunc);
    out << whole.substr(0, whole.size() / 2);
  }
  preview();
  EXPECT_TRUE(Get(slot, "damaged").Truth()) << "a cut file is no save to load";
}

// A structure's room whose structure instance is gone: its type's fields are written as
// defaults, so the reader, which goes by the type alone, reads the cleared and open flags and
// the end of the file where they are.
TEST_F(PositionalSave, ATypedRoomWithoutItsStructureKeepsTheFileInStep) {
  SetGameGlobal("g_types", CallBuiltin("array_create", {1, CallBuiltin("array_create", {1, 30})}));
  const std::string file = Save();
  const std::string tail = std::string("\x01\x01", 2) + "\x1E" + std::string(10, '\0') + std::string(2, '\0');
  ASSERT_GE(file.size(), tail.size());
  EXPECT_EQ(file.substr(file.size() - tail.size()), tail) << "visited, lit, type 30, its ten default fields, the flags";

  CallGame("define_globals", {});
  const Value buffer = CallBuiltin("buffer_load", {"default/0.hlm"});
  EXPECT_TRUE(CallGame("load_game", {buffer}).Truth()) << "read whole";
  CallBuiltin("buffer_delete", {buffer});
  const Value room = CallBuiltin("ds_stack_top", {G("g_room_data")});
  EXPECT_EQ(Shown(Get(room, "type")), "30");
  EXPECT_EQ(Shown(Get(room, "stats")), "[ 0,0,0,0,0,0 ]");
  EXPECT_EQ(Length(Get(room, "attacks")), 0);
  EXPECT_EQ(Shown(Get(room, "cleared")), "0");
}

// The globals and containers the positional layout keeps, by name.
std::map<std::string, std::string> KeptState() {
  std::map<std::string, std::string> state;
  for (const char* g : {"in_town", "elevator_used", "g_tutorial_beaten", "g_attack_unlocks", "g_character_unlocked",
                        "g_character_unlock_tip", "g_amsidian_used", "g_map_tutorial", "g_avenge_tip", "g_quest_progression",
                        "g_current_quest", "g_current_quest_slot", "g_character_class", "g_character_tutorial", "g_smith_buff",
                        "g_building_level", "g_starting_stamina", "g_rest_used", "g_witch_orb_purchased",
                        "g_smith_buff_purchased", "current_bank_items", "g_gold", "g_key_count", "g_dungeon_floor",
                        "g_current_zone", "g_hero_y", "g_current_seed", "g_total_enemies", "g_run_time"}) {
    state[g] = Shown(G(g));
  }
  for (int32_t i = 0; i < 14; ++i) state["enemy " + std::to_string(i)] = Shown(At(G("g_enemy_discovered"), i));
  for (int32_t i = 0; i < 4; ++i) {
    const Value row = At(G("g_current_shop_items"), i);
    state["shop row " + std::to_string(i)] = Length(row) == 0 ? "none" : Shown(row);
  }
  state["hero wounds"] = Shown(At(G("g_wounds"), 0));
  for (int32_t c = 2; c <= 9; ++c) state["container " + std::to_string(c)] = Shown(CallGame("get_inv", {c}));
  return state;
}

TEST_F(PositionalSave, ARunSavedOnTheMapComesBackWholeInANewRun) {
  // Values inside their fields this time: a level past the town's table upsets the hero's stats.
  CallBuiltin("array_set", {G("g_building_level"), 1, 2});
  CallGame("apply_town_upgrades", {1});
  SetGameGlobal("g_hero_x", 200);
  SetGameGlobal("g_gold_collected", 31);
  const std::map<std::string, std::string> before = KeptState();
  ASSERT_FALSE(Save().empty());
  run_->Shutdown();
  run_.reset();

  game_test::GameRun run({.dataHome = home_.string()});
  ASSERT_TRUE(run.Running()) << run.ConsoleText();
  run.LogInsteadOf<"generate_floor">();
  run.LogInsteadOf<"show_tooltip">();
  run.Frames(1);
  SetGameGlobal("DIP_new_saving", false);
  run.SetGlobal("g_current_save", "0.hlm");
  run.SetGlobal("g_challenge_mode", false);
  CallGame("game_start", {});
  FinishPositionalSaving(run);
  for (const auto& [name, value] : KeptState()) EXPECT_EQ(value, before.at(name)) << name;
  EXPECT_EQ(N(G("g_hero_x")), 200);
  EXPECT_EQ(N(G("g_gold_collected")), 31);

  // The floor's records, as the map screen finds them.
  for (const char* stack : {"g_room_data", "g_door_data", "g_bridge_data"}) {
    EXPECT_EQ(CallBuiltin("ds_stack_size", {run.Global(stack)}).Real(), 1) << stack;
  }
  const Value room = CallBuiltin("ds_stack_top", {run.Global("g_room_data")});
  const Value bridge = CallBuiltin("ds_stack_top", {run.Global("g_bridge_data")});
  for (const auto& [field, value] : {std::pair{"x", "0"}, {"y", "0"}, {"type", "-1"}, {"visited", "1"}, {"cleared", "0"}}) {
    EXPECT_EQ(Shown(Get(room, field)), value) << field;
  }
  EXPECT_EQ(Shown(Get(bridge, "open")), "1");
  EXPECT_FALSE(RefusedSince(run, 0, "0.hlm"));
  EXPECT_TRUE(run.ScriptErrors().empty()) << run.ScriptErrors().front();
  run.Shutdown();
}

TEST(PositionalSaver, WithTheStartUpSwitchNoPositionalSaverIsEverMade) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
  const fs::path home = test_folder::Fresh("kv_positional_idle") / "home";
  game_test::GameRun run({.dataHome = home.string()});
  ASSERT_TRUE(run.Running()) << run.ConsoleText();
  run.Frames(1);
  PrepareLargeStorySave(10);
  ASSERT_TRUE(G("DIP_new_saving").Truth());
  const auto noPositional = [&](const char* after) {
    for (int32_t i = 0; i < 30 && !run.Instances(kObjSave).empty(); ++i) {
      EXPECT_TRUE(run.Instances(kObjSaveBak).empty()) << after;
      run.Frames(1);
    }
    EXPECT_TRUE(run.Instances(kObjSaveBak).empty()) << after;
  };
  CallGame("save_game", {true});
  noPositional("a story save");
  SetGameGlobal("g_challenge_mode", true);
  CallGame("save_game", {});
  noPositional("a challenge save and its bank");
  SetGameGlobal("g_challenge_mode", false);
  ContinueFrom(run, "0.hlm");
  noPositional("a continue");
  EXPECT_TRUE(run.ScriptErrors().empty()) << run.ScriptErrors().front();
  run.Shutdown();
  if (!HasFailure()) fs::remove_all(home.parent_path());
}

}  // namespace
}  // namespace save_test
