// A member used as an operand gives what its copy would: plain numbers in place, every other kind
// through the value operators. A member read gives what the general read gives, on its in-line
// path, its out-of-line copy of a reference and its read of an array element alike.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Code/VariableAccess.h"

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


// The general read of the variable (undefined when it finds nothing), as the thin layer's read
// must give it.
ksl::Value GeneralRead(KVObjectBase* object, int32_t id, int32_t index = ARRAY_NO_INDEX) {
  ksl::Value out;
  if (!Variable_GetOnObject(object, id, index, out.Raw(), false, false) || out.Kind() == KIND_UNSET) return ksl::Value();
  return out;
}

TEST(KSLMemberOperandTest, AMemberReadGivesWhatTheGeneralReadGives) {
  ksl::Context context(nullptr, nullptr);
  ksl::Value s = ksl::NewStruct();
  ksl::Value parent = ksl::NewStruct();
  ksl::Value inner = ksl::NewStruct();
  KVObjectBase* object = s.Object();
  object->prototype = parent.Object();
  const int32_t number = Variable_GetSlotForName("read_number"), text = Variable_GetSlotForName("read_text"),
                truth = Variable_GetSlotForName("read_truth"), child = Variable_GetSlotForName("read_struct"),
                list = Variable_GetSlotForName("read_list"), inherited = Variable_GetSlotForName("read_inherited"),
                never = Variable_GetSlotForName("read_never"), inheritedList = Variable_GetSlotForName("read_inherited_list");
  ksl::Member(object, number) = 2.5;
  ksl::Member(object, text) = "ab";
  ksl::Member(object, truth) = true;
  ksl::Member(object, child) = inner;
  ksl::Member(object, list)[0] = 7;
  ksl::Member(object, list)[1] = "row";
  ksl::Member(object, list)[2] = inner;
  ksl::Member(object, list)[3] = 1;
  RValue_InitUnset(ksl::Member(object, list).Get().Raw()->arr->ElementAt(3));  // a hole
  ksl::Member(parent.Object(), inherited) = 9;
  ksl::Member(parent.Object(), inheritedList)[0] = 4;
  object->SlotRef(inherited);  // own cells never written: the prototype's values answer
  object->SlotRef(inheritedList);
  struct Case {
    const char* name;
    int32_t id;
    int32_t index;
  } cases[] = {
      {"number", number, ARRAY_NO_INDEX},   {"text", text, ARRAY_NO_INDEX},       {"truth", truth, ARRAY_NO_INDEX},
      {"struct", child, ARRAY_NO_INDEX},    {"array", list, ARRAY_NO_INDEX},      {"inherited", inherited, ARRAY_NO_INDEX},
      {"never set", never, ARRAY_NO_INDEX}, {"element", list, 0},                 {"text element", list, 1},
      {"struct element", list, 2},          {"hole", list, 3},                    {"inherited element", inheritedList, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSame(ksl::Member(object, c.id, c.index).Get(), GeneralRead(object, c.id, c.index));
  }
  EXPECT_EQ(ksl::Member(object, list, 2).Get().Object(), inner.Object());
  EXPECT_EQ(std::string(ksl::Member(object, list, 1).Get().Text()), "row");
  EXPECT_EQ(ksl::Member(object, inherited).Get().Real(), 9);
  EXPECT_EQ(ksl::Member(object, inheritedList, 0).Get().Real(), 4);
  EXPECT_TRUE(ksl::Member(object, list, 3).Get().IsUndefined());
}

// An element read makes the reading context the owner of an array that has none, as the general
// read does (so that a later write by another context copies it).
TEST(KSLMemberOperandTest, AnElementReadTakesOwnershipOfAnUnownedArray) {
  ksl::Value s = ksl::NewStruct();
  const int32_t list = Variable_GetSlotForName("owned_list");
  ksl::Member(s.Object(), list)[0] = 5;
  RefDynamicArrayOfRValue* array = ksl::Member(s.Object(), list).Get().Raw()->arr;
  ksl::Context reader(nullptr, nullptr);
  array->owner = 0;
  EXPECT_EQ(ksl::Member(s.Object(), list, 0).Get().Real(), 5);
  EXPECT_EQ(array->owner, g_CurrentArrayOwner);
  EXPECT_NE(array->owner, uintptr_t{0});
}

// A number or truth converted in line gives what the conversions give, at the edges too.
TEST(KSLMemberOperandTest, InLineConversionsGiveWhatTheConversionsGive) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const double numbers[] = {0,           0.5,          0.5000001,     -0.7,         1,           2.9,
                            -2.9,        2147483647.9, 2147483648.0,  -2147483648.9, -2147483649.0, nan,
                            inf,         -inf,         1e300,         -1e300};
  for (double number : numbers) {
    SCOPED_TRACE(number);
    const ksl::Value value = number;
    EXPECT_EQ(value.Int(), RValue_ToInt32(value.Raw()));
    EXPECT_EQ(value.Truth(), RValue_ToBool(value.Raw()));
  }
  for (const ksl::Value& value : {ksl::Value(true), ksl::Value(false), ksl::Value("2"), ksl::Value(), ksl::NewStruct()}) {
    EXPECT_EQ(value.Truth(), RValue_ToBool(value.Raw()));
  }
  EXPECT_EQ(ksl::Value(true).Int(), 1);
  EXPECT_EQ(ksl::Value("7").Int(), 7);
}

// Two numbers compared in line compare as the general operators compare them: within the epsilon,
// at its edge, beyond it, with infinities and NaN.
TEST(KSLMemberOperandTest, InLineComparisonsGiveWhatTheGeneralComparisonsGive) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const double e = g_CompareEpsilon;
  const double numbers[] = {0, 1, 1 + e / 2, 1 + e, 1 + 2 * e, 1 - e / 2, -1, 0.1 + 0.2, 0.3, inf, -inf, nan};
  for (double x : numbers) {
    for (double y : numbers) {
      SCOPED_TRACE(std::to_string(x) + " against " + std::to_string(y));
      const ksl::Value a = x, b = y;
      EXPECT_EQ(a == b, RValue_Equal(a.Raw(), b.Raw()));
      EXPECT_EQ(a != b, RValue_NotEqual(a.Raw(), b.Raw()));
      EXPECT_EQ(a < b, RValue_Less(a.Raw(), b.Raw()));
      EXPECT_EQ(a <= b, RValue_LessEqual(a.Raw(), b.Raw()));
      EXPECT_EQ(a > b, RValue_Greater(a.Raw(), b.Raw()));
      EXPECT_EQ(a >= b, RValue_GreaterEqual(a.Raw(), b.Raw()));
    }
  }
  EXPECT_TRUE(ksl::Value(1) == ksl::Value(true));
  EXPECT_TRUE(ksl::Value("a") < ksl::Value("b"));
}

}  // namespace
