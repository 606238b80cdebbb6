// Whole runs of the input recording and playback on a kvdpack-made game: a button instance logs
// its Mouse Enter, Left Pressed and Mouse Leave events and its Tap gesture (with
// event_data[? "tapcount"]) into files of the save area. The room records its input with
// pwt_record_input_playback(1) and saves the recording on its fourteenth step, or replays a saved one
// with pwt_input_playback when there is one. The first run gets SDL mouse events pushed from a
// frame hook and writes the raw file of "-record"; a second run replays that file with
// "-playback" and no events and logs the same mouse events; a third run replays the saved
// recording and logs the same gesture.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/window/HostWindow.h"
#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/IO/InputRecordFile.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Win32/Window.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/TestPng.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

KV_VARIABLE(event_data);
KV_FUNCTION(ds_exists);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(file_exists);
KV_FUNCTION(file_text_open_append);
KV_FUNCTION(file_text_write_string);
KV_FUNCTION(file_text_writeln);
KV_FUNCTION(file_text_close);
KV_FUNCTION(gesture_drag_time);
KV_FUNCTION(pwt_input_playback);
KV_FUNCTION(pwt_record_input_playback);
KV_FUNCTION(pwt_save_input_playback);

namespace {

constexpr int kFrames = 20;
constexpr int kSaveAtStep = 14;  // well after the last input
constexpr int kDsTypeMap = 1;
int g_Steps = 0;

// One line: the event and event_data[? "tapcount"] ("-" when the event has no map).
void Log(::ksl::Context& ksl, const char* file, const char* event) {
  std::string line = event;
  ksl::Value data = ksl.self[v_event_data].Get();
  if (data.Real() >= 0 && ksl.Call(f_ds_exists, data, kDsTypeMap).Truth()) {
    line += " " + std::to_string(ksl.Call(f_ds_map_find_value, data, "tapcount").Int());
  } else {
    line += " -";
  }
  ksl::Value handle = ksl.Call(f_file_text_open_append, file);
  ksl.Call(f_file_text_write_string, handle, line.c_str());
  ksl.Call(f_file_text_writeln, handle);
  ksl.Call(f_file_text_close, handle);
}

}  // namespace

KV_OBJECT_EVENT(obj_replay_button, Mouse, 4) { Log(ksl, "mouse.txt", "pressed"); }
KV_OBJECT_EVENT(obj_replay_button, Mouse, 10) { Log(ksl, "mouse.txt", "enter"); }
KV_OBJECT_EVENT(obj_replay_button, Mouse, 11) { Log(ksl, "mouse.txt", "leave"); }
KV_OBJECT_EVENT(obj_replay_button, Gesture, 0) { Log(ksl, "gesture.txt", "tap"); }
KV_OBJECT_EVENT(obj_replay_button, Step, 0) {
  if (++g_Steps == kSaveAtStep && !ksl.Call(f_file_exists, "replay.rec").Truth()) {
    ksl.Call(f_pwt_save_input_playback, "replay.rec");
  }
}

KV_ROOM_CREATE(rm_replay) {
  ksl.Call(f_gesture_drag_time, 10);  // a press is a tap however slow the frames are
  if (ksl.Call(f_file_exists, "replay.rec").Truth()) {
    ksl.Call(f_pwt_input_playback, "replay.rec");
  } else {
    ksl.Call(f_pwt_record_input_playback, 1);
  }
}

namespace {

int g_Frame = 0;

void Push(uint32_t type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  const uint32_t window = host::WindowSystemId(g_GameWindow.handle);
  if (type == SDL_MOUSEMOTION) {
    e.motion.windowID = window;
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.windowID = window;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

// After each frame, what the player does before the next: onto the button, press, release, away.
void PushPlayerInput() {
  switch (++g_Frame) {
    case 1: return Push(SDL_MOUSEMOTION, 100, 100);
    case 3: return Push(SDL_MOUSEBUTTONDOWN, 100, 100);
    case 5: return Push(SDL_MOUSEBUTTONUP, 100, 100);
    case 7: return Push(SDL_MOUSEMOTION, 400, 400);
    default: return;
  }
}

void NoInput() {}

class InputReplayRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (g_CompiledGame == nullptr) CompiledGame_Create();
  }

  // The game: a 64 x 64 button at (64, 64) in a 640 x 480 room, packed from a manifest.
  void BuildGame() {
    std::vector<uint8_t> rgba(64 * 64 * 4, 255);
    test_png::Write(folder.dir / "button.png", 64, 64, rgba);
    kvrun_child::WriteText(folder.dir / "game.json", R"({
      "header": {"gameName": "inputreplay", "windowWidth": 640, "windowHeight": 480, "roomOrder": [0]},
      "sprites": [{"name": "spr_button", "frames": ["button.png"]}],
      "rooms": [{"name": "rm_replay", "width": 640, "height": 480, "speed": 60,
                 "instances": [{"object": 0, "id": 100001, "x": 64, "y": 64}]}]})");
    kvd::DataFile d;
    std::string error;
    ASSERT_TRUE(kvd::LoadManifest((folder.dir / "game.json").string(), &d, &error)) << error;
    kvd::Object button;
    button.name = "obj_replay_button";
    button.sprite = 0;
    auto event = [](int32_t type, int32_t number, const char* code) {
      return kvd::ObjectEvent{type, number, CompiledGame_FindCodeIndex(code)};
    };
    button.events = {event(EVENT_MOUSE, 4, "ksl_Object_obj_replay_button_Mouse_4"),
                     event(EVENT_MOUSE, 10, "ksl_Object_obj_replay_button_Mouse_10"),
                     event(EVENT_MOUSE, 11, "ksl_Object_obj_replay_button_Mouse_11"),
                     event(EVENT_GESTURE, 0, "ksl_Object_obj_replay_button_Gesture_0"),
                     event(EVENT_STEP, 0, "ksl_Object_obj_replay_button_Step_0")};
    d.objects = std::vector<std::optional<kvd::Object>>{button};
    d.rooms->at(0)->creationCode = CompiledGame_FindCodeIndex("ksl_Room_rm_replay_Create");
    d.header.lastInstanceId = 100010;
    ASSERT_TRUE(kvd::WriteFile(folder.Data(), kvd::Build(d)));
  }

  // The save area of the run with this home folder.
  fs::path SaveArea(const std::string& home) const { return fs::path(home) / "inputreplay"; }
  std::string Home(int run) const { return (folder.dir / ("home" + std::to_string(run))).string(); }
  std::string Read(int run, const char* file) const {
    return kvrun_child::ReadText(SaveArea(Home(run)) / file);
  }
  // One run: `hook` after each frame, `extra` options, its home folder seeded with `seed` files
  // from the first run's save area.
  void Run(int run, void (*hook)(), const std::vector<std::string>& extra, const std::vector<const char*>& seed) {
    fs::create_directories(SaveArea(Home(run)));
    for (const char* file : seed) fs::copy_file(SaveArea(Home(1)) / file, SaveArea(Home(run)) / file);
    std::vector<std::string> args = folder.Args(kFrames);
    args.insert(args.end(), extra.begin(), extra.end());
    // A forked child rather than a death test: a death test's child runs the test body again,
    // remaking the folder that holds the earlier runs' files.
    const pid_t child = fork();
    if (child == 0) RunInChild(args, Home(run), hook);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "run " << run << " ended with " << status;
  }
  [[noreturn]] static void RunInChild(const std::vector<std::string>& args, const std::string& home, void (*hook)()) {
    kvrun_child::g_GameFrame = g_FrameTickHooks.frame;
    kvrun_child::g_AfterFrame = hook;
    g_FrameTickHooks.frame = [] {
      if (kvrun_child::g_GameFrame) kvrun_child::g_GameFrame();
      kvrun_child::g_AfterFrame();
    };
    kvrun_child::Run(args, home);
  }

  kvrun_child::RunFolder folder{"kv_input_replay_run"};
};

TEST_F(InputReplayRunTest, ARecordedRunReplaysItsMouseEventsAndItsGestures) {
  BuildGame();
  Run(1, PushPlayerInput, {"-record", "run.rec"}, {});
  const std::string log = kvrun_child::ReadText(folder.Log());
  EXPECT_EQ(Read(1, "mouse.txt"), "enter -\r\npressed -\r\nleave -\r\n") << log;
  EXPECT_EQ(Read(1, "gesture.txt"), "tap 1\r\n") << log;
  ASSERT_TRUE(fs::exists(SaveArea(Home(1)) / "replay.rec")) << log;
  EXPECT_EQ(fs::file_size(SaveArea(Home(1)) / "run.rec"), uintmax_t(kFrames) * IO_RAW_RECORD_SIZE);

  // The raw file in place of the devices: the same mouse events, with nothing pushed.
  Run(2, NoInput, {"-playback", "run.rec"}, {"run.rec"});
  EXPECT_EQ(Read(2, "mouse.txt"), Read(1, "mouse.txt")) << kvrun_child::ReadText(folder.Log());

  // The saved recording through pwt_input_playback: the same gesture.
  Run(3, NoInput, {}, {"replay.rec"});
  const std::string third = kvrun_child::ReadText(folder.Log());
  EXPECT_EQ(Read(3, "gesture.txt"), Read(1, "gesture.txt")) << third;
  EXPECT_NE(third.find("Found input playback of"), std::string::npos) << third;
}

}  // namespace
