// A run of the default data in the map room, for the floor start, its layouts and rules and the
// map controller: the run's globals of a challenge or campaign floor are set, the map room is
// entered (its controller made), and generate_floor runs as the controller runs it. The floor's
// cells are then read back whole. A test's own layout files go into the run's save area, which
// the game reads before its own folder.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Files/IO/LoadSaveDirectories.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "tests/game/harness/CallSequence.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"

KV_VARIABLE(lights);

namespace floor_test {

using ksl::Value;
using game_test::CallBuiltin;

constexpr int32_t kMapRoom = 3;
constexpr int32_t kObjMap = 78;
constexpr int32_t kObjControl = 76;
constexpr int32_t kObjStatusEffect = 20;
constexpr int32_t kObjLighting = 7;

// The map's darkness off, from a child run's frame hook.
inline void SwitchTheDarknessOff(ksl::Context& ksl) {
  ksl.With(kObjLighting, [&] { ksl.self[v_lights] = false; });
}

// A story progress that makes get_chapter answer the chapter (1 to 6).
inline double ChapterProgression(int32_t chapter) {
  constexpr double kProgression[7] = {0, 0, 1000, 20000, 30000, 30004, 30009};
  return kProgression[chapter];
}

// Which floor the run is on.
struct FloorSetup {
  bool challenge = false;
  int32_t quest = 3;
  int32_t floor = 1;
  int32_t zone = 0;
  int32_t hero = 0;
  double progression = 1000;  // the story's progress: chapter 2
  double seed = 1234;         // g_current_seed (-1: a fresh one)
  uint32_t randomizeSeed = 77;  // what a fresh seed comes out as
};

// The floor as generate_floor left it.
struct Cells {
  double rooms[9][9], types[9][9];
  std::string names[9][9];
  std::vector<int32_t> mapCells;  // g_map_cells in order
  std::vector<int32_t> passages;  // a * 100 + b for every g_connection[a][b]
  double left, right, top, bottom;
  double heroX, heroY, seed;
  std::vector<double> stack;  // g_generation_stack: queued room requests, 6 numbers each
  int32_t Count() const {
    int32_t n = 0;
    for (const auto& column : rooms) {
      for (double d : column) n += d != -1 ? 1 : 0;
    }
    return n;
  }
};

inline Value Field(const Value& instance, const char* name) {
  return CallBuiltin("variable_instance_get", {instance, name});
}
inline KVObjectBase* AsObject(CInstance* instance) { return static_cast<KVObjectBase*>(instance); }
inline Value Number(int32_t v) { return Value(v); }

class FloorRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
    run = std::make_unique<game_test::GameRun>(options);
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
    run->Frames(1);
    Call("build_data", {});
    Call("define_globals", {});
    game_test::SetStartStatTable();
    // The hero's attack slots, which a run's start loads before the map (the status icons stand above them).
    const Value slots = CallBuiltin("array_create", {2, 3});
    run->SetGlobal("g_attack_number", slots);
  }
  void TearDown() override {
    if (run && !run->ScriptErrors().empty()) ADD_FAILURE() << run->ScriptErrors().front();
  }

  // The run's globals of the floor; the map room is entered when it is not the current room.
  void Enter(const FloorSetup& s) {
    run->SetGlobal("g_challenge_mode", s.challenge);
    run->SetGlobal("g_current_quest", CallBuiltin("int64", {s.quest}));
    run->SetGlobal("g_dungeon_floor", s.floor);
    run->SetGlobal("g_current_zone", s.zone);
    run->SetGlobal("g_character_class", s.hero);
    run->SetGlobal("g_quest_progression", s.progression);
    run->SetGlobal("g_current_seed", s.seed);
    run->SetGlobal("g_quick_save", false);
    run->SetGlobal("DIP_map_testing_enabled", false);
    run->Random().RandomizeSeed(s.randomizeSeed);
    if (run->Room() != kMapRoom) run->EnterRoom(kMapRoom);
  }
  // The map's darkness off and its fade-in over, for a test that looks at the tiles and the
  // background under them.
  void SeeUnderTheDarkness() {
    for (CInstance* lighting : run->Instances(kObjLighting)) {
      CallBuiltin("variable_instance_set", {Value(lighting->id), "lights", false});
    }
    run->Frames(45);
  }
  CInstance* Controller() const {
    const auto all = run->Instances(kObjMap);
    return all.empty() ? nullptr : all.back();
  }
  // generate_floor as its callers run it: with the map controller as self.
  void Generate(std::initializer_list<Value> arguments = {}) {
    CInstance* controller = Controller();
    ASSERT_NE(controller, nullptr) << "the map room has its controller";
    Call("generate_floor", arguments, AsObject(controller));
  }
  // Runs frames until the build has handed the floor over (its phase back at 0), at most 4000.
  bool UntilHandedOver() {
    for (int32_t frame = 0; frame < 4000; ++frame) {
      run->Frames(1);
      if (run->Global("g_fgeneration_phase").Real() == 0) return true;
    }
    return false;
  }
  Cells Read() const {
    Cells c;
    for (int32_t x = 0; x < 9; ++x) {
      for (int32_t y = 0; y < 9; ++y) {
        c.rooms[x][y] = GridAt("g_rooms", x, y).Real();
        c.types[x][y] = GridAt("g_types", x, y).Real();
        const Value name = GridAt("g_enemy_names", x, y);
        c.names[x][y] = name.Kind() == KIND_STRING ? name.Text() : "";
      }
    }
    const Value list = run->Global("g_map_cells");
    const int32_t size = CallBuiltin("ds_list_size", {list}).Int();
    for (int32_t i = 0; i < size; ++i) c.mapCells.push_back(CallBuiltin("ds_list_find_value", {list, i}).Int());
    const Value connection = run->Global("g_connection");
    for (int32_t a = 0; a < 100; ++a) {
      const Value row = game_test::ArrayAt(connection, a);
      for (int32_t b = 0; b < 100; ++b) {
        if (game_test::ArrayAt(row, b).Truth()) c.passages.push_back(a * 100 + b);
      }
    }
    c.left = run->Global("g_left_border").Real();
    c.right = run->Global("g_right_border").Real();
    c.top = run->Global("g_top_border").Real();
    c.bottom = run->Global("g_bottom_border").Real();
    const Value heroX = run->Global("g_hero_x"), heroY = run->Global("g_hero_y");  // unset on a floor without cells
    c.heroX = heroX.IsUndefined() ? -1 : heroX.Real();
    c.heroY = heroY.IsUndefined() ? -1 : heroY.Real();
    c.seed = run->Global("g_current_seed").Real();
    const Value stack = run->Global("g_generation_stack");
    const int32_t queued = CallBuiltin("ds_list_size", {stack}).Int();
    for (int32_t i = 0; i < queued; ++i) c.stack.push_back(CallBuiltin("ds_list_find_value", {stack, i}).Real());
    return c;
  }
  Value GridAt(const char* grid, int32_t x, int32_t y) const {
    return game_test::ArrayAt(game_test::ArrayAt(run->Global(grid), x), y);
  }

  // A file of the test's own in the run's save area, where the game looks first.
  void WriteSaveFile(const std::string& name, const std::string& text) const {
    const std::filesystem::path folder = LoadSave_SaveArea();
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << text;
  }

  static Value Call(const char* script, std::initializer_list<Value> arguments, KVObjectBase* self = nullptr) {
    return game_test::CallScript(game_test::ScriptNamed(script), arguments, self);
  }
  void Mark() {
    mark_ = run->Calls().size();
    debugMark_ = run->DebugMessages().size();
  }
  std::vector<std::string> Logged(std::initializer_list<const char*> names) const {
    return game_test::CallSequence(*run, mark_, names);
  }
  // The debug lines since the mark that hold the text.
  std::vector<std::string> DebugLines(const std::string& part) const {
    std::vector<std::string> out;
    const auto& lines = run->DebugMessages();
    for (size_t i = debugMark_; i < lines.size(); ++i) {
      if (lines[i].find(part) != std::string::npos) out.push_back(lines[i]);
    }
    return out;
  }

  game_test::RunOptions options;  // the run's, as a fixture's constructor sets them
  std::unique_ptr<game_test::GameRun> run;
  size_t mark_ = 0;
  size_t debugMark_ = 0;
};

}  // namespace floor_test
