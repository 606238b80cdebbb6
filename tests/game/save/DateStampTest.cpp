// The date stamp that names saves, from a fixed clock, and the padding it is made with.
#include <array>

#include "runtime/Files/Code/CodeFunction.h"
#include "tests/game/save/SaveTestSupport.h"

namespace save_test {
namespace {

// A clock that answers whatever g_now holds takes the place of date_current_datetime, so the stamp
// can be compared with an exact text. The fixture swaps it in once the run is set up and puts the
// real handler back before the run is torn down. Each date case writes g_now and then calls the
// stamp script, while the padding cases go straight to string_lpad and need no clock.
inline double g_now = 0;  // the date value the fixed clock answers
void FixedNow(RValue* result, KVObjectBase*, KVObjectBase*, int32_t, RValue*) { ksl::Return(result, Value(g_now)); }

class DateStamp : public SaveRun {
 protected:
  void SetUp() override {
    SaveRun::SetUp();
    int32_t id = -1;
    ASSERT_TRUE(Function_FindByName("date_current_datetime", &id));
    Function_GetEntry(id, nullptr, &real_, nullptr);
    Function_Rebind("date_current_datetime", FixedNow);
  }
  void TearDown() override {
    // Stays null when the lookup in SetUp failed, since its fatal assertion returns before the
    // rebind; there is then nothing to put back.
    if (real_ != nullptr) Function_Rebind("date_current_datetime", real_);
    SaveRun::TearDown();
  }
  BuiltinFunctionHandler real_ = nullptr;
};

TEST_F(DateStamp, TheStampFillsEachFieldToItsWidth) {
  const struct {
    std::array<int32_t, 5> clock;
    const char* stamp;
  } kCases[] = {
      {{2024, 3, 5, 7, 9}, "2024.03.05 07:09"},
      {{2024, 5, 7, 9, 5}, "2024.05.07 09:05"},
      {{2025, 12, 31, 0, 0}, "2025.12.31 00:00"},
      {{2026, 11, 30, 23, 59}, "2026.11.30 23:59"},
  };
  for (const auto& c : kCases) {
    const auto& t = c.clock;
    // The 30 seconds given here must not show: the stamp ends at the minutes.
    g_now = game_test::CallBuiltin("date_create_datetime", {t[0], t[1], t[2], t[3], t[4], 30}).Real();
    EXPECT_STREQ(Call("date_current_filename", {}).Text(), c.stamp);
  }
}

// The fill goes in whole or not at all: 7 filled with "ab" to length 4 takes one "ab" and stops at
// three characters, because a second would make five. The length is no upper limit either, so
// 12345 stays whole at length 4.
TEST_F(DateStamp, PaddingPutsWholeFillsInFrontAndNeverCuts) {
  const struct {
    Value value;
    const char* fill;
    int32_t length;
    const char* text;
  } kCases[] = {
      {7, "0", 2, "07"}, {12345, "0", 4, "12345"}, {7, "ab", 4, "ab7"}, {"x", "-", 3, "--x"}, {42, "0", 2, "42"},
  };
  for (const auto& c : kCases) {
    EXPECT_STREQ(Call("string_lpad", {c.value, c.fill, c.length}).Text(), c.text) << c.text;
  }
}

}  // namespace
}  // namespace save_test
