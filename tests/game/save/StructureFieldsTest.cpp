// Each structure type's saved fields, through both save layouts: a room cell of the type with its
// structure standing is saved on the map and continued, and the room's record on the floor's
// stack holds every field as it was; the positional file holds the record byte for byte (the
// layout the saves written so far have), and the keyed one the type's values in their order.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/game/save/RunOnTheMap.h"
#include "tests/support/TestFolder.h"

namespace save_test {
namespace {

namespace fs = std::filesystem;
using namespace on_map;

constexpr int32_t kStructure = 54;
constexpr int32_t kObjSave = 58, kObjSaveBak = 71;

Value Numbers(std::initializer_list<double> values) {
  const Value array = CallBuiltin("array_create", {0, 0});
  for (double v : values) CallBuiltin("array_push", {array, v});
  return array;
}

// The keyed file's room records, as text.
std::string KeyedRooms(const std::string& bytes) {
  const size_t version = bytes.find('\0');
  if (version == std::string::npos) return "";
  const Value map = CallBuiltin("ds_map_create", {});
  CallBuiltin("ds_map_read", {map, bytes.substr(version + 1).c_str()});
  const std::string rooms = Shown(CallBuiltin("ds_map_find_value", {map, "map_room_data"}));
  CallBuiltin("ds_map_destroy", {map});
  return rooms;
}

struct Kept {
  const char* field;
  Value value;         // set on the structure (or, for the room's own, on the room cell)
  const char* shown;   // the record's field after the load, as text
};

struct TypeCase {
  const char* what;
  int32_t type;
  bool ofRoom;  // the fields are the room cell's, not its structure's
  std::vector<Kept> kept;
  std::string bytes;  // the positional record's fields between the type and the cleared flag
  const char* keyed;  // the keyed record's values of the type
};

std::vector<TypeCase> Cases() {
  const Value shop = CallBuiltin("array_create", {4, Numbers({1})});
  CallBuiltin("array_set", {shop, 0, Numbers({57, 12})});  // the row of hero 0, who plays
  return {
      {"an enemy", 30, false,
       {{"wounded", true, "1"}, {"inv_start", 3, "3"}, {"inv_end", 7, "7"},
        {"stats", Numbers({1, 2, 3, 4, 5, 6}), "[ 1,2,3,4,5,6 ]"}, {"attacks", Numbers({4, 9, 12}), "[ 4,9,12 ]"}},
       std::string("\x01\x03\x07\x01\x02\x03\x04\x05\x06\x03\x04\x09\x0C", 13), "[ 1,3,7,[ 1,2,3,4,5,6 ],[ 4,9,12 ] ]"},
      {"a shop", 3, false, {{"shop_buyback_index", 2, "2"}, {"shop_items", shop, "[ 57,12 ]"}},
       std::string("\x02\x02" "57\0" "12\0", 8), "[ 2,[ 57,12 ] ]"},
      {"a bridge room", 8, true, {{"collapsed", true, "1"}}, "\x01", "[ 1 ]"},
      {"an island", 25, true, {{"collapsed", true, "1"}}, "\x01", "[ 1 ]"},
      {"a volcano", 23, false, {{"volcano_stage", 2, "2"}}, "\x02", "[ 2 ]"},
      {"a brazier", 22, false, {{"open", true, "1"}}, "\x01", "[ 1 ]"},
      {"a fishing spot", 18, false, {{"fishing_result", 2, "2"}}, "\x02", "[ 2 ]"},
  };
}

class StructureFields : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
    home_ = test_folder::Fresh("kv_structure_fields") / "home";
    run_ = std::make_unique<game_test::GameRun>(game_test::RunOptions{.dataHome = home_.string()});
    ASSERT_TRUE(run_->Running()) << run_->ConsoleText();
    run_->LogInsteadOf<"generate_floor">();  // the floor stays the one the test laid
    run_->LogInsteadOf<"show_tooltip">();
    run_->Frames(1);
  }
  void TearDown() override {
    if (run_ && !run_->ScriptErrors().empty()) ADD_FAILURE() << run_->ScriptErrors().front();
    run_.reset();
    if (!home_.empty() && !HasFailure()) fs::remove_all(home_.parent_path());
  }
  bool Keyed() const { return GetParam(); }

  // The run on the map with one room cell of the case's type and its structure, saved.
  std::string SaveOneRoom(const TypeCase& c) {
    for (int32_t object : {kObjRoom, kObjDoor, kStructure}) CallBuiltin("instance_destroy", {object});
    PrepareRunOnTheMap(*run_);
    SetGameGlobal("DIP_new_saving", Keyed());
    LayFloor(c.type, true, true, 1);
    const Value room = CallBuiltin("instance_position", {0, 0, kObjRoom});  // the cell the save finds
    const Value structure = Make(kStructure, kCell, kCell);
    Set(structure, "visible", false);  // a bare structure has nothing to draw by
    Set(structure, "parent_room", room);
    Set(structure, "type", c.type);
    Set(structure, "cleared", true);
    Set(structure, "open", false);
    for (const Kept& k : c.kept) Set(c.ofRoom ? room : structure, k.field, k.value);
    CallGame("save_game", {});
    Settle();
    return FileBytes(home_ / "kvdice/default/0.hlm");
  }
  // Frames until both savers have gone.
  void Settle() {
    for (int32_t i = 0; i < 30 && !(run_->Instances(kObjSaveBak).empty() && run_->Instances(kObjSave).empty()); ++i) {
      run_->Frames(1);
    }
  }

  fs::path home_;
  std::unique_ptr<game_test::GameRun> run_;
};

TEST_P(StructureFields, EachTypesFieldsAreSavedInTheirLayoutAndComeBackOnTheRoomsRecord) {
  // Each case's arrays are made just before it is laid: an array that no instance or global holds
  // yet is the collector's to free in the frames an earlier case's save runs.
  const size_t cases = Cases().size();
  for (size_t i = 0; i < cases; ++i) {
    const TypeCase c = Cases()[i];
    const std::string file = SaveOneRoom(c);
    ASSERT_FALSE(file.empty()) << c.what;
    const bool open = c.type == 22;  // the brazier's open is also the record's open flag
    if (Keyed()) {
      const std::string record = "[ [ 0,0,1,1," + std::to_string(c.type) + "," + c.keyed + ",1," + (open ? "1" : "0") + " ] ]";
      EXPECT_EQ(KeyedRooms(file), record) << c.what << ": the room's record";
    } else {
      const std::string record = std::string("\x00\x00\x01\x01", 4) + char(c.type) + c.bytes + "\x01" + (open ? "\x01" : std::string(1, '\0'));
      ASSERT_GE(file.size(), record.size()) << c.what;
      EXPECT_EQ(file.substr(file.size() - record.size()), record) << c.what << ": the map block's last record";
    }

    CallGame("define_globals", {});
    ContinueFrom(*run_, "0.hlm");
    Settle();
    EXPECT_FALSE(RefusedSince(*run_, 0, "0.hlm")) << c.what;
    const Value rooms = run_->Global("g_room_data");
    ASSERT_EQ(CallBuiltin("ds_stack_size", {rooms}).Real(), 1) << c.what;
    const Value record = CallBuiltin("ds_stack_top", {rooms});
    EXPECT_EQ(Shown(Get(record, "type")), std::to_string(c.type)) << c.what;
    for (const Kept& k : c.kept) {
      Value v = Get(record, k.field);
      if (std::string(k.field) == "shop_items") v = game_test::ArrayAt(v, 0);
      const std::string shown = v.Kind() == KIND_BOOL ? (v.Truth() ? "1" : "0") : Shown(v);
      EXPECT_EQ(shown, k.shown) << c.what << ": " << k.field;
    }
    EXPECT_TRUE(Get(record, "cleared").Truth()) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, StructureFields, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Keyed" : "Positional"; });

}  // namespace
}  // namespace save_test
