// A whole run with a pad: a virtual game controller is attached before the program starts, the
// run discovers it (an Async System event with "gamepad discovered" for pad 0), and face 1,
// pressed from frame 3 on, reads as pressed in exactly one step.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/ObjectTestSupport.h"
#include "runtime/Platform/MessagePump.h"
#include "tests/support/FileBytes.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/TestFolder.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

KV_VARIABLE(async_load);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(gamepad_button_check_pressed);
KV_FUNCTION(file_text_open_append);
KV_FUNCTION(file_text_write_string);
KV_FUNCTION(file_text_writeln);
KV_FUNCTION(file_text_close);
KV_FUNCTION(string);

namespace {

constexpr int32_t kFace1 = 0x8001;
constexpr int kPressFrame = 3;

void WriteLine(ksl::Context& ksl, const ksl::Value& text) {
  ksl::Value file = ksl.Call(f_file_text_open_append, "pad.txt");
  ksl.Call(f_file_text_write_string, file, text);
  ksl.Call(f_file_text_writeln, file);
  ksl.Call(f_file_text_close, file);
}

}  // namespace

// Async System: the event's type and pad.
KV_OBJECT_EVENT(obj_pad_reader, Other, 75) {
  ksl::Value map = ksl.self[v_async_load].Get();
  WriteLine(ksl, ksl.Call(f_string, "{0} {1}", ksl.Call(f_ds_map_find_value, map, "event_type"),
                          ksl.Call(f_ds_map_find_value, map, "pad_index")));
}

// Step: whether face 1 of pad 0 was pressed this frame.
KV_OBJECT_EVENT(obj_pad_reader, Step, 0) {
  WriteLine(ksl, ksl.Call(f_string, "step {0}", ksl.Call(f_gamepad_button_check_pressed, 0, kFace1)));
}

namespace {

SDL_Joystick* g_Pad = nullptr;
int g_Frame = 0;

[[noreturn]] void RunWithPad(const std::string& dataFile, const std::string& saveArea,
                             const std::string& log) {
  SDL_InitSubSystem(SDL_INIT_JOYSTICK);
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
  g_Pad = SDL_JoystickOpen(index);
  // Before each turn's messages: face 1 goes down before the third frame and stays down.
  g_ProgramEntrySteps.processMessages = [] {
    if (++g_Frame == kPressFrame) SDL_JoystickSetVirtualButton(g_Pad, 0, 1);
    ProcessMessages();
  };
  const int code =
      kvrun_child::RunInProcess({"-game", dataFile, "-testframes", "6", "-output", log, "-debugoutput", log}, saveArea);
  std::fprintf(stderr, "turns %d\n", g_Frame);
  std::_Exit(code);
}

}  // namespace

TEST(GamepadRunTest, APadAttachedBeforeStartIsDiscoveredAndPressedOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  if (g_CompiledGame == nullptr) CompiledGame_Create();
  const fs::path dir = test_folder::Fresh("kv_gamepad_run");

  using object_test::MakeEvent;
  kvd::DataFile d;
  d.header.gameName = "padrun";
  d.header.roomOrder = {0};
  d.header.lastInstanceId = 100001;
  d.objects = std::vector<std::optional<kvd::Object>>{object_test::MakeObject(
      "obj_pad_reader", -1,
      {MakeEvent(EVENT_OTHER, 75, "ksl_Object_obj_pad_reader_Other_75"),
       MakeEvent(EVENT_STEP, EVENT_STEP_NORMAL, "ksl_Object_obj_pad_reader_Step_0")})};
  kvd::Room room;
  room.name = "rm_pad";
  room.width = 320;
  room.height = 240;
  room.speed = 60;
  kvd::RoomInstance reader;
  reader.id = 100001;
  reader.object = 0;
  room.instances = {reader};
  d.rooms = std::vector<std::optional<kvd::Room>>{room};
  const std::string game = (dir / "data.kvd").string();
  ASSERT_TRUE(kvd::WriteFile(game, kvd::Build(d)));

  const fs::path log = dir / "run.log";
  EXPECT_EXIT(RunWithPad(game, (dir / "data").string(), log.string()),
              ::testing::ExitedWithCode(0), "turns");
  const std::string logText = test_files::ReadFile(log);
  std::ifstream in(dir / "data" / "padrun" / "pad.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  ASSERT_FALSE(lines.empty()) << logText;
  // The first frame's asynchronous events come after its step.
  std::vector<std::string> events;
  int steps = 0, pressed = 0;
  for (const std::string& line : lines) {
    const bool step = line.rfind("step ", 0) == 0;
    steps += step;
    pressed += line == "step 1";
    if (!step) events.push_back(line);
  }
  // The audio system's status event (same event number, no pad index) follows once per run.
  EXPECT_EQ(events, (std::vector<std::string>{"gamepad discovered 0", "audio_system_status undefined"})) << logText;
  EXPECT_EQ(lines.size() > 1 ? lines[1] : "", "gamepad discovered 0");
  EXPECT_EQ(steps, 6) << logText;
  EXPECT_EQ(pressed, 1) << "face 1 reads pressed in one frame only";
  fs::remove_all(dir);
}
