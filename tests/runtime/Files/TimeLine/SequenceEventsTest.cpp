// Sequence events: the names of the eight event methods, moments called in the order the head
// met them across a wrap (each once), message keys broadcast with a map that exists only during
// the broadcast, and paused instances hearing no step event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SequenceTestBuild.h"
#include "runtime/Files/Code/CodeMain.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Files/TimeLine/SequenceEvents.h"
#include "runtime/Files/Variable/VariableSeams.h"

namespace {

// The tests plant small native functions as methods on a sequence or on its keys, move playback by
// hand and compare the log the functions leave here with the expected order. The log is global
// because the callbacks have a fixed signature with no place for test data; the fixture empties it
// before each test. Most of the work needs only a playing element from seq_test, while the message
// test builds a running room, since updates and broadcasts are given a room.
std::vector<std::string> g_Calls;

RValue* Record(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue**) {
  // Holds only when the runtime passes the sequence instance as self, which is what the step event
  // test checks.
  auto* instance = static_cast<CSequenceInstance*>(self);
  // The position is logged in tenths as a whole number, so head 4 gives "head 40" and no float
  // formatting enters the comparison.
  g_Calls.push_back("head " + std::to_string(int(instance->headPosition * 10)));
  return result;
}

// The moment of frame N.
template <int N>
RValue* Moment(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  // The frame is part of the function itself, so each moment needs its own instantiation to be
  // told apart in the log.
  g_Calls.push_back("moment " + std::to_string(N));
  return result;
}

// The message of the map the broadcast is running with, then whether the map exists.
RValue* RecordMessage(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  // Event_DataMap holds the handle of the current broadcast's map and is -1 again afterwards.
  CDS_Map* map = DS_FindMap(Event_DataMap);
  if (map == nullptr) {
    g_Calls.push_back("no map");
    return result;
  }
  RValue key{};
  RValue_InitString(&key, "message");
  CDS_MapEntry* entry = map->Find(&key);
  // The key is needed only for the lookup; the entry belongs to the map and is still read on the
  // next line.
  RValue_FreeIfRef(&key);
  g_Calls.push_back(entry != nullptr ? RValue_AsStringOrEmpty(&entry->value) : "none");
  return result;
}

void SetMethod(KVObjectBase* holder, const char* member, CompiledScriptFunction function) {
  RValue method{};
  // Gives the value a defined state before KVC_MakeMethod writes to it.
  RValue_InitUndefined(&method);
  KVC_MakeMethod(&method, function, nullptr);
  holder->SetMemberValue(member, &method, 0);
  // Releases the local reference once the member is set; from here on the method is reached
  // through the holder.
  RValue_FreeIfRef(&method);
}

template <int N>
void AddMoment(CSequence* sequence) {
  auto* key = new CMomentEventKey();
  // The function is attached to the key itself, under the member "event", not to the sequence.
  SetMethod(key, "event", Moment<N>);
  seq_test::AddKey(static_cast<CKeyFrameStore<CMomentEventKey>*>(sequence->momentKeyframes), N, 0, key);
}

class SequenceEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sequences advance by their speed in frames per game frame, and the tests count on exact
    // steps such as 18.5 to 21.5.
    GameSpeed_SetFPS(&g_GameSpeed, 60);
    g_Calls.clear();
  }
  void TearDown() override { GameSpeed_SetFPS(&g_GameSpeed, 0); }
};

TEST_F(SequenceEventsTest, EventNamesByTypeAndNumber) {
  struct Case {
    int32_t type, number;
    const char* name;
  };
  for (const Case& c : {Case{0, 0, "event_create"}, Case{1, 0, "event_destroy"}, Case{12, 0, "event_clean_up"},
                        Case{3, 0, "event_step"}, Case{3, 1, "event_step_begin"}, Case{3, 2, "event_step_end"},
                        Case{7, 75, "event_async_system"}, Case{7, 76, "event_broadcast_message"}}) {
    EXPECT_STREQ(Sequence_EventName(c.type, c.number), c.name);
  }
  // Numbers just past the last known one, and a type without sequence events, give null rather
  // than a neighbouring name.
  EXPECT_EQ(Sequence_EventName(3, 3), nullptr);
  EXPECT_EQ(Sequence_EventName(7, 77), nullptr);
  EXPECT_EQ(Sequence_EventName(2, 0), nullptr);
}

TEST_F(SequenceEventsTest, EventMethodsRunWithTheInstanceAsSelfAndNumbersAreIgnored) {
  CSequence* sequence = seq_test::MakeSequence(1, 20, 1, 1, {});
  SetMethod(sequence, "event_step", Record);
  seq_test::Playing playing(sequence);
  playing.instance->headPosition = 4;
  CSequenceManager::CallInstanceEvent(playing.instance, 3, 0);
  CSequenceManager::CallInstanceEvent(playing.instance, 3, 1);  // "event_step_begin" holds -1
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"head 40"}));
}

TEST_F(SequenceEventsTest, MomentsAcrossAWrapComeInTheOrderTheHeadMetThemEachOnce) {
  CSequence* sequence = seq_test::MakeSequence(1, 20, 3, 1, {});
  // Added out of frame order, so the expected sequence of calls cannot come from the order of
  // insertion.
  AddMoment<1>(sequence);
  AddMoment<19>(sequence);
  AddMoment<0>(sequence);
  AddMoment<10>(sequence);
  seq_test::Playing playing(sequence);
  playing.instance->headPosition = 18.5f;
  // Drops anything collected earlier, so that the calls below stem from this one step.
  Sequence_ClearCollected();
  playing.Step();  // 18.5 -> 21.5, wrapped to 1.5
  ASSERT_FLOAT_EQ(playing.instance->headPosition, 1.5f);
  Sequence_CallMoments();
  // The step covers 18.5 to 20 and then 0 to 1.5, so it meets 19, 0 and 1 in that order; frame 10
  // lies outside both parts.
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"moment 19", "moment 0", "moment 1"}));
  g_Calls.clear();
  Sequence_ClearCollected();
  playing.Step();  // 1.5 -> 4.5: nothing
  Sequence_CallMoments();
  EXPECT_TRUE(g_Calls.empty());

  // A paused instance raises nothing, even when its element is re-evaluated.
  playing.instance->Pause();
  // At speed 3 a running instance would go from 9.5 to 12.5 and meet the moment at 10, so silence
  // here is due to the pause.
  playing.instance->headPosition = 9.5f;
  playing.element.overrides = SEQUENCE_OVERRIDE_HEAD;
  playing.Step();
  Sequence_CallMoments();
  EXPECT_TRUE(g_Calls.empty());
}

TEST_F(SequenceEventsTest, AMessageKeyBroadcastsEachOfItsMessagesWithItsOwnMap) {
  CSequence* sequence = seq_test::MakeSequence(0, 20, 1, 1, {});
  SetMethod(sequence, "event_broadcast_message", RecordMessage);
  auto* key = new CMessageEventKey();
  const char* texts[] = {"open", "close"};
  // Two messages in one key must lead to two broadcasts, each with a map of its own.
  key->SetEvents(texts, 2);
  seq_test::AddKey(static_cast<CKeyFrameStore<CMessageEventKey>*>(sequence->messageEventKeyframes), 2, 0, key);

  // The running room, whose one sequence element plays the sequence.
  auto* room = new CRoom();
  Run_CurrentRoom = room;
  CLayer* layer = Layer_Create(room, 0, "Sequence");
  CLayerSequenceElement* element = Layer_AllocSequenceElement();
  element->sequence = sequence->index;
  Layer_AddElement(room, layer, element, false);
  CSequenceInstance* instance = CSequenceManager::CreateInstance();
  instance->sequenceIndex = sequence->index;
  // One step takes the head from 1.5 to 2.5, across the key at frame 2.
  instance->headPosition = 1.5f;
  // Ties the element to the instance prepared above, so that the update plays from its head
  // position.
  element->sequenceInstance = instance->index;
  room->AddSequenceElement(uint32_t(element->id));
  CSequenceManager::Update(room);
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"open", "close"}));
  EXPECT_EQ(Event_DataMap, -1);
  EXPECT_EQ(DS_FindMap(0), nullptr) << "the maps are destroyed after their broadcast";

  // Paused: no step events, no messages.
  g_Calls.clear();
  SetMethod(sequence, "event_step", Record);
  instance->Pause();
  CSequenceManager::BroadcastEvent(room, 3, 0);
  EXPECT_TRUE(g_Calls.empty());
  // Shows that the silence came from the pause: the same broadcast now reaches the method once.
  instance->Play();
  CSequenceManager::BroadcastEvent(room, 3, 0);
  EXPECT_EQ(g_Calls.size(), 1u);
  CSequenceManager::DestroyInstance(instance);
  // Clears the index of the destroyed instance before the layer and its element go.
  element->sequenceInstance = -1;
  Layer_Destroy(room, layer->id);
  // Reset before the delete, so the global does not point to a freed room.
  Run_CurrentRoom = nullptr;
  delete room;
  // Comes last, because the element was taken from these pools and must be given up first.
  Layer_FreePools();
}

}  // namespace
