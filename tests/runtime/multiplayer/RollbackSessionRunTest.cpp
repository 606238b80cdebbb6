// Whole runs of a rollback sync test: two managed player objects moved by their inputs (mock
// input for player 0, the sync test's random bytes for player 1) and the random generator. The
// deterministic game passes every re-simulated frame; a variant whose player Step reads a global
// that the unmanaged controller's Step counts up (state the rollback does not restore) is caught:
// the mismatch line, both state dumps and the diff, and a non-zero exit.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/Struct.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Instance.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/KvrunData.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

// Builds a two-object game, plays it in a death-test child and judges the run from outside, by
// exit status, stderr and the files left in the test's folder. The controller's Create sets up
// inputs and starts the session; its Step writes a one-line report at frame 100, while each
// player's Step turns its input into movement. The tests set a file-level flag, call Run inside
// EXPECT_EXIT, and only then read the logs, because the game's state lives in the child alone.
KV_VARIABLE(rollback_current_frame);
KV_VARIABLE(rollback_game_running);
KV_VARIABLE(rollback_event_id);
KV_GLOBAL(rb_ticks);
KV_FUNCTION(rollback_define_input);
KV_FUNCTION(rollback_define_mock_input);
KV_FUNCTION(rollback_define_player);
KV_FUNCTION(rollback_create_game);
KV_FUNCTION(rollback_get_input);
KV_FUNCTION(irandom);
KV_FUNCTION(instance_number);
KV_FUNCTION(file_text_open_write);
KV_FUNCTION(file_text_write_string);
KV_FUNCTION(file_text_close);

namespace {

// Assigned before EXPECT_EXIT in each test: the threadsafe child runs the test body again from its
// start, so it makes the same assignment before the game starts.
bool g_StepReadsUnmanagedGlobal = false;
bool g_Reported = false;

// A struct of named input codes.
ksl::Value Codes(std::initializer_list<std::pair<const char*, double>> members) {
  ksl::Value value = ksl::NewStruct();
  Struct_InitPlainObject(value.Raw());
  for (const auto& [name, code] : members) {
    RValue_AsObject(value.Raw())->SetMemberReal(name, code, RVALUE_FLAG_ENUMERABLE | RVALUE_FLAG_WRITABLE);
  }
  return value;
}

// Answers 0 for a value that is no object or lacks the member, so an absent input counts as not
// pressed.
double Field(const ksl::Value& input, const char* name) {
  KVObjectBase* object = RValue_AsObject(input.Raw());
  const RValue* member = object != nullptr ? object->FindOwnMemberByName(name) : nullptr;
  return member != nullptr ? RValue_ToReal(member) : 0.0;
}

}  // namespace

KV_OBJECT_EVENT(obj_rb_ctl, Create, 0) {
  // Step adds 1 to this global, so it needs a number before the first Step.
  ksl.global[v_rb_ticks] = 0;
  ksl.Call(f_rollback_define_input, Codes({{"left", 37}, {"right", 39}}));
  ksl.Call(f_rollback_define_mock_input, 0, Codes({{"left", 37}}));
  // 1 is the position of obj_rb_player in WriteGame's object list; reordering that list breaks
  // this and the instance_number call.
  ksl.Call(f_rollback_define_player, 1);
  ksl.Call(f_rollback_create_game, 2, true);
}

KV_OBJECT_EVENT(obj_rb_ctl, Step, 0) {
  ksl.global[v_rb_ticks] = ksl.global[v_rb_ticks] + 1;
  const ksl::Value frame = ksl::BuiltInVariable(v_rollback_current_frame);
  // Frames go on to 120, so without g_Reported the report would be written again on each later
  // Step.
  if (g_Reported || frame.Real() < 100) return;
  g_Reported = true;
  // The integer casts keep decimals out of the text: std::to_string of a double would give
  // "100.000000", not "100".
  const std::string text = "frame " + std::to_string(int64_t(frame.Real())) + " running " +
                           std::to_string(int(ksl::BuiltInVariable(v_rollback_game_running).Real())) + " event " +
                           std::to_string(int(ksl::BuiltInVariable(v_rollback_event_id).Real())) + " players " +
                           std::to_string(int(ksl.Call(f_instance_number, 1).Real()));
  ksl::Value file = ksl.Call(f_file_text_open_write, "report.txt");
  ksl.Call(f_file_text_write_string, file, text.c_str());
  ksl.Call(f_file_text_close, file);
}

KV_OBJECT_EVENT(obj_rb_player, Step, 0) {
  const ksl::Value input = ksl.Call(f_rollback_get_input);
  CInstance* self = static_cast<CInstance*>(ksl.self.Object());
  // If left reads 1 and right 0, the inputs give 0 - 1 = -1 and the random number is added. A
  // re-run frame therefore lands on the same x only if both input and generator state are the same
  // as before.
  double step = Field(input, "right") - Field(input, "left") + ksl.Call(f_irandom, 2).Real();
  // If the count was 1 when a frame first ran and 2 when it ran again, x ends one further: the
  // "diff in i_x" the second test looks for.
  if (g_StepReadsUnmanagedGlobal) step += ksl::Value(ksl.global[v_rb_ticks]).Real();
  self->x += float(step);
}

namespace {

class RollbackSessionRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The child is a fresh start of this executable, so SetUp runs there too. The folder's name
    // must come out the same in both processes, hence a hash of the executable's path and the
    // test's name rather than a process id.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const size_t executable = std::hash<std::string>{}(fs::read_symlink("/proc/self/exe").string());
    dir = fs::temp_directory_path() /
          ("kv_rollback_session_" + std::to_string(executable) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A failed run leaves its folder behind, and LibraryLog takes the first matching file, so old
    // logs must go first.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir);
  }

  std::string WriteGame() {
    if (g_CompiledGame == nullptr) CompiledGame_Create();
    kvd::DataFile d;
    d.header.gameName = "rbsession";
    d.header.windowWidth = 32;
    d.header.windowHeight = 32;
    d.header.roomOrder = {0};
    kvd::Object control;
    control.name = "obj_rb_ctl";
    // The code names repeat the object, event and number of the KV_OBJECT_EVENT bodies above;
    // renaming one means changing both.
    control.events = {
        kvd::ObjectEvent{EVENT_CREATE, 0, CompiledGame_FindCodeIndex("ksl_Object_obj_rb_ctl_Create_0")},
        kvd::ObjectEvent{EVENT_STEP, EVENT_STEP_NORMAL, CompiledGame_FindCodeIndex("ksl_Object_obj_rb_ctl_Step_0")}};
    kvd::Object player;
    player.name = "obj_rb_player";
    // Set on the player alone; the controller stays outside the managed state, and so does its
    // tick count.
    player.managed = true;
    player.events = {kvd::ObjectEvent{EVENT_STEP, EVENT_STEP_NORMAL,
                                      CompiledGame_FindCodeIndex("ksl_Object_obj_rb_player_Step_0")}};
    d.objects = std::vector<std::optional<kvd::Object>>{control, player};
    kvd::Room room;
    room.name = "rm_rb_session";
    room.width = 32;
    room.height = 32;
    kvd::RoomInstance placed;
    placed.id = 100001;
    // Only the controller is placed in the room; the players come from rollback_create_game.
    placed.object = 0;
    room.instances = {placed};
    kvd::RoomLayer layer;
    layer.name = "Instances";
    layer.id = 1;
    layer.type = 2;
    // Must be the id of the placed instance, which ties it to this layer.
    layer.instances = {100001};
    room.layers = {layer};
    d.rooms = std::vector<std::optional<kvd::Room>>{room};
    const std::string path = (dir / "data.kvd").string();
    EXPECT_TRUE(kvd::WriteFile(path, kvd::Build(d)));
    return path;
  }

  // Runs only in the death-test child, so the changed folder and environment do not reach the
  // parent. The call has to end the process, since EXPECT_EXIT fails when its statement returns.
  void Run(int frames) {
    const std::string data = WriteGame();
    const std::string log = (dir / "run.log").string();
    // The library writes its log to the working folder, and LibraryLog searches dir.
    fs::current_path(dir);
    setenv("ggpo_log", "1", 1);
    setenv("ggpo_log_file", "true", 1);
    kvrun_child::Run({"-game", data, "-testframes", std::to_string(frames), "-output", log, "-debugoutput", log},
                     (dir / "home").string());
  }

  // The session library's own log, "log-<pid>.log" in the working folder.
  std::string LibraryLog() const {
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("log-", 0) == 0 && entry.path().extension() == ".log") return kvrun_child::ReadText(entry.path());
    }
    return "";
  }
  std::string Log() const { return kvrun_child::ReadText(dir / "run.log"); }
  // The folder under home is the gameName set in WriteGame.
  std::string Report() const { return kvrun_child::ReadText(dir / "home" / "rbsession" / "report.txt"); }

  fs::path dir;
};

// WEXITSTATUS has a meaning only after a normal exit; a child killed by a signal answers false, so
// a crash does not pass for a reported mismatch.
bool ExitedNonZero(int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 0; }

TEST_F(RollbackSessionRunTest, ADeterministicGamePassesEveryReSimulatedFrame) {
  g_StepReadsUnmanagedGlobal = false;
  EXPECT_EXIT(Run(120), ::testing::ExitedWithCode(0), "");
  const std::string log = Log();
  EXPECT_NE(log.find("Starting in local synctest mode, all events will fire twice."), std::string::npos) << log;
  EXPECT_NE(log.find("Creating 2 player objects in room."), std::string::npos) << log;
  EXPECT_EQ(log.find("does not match"), std::string::npos) << log;
  EXPECT_EQ(Report(), "frame 100 running 1 event 0 players 2") << log;
  // Each frame is saved, then re-run from the frame before.
  const std::string library = LibraryLog();
  EXPECT_NE(library.find("=== Saved frame info 0 (size: "), std::string::npos) << library.substr(0, 2000);
  EXPECT_NE(library.find("=== Loading frame info 99 (size: "), std::string::npos);
  EXPECT_NE(library.find("=== Saved frame info 100 (size: "), std::string::npos);
}

TEST_F(RollbackSessionRunTest, AStepThatReadsUnmanagedStateIsReportedAndEndsTheGame) {
  g_StepReadsUnmanagedGlobal = true;
  // The pattern is matched against the child's stderr; the checks below read the log file.
  EXPECT_EXIT(Run(120), ExitedNonZero, "Checksum for frame 1 does not match saved");
  const std::string log = Log();
  size_t summaries = 0;
  for (size_t at = log.find("** state summary **"); at != std::string::npos;
       at = log.find("** state summary **", at + 1)) {
    ++summaries;
  }
  EXPECT_EQ(summaries, 2u) << log;
  EXPECT_NE(log.find("(obj_rb_player) diff in i_x"), std::string::npos) << log;
  EXPECT_NE(log.find("Rollback sync test failed: Checksum for frame 1"), std::string::npos) << log;
  // The mismatch comes at frame 1, long before the report's frame 100.
  EXPECT_TRUE(Report().empty()) << "the game ends at the first mismatch";
}

}  // namespace
