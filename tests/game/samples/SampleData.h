// The sample game's data file, built with the data-file builder into the test's own folder. Its
// events and scripts name the sample game's compiled functions by their code index in this
// program's table, as the default data file names the game's.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Object/Event.h"
#include "tools/kvdpack/KvdData.h"

namespace game_test {

constexpr int32_t kSampleCounter = 0;  // obj_sample_counter
constexpr int32_t kSampleRoller = 1;   // obj_sample_roller
constexpr int32_t kSampleStartRoom = 0;
constexpr int32_t kSampleRollsRoom = 1;

inline int32_t SampleCode(const char* entry) {
  int32_t index = CompiledGame_FindCodeIndex(entry);
  EXPECT_GE(index, 0) << entry << " is not in the program";
  return index;
}

inline kvd::ObjectEvent SampleEvent(int32_t type, int32_t number, const char* entry) {
  return kvd::ObjectEvent{type, number, SampleCode(entry)};
}

inline kvd::RoomInstance SamplePlaced(int32_t id, int32_t object, int32_t x, int32_t y) {
  kvd::RoomInstance placed;
  placed.id = id;
  placed.object = object;
  placed.x = x;
  placed.y = y;
  return placed;
}

inline kvd::DataFile SampleDataFile() {
  CompiledGame_Create();  // the table the loader makes again at start-up, in the same order
  kvd::DataFile d;
  d.header.gameName = "samplegame";
  d.header.roomOrder = {kSampleStartRoom, kSampleRollsRoom};
  d.header.lastInstanceId = 100010;
  d.scripts = std::vector<kvd::Script>{
      {"ksl_Script_sample_reward", SampleCode("ksl_Script_sample_reward")},
      {"ksl_Script_sample_music_play", SampleCode("ksl_Script_sample_music_play")}};
  kvd::Object counter;
  counter.name = "obj_sample_counter";
  counter.events = {SampleEvent(EVENT_CREATE, 0, "ksl_Object_obj_sample_counter_Create_0"),
                    SampleEvent(EVENT_ALARM, 0, "ksl_Object_obj_sample_counter_Alarm_0"),
                    SampleEvent(EVENT_STEP, 0, "ksl_Object_obj_sample_counter_Step_0")};
  kvd::Object roller;
  roller.name = "obj_sample_roller";
  roller.events = {SampleEvent(EVENT_CREATE, 0, "ksl_Object_obj_sample_roller_Create_0"),
                   SampleEvent(EVENT_STEP, 0, "ksl_Object_obj_sample_roller_Step_0")};
  d.objects = std::vector<std::optional<kvd::Object>>{counter, roller};
  kvd::Room start;
  start.name = "rm_sample_start";
  start.instances = {SamplePlaced(100001, kSampleCounter, 320, 240)};
  kvd::Room rolls;
  rolls.name = "rm_sample_rolls";
  rolls.creationCode = SampleCode("ksl_Room_rm_sample_rolls_Create");
  rolls.instances = {SamplePlaced(100002, kSampleRoller, 64, 64)};
  d.rooms = std::vector<std::optional<kvd::Room>>{start, rolls};
  // Sprite 3: three 8 x 8 frames for the roller's draw (slots 0-2 empty).
  kvd::Sprite dice;
  dice.name = "spr_sample_dice";
  dice.width = dice.height = 8;
  dice.frames.assign(3, kvd::SpriteFrame{std::vector<uint8_t>(8 * 8 * 4, 255)});
  d.sprites = std::vector<std::optional<kvd::Sprite>>{std::nullopt, std::nullopt, std::nullopt, dice};
  return d;
}

// A folder of the running test's own (and its process's: runs of other trees may share the
// temporary folder), removed with the fixture.
class SampleGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::temp_directory_path() /
          ("kv_game_" + std::string(test->test_suite_name()) + "_" + test->name() + "_" +
           std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    dataFile = (dir / "data.kvd").string();
    ASSERT_TRUE(kvd::WriteFile(dataFile, kvd::Build(SampleDataFile())));
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::filesystem::path dir;
  std::string dataFile;
};

}  // namespace game_test
