// A whole run of the program on a builder-made game whose object moves by the arrow keys: key
// presses pushed as SDL events reach the instance through the window procedure and the input
// step, the view's camera follows it, the mouse reads in room coordinates through that view, and
// the game ends through game_end: the game-end code runs, Game End is raised, and every step of
// the shutdown runs in its order, writing back a file left open and leaving no collector state.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "host/window/HostWindow.h"
#include "runtime/Files/Code/GC.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/ObjectTestSupport.h"
#include "runtime/Platform/MessagePump.h"
#include "runtime/Win32/Window.h"
#include "support/ShutdownSteps.h"
#include "tests/support/FileBytes.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/TestFolder.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(mouse_x);
KV_VARIABLE(mouse_y);
KV_VARIABLE(view_camera);
KV_FUNCTION(keyboard_check);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(camera_get_view_x);
KV_FUNCTION(camera_get_view_y);
KV_FUNCTION(game_end);
KV_FUNCTION(file_bin_open);
KV_FUNCTION(file_bin_write_byte);

namespace {
constexpr int kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40;
constexpr int kSpeed = 8;       // pixels per frame while an arrow is held
constexpr int kEndAtX = 300;    // the game ends once the mover reaches it
}  // namespace

// Begin Step: where the mover is, where the camera of view 0 was drawn from last frame, and the
// mouse in room coordinates.
// On the first frame a binary file is opened for writing and never closed; the shutdown must
// write it back.
KV_OBJECT_EVENT(obj_arrow_mover, BeginStep, 1) {
  static bool opened = false;
  if (!opened) {
    opened = true;
    ksl::Value file = ksl.Call(f_file_bin_open, "kept.bin", 1);
    for (int byte : {1, 2, 3}) ksl.Call(f_file_bin_write_byte, file, byte);
  }
  ksl::Value camera = ksl.self[v_view_camera][0];
  ksl.Call(f_show_debug_message, "mover {0} {1} view {2} {3} mouse {4} {5}", ksl.self[v_x].Get(),
           ksl.self[v_y].Get(), ksl.Call(f_camera_get_view_x, camera),
           ksl.Call(f_camera_get_view_y, camera), ksl.self[v_mouse_x].Get(),
           ksl.self[v_mouse_y].Get());
}

// Step: x += 8 * (right - left); y += 8 * (down - up); the game ends at x >= 300.
KV_OBJECT_EVENT(obj_arrow_mover, Step, 0) {
  ksl.self[v_x] += ksl::Value(kSpeed) * (ksl.Call(f_keyboard_check, kVkRight) -
                                         ksl.Call(f_keyboard_check, kVkLeft));
  ksl.self[v_y] += ksl::Value(kSpeed) * (ksl.Call(f_keyboard_check, kVkDown) -
                                         ksl.Call(f_keyboard_check, kVkUp));
  if (ksl.self[v_x].Get() >= ksl::Value(kEndAtX)) ksl.Call(f_game_end);
}

KV_OBJECT_EVENT(obj_arrow_mover, GameEnd, 3) {
  ksl.Call(f_show_debug_message, "Game End event");
}

// The data file's game-end code.
KV_GLOBAL_SCRIPT(arrow_game_end) {
  ksl.Call(f_show_debug_message, "game-end code ran");
  return ksl::Value();
}

namespace {

// What the player does, tick by tick: right for a while, then down, then right until the end;
// the pointer rests in the middle of the window.
struct Input {
  int tick;
  bool down;
  SDL_Scancode scancode;
  SDL_Keycode key;
};
const Input kScript[] = {
    {1, true, SDL_SCANCODE_RIGHT, SDLK_RIGHT}, {12, false, SDL_SCANCODE_RIGHT, SDLK_RIGHT},
    {12, true, SDL_SCANCODE_DOWN, SDLK_DOWN},  {16, false, SDL_SCANCODE_DOWN, SDLK_DOWN},
    {16, true, SDL_SCANCODE_RIGHT, SDLK_RIGHT},
};
int g_Tick = 0;

void PushScriptedInput() {
  ++g_Tick;
  const uint32_t window = host::WindowSystemId(g_GameWindow.handle);
  for (const Input& in : kScript) {
    if (in.tick != g_Tick) continue;
    SDL_Event e{};
    e.type = in.down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = window;
    e.key.keysym.scancode = in.scancode;
    e.key.keysym.sym = in.key;
    SDL_PushEvent(&e);
  }
  if (g_Tick == 1) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window;
    e.motion.x = 320;
    e.motion.y = 240;
    SDL_PushEvent(&e);
  }
}

// The child's whole life: kvrun on the file, with the scripted input pushed before each pump.
[[noreturn]] void RunKvrun(const std::string& dataFile, const std::string& log,
                           const std::string& saveArea) {
  g_ProgramEntrySteps.processMessages = [] {
    PushScriptedInput();
    ProcessMessages();
  };
  const int code = kvrun_child::RunInProcess(
      {"-game", dataFile, "-testframes", "200", "-output", log, "-debugoutput", log}, saveArea);
  // Nothing of the collector outlives the run: a next cycle starts from scratch.
  GCStats stats{};
  GC_GetStats(&stats);
  int32_t kept = 0, pooled = 0;
  for (int32_t n : stats.objectsInGeneration) kept += n;
  for (int32_t kind = 0; kind < OBJECT_KIND_COUNT; ++kind) pooled += ObjectPool_Count(kind);
  std::fprintf(stderr, "collector after the run: global %d, kept %d, pooled %d\n",
               g_GlobalObject != nullptr, kept, pooled);
  std::fflush(stderr);
  std::_Exit(code);
}

struct Position {
  int x, y, viewX, viewY, mouseX, mouseY;
};

class ArrowKeysRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    dir = test_folder::Fresh("kv_arrow_keys_run");
  }
  void TearDown() override { fs::remove_all(dir); }

  // One room of 1000 x 300 with view 0 (200 x 150 shown in a 640 x 480 port) following the mover,
  // which starts at (100, 100).
  std::string WriteGame() const {
    using object_test::MakeEvent;
    kvd::DataFile d;
    d.header.gameName = "arrowkeys";
    d.header.windowWidth = 640;
    d.header.windowHeight = 480;
    d.header.roomOrder = {0};
    d.header.lastInstanceId = 100001;
    d.objects = std::vector<std::optional<kvd::Object>>{object_test::MakeObject(
        "obj_arrow_mover", -1,
        {MakeEvent(EVENT_STEP, EVENT_STEP_BEGIN, "ksl_Object_obj_arrow_mover_BeginStep_1"),
         MakeEvent(EVENT_STEP, EVENT_STEP_NORMAL, "ksl_Object_obj_arrow_mover_Step_0"),
         MakeEvent(EVENT_OTHER, EVENT_OTHER_GAME_END, "ksl_Object_obj_arrow_mover_GameEnd_3")})};
    d.gameEnd = std::vector<int32_t>{CompiledGame_FindCodeIndex("ksl_GlobalScript_arrow_game_end")};
    kvd::Room room;
    room.name = "rm_arrow";
    room.width = 1000;
    room.height = 300;
    room.speed = 60;
    room.viewsEnabled = true;
    kvd::RoomView view;
    view.visible = true;
    view.viewWidth = 200;
    view.viewHeight = 150;
    view.followedObject = 0;
    room.views = {view};
    kvd::RoomInstance mover;
    mover.id = 100001;
    mover.object = 0;
    mover.x = 100;
    mover.y = 100;
    room.instances = {mover};
    d.rooms = std::vector<std::optional<kvd::Room>>{room};
    const std::string path = (dir / "data.kvd").string();
    EXPECT_TRUE(kvd::WriteFile(path, kvd::Build(d)));
    return path;
  }

  std::string Log() const {
    return test_files::ReadFile(dir / "run.log");
  }

  fs::path dir;
};

std::vector<Position> Positions(const std::string& log) {
  std::vector<Position> out;
  const std::regex line(R"(mover (-?\d+) (-?\d+) view (-?\d+) (-?\d+) mouse (-?\d+) (-?\d+))");
  for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it) {
    const std::smatch& m = *it;
    out.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]),
                   std::stoi(m[5]), std::stoi(m[6])});
  }
  return out;
}

std::vector<std::string> ShutdownLines(const std::string& log) {
  std::vector<std::string> out;
  const std::regex line(R"(Shutdown: (\w+))");
  for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it) {
    out.push_back((*it)[1]);
  }
  return out;
}

TEST_F(ArrowKeysRunTest, TheArrowKeysMoveTheMoverTheViewFollowsAndTheGameEndsInOrder) {
  if (g_CompiledGame == nullptr) CompiledGame_Create();
  const std::string game = WriteGame();
  const std::string log = (dir / "run.log").string();
  EXPECT_EXIT(RunKvrun(game, log, (dir / "data").string()), ::testing::ExitedWithCode(0),
              "collector after the run: global 0, kept 0, pooled 0");
  const std::string text = Log();

  // The mover went right, then down, then right again, a step of 8 per frame with a key held.
  const std::vector<Position> at = Positions(text);
  ASSERT_GE(at.size(), 20u) << text;
  EXPECT_EQ(at.front().x, 100);
  EXPECT_EQ(at.front().y, 100);
  EXPECT_GE(at.back().x + kSpeed, kEndAtX) << "the game ended when the mover reached the end";
  EXPECT_EQ(at.back().y, 100 + 4 * kSpeed) << "down was held for four frames";
  for (size_t i = 1; i < at.size(); ++i) {
    const int dx = at[i].x - at[i - 1].x, dy = at[i].y - at[i - 1].y;
    EXPECT_TRUE((dx == 0 || dx == kSpeed) && (dy == 0 || dy == kSpeed) && !(dx && dy))
        << "frame " << i << ": moved by " << dx << ", " << dy;
  }

  // View 0 keeps the mover 32 pixels inside its right and bottom edges once it gets there, and
  // the pointer in the middle of the port (there from the second frame) is the middle of the
  // view in room coordinates.
  int followed = 0;
  for (size_t i = 0; i < at.size(); ++i) {
    const Position& p = at[i];
    EXPECT_EQ(p.viewX, p.x + 32 > 200 ? p.x + 32 - 200 : 0) << "mover at " << p.x;
    EXPECT_EQ(p.viewY, p.y + 32 > 150 ? p.y + 32 - 150 : 0) << "mover at " << p.y;
    followed += p.viewX > 0;
    if (i == 0) continue;
    EXPECT_EQ(p.mouseX, p.viewX + 100) << "mover at " << p.x;
    EXPECT_EQ(p.mouseY, p.viewY + 75) << "mover at " << p.y;
  }
  EXPECT_GT(followed, 5) << "the view moved with the mover";

  // game_end ran the data file's game-end code, then the game ended with Game End, then the
  // run ended and every shutdown step of the program ran in its order.
  const size_t gameEnd = text.find("###game_end###0");
  const size_t code = text.find("game-end code ran");
  const size_t event = text.find("Game End event");
  const size_t shutdown = text.find("Shutdown: ");
  ASSERT_NE(gameEnd, std::string::npos) << text;
  ASSERT_NE(code, std::string::npos) << text;
  ASSERT_NE(event, std::string::npos) << text;
  EXPECT_LT(gameEnd, code);
  EXPECT_LT(code, event);
  EXPECT_LT(event, shutdown);
  std::vector<std::string> expected;
  for (const startup_test::NamedStep& step :
       startup_test::ShutdownStepsInOrder(RunnerSteps_Defaults())) {
    if (step.set) expected.push_back(step.name);
  }
  EXPECT_EQ(ShutdownLines(text), expected) << text;

  // The binary file left open was written back at exit.
  std::vector<uint8_t> kept;
  ASSERT_TRUE(kvd::ReadFile((dir / "data" / "arrowkeys" / "kept.bin").string(), &kept));
  EXPECT_EQ(kept, (std::vector<uint8_t>{1, 2, 3}));
}

}  // namespace
