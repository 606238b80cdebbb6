// Whole runs of the program on a layered data file: each frame a probe object's Step event writes
// the `layer` and `depth` variables of the instances and the x of a scrolling layer to a file; a
// second run moves to another room with room_goto, where the persistent instance arrives on a
// layer of its old layer's name.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/ObjectTestSupport.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Room/Room_Main.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/TestFolder.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

namespace {

std::string g_ReportPath;
bool g_GoToNextRoom = false;

KV_VARIABLE(layer);
KV_VARIABLE(depth);
KV_FUNCTION(room_goto);

void Report(const std::string& line) {
  std::FILE* file = std::fopen(g_ReportPath.c_str(), "a");
  if (file == nullptr) return;
  std::fprintf(file, "%s\n", line.c_str());
  std::fclose(file);
}

std::string Describe(::ksl::Context& ksl) {
  const CInstance* self = Instance_FromObject(ksl.self.Object());
  char line[160];
  std::snprintf(line, sizeof line, "room %d inst %d layer %d depth %g", g_CurrentRoomIndex, self->id,
                ksl.self[v_layer].Get().Int(), ksl.self[v_depth].Get().Real());
  return line;
}

}  // namespace

KV_OBJECT_EVENT(obj_layer_probe, Step, 0) {
  std::string line = Describe(ksl);
  if (const CLayer* scroller = Layer_Find(Run_CurrentRoom, 3)) line += " scroll " + std::to_string(int(scroller->x));
  Report(line);
  if (g_GoToNextRoom) {
    g_GoToNextRoom = false;
    ksl.Call(f_room_goto, 1);
  }
}

KV_OBJECT_EVENT(obj_layer_keeper, Step, 0) {
  std::string line = Describe(ksl);
  const CInstance* self = Instance_FromObject(ksl.self.Object());
  if (const CLayer* on = Layer_Find(Run_CurrentRoom, self->layerId)) line += std::string(" on ") + (on->name ? on->name : "-");
  Report(line);
}

namespace {

[[noreturn]] void RunKvrun(const std::vector<std::string>& args) { std::_Exit(kvrun_child::RunInProcess(args)); }

kvd::RoomLayer Layer(const char* name, int32_t id, int32_t type, int32_t depth) {
  kvd::RoomLayer layer;
  layer.name = name;
  layer.id = id;
  layer.type = type;
  layer.depth = depth;
  return layer;
}

class LayerRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    dir = test_folder::Fresh("kv_layer_run");
    g_ReportPath = (dir / "layers.txt").string();
  }
  void TearDown() override {
    fs::remove_all(dir);
    CompiledGame_Free();
  }

  // rm_layers: Background (1, depth 100), Instances (2, depth 0) holding the probe and the
  // persistent keeper, Scroller (3, depth 50, hspeed 2); rm_next: Ground (4, depth 40).
  std::string WriteGame() {
    kvd::DataFile d;
    d.header.gameName = "layerrun";
    d.header.roomOrder = {0, 1};
    d.header.lastInstanceId = 100010;
    kvd::Object probe = object_test::MakeObject(
        "obj_layer_probe", -1, {object_test::MakeEvent(EVENT_STEP, EVENT_STEP_NORMAL, "ksl_Object_obj_layer_probe_Step_0")});
    kvd::Object keeper = object_test::MakeObject(
        "obj_layer_keeper", -1, {object_test::MakeEvent(EVENT_STEP, EVENT_STEP_NORMAL, "ksl_Object_obj_layer_keeper_Step_0")});
    keeper.persistent = true;
    d.objects = std::vector<std::optional<kvd::Object>>{probe, keeper};
    kvd::Room first;
    first.name = "rm_layers";
    kvd::RoomInstance a, b;
    a.id = 100001;
    a.object = 0;
    b.id = 100002;
    b.object = 1;
    first.instances = {a, b};
    kvd::RoomLayer background = Layer("Background", 1, 1, 100);
    kvd::RoomLayer instances = Layer("Instances", 2, 2, 0);
    instances.instances = {100001, 100002};
    kvd::RoomLayer scroller = Layer("Scroller", 3, 3, 50);
    scroller.hspeed = 2;
    first.layers = {background, instances, scroller};
    kvd::Room next;
    next.name = "rm_next";
    next.layers = {Layer("Ground", 4, 2, 40)};
    d.rooms = std::vector<std::optional<kvd::Room>>{first, next};
    const std::string path = (dir / "data.kvd").string();
    EXPECT_TRUE(kvd::WriteFile(path, kvd::Build(d)));
    return path;
  }

  std::vector<std::string> Lines() const {
    std::ifstream in(g_ReportPath);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  fs::path dir;
};

TEST_F(LayerRunTest, InstancesSitOnTheirLayersAndTheScrollingLayerMovesTwoPerFrame) {
  const std::string path = WriteGame();
  g_GoToNextRoom = false;
  EXPECT_EXIT(RunKvrun({"-game", path, "-testframes", "3"}), ::testing::ExitedWithCode(0), "");
  // The layer pass runs before the Step event, so the first frame already scrolled once.
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "room 0 inst 100001 layer 2 depth 0 scroll 2", "room 0 inst 100002 layer 2 depth 0 on Instances",
                         "room 0 inst 100001 layer 2 depth 0 scroll 4", "room 0 inst 100002 layer 2 depth 0 on Instances",
                         "room 0 inst 100001 layer 2 depth 0 scroll 6", "room 0 inst 100002 layer 2 depth 0 on Instances"}));
}

TEST_F(LayerRunTest, APersistentInstanceIsCarriedByItsLayerName) {
  const std::string path = WriteGame();
  g_GoToNextRoom = true;
  EXPECT_EXIT(RunKvrun({"-game", path, "-testframes", "3"}), ::testing::ExitedWithCode(0), "");
  const std::vector<std::string> lines = Lines();
  // The probe asks for the room change in the first frame, which holds back the keeper's event;
  // in rm_next a new layer named Instances, with the first run-time id, holds the keeper.
  EXPECT_EQ(lines, (std::vector<std::string>{"room 0 inst 100001 layer 2 depth 0 scroll 2",
                                             "room 1 inst 100002 layer 5 depth 0 on Instances",
                                             "room 1 inst 100002 layer 5 depth 0 on Instances"}));
}

}  // namespace
