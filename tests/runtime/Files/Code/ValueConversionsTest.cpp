/*
 * Checks how script values turn into native bool, integer, real, pointer and hash results, and
 * which error text goes with each result. A table of values runs through four converters, and
 * smaller tests below it reach the text parsers and string converters directly. An ErrorCapture in
 * scope collects the reports, and an empty last report means that none was made. The final test
 * uses the global silencing flags, so it has to put them back for whatever runs after it in the
 * same process.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "ValueTestSupport.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/VMStringConversion.h"
#include "runtime/Files/Code/ValueConversions.h"
#include "runtime/Files/Code/ValueParse.h"
#include "runtime/Platform/Checksum.h"

using namespace value_test;

namespace {

// One row per value: its conversions and the report each gives ("" for none).
struct ConversionCase {
  const char* label;
  Value value;
  bool asBool;
  int32_t asInt32;
  int64_t asInt64;
  double asReal;
  std::string boolError, int32Error, int64Error, realError;
};

TEST(ValueConversions, ConversionTableByKind) {
  Value array = NewArray();
  Value structValue = NewStruct();
  std::vector<ConversionCase> cases;
  // Bool is not a test for nonzero: 0.6 gives true while 0.4 and -3.7 give false. The integer
  // forms cut toward zero, so 3.7 becomes 3 and -3.7 becomes -3.
  cases.push_back({"number 3.7", Number(3.7), true, 3, 3, 3.7, "", "", "", ""});
  cases.push_back({"number -3.7", Number(-3.7), false, -3, -3, -3.7, "", "", "", ""});
  // 1e10 does not fit in 32 bits and gives the int32 minimum, with no report. It fits in 64 bits,
  // so int64 gets it exactly.
  cases.push_back({"number 1e10", Number(1e10), true, std::numeric_limits<int32_t>::min(),
                   10000000000LL, 1e10, "", "", "", ""});
  cases.push_back({"number 0.4", Number(0.4), false, 0, 0, 0.4, "", "", "", ""});
  cases.push_back({"bool true", Bool(1), true, 1, 1, 1.0, "", "", "", ""});
  // The integer forms read the digits up to the point, so "0.6" is 0 without a report, while the
  // bool form takes it as a real and yields true.
  cases.push_back({"text 0.6", String("0.6"), true, 0, 0, 0.6, "", "", "", ""});
  cases.push_back({"text 0.4", String("0.4"), false, 0, 0, 0.4, "", "", "", ""});
  // The words for true and false count for the bool form alone; the three number forms report the
  // same text as unreadable.
  cases.push_back({"text TRUE", String("TRUE"), true, 0, 0, 0.0, "",
                   "unable to convert string \"TRUE\" to integer",
                   "unable to convert string \"TRUE\" to int64",
                   "unable to convert string \"TRUE\" to number"});
  cases.push_back({"text 12abc", String("12abc"), true, 12, 12, 12.0, "", "", "", ""});
  // The real form accepts a "ref " prefix and reads 5, and the bool form also gives true. The
  // integer forms do not know the prefix, so they report and give 0.
  cases.push_back({"text ref 5", String("ref 5"), true, 0, 0, 5.0, "",
                   "unable to convert string \"ref 5\" to integer",
                   "unable to convert string \"ref 5\" to int64", ""});
  cases.push_back({"text yes", String("yes"), false, 0, 0, 0.0,
                   "unable to convert string \"yes\" to bool",
                   "unable to convert string \"yes\" to integer",
                   "unable to convert string \"yes\" to int64",
                   "unable to convert string \"yes\" to number"});
  cases.push_back({"missing text", String(nullptr), false, 0, 0, 0.0, "", "", "", ""});
  cases.push_back({"array", array, false, 0, 0, 0.0, "bool argument is array",
                   "I32 argument is array", "INT64 argument is array",
                   "REAL argument incorrect type array"});
  // Undefined becomes false silently, but the number forms report it. The report wording also
  // differs by case: arrays say INT64 where undefined says I64.
  cases.push_back({"undefined", Undefined(), false, 0, 0, 0.0, "", "I32 argument is undefined",
                   "I64 argument is undefined", "REAL argument incorrect type undefined"});
  cases.push_back({"int32", Int32(-4), false, -4, -4, -4.0, "", "", "", ""});
  cases.push_back({"ref", Ref(100001), true, 100001, 100001, 100001.0, "", "", "", ""});
  // An int64 narrows by keeping its low 32 bits, so 0x100000005 becomes 5. That differs from a
  // real out of range, which gives the minimum as in the 1e10 row.
  cases.push_back({"int64", Int64(0x100000005LL), true, 5, 0x100000005LL, 4294967301.0, "", "",
                   "", ""});
  cases.push_back({"unset", Unset(), false, 0, 0, 0.0, "bool argument is unset",
                   "I32 argument is unset", "I64 argument is unset", "REAL argument is unset"});
  cases.push_back({"null kind", Undefined(), false, 0, 0, 0.0, "bool argument incorrect type 12",
                   "I32 argument incorrect type 12", "I64 argument incorrect type 12",
                   "REAL argument incorrect type null"});
  // The row starts as undefined and only its kind word is changed. Bool and the integer forms then
  // name the kind by its number, 12, while the real form uses the word null.
  cases.back().value->kind = KIND_NULL;
  // A struct is true as a bool. Its number forms give NaN or the smallest integer, without any
  // report.
  cases.push_back({"struct (no number of its own)", structValue, true,
                   std::numeric_limits<int32_t>::min(), std::numeric_limits<int64_t>::min(), NAN,
                   "", "", "", ""});

  for (ConversionCase& test : cases) {
    SCOPED_TRACE(test.label);
    // Each call gets its own ErrorCapture, so a report left by one converter cannot satisfy the
    // check of the next.
    auto check = [&](auto convert, auto expected, const std::string& error) {
      ErrorCapture errors;
      auto result = convert(&test.value.v);
      if constexpr (std::is_floating_point_v<decltype(expected)>) {
        // NaN compares unequal even to itself, so the expected NaN of the struct row needs its own
        // test.
        if (std::isnan(expected)) {
          EXPECT_TRUE(std::isnan(result));
        } else {
          EXPECT_DOUBLE_EQ(result, expected);
        }
      } else {
        EXPECT_EQ(result, expected);
      }
      EXPECT_EQ(errors.Last(), error);
    };
    check(RValue_ToBool, test.asBool, test.boolError);
    check(RValue_ToInt32, test.asInt32, test.int32Error);
    check(RValue_ToInt64, test.asInt64, test.int64Error);
    check(RValue_ToReal, test.asReal, test.realError);
  }
}

TEST(ValueConversions, PointerForm) {
  ErrorCapture errors;
  // Text is read as hexadecimal here: "ff" is 15 * 16 + 15 = 255. The decimal converters above
  // would not accept it.
  EXPECT_EQ(RValue_ToPointer(&String("ff")), 255);
  EXPECT_EQ(RValue_ToPointer(&String(nullptr)), 0);
  EXPECT_EQ(RValue_ToPointer(&Int32(-2)), -2);
  EXPECT_EQ(RValue_ToPointer(&Number(7.9)), 7);
  EXPECT_EQ(errors.Count(), 0u);
  EXPECT_EQ(RValue_ToPointer(&Undefined()), 0);
  EXPECT_EQ(errors.Last(), "PTR argument is undefined");
  EXPECT_EQ(RValue_ToPointer(&Unset()), 0);
  EXPECT_EQ(errors.Last(), "PTR argument is unset");
}

TEST(ValueConversions, KindNames) {
  // The position in this list is the kind number, so undefined must stay at 5 and null at 12.
  // Inserting a name in the middle shifts all those after it.
  const char* names[] = {"number", "string", "array", "ptr",  "vec3", "undefined",
                         "struct", "int32",  "vec4",  "vec44", "int64", "accessor",
                         "null",   "bool",   "iterator", "ref"};
  for (uint32_t kind = 0; kind < 16; ++kind) {
    // The payload is zeroed, so kind 6 is named "struct" even with no object behind it.
    RValue value{};
    value.kind = kind;
    EXPECT_STREQ(RValue_KindName(&value), names[kind]) << kind;
  }
  RValue value{};
  value.kind = KIND_UNSET;
  EXPECT_STREQ(RValue_KindName(&value), "unknown");
  // 16 is the first number past the table and must not index beyond it.
  value.kind = 16;
  EXPECT_STREQ(RValue_KindName(&value), "unknown");
  value.kind = 0x01000001;  // flag bits above the kind are ignored
  EXPECT_STREQ(RValue_KindName(&value), "string");

  // "method" is not among the sixteen names above, so a script reference is told apart by more
  // than the kind number.
  Value method;
  RValue_NewScriptRef(&method);
  EXPECT_STREQ(RValue_KindName(&method), "method");
  EXPECT_STREQ(RValue_KindName(&NewStruct()), "struct");
}

TEST(ValueConversions, Hashes) {
  ErrorCapture errors;
  EXPECT_EQ(RValue_ToHash(&Undefined()), 1u);
  EXPECT_EQ(RValue_ToHash(&Number(2.9)), 2u);
  EXPECT_EQ(RValue_ToHash(&String("abc")), CRC32_String("abc"));
  // A string kind with no block at all: the hash must not follow the null pointer, and gives 0
  // without a report.
  Value missing;
  missing->str = nullptr;
  missing->kind = KIND_STRING;
  EXPECT_EQ(RValue_ToHash(&missing), 0u);
  EXPECT_EQ(RValue_ToHash(&Int32(9)), 9u);
  EXPECT_EQ(errors.Count(), 0u);
  RValue_ToHash(&Unset());
  EXPECT_EQ(errors.Last(), "HASH argument is unset");
}

TEST(ValueParse, TextParsers) {
  double real = 0;
  // Leading spaces are skipped and reading stops at the first character that does not fit: 2.5e1
  // is 25, and the x is ignored.
  EXPECT_TRUE(Value_ParseReal("  2.5e1x", &real));
  EXPECT_EQ(real, 25.0);
  EXPECT_TRUE(Value_ParseReal("ref 7", &real));
  EXPECT_EQ(real, 7.0);
  EXPECT_FALSE(Value_ParseReal("ref", &real));
  EXPECT_FALSE(Value_ParseReal(nullptr, &real));
  bool flag = true;
  EXPECT_TRUE(Value_ParseBool("FaLsE", &flag));
  EXPECT_FALSE(flag);
  // Bool words must match to the end of the text, unlike numbers, where trailing characters are
  // allowed.
  EXPECT_FALSE(Value_ParseBool("true!", &flag));
  int32_t small = 0;
  // Text too large for 32 bits is clamped to 2147483647 and still counts as parsed. A real out of
  // range goes to the minimum instead.
  EXPECT_TRUE(Value_ParseInt32("99999999999", &small));
  EXPECT_EQ(small, std::numeric_limits<int32_t>::max());
  EXPECT_FALSE(Value_ParseInt32("-", &small));
  int64_t wide = 0;
  EXPECT_TRUE(Value_ParseInt64("-42abc", &wide));
  EXPECT_EQ(wide, -42);
}

TEST(VMStringConversion, ReportOnlyWhenAsked) {
  ErrorCapture errors;
  bool failed = false;
  EXPECT_EQ(VM_StringToReal("ref 3", true, &failed), 3.0);
  EXPECT_FALSE(failed);
  // The second argument only decides whether a report is made; the failed flag is set either way.
  EXPECT_EQ(VM_StringToReal("abc", false, &failed), 0.0);
  EXPECT_TRUE(failed);
  EXPECT_EQ(errors.Count(), 0u);
  // Cleared first, so that a true flag afterwards can only come from the next call.
  failed = false;
  VM_StringToInt64("abc", true, &failed);
  EXPECT_TRUE(failed);
  EXPECT_EQ(errors.Last(), "unable to convert string \"abc\" to int64");
  failed = false;
  EXPECT_TRUE(VM_StringToBool("0.7", true, &failed));
  EXPECT_TRUE(VM_StringToBool("True", true, &failed));
  EXPECT_FALSE(failed);
  VM_StringToBool("nope", true, &failed);
  EXPECT_EQ(errors.Last(), "unable to convert string \"nope\" to bool");
  VM_StringToReal("abc", true, &failed);
  // This path says "float" where RValue_ToReal says "number" for the same kind of failure.
  EXPECT_EQ(errors.Last(), "unable to convert string \"abc\" to float");
}

TEST(ErrorReport, SilencedReportsOnlySetTheFlag) {
  ErrorCapture errors;
  g_SilencedErrorOccurred = false;
  g_ErrorSilenced = true;
  RValue_ToInt32(&Undefined());
  // Silencing must end before the long report further down, which has to reach the capture.
  g_ErrorSilenced = false;
  EXPECT_TRUE(g_SilencedErrorOccurred);
  EXPECT_EQ(errors.Count(), 0u);
  g_SilencedErrorOccurred = false;

  std::string longText(2000, 'x');
  Error_Report("%s", longText.c_str());
  EXPECT_EQ(errors.Last().size(), 1023u);  // cut to the 1,024-byte buffer
}

}  // namespace
