// Change stamps, the curve table, channel evaluation and sampling, and the property tables of
// curves, channels, points and sequences with their messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VariableAccess.h"
#include "runtime/Files/Code/VariableNameSeam.h"
#include "runtime/Files/TimeLine/AnimCurve.h"
#include "runtime/Files/TimeLine/Sequence.h"
#include "runtime/Files/TimeLine/SequenceManager.h"

namespace {

// Every test shares this one list. It is static because the handler installed by the fixture is a
// lambda without captures, so it cannot reach a member of the test object.
std::vector<std::string>& Errors() {
  static std::vector<std::string> errors;
  return errors;
}

// Fixture that gives each test an empty message list and a handler filling it, then empties the
// manager's tables. The tests rely on that: they expect the first curve created to get index 0 and
// the first capacity to be 1.
class TimeLineTest : public ::testing::Test {
 protected:
  TimeLineTest() {
    Errors().clear();
    Error_SetHandler([](const char* text) { Errors().push_back(text); });
  }
  ~TimeLineTest() override {
    // The tables go first, while the handler is still set, so a message raised during freeing
    // would still be caught.
    CSequenceManager::FreeAll();
    Error_SetHandler(nullptr);
  }
  // Builds a channel from (x, value) pairs. The tests use type 0 for linear, 1 for Catmull-Rom and
  // 2 for bezier. The vector of pointers dies on return while the points themselves stay on the
  // heap and are reached later through channel->points. An empty list passes a count of 0.
  static CAnimCurveChannel* Channel(int32_t type, std::vector<std::pair<float, float>> xy, int32_t iterations = 16) {
    CAnimCurveChannel* channel = new CAnimCurveChannel();
    channel->type = type;
    channel->iterations = iterations;
    std::vector<CCurvePoint*> points;
    for (auto [x, y] : xy) {
      points.push_back(new CCurvePoint());
      points.back()->posx = x;
      points.back()->value = y;
    }
    channel->SetPoints(points.data(), int32_t(points.size()));
    return channel;
  }
  static RValue Value(double number) {
    RValue v{};
    v.flags = 0;
    RValue_FromReal(&v, number);
    return v;
  }
  // Goes through the script lookup, name to slot to setter, so the property's checks and change
  // marking run, unlike a plain field assignment. Passing any index, even 0, asks for one element
  // instead of the whole property.
  static void Write(KVObjectBase* object, const char* name, const RValue& value, int32_t index = ARRAY_NO_INDEX) {
    Variable_SetOnObject(object, Variable_GetSlotForName(name), index, &value);
  }
  // The result starts as undefined before the getter runs. A string or array that comes back must
  // be released by the caller with RValue_FreeIfRef.
  static RValue Read(KVObjectBase* object, const char* name, int32_t index = ARRAY_NO_INDEX) {
    RValue out{};
    out.flags = 0;
    RValue_InitUndefined(&out);
    Variable_GetOnObject(object, Variable_GetSlotForName(name), index, &out, false, false);
    return out;
  }
};

TEST_F(TimeLineTest, StampsComeFromOneCounterAndCachesRebuildOnlyAfterAChange) {
  CCurvePoint* fresh = new CCurvePoint();
  // The point takes the counter's value s and the counter moves on to s + 1. IsChangedSince is
  // strict: a stamp of s is not a change since s, but is one since s - 1.
  const int64_t s = fresh->changeStamp;
  EXPECT_EQ(fresh->checkedStamp, s);
  EXPECT_EQ(g_SequenceChangeCounter, s + 1);
  EXPECT_FALSE(fresh->IsChangedSince(s));
  EXPECT_TRUE(fresh->IsChangedSince(s - 1));

  CAnimCurveChannel* channel = Channel(0, {{0, 0}, {1, 10}});
  EXPECT_FLOAT_EQ(channel->Evaluate(0.5f), 5);
  const int64_t built = channel->changeStamp;
  // A direct field write leaves the stamps alone, so the midpoint stays (0 + 10) / 2 = 5 until the
  // point is marked; then it becomes (0 + 20) / 2 = 10.
  channel->points[1]->value = 20;
  EXPECT_FLOAT_EQ(channel->Evaluate(0.5f), 5) << "no change was marked: the cache stands";
  channel->points[1]->MarkChanged();
  // Only the point was marked, so the channel must look at its points' stamps as well as its own.
  EXPECT_TRUE(channel->IsChangedSince(built));
  EXPECT_FLOAT_EQ(channel->Evaluate(0.5f), 10);
  EXPECT_FALSE(channel->IsChangedSince(channel->changeStamp));

  // Past 2^31 the stamps still order.
  g_SequenceChangeCounter = (int64_t(1) << 31) - 2;
  // This point starts at 2^31 - 2 and the two marks carry it past the largest signed 32-bit value,
  // where a narrower stamp would turn negative and seem older.
  CCurvePoint* late = new CCurvePoint();
  late->MarkChanged();
  late->MarkChanged();
  EXPECT_TRUE(late->IsChangedSince((int64_t(1) << 31) - 2));
  EXPECT_FALSE(late->IsChangedSince(late->changeStamp));
}

TEST_F(TimeLineTest, ChannelsEvaluateLinearBezierAndCatmullRomAndShortChannels) {
  CAnimCurveChannel* linear = Channel(0, {{0, 0}, {1, 10}});
  // A quarter of the way from 0 to 10 is 2.5. Outside the points the end values hold: 0 before the
  // first and 10 after the last.
  EXPECT_FLOAT_EQ(linear->Evaluate(0.25f), 2.5f);
  EXPECT_FLOAT_EQ(linear->Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(linear->Evaluate(2), 10);

  CAnimCurveChannel* bezier = Channel(2, {{0, 0}, {1, 1}}, 1);
  bezier->RebuildSamples();
  EXPECT_EQ(bezier->sampleCount, 3);

  CAnimCurveChannel* catmull = Channel(1, {{0, 0}, {0.5f, 100}, {1, 0}}, 4);
  catmull->RebuildSamples();
  // Two segments of four steps each plus the closing point make 2 * 4 + 1 = 9 samples. The assert
  // stops the test before samples[8] is read from a shorter array.
  ASSERT_EQ(catmull->sampleCount, 9);
  EXPECT_FLOAT_EQ(catmull->samples[0].x, 0);
  EXPECT_FLOAT_EQ(catmull->samples[0].y, 0);
  for (int i = 1; i < 4; ++i) EXPECT_GE(catmull->samples[i].x, catmull->samples[i - 1].x);
  EXPECT_FLOAT_EQ(catmull->samples[8].x, 1);

  EXPECT_FLOAT_EQ(Channel(0, {})->Evaluate(0.5f), 0);
  // A single linear point gives its value at any position, here 7 at 0.9, far from its own 0.3.
  EXPECT_FLOAT_EQ(Channel(0, {{0.3f, 7}})->Evaluate(0.9f), 7);
  EXPECT_FLOAT_EQ(Channel(2, {{0.3f, 7}})->Evaluate(0.9f), 0) << "bezier needs two points";
}

TEST_F(TimeLineTest, TablesDoubleReuseTheFirstFreeSlotAndFindNamesExactly) {
  std::vector<int32_t> capacities;
  std::vector<CAnimCurve*> curves;
  for (int i = 0; i < 3; ++i) {
    curves.push_back(CSequenceManager::CreateAnimCurve());
    capacities.push_back(CSequenceManager::AnimCurveCapacity());
  }
  // The third curve finds both slots taken, so the table doubles from 2 to 4.
  EXPECT_EQ(capacities, (std::vector<int32_t>{1, 2, 4}));
  curves[1]->name = Sequence_CopyName("Ease");
  EXPECT_EQ(AnimCurve_Find("Ease"), 1);
  EXPECT_EQ(AnimCurve_Find("ease"), -1);
  // With a capacity of 4 the last slot is 3, so 4 is the first index past the end; it and -1 give
  // null instead of reading outside the table.
  EXPECT_EQ(CSequenceManager::GetAnimCurve(4), nullptr);
  EXPECT_EQ(CSequenceManager::GetAnimCurve(-1), nullptr);
  CSequenceManager::DestroyAnimCurve(curves[0]);
  EXPECT_FALSE(AnimCurve_Exists(0));
  // Slots 0 and 3 are both free here, and the lower one is taken.
  EXPECT_EQ(CSequenceManager::CreateAnimCurve()->index, 0);

  CSequence* a = CSequenceManager::CreateSequence();
  CSequence* b = CSequenceManager::CreateSequence();
  a->name = Sequence_CopyName("seq");
  b->name = Sequence_CopyName("seq");
  // Names need not be unique; the sequence in the lowest slot is found.
  EXPECT_EQ(CSequenceManager::FindSequenceByName("seq"), a);
  EXPECT_TRUE(CSequenceManager::IsSequence(b));
}

TEST_F(TimeLineTest, DataFileCurvesCannotBeDestroyedButScriptCurvesCan) {
  CAnimCurve* loaded = CSequenceManager::CreateAnimCurve();
  loaded->fromDataFile = true;
  CAnimCurve* made = CSequenceManager::CreateAnimCurve();
  EXPECT_FALSE(CSequenceManager::DestroyAnimCurve(loaded));
  EXPECT_EQ(CSequenceManager::GetAnimCurve(0), loaded);
  EXPECT_TRUE(CSequenceManager::IsAnimCurve(loaded));
  EXPECT_TRUE(CSequenceManager::DestroyAnimCurve(made));
  EXPECT_FALSE(AnimCurve_Exists(1));
  // The count follows the curves that remain, not the slots the table has grown to.
  EXPECT_EQ(CSequenceManager::AnimCurveCount(), 1);
  CSequenceManager::FreeAnimCurves();
  EXPECT_FALSE(AnimCurve_Exists(0)) << "shutdown frees the data file's curves too";
}

TEST_F(TimeLineTest, PropertiesReadWriteAndReportWithTheirMessages) {
  CAnimCurve* curve = CSequenceManager::CreateAnimCurve();
  CAnimCurveChannel* channel = Channel(0, {{0, 0}, {1, 10}});
  curve->SetChannels(&channel, 1);
  EXPECT_STREQ(curve->className, "AnimationCurve");
  EXPECT_STREQ(curve->prototype->className, "AnimationCurvePrototype");

  RValue name{};
  name.flags = 0;
  RValue_InitString(&name, "wave");
  Write(curve, "name", name);
  // Released before the read below, so the curve has to keep the text without the caller's
  // reference.
  RValue_FreeIfRef(&name);
  RValue got = Read(curve, "name");
  EXPECT_STREQ(RValue_AsString(&got), "wave");
  RValue_FreeIfRef(&got);

  Write(channel->points[1], "value", Value(20));
  EXPECT_FLOAT_EQ(channel->Evaluate(0.5f), 10) << "a point write marks it changed";

  Write(channel, "points", Value(0));  // not an array: ignored
  RValue five = Value(5);
  RValue points = Read(channel, "points");
  // Puts a number where the first point was, so writing the array back is refused as a whole.
  RValue_AssignReal(points.arr->ElementAt(0), 5);
  Write(channel, "points", points);
  RValue_FreeIfRef(&points);
  Read(curve, "channels", 3);
  // A name and a posx are single values, so even index 0 is refused on the read here and on the
  // write below.
  Read(curve, "name", 0);
  Write(channel->points[0], "posx", five, 0);

  CSequence* sequence = CSequenceManager::CreateSequence();
  // The fraction is dropped, so 2.7 is stored as 2. The next write, 3, is out of range and leaves
  // the 2 in place without a message.
  Write(sequence, "loopmode", Value(2.7));
  EXPECT_EQ(sequence->loopmode, 2);
  Write(sequence, "loopmode", Value(3));
  EXPECT_EQ(sequence->loopmode, 2);
  // Negative lengths and volumes are raised to 0, also without a message.
  Write(sequence, "length", Value(-5));
  EXPECT_EQ(sequence->length, 0);
  Write(sequence, "volume", Value(-1));
  EXPECT_EQ(sequence->volume, 0);
  Write(sequence, "tracks", Value(1), 0);
  Read(sequence, "tracks", 0);
  // The whole list is compared, in call order, so a message from any of the silently ignored or
  // clamped writes above would fail the test too.
  EXPECT_EQ(Errors(), (std::vector<std::string>{
                          "Entry 0 in array passed to points property is not a point",
                          "Trying to access entry 3 in an array with 1 elements",
                          "trying to index a property which is not an array",
                          "trying to index a property which is not an array",
                          "Can't currently set an individual element of the tracks property",
                          "trying to access index 0 from an array with 0 elements",
                      }));
  EXPECT_EQ(channel->pointCount, 2) << "a refused write changes nothing";
}

}  // namespace
