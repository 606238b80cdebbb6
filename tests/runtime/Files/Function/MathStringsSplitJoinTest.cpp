// The string built-ins that split, join and walk texts.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "MathStringsTestSupport.h"
#include "runtime/Files/Code/CodeMain.h"

namespace {

using namespace math_builtins;
using namespace strings_test;
using value_test::ErrorCapture;

using Pieces = std::vector<std::string>;

// The kind is checked apart from the pieces because Texts gives an empty list for anything but an
// array; a case that expects no pieces would otherwise pass on a wrong result.
Pieces Split(BuiltinFunctionHandler handler, const char* name, std::vector<Value> args) {
  Value result = Call(handler, name, std::move(args));
  EXPECT_EQ(RValue_Kind(&result.v), KIND_ARRAY);
  return Texts(result);
}

TEST(MathStringsSplitTest, OneDelimiter) {
  // Hides the Case of strings_test within this test, since a list of pieces is compared here
  // instead of one value.
  struct Case {
    std::vector<Value> args;
    Pieces expected;
  };
  // The optional arguments are whether to drop empty pieces and how many cuts to make. With a
  // limit of 1, "a,b,c" is cut once and the rest stays whole, "b,c"; with 0 it is not cut. A
  // dropped piece still uses up a cut: ",," loses its empty first piece, and the rest "," is kept.
  // An empty text gives one empty piece, or none when empties are dropped.
  const Case cases[] = {
      {{String("a,,b"), String(",")}, {"a", "", "b"}},
      {{String("a,,b"), String(","), Bool(true)}, {"a", "b"}},
      {{String("a,b,c"), String(","), Bool(false), Number(1)}, {"a", "b,c"}},
      {{String("a,b,c"), String(","), Bool(false), Number(0)}, {"a,b,c"}},
      {{String("abc"), String("")}, {"abc"}},
      {{String(",a,"), String(",")}, {"", "a", ""}},
      {{String(",a,"), String(","), Bool(true)}, {"a"}},
      {{String(""), String(",")}, {""}},
      {{String(""), String(","), Bool(true)}, {}},
      {{String(",,"), String(","), Bool(true), Number(1)}, {","}},
      {{String("a--b---c"), String("--")}, {"a", "b", "-c"}},
      {{String("a\xC3\xA9" "b\xC3\xA9" "c"), String("\xC3\xA9")}, {"a", "b", "c"}},
      {{String("\xC3\xA9"), String("\xA9")}, {"\xC3\xA9"}},  // no cut inside a character
      {{Number(1.25), String(".")}, {"1", "25"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Split(F_StringSplit, "string_split", c.args), c.expected) << Describe(c.args[0]);
  }
}

// The new array must carry the owner that is current during the call, so the test sets a
// recognisable one and looks for it in the result.
TEST(MathStringsSplitTest, ResultArraysBelongToTheCurrentOwner) {
  const uintptr_t saved = g_CurrentArrayOwner;
  g_CurrentArrayOwner = 0x5150;
  Value result = Call(F_StringSplit, "string_split", {String("a b"), String(" ")});
  // Restored before the assertions: a failing ASSERT leaves the test at once, and the changed
  // owner would then stay set for the tests that follow.
  g_CurrentArrayOwner = saved;
  ASSERT_EQ(RValue_Kind(&result.v), KIND_ARRAY);
  EXPECT_EQ(result.v.arr->owner, 0x5150u);
}

// At each place in the text the delimiters are tried in array order and the first that fits wins,
// not the longest. Listing "-" before "--" cuts "a--b" twice and leaves an empty middle piece; the
// other order cuts it once.
TEST(MathStringsSplitTest, SeveralDelimitersAreTriedInOrder) {
  struct Case {
    std::vector<Value> args;
    Pieces expected;
  };
  // Empty delimiters are passed over, so an array holding nothing else, like an empty array,
  // returns the text as a single piece. Numbers in the array act as their text.
  const Case cases[] = {
      {{String("a,b;c"), Array({String(","), String(";")})}, {"a", "b", "c"}},
      {{String("a--b"), Array({String("-"), String("--")})}, {"a", "", "b"}},
      {{String("a--b"), Array({String("--"), String("-")})}, {"a", "b"}},
      {{String("a,,b"), Array({String(","), String("")}), Bool(true)}, {"a", "b"}},
      {{String("a,b;c"), Array({String(","), String(";")}), Bool(false), Number(1)}, {"a", "b;c"}},
      {{String("abc"), Array({})}, {"abc"}},
      {{String("abc"), Array({String("")})}, {"abc"}},
      {{String("a1b22c"), Array({Number(22), Number(1)})}, {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Split(F_StringSplitExt, "string_split_ext", c.args), c.expected) << Describe(c.args[0]);
  }
  // Argument positions in reports count from 0, so argument 1 is the delimiter, here a plain
  // string where an array is required.
  ErrorCapture errors;
  Call(F_StringSplitExt, "string_split_ext", {String("a"), String(",")});
  EXPECT_EQ(errors.Last(), "string_split_ext :: argument 1 is not an array");
}

// The _ext forms take a start index counted from 0 and a signed count. A negative start counts
// from the end and a negative count walks backwards: -1 with -2 starts at "c" and gives "cb". A
// start past the end is pulled in to the last element, so 9 gives "c", and a count of 0 gives an
// empty text.
TEST(MathStringsJoinTest, JoinsAndConcatenations) {
  Value abc = Array({String("a"), String("b"), String("c")});
  ExpectCases({
      {"string_join", F_StringJoin, {String(", "), Number(1), String("x")}, String("1, x")},
      {"string_join", F_StringJoin, {String(",")}, String("")},
      {"string_join", F_StringJoin, {String(","), String("only")}, String("only")},
      {"string_concat", F_StringConcat, {String("a"), Number(2), String("\xC3\xA9")}, String("a2\xC3\xA9")},
      {"string_concat_ext", F_StringConcatExt, {abc}, String("abc")},
      {"string_concat_ext", F_StringConcatExt, {abc, Number(1)}, String("bc")},
      {"string_concat_ext", F_StringConcatExt, {abc, Number(-1), Number(-2)}, String("cb")},
      {"string_concat_ext", F_StringConcatExt, {abc, Number(9)}, String("c")},
      {"string_concat_ext", F_StringConcatExt, {abc, Number(0), Number(0)}, String("")},
      {"string_concat_ext", F_StringConcatExt, {Array({})}, String("")},
      {"string_join_ext", F_StringJoinExt, {String("-"), abc}, String("a-b-c")},
      {"string_join_ext", F_StringJoinExt, {String("-"), abc, Number(0), Number(2)}, String("a-b")},
      {"string_join_ext", F_StringJoinExt, {String("-"), abc, Number(2), Number(-3)}, String("c-b-a")},
      {"string_join_ext", F_StringJoinExt, {String("-")}, String("")},
      {"string_join_ext", F_StringJoinExt, {String("-"), Array({Number(1), Number(2)})}, String("1-2")},
  });
}

// The reported position is that of the array in the caller's list: 0 when concatenating, 1 when
// joining, where the delimiter comes first.
TEST(MathStringsJoinTest, WrongArgumentsAreReported) {
  ErrorCapture errors;
  Call(F_StringConcat, "string_concat", {});
  EXPECT_EQ(errors.Last(), "string_contact :: needs at least 1 argument to operate on");
  Call(F_StringConcatExt, "string_concat_ext", {String("a")});
  EXPECT_EQ(errors.Last(), "string_build_ext :: argument 0 is not an array");
  Call(F_StringJoinExt, "string_join_ext", {String("-"), String("a")});
  EXPECT_EQ(errors.Last(), "string_build_ext :: argument 1 is not an array");
}

// --- string_foreach --------------------------------------------------------------------------

std::vector<std::pair<std::string, double>> g_Visits;

// Notes a visit only when exactly two arguments arrive, the character and its position, so a wrong
// count shows up as a missing visit. The 1 it returns must not leak out: the test expects
// string_foreach itself to give undefined.
RValue* RecordVisit(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  if (argc == 2) g_Visits.emplace_back(value_test::TextOf(args[0]), RValue_ToReal(args[1]));
  RValue_AssignReal(result, 1);
  return result;
}

TEST(MathStringsForeachTest, VisitsTheRangeOfCharactersWithTheirPositions) {
  using Visits = std::vector<std::pair<std::string, double>>;
  Value visitor;
  // Wraps the native function as a method value, so string_foreach can call it like a script
  // callback. Having no state of its own, it reports through g_Visits.
  KVC_MakeMethod(&visitor.v, RecordVisit, nullptr);
  const char* text = "h\xC3\xA9llo";
  struct Case {
    std::vector<Value> range;
    Visits expected;
  };
  // Start and count work in characters, and positions count from 1. A negative start counts from
  // the end, and a start of 0 or 99 is pulled in to the nearest end. A negative count walks
  // backwards, start included: 5 with -3 visits 5, 4 and 3. A count that overruns stops at the
  // edge, so 2 with -9 visits 2 and 1.
  const Case cases[] = {
      {{}, {{"h", 1}, {"\xC3\xA9", 2}, {"l", 3}, {"l", 4}, {"o", 5}}},
      {{Number(2), Number(2)}, {{"\xC3\xA9", 2}, {"l", 3}}},
      {{Number(0), Number(1)}, {{"h", 1}}},
      {{Number(-1)}, {{"o", 5}}},
      {{Number(5), Number(-3)}, {{"o", 5}, {"l", 4}, {"l", 3}}},
      {{Number(2), Number(-9)}, {{"\xC3\xA9", 2}, {"h", 1}}},
      {{Number(99)}, {{"o", 5}}},
      {{Number(3), Number(0)}, {}},
  };
  for (const Case& c : cases) {
    // The list is global and only grows, so without this each case would also see the visits of
    // the one before.
    g_Visits.clear();
    std::vector<Value> args = {String(text), visitor};
    // An empty range adds nothing, so the first case really calls with two arguments and exercises
    // the defaults.
    args.insert(args.end(), c.range.begin(), c.range.end());
    Value result = Call(F_StringForeach, "string_foreach", args);
    EXPECT_EQ(RValue_Kind(&result.v), KIND_UNDEFINED);
    EXPECT_EQ(g_Visits, c.expected) << (c.range.empty() ? "whole" : Describe(c.range[0]));
  }
  g_Visits.clear();
  Call(F_StringForeach, "string_foreach", {String(""), visitor});
  EXPECT_TRUE(g_Visits.empty());
}

// The list is emptied first so that visits left by another test cannot be mistaken for a call made
// here.
TEST(MathStringsForeachTest, ANonFunctionIsReportedAndNothingIsCalled) {
  ErrorCapture errors;
  g_Visits.clear();
  Call(F_StringForeach, "string_foreach", {String("ab"), String("f")});
  EXPECT_EQ(errors.Last(), "string_foreach :: argument 1 is neither a method or a function");
  EXPECT_TRUE(g_Visits.empty());
}

}  // namespace
