// The journal opened on the dungeon map: in gamepad play the book and all its controls sit in the
// visible view; with the mouse the map camera's place is applied again and the book stays at the
// room's corner. The list arrows re-place the rows below the top of the view.
#include <vector>

#include "tests/game/journal/JournalUserEvent.h"
#include "tests/game/map/FloorTestSupport.h"

namespace journal_test {
namespace {

using floor_test::Field;
using game_test::CallBuiltin;
using ksl::Value;

constexpr int32_t kObjJournalNew = 22, kObjMap = 78, kObjBtn = 84;
constexpr int32_t kSprBlock = 25;
// Both are non-zero and unequal, so a control left at room coordinates, or with its axes swapped,
// fails the position checks.
constexpr double kViewX = 240, kViewY = 120;

class JournalOnTheMap : public floor_test::FloorRun {
 protected:
  void SetUp() override {
    FloorRun::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so this one has
    // to stop by itself when there is no run.
    if (!run) return;
    Enter({});
    run->Frames(1);
    // Checked before back() is called below, which is undefined on an empty vector.
    ASSERT_FALSE(run->Instances(kObjMap).empty());
    run->LogInsteadOf<"set_camera">();
    camera = Field(Value(run->Instances(kObjMap).back()->id), "camera");
    CallBuiltin("camera_set_view_pos", {camera, kViewX, kViewY});
  }
  // Created at 0, 0, so any other position read later was taken by the journal itself.
  Value Open() { return Call("instance_create", {0, 0, kObjJournalNew}); }
  static Value Call(const char* script, std::initializer_list<Value> arguments) {
    return game_test::CallScript(game_test::ScriptNamed(script), arguments, nullptr);
  }
  // Turns an instance id held as a Value into the pointer that UserEvent takes, by searching the
  // instances of the id's own object.
  CInstance* Instance(const Value& id) const {
    for (CInstance* i : run->Instances(Field(id, "object_index").Int())) {
      if (i->id == id.Int()) return i;
    }
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded and the caller gets null.
    ADD_FAILURE() << "no instance " << id.Real();
    return nullptr;
  }
  // Gives the ids of the list rows, hidden ones included. The tests index the result by row
  // number, so they rely on the order Instances gives.
  std::vector<Value> Rows() const {
    std::vector<Value> rows;
    for (CInstance* b : run->Instances(kObjBtn)) {
      if (run->Variable(b, "type").Real() == 160) rows.push_back(Value(b->id));
    }
    return rows;
  }
  static double Of(const Value& instance, const char* name) { return Field(instance, name).Real(); }
  Value camera;
};

TEST_F(JournalOnTheMap, InGamepadPlayTheBookSitsInTheViewAndItsRowsFollowIt) {
  run->SetGlobal("g_gamepad_mode_enabled", true);
  // Marks the end of the call log before the journal exists, so the loop below looks only at calls
  // made from its creation on.
  const size_t from = run->Calls().size();
  const Value journal = Open();
  EXPECT_EQ(Of(journal, "x"), kViewX);
  EXPECT_EQ(Of(journal, "y"), kViewY);
  const Value slider = Field(journal, "slider");
  // Every offset is the control's place within the book: the slider, 417 from the left edge, lands
  // at 240 + 417 = 657 here and at 417 in the mouse test.
  EXPECT_EQ(Of(slider, "x"), kViewX + 417);
  EXPECT_EQ(Of(slider, "y"), kViewY + 108);
  EXPECT_EQ(Of(Field(journal, "left_btn"), "x"), kViewX + 215 + 6);
  EXPECT_EQ(Of(Field(journal, "left_btn"), "y"), kViewY + 48);
  EXPECT_EQ(Of(Field(journal, "up_btn"), "x"), kViewX + 87);
  EXPECT_EQ(Of(Field(journal, "down_btn"), "y"), kViewY + 182);
  for (size_t i = from; i < run->Calls().size(); ++i) EXPECT_NE(run->Calls()[i].name, "set_camera");

  // The all-notes tab, its rows below the view's top, scrolled a row by the down arrow.
  CallBuiltin("variable_instance_set", {journal, "menu", -1});
  // The tab has to be written before this event, since the 29 rows checked next are those of tab
  // -1.
  UserEvent(Instance(journal), 0);
  const std::vector<Value> rows = Rows();
  ASSERT_EQ(rows.size(), 29u);
  // The first and last of the six rows on show: row 5 sits at 120 + 74 + 17 * 5 = 279.
  for (int32_t i : {0, 5}) {
    EXPECT_EQ(Of(rows[i], "x"), kViewX + 29);
    EXPECT_EQ(Of(rows[i], "y"), kViewY + 74 + 17 * i);
  }
  // One row of scroll moves each shown row up a slot: row 1 takes row 0's place at 194, row 6
  // takes row 5's at 279, and row 0 is hidden.
  UserEvent(Instance(Field(journal, "down_btn")), 0);
  EXPECT_EQ(Of(journal, "scroll"), 1);
  EXPECT_EQ(Of(rows[1], "y"), kViewY + 74);
  EXPECT_EQ(Of(rows[6], "y"), kViewY + 74 + 5 * 17);
  EXPECT_FALSE(Field(rows[0], "visible").Truth());
}

TEST_F(JournalOnTheMap, WithThePadsBarShownTheBackdropNeverClearsUntilTheLastStep) {
  run->SetGlobal("g_gamepad_mode_enabled", true);
  run->SetGlobal("g_bottom_bar_visible", true);
  const Value journal = Open();
  std::vector<double> alphas;
  for (int32_t i = 0; i < 13; ++i) {
    run->Frames(1);
    for (const game_test::RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
      // Position and x scale pick out the backdrop from other draws of the same sprite.
      if (d.record.sprite == kSprBlock && d.record.x == kViewX && d.record.y == kViewY && d.record.xScale == 30) {
        alphas.push_back(d.record.alpha);
      }
    }
  }
  // The count comes first because front() needs an element, and because an empty list would let
  // the loop over the alphas pass without checking anything.
  ASSERT_EQ(alphas.size(), 13u) << "the backdrop over the view, once a step of the appear animation";
  EXPECT_NEAR(alphas.front(), 0.15, 1e-4) << "the appear animation starts from 0.15";
  for (double a : alphas) EXPECT_GE(a, 0.15 - 1e-4);
  CallBuiltin("variable_instance_set", {journal, "animation_state", 4});
  // Jumps to the last two of the 13 steps. The town's ramp would give 0.5 - 0.5 * 11 / 13, about
  // 0.08, at this point, so the 0.15 expected below shows the lower limit at work.
  CallBuiltin("variable_instance_set", {journal, "animation_timer", 11});
  // Emptied so that the size and indexes below count only the disappear animation.
  alphas.clear();
  for (int32_t i = 0; i < 2; ++i) {
    run->Frames(1);
    for (const game_test::RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
      if (d.record.sprite == kSprBlock && d.record.x == kViewX && d.record.y == kViewY && d.record.xScale == 30) {
        alphas.push_back(d.record.alpha);
      }
    }
  }
  ASSERT_EQ(alphas.size(), 2u);
  EXPECT_NEAR(alphas[0], 0.15, 1e-4);
  EXPECT_EQ(alphas[1], 0) << "the last step of the disappear animation";
  EXPECT_TRUE(run->Instances(kObjJournalNew).empty());
}

TEST_F(JournalOnTheMap, WithTheMouseTheMapCameraIsAppliedAgainAndTheBookStaysAtTheCorner) {
  run->SetGlobal("g_gamepad_mode_enabled", false);
  const size_t from = run->Calls().size();
  const Value journal = Open();
  EXPECT_EQ(Of(journal, "x"), 0);
  EXPECT_EQ(Of(journal, "y"), 0);
  EXPECT_EQ(Of(Field(journal, "slider"), "x"), 417);
  // The arguments of all set_camera calls go into one flat list, so comparing it with two numbers
  // checks the values and also that there was a single call; a second call would make it longer.
  std::vector<double> placed;
  for (size_t i = from; i < run->Calls().size(); ++i) {
    if (run->Calls()[i].name != "set_camera") continue;
    for (const Value& a : run->Calls()[i].args) placed.push_back(a.Real());
  }
  EXPECT_EQ(placed, (std::vector<double>{kViewX, kViewY}));
}

}  // namespace
}  // namespace journal_test
