// A whole run of kvrun in a child process on a data file whose sequence and room sequence list
// come from a kvdpack manifest: the Create event of the room's one instance writes what the
// running game sees of them after a full collection: the room's "Sequence" layer, the functions
// the sequence's event member and moment were bound to, and its track's key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/GC.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionMathMethods.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Script/ScriptChunk.h"
#include "runtime/Files/TimeLine/Keyframes.h"
#include "runtime/Files/TimeLine/Sequence.h"
#include "runtime/Files/TimeLine/SequenceManager.h"
#include "runtime/Files/TimeLine/TrackKeys.h"
#include "runtime/Files/TimeLine/Tracks.h"
#include "tests/support/FileBytes.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/KvrunData.h"
#include "tools/kvdpack/KvdData.h"

namespace {

namespace fs = std::filesystem;
std::string g_OutputFile;

RValue* OnCreate(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) { return result; }
RValue* OnMoment(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) { return result; }

// The function id a member's method value calls; -1 when the member holds none.
int32_t BoundFunction(KVObjectBase* object, const char* member) {
  RValue* value = object != nullptr ? object->FindOwnMemberByName(member) : nullptr;
  if (value == nullptr || RValue_Kind(value) != KIND_STRUCT || value->obj == nullptr) return -1;
  return Method_GetFunctionIndex(value->obj);
}

}  // namespace

KV_REGISTER_COMPILED("ksl_Script_seq_run_on_create", OnCreate, nullptr);
KV_REGISTER_COMPILED("ksl_Script_seq_run_on_moment", OnMoment, nullptr);

KV_OBJECT_EVENT(obj_sequence_probe, Create, 0) {
  // A full collection first: what the sequence table reaches must survive it.
  GC_CollectAll();
  std::ofstream out(g_OutputFile);
  CLayer* layer = Layer_FindByName(Run_CurrentRoom, "Sequence");
  if (layer == nullptr) {
    out << "no Sequence layer";
    return;
  }
  out << "depth " << layer->depth << " elements " << layer->elements.count;
  for (CLayerElement* e = layer->elements.first; e != nullptr; e = e->next) {
    out << " kind " << e->kind;
    if (e->kind == LAYER_ELEMENT_SEQUENCE) out << " sequence " << static_cast<CLayerSequenceElement*>(e)->sequence;
  }
  CSequence* sequence = CSequenceManager::GetSequence(0);
  out << " create " << (BoundFunction(sequence, "event_create") - FUNCTION_ID_SCRIPT_BASE == Script_FindExact("ksl_Script_seq_run_on_create"));
  out << " step " << BoundFunction(sequence, "event_step");
  auto* moments = static_cast<CKeyFrameStore<CMomentEventKey>*>(sequence->momentKeyframes);
  CMomentEventKey* moment = moments->KeyframeAt(0)->GetFirstChannel()->value;
  out << " moment " << (BoundFunction(moment, "event") - FUNCTION_ID_SCRIPT_BASE == Script_FindExact("ksl_Script_seq_run_on_moment"));
  auto* whirl = static_cast<CSequenceGraphicTrack*>(sequence->firstTrack);
  out << " track " << whirl->name << " sprite " << whirl->keyframeStore->KeyframeAt(0)->GetFirstChannel()->value->spriteIndex;
}

namespace {

TEST(SequenceRunTest, TheRunningGameFindsTheRoomsSequenceLayerAndTheBoundFunctions) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder run("kv_sequence_run");
  const fs::path& dir = run.dir;
  g_OutputFile = (dir / "sequence.txt").string();
  kvd::DataFile d;
  ASSERT_TRUE(kvrun_child::LoadGame(run, R"({
      "header": {"gameName": "sequencerun", "roomOrder": [0]},
      "sequences": [{"name": "seq_whirlpool", "loopmode": 1, "length": 60,
                     "tracks": [{"type": "GraphicTrack", "name": "whirl",
                                 "keyframes": [{"frame": 0, "length": 60, "channels": {"0": {"sprite": 3}}}]}],
                     "moments": [{"frame": 30, "channels": {"0": "ksl_Script_seq_run_on_moment"}}],
                     "events": {"0": "ksl_Script_seq_run_on_create"}}],
      "rooms": [{"name": "rm_sequence_run", "sequences": [0, 5]}]})", &d));
  if (g_CompiledGame == nullptr) CompiledGame_Create();
  d.scripts = std::vector<kvd::Script>{
      {"ksl_Script_seq_run_on_create", CompiledGame_FindCodeIndex("ksl_Script_seq_run_on_create")},
      {"ksl_Script_seq_run_on_moment", CompiledGame_FindCodeIndex("ksl_Script_seq_run_on_moment")}};
  kvd::Object probe;
  probe.name = "obj_sequence_probe";
  probe.events = {kvd::ObjectEvent{EVENT_CREATE, 0, CompiledGame_FindCodeIndex("ksl_Object_obj_sequence_probe_Create_0")}};
  d.objects = std::vector<std::optional<kvd::Object>>{probe};
  kvd::RoomInstance placed;
  placed.id = 100001;
  (*d.rooms)[0]->instances = {placed};
  d.header.lastInstanceId = 100010;
  ASSERT_TRUE(kvrun_child::PackGame(run, d));
  const std::string log = run.Log();
  EXPECT_EXIT(kvrun_child::Run(run.Args(2), run.Home()),
              ::testing::ExitedWithCode(0), "");
  const std::string seen = test_files::ReadFile(g_OutputFile);
  const std::string logText = test_files::ReadFile(log);
  // The list's index 5 names no sequence and is passed over.
  EXPECT_EQ(seen, "depth 0 elements 1 kind 8 sequence 0 create 1 step -1 moment 1 track whirl sprite 3") << logText;
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
