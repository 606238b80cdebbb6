// A time source keeps its method callback and its argument copy alive through collections, and
// lets the collector have them once it is destroyed.
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/GCTestSupport.h"
#include "runtime/Files/Run/TimeSourceTestSupport.h"

namespace {

using timesource_test::Calls;

class TimeSourceCollectorTest : public gc_test::GCTest {
 protected:
  void SetUp() override {
    GCTest::SetUp();
    // Sources left by an earlier test would hold objects of their own and add calls to the count.
    TimeSources_DestroyAll();
    Calls().clear();
  }
  void TearDown() override {
    // Goes before the base teardown, so that no source still refers to collected objects by then.
    TimeSources_DestroyAll();
    GCTest::TearDown();
  }
};

TEST_F(TimeSourceCollectorTest, SourceKeepsItsCallbackAndArgumentsUntilDestroyed) {
  CScriptRef* method = gc_test::MakeMethod(timesource_test::RecordCall);
  KVObjectBase* payload = Struct_Create();
  int32_t id = -1;
  {
    // The callback value and the argument array live only in this block; at the collection below,
    // the source is the one holder left of the method and the payload.
    RValue callback{};
    callback.flags = 0;
    RValue_FromObject(&callback, method);
    timesource_test::Value args = value_test::NewArray();
    gc_test::Append(args.v.arr, payload);
    id = TimeSource_Create(TIME_SOURCE_ID_GAME, 1, TIME_SOURCE_UNITS_FRAMES, &callback, &args.v, -1, 1);
    TimeSource_Start(id);
  }
  Collect(GC_LOAD_GENERATION);
  EXPECT_TRUE(gc_test::IsRegistered(method));
  EXPECT_TRUE(gc_test::IsRegistered(payload));

  // One frame completes the period of 1, which shows that the kept callback can still be called
  // after the collection.
  TimeSources_AddRealTime(1000);
  TimeSources_Step();
  EXPECT_EQ(Calls().size(), 1u);

  TimeSource_Destroy(id);
  Collect(GC_LOAD_GENERATION);
  EXPECT_FALSE(gc_test::IsRegistered(method));
  EXPECT_FALSE(gc_test::IsRegistered(payload));
}

}  // namespace
