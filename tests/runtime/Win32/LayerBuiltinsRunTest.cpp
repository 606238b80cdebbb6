// A whole run of kvrun on a layered data file packed by kvdpack, with the layer built-ins called
// by name as the compiled game calls them. In the first step a tester object makes a layer, moves
// itself onto it, tints the room's background, puts a sprite on the new layer, makes a layer in
// another room through the target room, and writes what it reads back and the element count of
// every layer; in the second step another object destroys a layer holding two instances, whose
// Destroy and Clean Up events write their lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/ObjectTestSupport.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/TestFolder.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

// Each name declared here is called below through its f_ form with ksl.Call, so a built-in needs
// its line here before an event can use it.
KV_FUNCTION(layer_create);
KV_FUNCTION(layer_add_instance);
KV_FUNCTION(layer_background_get_id);
KV_FUNCTION(layer_background_blend);
KV_FUNCTION(layer_background_get_blend);
KV_FUNCTION(layer_sprite_create);
KV_FUNCTION(layer_set_target_room);
KV_FUNCTION(layer_reset_target_room);
KV_FUNCTION(layer_get_all);
KV_FUNCTION(layer_get_all_elements);
KV_FUNCTION(layer_get_name);
KV_FUNCTION(layer_destroy);

namespace {

// The events run in the child process and read this path there, so the test body sets it before
// the EXPECT_EXIT.
std::string g_LayerReport;
// Counted by the tester alone and read by the destroyer, which ties the two objects' steps
// together.
int g_LayerStep = 0;

KV_VARIABLE(layer);

// Opens in append mode and closes again for each line, so lines from separate events keep their
// order and are on disk before the process exits. If the file can't be opened the line is dropped,
// and the comparison at the end of the test fails.
void Report(const std::string& line) {
  std::FILE* file = std::fopen(g_LayerReport.c_str(), "a");
  if (file == nullptr) return;
  std::fprintf(file, "%s\n", line.c_str());
  std::fclose(file);
}

// Gives -1 for a value that is not an array, so a failed query reads differently in the report
// from an empty layer's 0, and a loop up to it runs no times.
int32_t LengthOf(const ::ksl::Value& value) {
  return value.Kind() == KIND_ARRAY ? value.Raw()->arr->Length() : -1;
}

int32_t IdOf(const ::ksl::Context& ksl) { return Instance_FromObject(ksl.self.Object())->id; }

}  // namespace

KV_OBJECT_EVENT(obj_layer_tester, Step, 0) {
  // The increment comes before the early return, so the count goes on rising in later steps; the
  // destroyer depends on it reaching 2.
  if (++g_LayerStep != 1) return;
  const int32_t made = ksl.Call(f_layer_create, -50, "Made").Int();
  // The data file's layer ids run from 1 to 4, the last one in rm_later, so a new id has to be
  // above 4 to clash with neither room.
  Report("made above the data file's " + std::to_string(made > 4));
  ksl.Call(f_layer_add_instance, made, IdOf(ksl));
  Report("layer " + std::to_string(ksl.self[v_layer].Get().Int() == made));
  const ::ksl::Value background = ksl.Call(f_layer_background_get_id, "Background");
  // 0x123456 is 1193046 in decimal, the number the report expects back.
  ksl.Call(f_layer_background_blend, background, 0x123456);
  Report("blend " + std::to_string(ksl.Call(f_layer_background_get_blend, background).Int()));
  ksl.Call(f_layer_sprite_create, made, 1, 2, 0);
  // Room index 1 is rm_later. The layer and element calls up to the reset work on that room, so
  // the count of Elsewhere has to be read before it.
  ksl.Call(f_layer_set_target_room, 1);
  const int32_t elsewhere = ksl.Call(f_layer_create, 5, "Elsewhere").Int();
  ksl.Call(f_layer_sprite_create, elsewhere, 0, 0, 0);
  ksl.Call(f_layer_sprite_create, elsewhere, 4, 4, 0);
  Report("Elsewhere in rm_later " + std::to_string(LengthOf(ksl.Call(f_layer_get_all_elements, elsewhere))));
  // Without the reset the listing below would cover rm_later instead of the running room.
  ksl.Call(f_layer_reset_target_room);
  const ::ksl::Value all = ksl.Call(f_layer_get_all);
  for (int32_t i = 0; i < LengthOf(all); ++i) {
    const RValue* id = all.Raw()->arr->ElementAt(i);
    const ::ksl::Value name = ksl.Call(f_layer_get_name, RValue_ToReal(id));
    Report(std::string(name.Text()) + " " + std::to_string(LengthOf(ksl.Call(f_layer_get_all_elements, RValue_ToReal(id)))));
  }
}

KV_OBJECT_EVENT(obj_layer_destroyer, Step, 0) {
  // The count equals 2 during one step only, so the layer is destroyed once, after the tester has
  // written its listing.
  if (g_LayerStep == 2) ksl.Call(f_layer_destroy, "Doomed");
}

// The expected report has each victim's two lines together, 100003 before 100004, not both
// destroys first.
KV_OBJECT_EVENT(obj_layer_victim, Destroy, 0) { Report("destroy " + std::to_string(IdOf(ksl))); }
KV_OBJECT_EVENT(obj_layer_victim, CleanUp, 0) { Report("clean up " + std::to_string(IdOf(ksl))); }

namespace {

// The id, type and depth are neighbouring integers, so swapping two of them still compiles.
kvd::RoomLayer Layer(const char* name, int32_t id, int32_t type, int32_t depth, std::vector<int32_t> instances = {}) {
  kvd::RoomLayer layer;
  layer.name = name;
  layer.id = id;
  layer.type = type;
  layer.depth = depth;
  layer.instances = std::move(instances);
  return layer;
}

// The object is an index into the data file's object list; the position keeps its default.
kvd::RoomInstance Placed(int32_t id, int32_t object) {
  kvd::RoomInstance i;
  i.id = id;
  i.object = object;
  return i;
}

TEST(LayerBuiltinsRunTest, ScriptsMakeLayersMoveInstancesTintAndDestroyThroughTheLayerBuiltins) {
  // In this style the child runs the test body again from the top, so it rebuilds the folder and
  // data file and sets the report path itself.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const fs::path dir = test_folder::Path("kv_layer_builtins_run");
  // The report is appended to, so lines left from an earlier run would spoil the comparison.
  fs::remove_all(dir);
  fs::create_directories(dir);
  g_LayerReport = (dir / "report.txt").string();

  using object_test::MakeEvent;
  using object_test::MakeObject;
  kvd::DataFile d;
  d.header.gameName = "layerbuiltinsrun";
  d.header.roomOrder = {0, 1};
  d.header.lastInstanceId = 100010;
  // The order fixes the indices that Placed uses: 0 the tester, 1 the destroyer, 2 the victim.
  d.objects = std::vector<std::optional<kvd::Object>>{
      MakeObject("obj_layer_tester", -1, {MakeEvent(EVENT_STEP, EVENT_STEP_NORMAL, "ksl_Object_obj_layer_tester_Step_0")}),
      MakeObject("obj_layer_destroyer", -1,
                 {MakeEvent(EVENT_STEP, EVENT_STEP_NORMAL, "ksl_Object_obj_layer_destroyer_Step_0")}),
      MakeObject("obj_layer_victim", -1,
                 {MakeEvent(EVENT_DESTROY, 0, "ksl_Object_obj_layer_victim_Destroy_0"),
                  MakeEvent(EVENT_CLEANUP, 0, "ksl_Object_obj_layer_victim_CleanUp_0")})};
  kvd::Sprite dot;
  dot.name = "spr_dot";
  dot.frames.assign(1, kvd::SpriteFrame{std::vector<uint8_t>(4, 255)});
  // Sprite 0, used by the background layer and by the layer_sprite_create calls.
  d.sprites = std::vector<std::optional<kvd::Sprite>>{dot};
  kvd::Room test;
  test.name = "rm_layer_test";
  test.instances = {Placed(100001, 0), Placed(100002, 1), Placed(100003, 2), Placed(100004, 2)};
  kvd::RoomLayer background = Layer("Background", 1, 1, 100);
  background.background.sprite = 0;
  test.layers = {background, Layer("Instances", 2, 2, 0, {100001, 100002}), Layer("Doomed", 3, 2, 10, {100003, 100004})};
  kvd::Room later;
  later.name = "rm_later";
  later.layers = {Layer("Later", 4, 2, 0)};
  d.rooms = std::vector<std::optional<kvd::Room>>{test, later};
  const std::string data = (dir / "data.kvd").string();
  ASSERT_TRUE(kvd::WriteFile(data, kvd::Build(d)));
  const std::string log = (dir / "run.log").string();
  // Four frames leave room for the two steps that matter.
  EXPECT_EXIT(kvrun_child::Run({"-game", data, "-testframes", "4", "-output", log, "-debugoutput", log},
                               (dir / "home").string()),
              ::testing::ExitedWithCode(0), "");

  // Layers by depth: Made (-50) holds the tester and the sprite, Instances the destroyer, Doomed
  // its two victims, Background its background element.
  EXPECT_EQ(kvrun_child::ReadText(g_LayerReport),
            "made above the data file's 1\n"
            "layer 1\n"
            "blend 1193046\n"
            "Elsewhere in rm_later 2\n"
            "Made 2\nInstances 1\nDoomed 2\nBackground 1\n"
            "destroy 100003\nclean up 100003\ndestroy 100004\nclean up 100004\n")
      << kvrun_child::ReadText(log);
  fs::remove_all(dir);
}

}  // namespace
