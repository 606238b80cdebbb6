// A whole run that rolls its room back: a managed object's Step event writes the room's image at
// frame 5; at frame 6 it changes its member, writes the diff of the changed room against that
// image, restores the image and writes the room again, which must give the same bytes; at frame 7
// the member still has its restored value.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/multiplayer/RollbackDeserializer.h"
#include "runtime/multiplayer/RollbackSerializer.h"
#include "runtime/multiplayer/RollbackStateDiff.h"
#include "tests/support/FileBytes.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/KvrunData.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

KV_VARIABLE(rb_value);
KV_FUNCTION(buffer_create);
KV_FUNCTION(buffer_save);
KV_FUNCTION(buffer_delete);
KV_FUNCTION(file_text_open_write);
KV_FUNCTION(file_text_write_string);
KV_FUNCTION(file_text_close);
KV_FUNCTION(string);

namespace {

// A whole image as the diff reads it: the frame, room 0, then the room's instance section.
std::vector<uint8_t> RoomImage(uint64_t frame, std::vector<int32_t>* ids) {
  std::vector<uint8_t> image(12, 0);
  for (int i = 0; i < 8; ++i) image[size_t(i)] = uint8_t(frame >> (8 * i));
  IBuffer section(256, buffer_grow, 1);
  Rollback_WriteInstances(&section, ids);
  image.insert(image.end(), section.Data(), section.Data() + section.UsedSize());
  return image;
}

// The instance section written into a new script buffer and saved under `name` in the save area.
void SaveRoom(ksl::Context& ksl, const char* name) {
  ::ksl::Value b = ksl.Call(f_buffer_create, 256, 1, 1);
  std::vector<int32_t> ids;
  Rollback_WriteInstances(Buffer_Get(int32_t(b.Real())), &ids);
  ksl.Call(f_buffer_save, b, name);
  ksl.Call(f_buffer_delete, b);
}

void WriteText(ksl::Context& ksl, const char* name, const ::ksl::Value& text) {
  ::ksl::Value file = ksl.Call(f_file_text_open_write, name);
  ksl.Call(f_file_text_write_string, file, text);
  ksl.Call(f_file_text_close, file);
}

std::vector<uint8_t> g_Frame5;
std::vector<int32_t> g_Frame5Ids;
int g_Step = 0;

}  // namespace

KV_OBJECT_EVENT(obj_rb_run, Create, 0) { ksl.self[v_rb_value] = 42; }

KV_OBJECT_EVENT(obj_rb_run, Step, 0) {
  ++g_Step;
  if (g_Step == 5) {
    SaveRoom(ksl, "frame5.bin");
    g_Frame5 = RoomImage(5, &g_Frame5Ids);
  } else if (g_Step == 6) {
    ksl.self[v_rb_value] = 99;
    std::vector<int32_t> ids;
    const std::vector<uint8_t> changed = RoomImage(6, &ids);
    WriteText(ksl, "diff.txt",
              RollbackStateDiff().Report(g_Frame5.data(), int32_t(g_Frame5.size()), changed.data(),
                                         int32_t(changed.size())).c_str());
    IBuffer image(int32_t(g_Frame5.size()), buffer_grow, 1);
    image.WriteBytes(g_Frame5.data() + 12, int32_t(g_Frame5.size() - 12), 1);
    image.Seek(0, 0);
    if (!Rollback_ReadInstances(&image, &g_Frame5Ids)) WriteText(ksl, "restore_failed.txt", "failed");
    SaveRoom(ksl, "restored.bin");
  } else if (g_Step == 7) {
    WriteText(ksl, "value.txt", ksl.Call(f_string, ksl.self[v_rb_value]));
  }
}

namespace {

std::string ReadAll(const fs::path& path) {
  return test_files::ReadFile(path);
}

TEST(RollbackRunTest, ARestoredRoomWritesTheSameImageAgain) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder run("kv_rollback_run");
  const fs::path& dir = run.dir;
  kvd::DataFile d;
  d.header.gameName = "rbrun";
  d.header.windowWidth = 32;
  d.header.windowHeight = 32;
  d.header.roomOrder = {0};
  kvrun_child::PlaceObjectInRoom(&d, "obj_rb_run", EVENT_CREATE, 0, "ksl_Object_obj_rb_run_Create_0", "rm_rb_run",
                                 32, 32);
  (*d.objects)[0]->managed = true;
  (*d.objects)[0]->events.push_back(kvd::ObjectEvent{
      EVENT_STEP, EVENT_STEP_NORMAL, CompiledGame_FindCodeIndex("ksl_Object_obj_rb_run_Step_0")});
  ASSERT_TRUE(kvrun_child::PackGame(run, d));
  const std::string log = run.Log();
  EXPECT_EXIT(kvrun_child::Run(run.Args(8), run.Home()),
              ::testing::ExitedWithCode(0), "");
  const fs::path saves = dir / "home" / "rbrun";
  const std::string frame5 = ReadAll(saves / "frame5.bin"), restored = ReadAll(saves / "restored.bin");
  EXPECT_FALSE(frame5.empty()) << ReadAll(log);
  EXPECT_EQ(frame5, restored) << "the restored room writes the image it was restored from";
  EXPECT_FALSE(fs::exists(saves / "restore_failed.txt"));
  EXPECT_EQ(ReadAll(saves / "value.txt"), "42");
  const std::string diff = ReadAll(saves / "diff.txt");
  EXPECT_NE(diff.find("rb_value"), std::string::npos) << diff;
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
