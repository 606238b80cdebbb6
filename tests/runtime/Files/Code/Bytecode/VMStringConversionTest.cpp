// The interpreter's text conversions: numeric prefixes, the instance-reference form, words for
// bools, the int64 limits, and the failed flag that each call sets afresh (reports are covered
// with the value conversions).
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "runtime/Files/Code/VMStringConversion.h"

namespace {

TEST(VMStringConversion, TextsReadAsBoolRealAndInt64) {
  struct BoolCase {
    const char* text;
    bool value;
    bool failed;
  };
  // A number counts as true only above a half, so "0.5" reads false and "0.51" true. A numeric
  // prefix is enough ("2abc"), and a reference reads by its number: "ref 3" is true, "ref 0"
  // false. An unknown word, an empty text and null all give false with the flag set.
  const BoolCase bools[] = {{"1", true, false},      {"0.5", false, false},  {"0.51", true, false},
                            {"2abc", true, false},   {"TRUE", true, false},  {"False", false, false},
                            {"ref 3", true, false},  {"ref 0", false, false}, {"yes", false, true},
                            {"", false, true},       {nullptr, false, true}};
  for (const BoolCase& c : bools) {
    // Starts as true, so a conversion that set the flag only on failure and never cleared it would
    // fail here.
    bool failed = true;
    EXPECT_EQ(VM_StringToBool(c.text, false, &failed), c.value) << (c.text ? c.text : "null");
    EXPECT_EQ(failed, c.failed) << (c.text ? c.text : "null");
  }
  struct RealCase {
    const char* text;
    double value;
    bool failed;
  };
  // Leading blanks are skipped and the scan stops at the first character outside the number. After
  // "ref" a number has to follow, so "ref abc" fails with 0 just as "abc" does.
  const RealCase reals[] = {{"  12.5xyz", 12.5, false}, {"ref 7", 7, false}, {"abc", 0, true},
                            {"ref abc", 0, true},       {"-3", -3, false}};
  for (const RealCase& c : reals) {
    bool failed = true;
    EXPECT_EQ(VM_StringToReal(c.text, false, &failed), c.value) << c.text;
    EXPECT_EQ(failed, c.failed) << c.text;
  }
  struct IntCase {
    const char* text;
    int64_t value;
    bool failed;
  };
  // The int64 read does not accept the reference form that the other two take: "ref 7" fails with
  // 0. A number beyond the range is clamped to the nearer limit and does not count as a failure.
  const IntCase ints[] = {{"-42", -42, false},
                          {"ref 7", 0, true},
                          {"99999999999999999999", INT64_MAX, false},
                          {"-99999999999999999999", INT64_MIN, false}};
  for (const IntCase& c : ints) {
    bool failed = true;
    EXPECT_EQ(VM_StringToInt64(c.text, false, &failed), c.value) << c.text;
    EXPECT_EQ(failed, c.failed) << c.text;
  }
}

}  // namespace
