// A run of the default data with a campaign's globals and the item tables built, as a game's
// start leaves them, for the town's scripts: quests and chapters, the run's start and return,
// the finale, coins and stock. Scripts are called as the game calls them; what the neighbouring
// stand-ins were asked is read from the call log.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "game/town/Town.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "tests/game/harness/CallSequence.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"

namespace town_test {

using ksl::Value;

using namespace town;

inline Value Array(std::initializer_list<Value> values) {
  Value array = game_test::CallBuiltin("array_create", {int32_t(values.size()), 0});
  int32_t i = 0;
  for (const Value& v : values) game_test::CallBuiltin("array_set", {array, i++, v});
  return array;
}
inline int32_t Length(const Value& array) {
  return array.Kind() == KIND_ARRAY ? int32_t(game_test::ArrayLength(array)) : -1;
}
inline std::vector<double> Numbers(const Value& array) {
  std::vector<double> out;
  for (int32_t i = 0; i < Length(array); ++i) out.push_back(At(array, i).Real());
  return out;
}
inline Value Field(const Value& instance, const char* name) {
  return game_test::CallBuiltin("variable_instance_get", {instance, name});
}
inline void SetField(const Value& instance, const char* name, const Value& value) {
  game_test::CallBuiltin("variable_instance_set", {instance, name, value});
}
// A new instance of the object at (x, y); answers its id.
inline Value Make(int32_t object, double x = 0, double y = 0) {
  // The first instance made after the start can share its id with the start room's: a plain
  // instance without events takes it.
  constexpr int32_t kPlainObject = 14;
  if (game_test::CallBuiltin("instance_number", {kPlainObject}).Real() == 0) {
    game_test::CallBuiltin("instance_create_depth", {0, 0, 0, kPlainObject});
  }
  return game_test::CallBuiltin("instance_create_depth", {x, y, 0, object});
}
// A town controller with the fields the town's backdrop reads (its scene is drawn in the town room).
inline Value MakeTown() {
  const Value town = Make(kObjTown);
  for (const char* field : {"ycam_dest", "ycam_mid", "ycam_real", "ycam"}) SetField(town, field, 0);
  SetField(town, "ycam_mouse_hover_enabled", false);
  SetField(town, "appear_time", 1);
  return town;
}
// A campaign's globals and item tables as a game's start leaves them: the first hero, quest 0,
// every building at level 1, out of town.
inline void SetUpCampaign(game_test::GameRun& run) {
  const auto call = [](const char* script, std::initializer_list<Value> arguments) {
    game_test::CallScript(game_test::ScriptNamed(script), arguments, nullptr);
  };
  call("build_data", {});
  call("define_globals", {});
  game_test::SetStartStatTable();
  run.SetGlobal("g_character_class", 0);
  run.SetGlobal("g_character_name", Array({"fleet", ""}));
  for (const char* flag : {"g_challenge_mode", "DIP_map_testing_enabled", "in_town"}) run.SetGlobal(flag, false);
  run.SetGlobal("g_quest_progression", 0);
  run.SetGlobal("g_building_level", Array({1, 1, 1, 1, 1}));
  for (int32_t b = 0; b < 5; ++b) call("apply_town_upgrades", {b});
}
inline KVObjectBase* AsObject(const Value& instance) {
  CInstance* found = Instance_FindById(instance.Int());
  if (found == nullptr) ADD_FAILURE() << "no instance " << instance.Real();
  return static_cast<KVObjectBase*>(found);
}

class TownRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
    run = std::make_unique<game_test::GameRun>();
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
    run->Frames(1);
    SetUpCampaign(*run);
  }
  void TearDown() override {
    if (run && !run->ScriptErrors().empty()) ADD_FAILURE() << run->ScriptErrors().front();
  }

  // The script run with the global struct (or an instance) as self.
  static Value Call(const char* script, std::initializer_list<Value> arguments, KVObjectBase* self = nullptr) {
    return game_test::CallScript(game_test::ScriptNamed(script), arguments, self);
  }
  static Value As(const Value& instance, const char* script, std::initializer_list<Value> arguments = {}) {
    return Call(script, arguments, AsObject(instance));
  }
  Value Global(const char* name) const { return run->Global(name); }
  void Mark() { mark_ = run->Calls().size(); }
  // The calls logged since the mark whose names are among `names`, as "name(arg,arg)".
  std::vector<std::string> Logged(std::initializer_list<const char*> names) const {
    return game_test::CallSequence(*run, mark_, names);
  }
  // The item numbers container c holds, in order.
  std::vector<double> Contents(int32_t c) const {
    const Value container = Call("get_inv", {c});
    std::vector<double> out;
    const int32_t size = At(Global("g_inv_size"), c).Int();
    for (int32_t i = 0; i < size; ++i) out.push_back(At(At(container, i), 0).Real());
    return out;
  }
  CInstance* First(int32_t object) const {
    const auto all = run->Instances(object);
    return all.empty() ? nullptr : all.front();
  }

  std::unique_ptr<game_test::GameRun> run;
  size_t mark_ = 0;
};

}  // namespace town_test
