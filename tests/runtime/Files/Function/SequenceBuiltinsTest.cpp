// The sequence, track, keyframe, animation-curve and timeline built-ins called by name: their
// count messages, argument forms, the keyframe maps per track type, the object walk through
// sub-tracks, clip masks and nested sequences, and the timeline moments.
#include <gtest/gtest.h>

#include "runtime/Files/Function/FunctionResource.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/TimeLine/AnimCurve.h"
#include "runtime/Files/TimeLine/SequenceManager.h"
#include "runtime/Files/TimeLine/TimeLine_Main.h"
#include "runtime/Files/TimeLine/Tracks.h"
#include "tests/runtime/Files/Function/BuiltinTestSupport.h"
#include "tests/runtime/Files/TimeLine/SequenceTestBuild.h"

namespace {

using builtin_test::Find;
using value_test::Number;
using value_test::String;
using value_test::Value;

// Wraps a raw engine object as a struct value, the form in which a script would pass it to a
// built-in.
Value Obj(KVObjectBase* object) {
  Value value;
  RValue_FromObject(&value.v, object);
  return value;
}

// Null for anything but a struct, so a built-in that answered -1 or undefined is told apart from
// one that made an object. Callers assert on the pointer before using it; the cast to the real
// class is theirs to get right.
KVObjectBase* ObjectOf(const Value& value) { return RValue_Kind(&value.v) == KIND_STRUCT ? value.v.obj : nullptr; }

// An answer that is not an array gives an empty list, so a built-in that failed with a number
// shows up as a mismatch instead of being read as an array.
std::vector<double> NumbersOf(const Value& value) {
  std::vector<double> out;
  if (RValue_Kind(&value.v) != KIND_ARRAY) return out;
  for (int32_t i = 0; i < value.v.arr->Length(); ++i) out.push_back(RValue_ToReal(value.v.arr->ElementAt(i)));
  return out;
}

// Adds the timeline and sequence tables to the common built-in fixture. Both tables are global, so
// they are emptied after each test and indexes cannot carry over.
class SequenceBuiltinsTest : public builtin_test::BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    // Must come before registration: the sequence and curve names enter the table only with the
    // newer layout.
    LayoutGeneration2 = true;
    ResourceBuiltins_Register();
    TimeLine_Init();
  }
  void TearDown() override {
    TimeLine_Free();
    CSequenceManager::FreeAll();
    LayoutGeneration2 = false;
    BuiltinTest::TearDown();
  }
  // Copies the messages out and then clears the log, so each check sees only what was reported
  // since the one before.
  std::vector<std::string> Take() {
    std::vector<std::string> all = errors.All();
    errors.Clear();
    return all;
  }
};

// Each row is one bad call and the single message it must leave. The built-ins check their counts
// themselves, so the calls are made with exactly the arguments listed, even when there are too few
// or too many.
TEST_F(SequenceBuiltinsTest, CountsAndMissingSequencesReportTheirMessages) {
  struct Case {
    const char* name;
    std::vector<double> args;
    const char* message;
  };
  // Messages are matched word for word, and some spell their function differently from the name
  // called: sequence_track_new reports as sequencetrack_new(). The two spellings have to stay as
  // they are here.
  const Case cases[] = {
      {"sequence_destroy", {}, "sequence_destroy() - requires a sequence ID or object"},
      {"sequence_destroy", {7}, "sequence_destroy() - specified sequence not valid"},
      {"sequence_exists", {}, "sequence_exists() - requires a sequence ID or struct"},
      {"sequence_get", {1, 2}, "sequence_get() - requires a sequence ID"},
      {"sequence_get", {7}, "sequence_get() - specified sequence not valid"},
      {"sequence_get_name", {}, "sequence_get_name() - wrong number of arguments"},
      {"sequence_length", {1}, "sequence_length() - wrong number of arguments"},
      {"sequence_get_tracks", {}, "sequence_get_tracks() - wrong number of arguments"},
      {"sequence_instance_override_object", {1}, "sequence_instance_override_object() - wrong number of arguments"},
      {"sequence_instance_override_object", {1, 2, 3},
       "sequence_instance_override_object() - specified sequence instance is not valid"},
      {"sequence_track_new", {}, "sequencetrack_new() - requires a type parameter"},
      {"sequence_track_new", {15}, "Unsupported track type"},
      {"sequence_keyframe_new", {}, "sequencekeyframe_new() - requires a type parameter"},
      {"sequence_keyframe_new", {8}, "Unsupported keyframe type"},
      {"sequence_keyframedata_new", {11}, "Unsupported keyframe type"},
      {"sequence_track_get_keyframe", {1}, "sequence_track_get_keyframe() - wrong number of arguments"},
      {"animcurve_destroy", {}, "animcurve_destroy() - requires a curve ID or object"},
      {"animcurve_destroy", {4}, "animcurve_destroy() - specified curve not valid"},
      {"animcurve_exists", {}, "animcurve_exists() - requires an animcurve ID or struct"},
      {"animcurve_get", {4}, "animcurve_get() - specified curve not valid"},
      {"animcurve_channel_evaluate", {1}, "animcurvechannel_evaluate() - wrong number of arguments"},
      {"animcurve_channel_evaluate", {1, 0.5},
       "animcurvechannel_evaluate() - first parameter is not valid animation curve channel"},
      {"timeline_delete", {3}, "Trying to delete non-existing timeline."},
  };
  for (const Case& c : cases) {
    std::vector<Value> args;
    for (double a : c.args) args.push_back(Number(a));
    // The call wants the raw values side by side in memory, while the wrappers in args stay alive
    // until the call is done.
    std::vector<RValue> raw;
    for (Value& a : args) raw.push_back(a.v);
    int32_t id = -1;
    ASSERT_TRUE(Function_FindByName(c.name, &id)) << c.name;
    Value result;
    RValue_InitUndefined(&result.v);
    // Calls by id with the true count, which is how a wrong number of arguments reaches the
    // built-in's own check.
    KVC_CallBuiltinArray(nullptr, nullptr, &result.v, int32_t(raw.size()), id, raw.data());
    // Comparing with a list of one also fails when a call reports twice or not at all.
    EXPECT_EQ(Take(), std::vector<std::string>{c.message}) << c.name;
  }
}

// The same sequence is reached as a struct, by name and by index, and all three forms have to lead
// to one object. Afterwards the flag for data-file sequences is switched by hand to show that it
// alone blocks destruction.
TEST_F(SequenceBuiltinsTest, SequencesAreFoundByStructNameOrIndexAndDataFileOnesStay) {
  Value made = Call("sequence_create");
  auto* sequence = static_cast<CSequence*>(ObjectOf(made));
  ASSERT_NE(sequence, nullptr);
  Call("sequence_name", {made, String("intro")});
  EXPECT_EQ(AsText(Call("sequence_get_name", {String("intro")})), "intro");
  EXPECT_EQ(ObjectOf(Call("sequence_get", {Number(sequence->index)})), sequence);
  EXPECT_EQ(AsNumber(Call("sequence_exists", {made})), 1);
  EXPECT_EQ(AsNumber(Call("sequence_exists", {Number(40)})), 0);
  // Negative lengths and speeds are raised to 0 instead of being refused, and no message is left.
  Call("sequence_length", {made, Number(-5)});
  Call("sequence_fps", {made, Number(-2)});
  EXPECT_EQ(AsNumber(Call("sequence_get_length", {made})), 0);
  EXPECT_EQ(AsNumber(Call("sequence_get_fps", {made})), 0);
  // A fraction is cut off, not rounded: 42.7 is stored as 42.
  Call("sequence_length", {made, Number(42.7)});
  // The loop mode is stored as given, without a limit on its range.
  Call("sequence_loopmode", {made, Number(7)});
  EXPECT_EQ(AsNumber(Call("sequence_get_length", {made})), 42);
  EXPECT_EQ(AsNumber(Call("sequence_get_loopmode", {made})), 7);
  // A sequence instance is a struct too, so being a struct is not enough: the built-in has to
  // check the class before it treats the object as a sequence.
  Call("sequence_get", {Obj(new CSequenceInstance())});
  EXPECT_EQ(Take(), std::vector<std::string>{"sequence_get() - specified sequence not valid"});

  sequence->fromDataFile = true;
  Call("sequence_destroy", {made});
  EXPECT_EQ(Take(), std::vector<std::string>{"sequence_destroy() - can't delete a sequence created in the IDE"});
  // The refused call left the sequence in place; with the flag down the same sequence can now be
  // destroyed, this time found by its name.
  sequence->fromDataFile = false;
  Call("sequence_destroy", {String("intro")});
  EXPECT_TRUE(Take().empty());
  // The test still holds the struct, yet the answer is 0: existence means being known to the
  // sequence table, not merely having a live object.
  EXPECT_EQ(AsNumber(Call("sequence_exists", {made})), 0);
}

// Builds one outer sequence in which objects hide at four depths: directly in a track, in a
// group's child, under a clip mask's subject, and in another sequence named by index. The walk has
// to enter each of them and still list every object once.
TEST_F(SequenceBuiltinsTest, ObjectsAreFoundThroughSubTracksClipMasksAndNestedSequences) {
  // Makes an instance track with one key for each object, placed on frames 0, 1, 2 and so on, each
  // one frame long.
  auto instanceTrack = [](std::initializer_list<int32_t> objects) {
    auto* track = static_cast<CSequenceInstanceTrack*>(Track_Create(TRACK_INSTANCE));
    float frame = 0;
    for (int32_t object : objects) {
      auto* key = new CInstanceTrackKey();
      key->objectIndex = object;
      seq_test::AddKey(track->keyframeStore, frame++, 1, key);
    }
    return track;
  };
  CSequence* inner = seq_test::MakeSequence(0, 10, 1, 1, {instanceTrack({9, 4})});
  auto* nesting = static_cast<CSequenceSequenceTrack*>(Track_Create(TRACK_SEQUENCE));
  auto* nestedKey = new CSequenceTrackKey();
  // The nested sequence is named by its index, not by a pointer, so the walk has to look it up in
  // the sequence table.
  nestedKey->sequenceIndex = inner->index;
  seq_test::AddKey(nesting->keyframeStore, 0, 1, nestedKey);
  auto* clip = static_cast<CSequenceClipMaskTrack*>(Track_Create(TRACK_CLIP_MASK));
  clip->maskTrack = Track_Create(TRACK_CLIP_MASK_MASK);
  clip->subjectTrack = Track_Create(TRACK_CLIP_MASK_SUBJECT);
  // The subject track hangs on a member of the clip track rather than in its list of children, so
  // a walk over children alone would miss object 6.
  seq_test::AddChild(clip->subjectTrack, instanceTrack({6}));
  CSequenceBaseTrack* group = Track_Create(TRACK_GROUP);
  seq_test::AddChild(group, instanceTrack({2, 4}));
  CSequence* outer = seq_test::MakeSequence(0, 10, 1, 1, {instanceTrack({4}), group, clip, nesting});

  // Objects come in the order first met: 4 from the first track, 2 from the group, whose 4 is
  // already known, 6 from the clip's subject, then 9 from the nested sequence, whose 4 is skipped
  // as well.
  EXPECT_EQ(NumbersOf(Call("sequence_get_objects", {Obj(outer)})), (std::vector<double>{4, 2, 6, 9}));
  // Only the four tracks at the top are listed; children and nested tracks are left to
  // sequence_track_get_tracks.
  EXPECT_EQ(NumbersOf(Call("sequence_get_tracks", {Obj(outer)})),
            (std::vector<double>{double(outer->firstTrack->trackId), double(group->trackId), double(clip->trackId),
                                 double(nesting->trackId)}));
  // A track may be given by its id number as well as by its struct.
  EXPECT_EQ(NumbersOf(Call("sequence_track_get_tracks", {Number(group->trackId)})),
            std::vector<double>{double(group->firstChild->trackId)});
  EXPECT_EQ(AsNumber(Call("sequence_track_get_type", {Obj(clip)})), TRACK_CLIP_MASK);
  EXPECT_EQ(AsNumber(Call("sequence_track_get_numkeyframes", {Obj(nesting)})), 1);
  // An unknown track counts 0 keyframes, while an unknown sequence below answers -1 in place of
  // the array.
  EXPECT_EQ(AsNumber(Call("sequence_track_get_numkeyframes", {Number(-50)})), 0);
  EXPECT_EQ(AsNumber(Call("sequence_get_objects", {Number(77)})), -1);
}

// The built-in answers the number of a new map whose entries depend on the track type: every map
// read here is checked for the fields of its own key class. A track type without a map form, or a
// key index outside the track, answers -1.
TEST_F(SequenceBuiltinsTest, AKeyframeComesBackAsAMapOfItsTrackType) {
  auto* text = static_cast<CSequenceTextTrack*>(Track_Create(TRACK_TEXT));
  auto* textKey = new CTextTrackKey();
  // Both alignments share one number: the high byte is the vertical one and the low byte the
  // horizontal one, so 0x0201 must come back as 2 and 1.
  textKey->alignment = 0x0201;
  textKey->wrap = true;
  textKey->fontIndex = 3;
  // The key owns its text, so the present one is freed before a copy takes its place; the
  // replacement is made with the matching copy function.
  Sequence_FreeName(&textKey->text);
  textKey->text = Sequence_CopyName("hello");
  // Frame 4, length 2 and the stretch flag, which come back as the first three map entries.
  seq_test::AddKey(text->keyframeStore, 4, 2, textKey, true);
  const int32_t map = int32_t(AsNumber(Call("sequence_track_get_keyframe", {Obj(text), Number(0)})));
  EXPECT_EQ(Find(map, "key").number, 4);
  EXPECT_EQ(Find(map, "length").number, 2);
  EXPECT_EQ(Find(map, "stretch").number, 1);
  EXPECT_EQ(Find(map, "text").text, "hello");
  EXPECT_EQ(Find(map, "alignmentV").number, 2);
  EXPECT_EQ(Find(map, "alignmentH").number, 1);
  EXPECT_EQ(Find(map, "font_index").number, 3);
  EXPECT_EQ(Find(map, "wrap").number, 1);

  CSequenceRealTrack* real = seq_test::RealTrack();
  // 2.5 has an exact form as a float, so it can be compared below without a tolerance.
  seq_test::AddReals(real, 0, 1, {2.5f});
  CAnimCurve* curve = CSequenceManager::CreateAnimCurve();
  // Goes through the first keyframe to the value in its first channel, the one the map is filled
  // from.
  auto* realKey = static_cast<Keyframe<CRealTrackKey>*>(real->keyframeStore->At(0))->GetFirstChannel()->value;
  realKey->curveIndex = curve->index;
  const int32_t realMap = int32_t(AsNumber(Call("sequence_track_get_keyframe", {Obj(real), Number(0)})));
  EXPECT_EQ(Find(realMap, "value").number, 2.5);
  EXPECT_EQ(Find(realMap, "curve_index").number, curve->index);
  realKey->hasEmbeddedCurve = 1;  // the track owns no such curve
  // The key still carries the index of a real curve, but the embedded flag sends the lookup to the
  // track's own curve instead. With none there the answer is -1, not the old index.
  const int32_t embedded = int32_t(AsNumber(Call("sequence_track_get_keyframe", {Obj(real), Number(0)})));
  EXPECT_EQ(Find(embedded, "curve_index").number, -1);

  auto* frames = static_cast<CSequenceSpriteFramesTrack*>(Track_Create(TRACK_SPRITE_FRAMES));
  seq_test::AddKey(frames->keyframeStore, 0, 1, new CSpriteFramesTrackKey());
  // The key is there, but sprite frames have no map form; the two calls after it fail because the
  // text track has only key 0.
  EXPECT_EQ(AsNumber(Call("sequence_track_get_keyframe", {Obj(frames), Number(0)})), -1);
  EXPECT_EQ(AsNumber(Call("sequence_track_get_keyframe", {Obj(text), Number(1)})), -1);
  EXPECT_EQ(AsNumber(Call("sequence_track_get_keyframe", {Obj(text), Number(-1)})), -1);
}

// The type number passed in decides the class of the object made. Class names are compared where
// the object carries one, and a cast checks the keyframe, whose class is a template over its key.
TEST_F(SequenceBuiltinsTest, NewTracksKeyframesAndKeysHaveTheirClasses) {
  auto* track = static_cast<CSequenceBaseTrack*>(ObjectOf(Call("sequence_track_new", {Number(TRACK_COLOUR)})));
  ASSERT_NE(track, nullptr);
  EXPECT_STREQ(track->className, "SequenceColourTrack");
  EXPECT_NE(track->GetKeyframeStore(), nullptr);
  // Type 15 is accepted for keyframes though sequence_track_new refuses it as a track, so the two
  // built-ins keep separate lists of types.
  auto* keyframe = ObjectOf(Call("sequence_keyframe_new", {Number(15)}));
  ASSERT_NE(keyframe, nullptr);
  EXPECT_NE(dynamic_cast<Keyframe<CMessageEventKey>*>(keyframe), nullptr);
  auto* key = ObjectOf(Call("sequence_keyframedata_new", {Number(TRACK_AUDIO)}));
  ASSERT_NE(key, nullptr);
  EXPECT_STREQ(key->className, "SequenceAudioKeyframeData");
  // A new track has an empty name, which is a proper answer; only a track that cannot be found
  // gives -1.
  EXPECT_EQ(AsText(Call("sequence_track_get_name", {Obj(track)})), "");
  EXPECT_EQ(AsNumber(Call("sequence_track_get_name", {Number(-9)})), -1);
}

// Builds a curve with one channel running in a straight line from (0, 0) to (1, 10), then reads it
// through the built-ins and destroys it.
TEST_F(SequenceBuiltinsTest, CurvesTheirChannelsAndValues) {
  Value made = Call("animcurve_create");
  auto* curve = static_cast<CAnimCurve*>(ObjectOf(made));
  ASSERT_NE(curve, nullptr);
  auto* channel = static_cast<CAnimCurveChannel*>(ObjectOf(Call("animcurve_channel_new")));
  auto* p0 = static_cast<CCurvePoint*>(ObjectOf(Call("animcurve_point_new")));
  auto* p1 = static_cast<CCurvePoint*>(ObjectOf(Call("animcurve_point_new")));
  // The first point keeps its starting values and serves as the origin, so only the second needs
  // setting. At 0.25 the line gives a quarter of 10, which is 2.5.
  p1->posx = 1;
  p1->value = 10;
  CCurvePoint* points[] = {p0, p1};
  channel->SetPoints(points, 2);
  // The channel gets a copy of its own, not the literal, in keeping with the copy and free pair
  // used for names.
  channel->name = Sequence_CopyName("x");
  // The address of a single pointer serves as an array of one channel.
  curve->SetChannels(&channel, 1);

  EXPECT_EQ(AsNumber(Call("animcurve_channel_evaluate", {Obj(channel), Number(0.25)})), 2.5);
  EXPECT_EQ(AsNumber(Call("animcurve_channel_evaluate", {Obj(channel), Number(3)})), 10) << "x clamped to 1";
  EXPECT_EQ(AsNumber(Call("animcurve_get_channel_index", {made, String("x")})), 0);
  EXPECT_EQ(AsNumber(Call("animcurve_get_channel_index", {made, String("y")})), -1);
  EXPECT_EQ(ObjectOf(Call("animcurve_get_channel", {Number(curve->index), String("x")})), channel);
  EXPECT_EQ(AsNumber(Call("animcurve_exists", {made})), 1);
  EXPECT_EQ(ObjectOf(Call("animcurve_get", {Number(curve->index)})), curve);
  // The channel name that was not found answered -1 without a message, so nothing has been logged
  // up to here.
  EXPECT_TRUE(Take().empty());

  // Curves follow the same rule as sequences: one marked as coming from the data file cannot be
  // destroyed by a script, and clearing the mark lifts the refusal.
  curve->fromDataFile = true;
  Call("animcurve_destroy", {made});
  EXPECT_EQ(Take(), std::vector<std::string>{"animcurve_destroy() - can't delete a curve created in the IDE"});
  curve->fromDataFile = false;
  Call("animcurve_destroy", {made});
  EXPECT_EQ(AsNumber(Call("animcurve_exists", {made})), 0);
}

// Moments are added out of order and one step is used twice, so the test sees both the sorting and
// the replacing.
TEST_F(SequenceBuiltinsTest, TimelineMomentsStayInStepOrderOnePerStep) {
  const double line = AsNumber(Call("timeline_add"));
  EXPECT_EQ(AsNumber(Call("timeline_exists", {Number(line)})), 1);
  EXPECT_EQ(AsNumber(Call("timeline_max_moment", {Number(line)})), 0);
  Call("timeline_moment_add_script", {Number(line), Number(20), Number(100001)});
  Call("timeline_moment_add_script", {Number(line), Number(5), Number(100002)});
  Call("timeline_moment_add_script", {Number(line), Number(5), Number(100003)});
  // Three calls leave two moments, at steps 5 and 20, because the second script for step 5 takes
  // the place of the first.
  EXPECT_EQ(AsNumber(Call("timeline_size", {Number(line)})), 2);
  EXPECT_EQ(AsNumber(Call("timeline_max_moment", {Number(line)})), 20);
  CTimeLine* timeline = TimeLine_Get(int32_t(line));
  // Moment 0 is step 5, although step 20 was added before it. A script is stored as twice its id
  // plus one, so 100003 is held as 200007, an odd number.
  EXPECT_EQ(timeline->GetMomentEvent(0), uintptr_t(100003) * 2 + 1) << "the second script replaced the first";
  Call("timeline_moment_clear", {Number(line), Number(20)});
  EXPECT_EQ(AsNumber(Call("timeline_size", {Number(line)})), 1);
  Call("timeline_clear", {Number(line)});
  EXPECT_EQ(AsNumber(Call("timeline_size", {Number(line)})), 0);
  // A timeline that does not exist answers -1, which keeps it apart from an empty one with 0.
  EXPECT_EQ(AsNumber(Call("timeline_size", {Number(55)})), -1);
  EXPECT_EQ(AsNumber(Call("timeline_delete", {Number(line)})), 1);
  EXPECT_EQ(AsText(Call("timeline_get_name", {Number(55)})), "<undefined>");
  Call("timeline_moment_add", {Number(0), Number(1), Number(2)});
  EXPECT_TRUE(Take().empty()) << "the deprecation notice only prints";
}

}  // namespace
