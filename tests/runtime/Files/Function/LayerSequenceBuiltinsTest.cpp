// The layer built-ins on sequence elements, through the registry on a builder-made room with a
// sequence of 10 frames made at run time: a live element's instance at once, the play head kept
// within the sequence, direction, resuming a finished instance, what a missing element answers,
// the warnings, and the room query.
#include "runtime/Files/Function/LayerBuiltinTestSupport.h"

#include <string>

#include "runtime/Files/Room/LayerSequenceHooks.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/TimeLine/Sequence.h"
#include "runtime/Files/TimeLine/SequenceManager.h"

namespace {

using namespace layer_builtin_test;

// Runs the sequence built-ins by name on elements placed in a room, and looks behind them at the
// element and its playing instance. The fixture makes one sequence, Place puts an element of it on
// a layer and answers the element's id, and InstanceOf goes from that id to the instance held by
// CSequenceManager. Position, angle and scale belong to the element, while head, direction, pause
// and finish belong to the instance, so a test may read one side after changing the other. The
// room, the sequence manager and the global hooks are shared state, which TearDown clears in a
// fixed order.
class LayerSequenceBuiltinsTest : public LayerBuiltinTest {
 protected:
  void SetUp() override {
    // The base part is set up first and torn down last, so the room is there for as long as this
    // fixture's own steps use it.
    LayerBuiltinTest::SetUp();
    Sequence_InstallHooks();
    sequence = CSequenceManager::CreateSequence();
    // Place finds the sequence by this text, so the two spellings have to agree.
    sequence->name = Sequence_CopyName("seq_whirl");
    // The bound the head tests count on: positions are held to 0 through 10, while a backwards
    // restart begins at 9.
    sequence->length = 10;
  }
  void TearDown() override {
    // Layers go first, while the manager still has the instances that the elements refer to by
    // number and the hooks are still set.
    Layer_FreeAllLayers(room);
    CSequenceManager::FreeAll();
    // Also drops the recording callback that a test may have put in, so it does not outlast that
    // test.
    g_LayerSequenceHooks = LayerSequenceHooks{};
    LayerBuiltinTest::TearDown();
  }
  double Place(const char* layer = "Instances") {
    // Answers the new element's id, or -1 if the layer or the sequence is not found. The 8 is the
    // x that a test reads back.
    return Call("layer_sequence_create", {Text(layer), Number(8), Number(9), Text("seq_whirl")});
  }
  CSequenceInstance* InstanceOf(double element) {
    // Searches the current target room, so the id must belong to a live sequence element there.
    // Neither the cast nor the next line checks for a miss.
    const auto* e = static_cast<CLayerSequenceElement*>(Layer_FindElement(Layer_GetTargetRoom(), int32_t(element)));
    return CSequenceManager::GetInstance(e->sequenceInstance);
  }

  // A new instance: head at 0, forwards, at speed 1.
  static void ExpectHead(double element) {
    EXPECT_EQ(Call("layer_sequence_get_headpos", {element}), 0);
    EXPECT_EQ(Call("layer_sequence_get_headdir", {element}), 1);
    EXPECT_EQ(Call("layer_sequence_get_speedscale", {element}), 1);
  }

  // Made through CSequenceManager and released by its FreeAll in TearDown, so the fixture must not
  // delete it.
  CSequence* sequence = nullptr;
};

TEST_F(LayerSequenceBuiltinsTest, APlacedSequencePlaysAtOnceInTheCurrentRoomOnly) {
  const double element = Place();
  ASSERT_GE(element, 0);
  // Uses CallValue because the answer is a struct reference, whose kind would be lost in a plain
  // number.
  RValue instance = builtin_test::CallValue("layer_sequence_get_instance", {Number(element)});
  EXPECT_EQ(RValue_Kind(&instance), uint32_t(KIND_STRUCT));
  ExpectHead(element);
  EXPECT_EQ(Call("layer_sequence_get_x", {element}), 8);
  EXPECT_EQ(Call("layer_sequence_get_length", {element}), 10);
  RValue got = builtin_test::CallValue("layer_sequence_get_sequence", {Number(element)});
  EXPECT_EQ(got.obj, sequence);
  // By index too; on another room's layer it waits without an instance.
  Call("layer_set_target_room", {Number(1)});
  // Room 1 is the target but not the current room. The sequence is given by its index here, where
  // Place gives the name.
  const double waiting = Call("layer_sequence_create", {Text("Far"), Number(0), Number(0), Number(sequence->index)});
  ASSERT_GE(waiting, 0);
  // Without an instance there is no head to report, so the answer is -1 and not the 0 of a fresh
  // instance.
  EXPECT_EQ(Call("layer_sequence_get_headpos", {waiting}), -1);
  EXPECT_EQ(Call("layer_sequence_get_instance", {waiting}), -1);
  // The element counts as existing even while it has no instance. The query has to come before the
  // target room is reset, as the layer is looked up there.
  EXPECT_EQ(Call("layer_sequence_exists", {Text("Far"), Number(waiting)}), 1);
  Call("layer_reset_target_room");
  EXPECT_EQ(errors.Take(), "");
  EXPECT_EQ(console.Take(), "");
}

TEST_F(LayerSequenceBuiltinsTest, ThePlayHeadStaysWithinTheSequenceAndResumesFromTheRightEnd) {
  const double element = Place();
  CSequenceInstance* instance = InstanceOf(element);
  auto* e = static_cast<CLayerSequenceElement*>(Layer_FindElement(room, int32_t(element)));
  struct Case {
    const char* call;
    double value;
    const char* getter;
    double want;
  };
  // The rows run in order on one instance. Positions are held to the range, so -5 gives 0 and 25
  // gives 10; directions shrink to a sign, with 0 counting as forwards. The last position set is
  // 4, which a later step relies on.
  const Case cases[] = {
      {"layer_sequence_headpos", -5, "layer_sequence_get_headpos", 0},
      {"layer_sequence_headpos", 25, "layer_sequence_get_headpos", 10},
      {"layer_sequence_headpos", 4, "layer_sequence_get_headpos", 4},
      {"layer_sequence_headdir", 0, "layer_sequence_get_headdir", 1},
      {"layer_sequence_headdir", -3, "layer_sequence_get_headdir", -1},
      {"layer_sequence_headdir", 0.25, "layer_sequence_get_headdir", 1},
      {"layer_sequence_speedscale", 2.5, "layer_sequence_get_speedscale", 2.5},
  };
  for (const Case& c : cases) {
    // The setters answer -1 on success too, so the effect has to be read through the getter.
    EXPECT_EQ(Call(c.call, {element, c.value}), -1);
    EXPECT_EQ(Call(c.getter, {element}), c.want) << c.call << " " << c.value;
  }
  EXPECT_EQ(e->speedScale, 1) << "the element keeps its own speed scale";
  // Cleared by hand so that a flag left by the setters above cannot be mistaken for one set by the
  // next call.
  e->overrides = 0;
  // The head is already at 4 from the third row of the table, so this write is no change.
  Call("layer_sequence_headpos", {element, 4});
  EXPECT_EQ(e->overrides, 0u) << "the present position changes no flag";
  Call("layer_sequence_pause", {element});
  EXPECT_EQ(Call("layer_sequence_is_paused", {element}), 1);
  // Set directly instead of playing the frames, to reach the finished state with a chosen
  // direction.
  instance->finished = true;
  instance->headDirection = -1;
  Call("layer_sequence_play", {element});
  EXPECT_EQ(Call("layer_sequence_is_paused", {element}), 0);
  EXPECT_EQ(Call("layer_sequence_is_finished", {element}), 0);
  // The length is 10, so a backwards restart begins at 9; the forwards one below begins at 0.
  EXPECT_EQ(instance->headPosition, 9) << "backwards: from the length minus 1";
  instance->finished = true;
  instance->headDirection = 1;
  Call("layer_sequence_play", {element});
  EXPECT_EQ(instance->headPosition, 0);
  // Depends on the previous play having cleared the finished flag: were it still set, the head
  // would jump back to 0.
  instance->headPosition = 3;
  Call("layer_sequence_play", {element});
  EXPECT_EQ(instance->headPosition, 3) << "neither paused nor finished: nothing changes";
}

TEST_F(LayerSequenceBuiltinsTest, MissingElementsAnswerTheirOwnValuesAndPlacementsWarn) {
  const double background = ElementOfKind("Background", LAYER_ELEMENT_BACKGROUND);
  // Two ways to miss: an id that no element has, and a real element of another kind.
  for (double missing : {999.0, background}) {
    // Direction is the odd one out: it answers 1, forwards, where the other calls here answer -1.
    EXPECT_EQ(Call("layer_sequence_get_headdir", {missing}), 1);
    EXPECT_EQ(Call("layer_sequence_is_paused", {missing}), -1);
    EXPECT_EQ(Call("layer_sequence_get_length", {missing}), -1);
    EXPECT_EQ(Call("layer_sequence_get_xscale", {missing}), -1);
    EXPECT_EQ(Call("layer_sequence_pause", {missing}), -1);
  }
  EXPECT_EQ(console.Take(), "");
  Call("layer_sequence_x", {background, 5});
  Call("layer_sequence_yscale", {background, 5});
  // The two texts run together because neither warning ends in a line break.
  EXPECT_EQ(console.Take(), "layer_sequence_x() - invalid sequence element specified"
                            "layer_sequence_yscale() - invalid sequence element specified");
  const double element = Place();
  Call("layer_sequence_angle", {element, 30});
  Call("layer_sequence_xscale", {element, 2});
  const auto* e = static_cast<CLayerSequenceElement*>(Layer_FindElement(room, int32_t(element)));
  // Compares the whole set of flags, so angle and scale must add up without disturbing each other,
  // and no further flag may be set.
  EXPECT_EQ(e->overrides, SEQUENCE_OVERRIDE_ANGLE | SEQUENCE_OVERRIDE_SCALE);
  EXPECT_EQ(Call("layer_sequence_get_angle", {element}), 30);
  EXPECT_EQ(errors.Take(), "");
  EXPECT_EQ(Call("layer_sequence_create", {Text("nowhere"), Number(0), Number(0), Text("seq_whirl")}), -1);
  EXPECT_EQ(Call("layer_sequence_create", {Text("Instances"), Number(0), Number(0), Text("seq_none")}), -1);
  EXPECT_EQ(Call("layer_sequence_get_instance", {}), -1);
  // The layer, the sequence and the argument count fail with separate messages. Each ends in a bar
  // here, and the second also carries its own line break.
  EXPECT_EQ(errors.Take(),
            "layer_sequence_create() - could not find specified layer in current room|"
            "layer_sequence_create() - couldn't find specified sequence\n|"
            "layer_sequence_get_instance() - wrong number of arguments|");
}

TEST_F(LayerSequenceBuiltinsTest, ARoomPlaysASequenceUntilEveryElementOfItIsDestroyed) {
  // Two elements of the same sequence on different layers, so that destroying one leaves the other
  // playing.
  const double first = Place("Instances");
  const double second = Place("Assets");
  EXPECT_EQ(Call("sequence_instance_exists", {Number(sequence->index)}), 1);
  EXPECT_EQ(Call("sequence_instance_exists", {Number(sequence->index + 1)}), 0);
  // Static, so the callback can reach it without a capture. It keeps its text between runs, hence
  // the clear.
  static std::string events;
  events.clear();
  // Installed after both placements, so the string records just what destroying sets off.
  g_LayerSequenceHooks.callEvent = [](int32_t, const char* event) { events += std::string(event) + " "; };
  EXPECT_EQ(Call("layer_sequence_destroy", {first}), -1);
  // The order matters: the destroy event has to be sent before the clean-up event.
  EXPECT_EQ(events, "event_destroy event_clean_up ");
  EXPECT_EQ(Call("layer_sequence_exists", {Text("Instances"), Number(first)}), 0);
  EXPECT_EQ(Call("sequence_instance_exists", {Number(sequence->index)}), 1);
  Call("layer_sequence_destroy", {second});
  EXPECT_EQ(Call("sequence_instance_exists", {Number(sequence->index)}), 0);
  // Both removals must have been counted, or the room would still claim to hold sequences.
  EXPECT_EQ(room->sequenceElementCount, 0);
}

}  // namespace
