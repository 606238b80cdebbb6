// Timelines: the moment operations and lookups, the table (run-time names, deletion shifting the
// later timelines down) and the "TMLN" reader's checks of the offsets it follows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Object/Event.h"
#include "runtime/Files/TimeLine/TimeLine_Main.h"
#include "tests/runtime/Files/Runner/DataFileFixture.h"

namespace {

// Checks timelines at three levels: the moment list of a single CTimeLine, the global table that
// holds timelines by index, and the loading of that table from a data file image. Moments stay
// sorted by step, which the lookups and the insertion depend on. The table tests share the global
// table, set up and freed by their fixture. The damaged-file cases build a good image, overwrite
// one word in it and only then load, since the offsets they patch are read from the finished
// image.
std::vector<int32_t> Times(const CTimeLine& line) {
  std::vector<int32_t> out;
  for (int32_t i = 0; i < line.GetMomentCount(); ++i) out.push_back(line.GetMomentTime(i));
  return out;
}

// Script moments at the steps, moment i running script 100 + i.
void AddMoments(CTimeLine* line, std::initializer_list<int32_t> steps) {
  // Numbering from 100 keeps these scripts apart from the small ids that the tests pass directly.
  int32_t script = 100;
  for (int32_t step : steps) line->AddScriptMoment(step, script++);
}

// A moment's action is one word that holds either an event record's address or a script id. A
// script is stored as id * 2 + 1, so 7 becomes 15; the odd value cannot be a record's address,
// which is even through alignment.
uintptr_t Script(int32_t id) { return uintptr_t(id) * 2 + 1; }

TEST(TimeLineMomentTest, LookupsFindTheMomentsAroundATime) {
  CTimeLine line;
  // On an empty line the first lookup gives the insertion place 0, the second gives -1 for nothing
  // found.
  EXPECT_EQ(line.FindMomentIndex(5), 0);
  EXPECT_EQ(line.FindLastMomentAtOrBefore(5), -1);
  AddMoments(&line, {10, 20, 30});
  struct Case {
    double t;
    int32_t index, lastAtOrBefore;
  };
  // FindMomentIndex gives the first moment at or after the time, or the count when there is none:
  // 15 lies before 20, index 1, and 35 gives 3. On an exact hit such as 10 both lookups agree.
  for (const Case& c : {Case{15, 1, 0}, Case{35, 3, 2}, Case{10, 0, 0}, Case{5, 0, -1}, Case{30, 2, 2}}) {
    EXPECT_EQ(line.FindMomentIndex(c.t), c.index) << c.t;
    EXPECT_EQ(line.FindLastMomentAtOrBefore(c.t), c.lastAtOrBefore) << c.t;
  }
  EXPECT_EQ(line.FindMomentByTime(20), 1);
  EXPECT_EQ(line.FindMomentByTime(25), -1);
  // An index out of range gives 0 for time and event alike, so a time of 0 alone does not prove
  // that a moment exists.
  EXPECT_EQ(line.GetMomentTime(3), 0);
  EXPECT_EQ(line.GetMomentEvent(-1), 0u);
}

TEST(TimeLineMomentTest, MomentsAreAddedInPlaceReplacedAndDeleted) {
  CTimeLine line;
  AddMoments(&line, {10, 20});
  line.AddScriptMoment(5, 7);
  line.AddScriptMoment(25, 8);
  line.AddScriptMoment(20, 9);  // a moment already there: nothing
  EXPECT_EQ(Times(line), (std::vector<int32_t>{5, 10, 20, 25}));
  EXPECT_EQ(line.GetMomentEvent(0), Script(7));
  // Step 20 was the second one added and got script 101; the later attempt with script 9 left it
  // in place.
  EXPECT_EQ(line.GetMomentEvent(2), Script(101));
  EXPECT_EQ(line.GetMomentEvent(3), Script(8));

  // An event moment replaced by a script: the event record is freed (the sanitizer run sees a leak
  // otherwise).
  line.AppendEventMoment(40, new CEvent());
  line.SetMomentScript(40, 3);
  // No moment is at step 41, and setting a script does not create one: the list of times below has
  // no 41.
  line.SetMomentScript(41, 4);
  EXPECT_EQ(line.GetMomentEvent(4), Script(3));

  line.DeleteMoment(20);
  // Deletion needs an exact step. 22 lies between two moments and 99 after the last, and both
  // calls change nothing.
  line.DeleteMoment(22);
  line.DeleteMoment(99);
  EXPECT_EQ(Times(line), (std::vector<int32_t>{5, 10, 25, 40}));
  EXPECT_EQ(line.GetMomentEvent(2), Script(8)) << "the later moments keep their actions";
  line.AppendEventMoment(50, new CEvent());
  line.Clear();
  EXPECT_EQ(line.GetMomentCount(), 0);
}

class TimeLineTableTest : public datafile_test::DataFileFixture {
 public:
  TimeLineTableTest() { TimeLine_Init(); }
  ~TimeLineTableTest() override { TimeLine_Free(); }

  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (int32_t i = 0; i < TimeLine_Count(); ++i) out.push_back(TimeLine_GetName(i));
    return out;
  }

  // A data file with timeline "tl_a" (moments 10 and 20) and an empty slot.
  void UseTimelines() {
    kvd::DataFile d = datafile_test::SmallGame();
    d.scripts.reset();  // their code indexes need a compiled game of their own
    d.timelines = std::vector<std::optional<kvd::TimeLine>>{
        kvd::TimeLine{"tl_a", {{10, 0}, {20, 0}}}, std::nullopt};
    Use(d);
  }
  // File offsets in the loaded image: the first record, and moment m's event record.
  uint32_t Record() const { return U32(layout.PayloadOffset("TMLN") + 4); }
  // A timeline record has its moment count at offset 4 and its moments from offset 8, each 8
  // bytes: the step, then the event record's offset. For moment 1 that offset sits at 8 + 8 + 4 =
  // 20.
  uint32_t EventRecord(int32_t m) const { return U32(Record() + 8 + uint32_t(m) * 8 + 4); }
};

TEST_F(TimeLineTableTest, DeletingMovesTheLaterTimelinesDownAndAddingNamesByIndex) {
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(TimeLine_Add(), i);
  EXPECT_TRUE(TimeLine_Delete(1));
  // Deleting 1 moves 2 and 3 down with their old names, so a name no longer matches its index, and
  // the last slot remains as an empty one.
  EXPECT_EQ(Names(), (std::vector<std::string>{"__newtimeline0", "__newtimeline2", "__newtimeline3", "<undefined>"}));
  EXPECT_FALSE(TimeLine_Exists(3));
  EXPECT_FALSE(TimeLine_Delete(3));
  EXPECT_EQ(TimeLine_CountLive(), 3);
  // The new index is the slot count, empty slots included: 4, although only three timelines are
  // live.
  EXPECT_EQ(TimeLine_Add(), 4) << "appended after the empty slot";
  EXPECT_STREQ(TimeLine_GetName(4), "__newtimeline4");
  EXPECT_EQ(TimeLine_Find("__newtimeline2"), 1);
  EXPECT_EQ(TimeLine_Find("__newtimeline1"), -1);
  EXPECT_STREQ(TimeLine_GetName(-1), "<undefined>");
  EXPECT_EQ(TimeLine_Get(9), nullptr);
}

TEST_F(TimeLineTableTest, TheChunkFillsTheSlotsWithEventMoments) {
  UseTimelines();
  ASSERT_TRUE(LoadBoth()) << Errors();
  EXPECT_EQ(TimeLine_Count(), 2);
  EXPECT_EQ(TimeLine_CountLive(), 1);
  EXPECT_EQ(TimeLine_Find("tl_a"), 0);
  EXPECT_STREQ(TimeLine_GetName(1), "<undefined>");
  const CTimeLine* line = TimeLine_Get(0);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(Times(*line), (std::vector<int32_t>{10, 20}));
  EXPECT_NE(line->GetMomentEvent(1), 0u);
  EXPECT_EQ(line->GetMomentEvent(1) & 1, 0u) << "an event record, not a script";
  EXPECT_TRUE(TimeLine_Prepare());
  // The empty slot 1 from the file is not reused; the new timeline goes after it.
  EXPECT_EQ(TimeLine_Add(), 2);
}

TEST_F(TimeLineTableTest, ARecordWhoseOffsetsLeadNowhereFailsTheLoadWithItsReason) {
  struct Case {
    const char* name;
    void (*corrupt)(TimeLineTableTest*);
    const char* reason;
  };
  // The count 0x10000000 at 8 bytes a moment asks for 2 GiB, far beyond the image. 0xFFFFFFFF is
  // read as a signed number, hence the -1 in the message.
  const Case cases[] = {
      {"no event record", [](TimeLineTableTest* t) { t->SetU32(t->Record() + 8 + 4, 0); }, "has no event record"},
      {"no action", [](TimeLineTableTest* t) { t->SetU32(t->EventRecord(1) + 4, 0); }, "has no action"},
      {"action outside", [](TimeLineTableTest* t) { t->SetU32(t->EventRecord(0) + 4, 0xFFFFFF00u); },
       "action record"},
      {"moments outside", [](TimeLineTableTest* t) { t->SetU32(t->Record() + 4, 0x10000000); }, "timeline moments"},
      {"negative count", [](TimeLineTableTest* t) { t->SetU32(t->Record() + 4, 0xFFFFFFFFu); }, "moment count -1"},
  };
  for (const Case& c : cases) {
    datafile_test::CapturedErrors().clear();
    // The image is built anew for each case, so the damage of one row does not carry over into the
    // next.
    UseTimelines();
    c.corrupt(this);
    EXPECT_FALSE(LoadBoth()) << c.name;
    EXPECT_NE(Errors().find(c.reason), std::string::npos) << c.name << ": " << Errors();
    // A failed load may have filled part of the table, so it is emptied before the next case
    // loads.
    TimeLine_Free();
  }
}

}  // namespace
