// A member used as an operand gives what its copy would: plain numbers in place, every other kind
// through the value operators.
#include <gtest/gtest.h>

#include <string>

#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/KSL.h"

namespace {

void ExpectSame(const ksl::Value& inPlace, const ksl::Value& throughCopy) {
  EXPECT_EQ(inPlace.Raw()->kind, throughCopy.Raw()->kind);
  EXPECT_EQ(inPlace.Raw()->flags, throughCopy.Raw()->flags);
  if (inPlace.Kind() == KIND_STRING) {
    EXPECT_EQ(std::string(inPlace.Text()), throughCopy.Text());
  } else {
    EXPECT_EQ(inPlace.Raw()->i64, throughCopy.Raw()->i64);
  }
}

TEST(KSLMemberOperandTest, AMemberOperandGivesWhatItsCopyGives) {
  ksl::Value s = ksl::NewStruct();
  ksl::Member number(s.Object(), Variable_GetSlotForName("operand_number"));
  ksl::Member text(s.Object(), Variable_GetSlotForName("operand_text"));
  ksl::Member truth(s.Object(), Variable_GetSlotForName("operand_truth"));
  number = 2.5;
  text = "ab";
  truth = true;
  const ksl::Value four = 4;
  const ksl::Value suffix = "cd";

  ExpectSame(four + number, four + number.Get());
  ExpectSame(number + four, number.Get() + four);
  ExpectSame(number - four, number.Get() - four);
  ExpectSame(four * number, four * number.Get());
  ExpectSame(number + number, number.Get() + number.Get());
  ExpectSame(text + suffix, text.Get() + suffix);
  ExpectSame(truth + four, truth.Get() + four);
  ExpectSame(four - truth, four - truth.Get());
  EXPECT_EQ((number + 1).Real(), 3.5);
  EXPECT_EQ(std::string((text + suffix).Text()), "abcd");
}

}  // namespace
