/*
 * Calls the JSON builtins by name through the fixture and checks what each leaves behind. Decoding
 * gives the id of a map whose nested maps and lists are again ids, so the tests follow those ids
 * from parent to child; parsing gives structs and arrays, which are reached by member name and
 * index. Encoding and stringifying are compared as exact text, spaces included. Failures show as
 * -1, as empty text or as the last message in the fixture's error log, depending on the call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/Struct.h"
#include "runtime/Files/Function/BuiltinTestSupport.h"
#include "runtime/Files/Function/Json.h"
#include "runtime/Files/Support/DSNested.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

using builtin_test::BuiltinTest;
using builtin_test::Find;
using value_test::Bool;
using value_test::Int32;
using value_test::Int64;
using value_test::Number;
using value_test::String;
using value_test::Undefined;
using value_test::Value;

class JsonTest : public BuiltinTest {
 protected:
  std::string Stringify(const Value& value) { return AsText(Call("json_stringify", {value})); }
  // The builtin answers with a real number even for an id, so it is cast; -1 means that no map was
  // made.
  int32_t Decode(const char* text) {
    return int32_t(AsNumber(Call("json_decode", {String(text)})));
  }
};

TEST_F(JsonTest, DecodeBuildsNestedMapsAndListsAndEncodeWritesThemBack) {
  const int32_t id = Decode(R"({"a": 1, "b": [1, 2], "c": {"d": null}})");
  ASSERT_GE(id, 0);
  EXPECT_EQ(Find(id, "a").kind, KIND_NUMBER);
  EXPECT_EQ(Find(id, "a").number, 1);
  const auto b = Find(id, "b");
  // A nested container is stored as a number holding its id, with a mark bit in the kind telling a
  // list from a map. Without the mark it would be a plain number.
  EXPECT_EQ(b.kind, KIND_NUMBER | DS_MARK_LIST);
  CDS_List* list = DS_FindList(int32_t(b.number));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count, 2);
  EXPECT_EQ(list->items[1].real, 2);
  const auto c = Find(id, "c");
  EXPECT_EQ(c.kind, KIND_NUMBER | DS_MARK_MAP);
  const auto d = Find(int32_t(c.number), "d");
  EXPECT_EQ(d.kind, KIND_PTR);

  // The members come out in the map's own order, in the writer's spaced form.
  const std::map<std::string, std::string> members = {
      {"a", R"("a": 1.0)"}, {"b", R"("b": [ 1.0, 2.0 ])"}, {"c", R"("c": { "d": null })"}};
  // The expected text is put together by walking the same map, since its order is not the source
  // order: here b, c, a, which gives { "b": [ 1.0, 2.0 ], "c": { "d": null }, "a": 1.0 }.
  std::string expected = "{ ";
  bool first = true;
  DS_FindMap(id)->ForEachEntry([&](CDS_MapEntry* entry) {
    if (!first) expected += ", ";
    // at() throws for a key outside the table, so a stray entry fails the test instead of adding
    // empty text.
    expected += members.at(value_test::TextOf(&entry->key));
    first = false;
  });
  expected += " }";
  EXPECT_EQ(AsText(Call("json_encode", {Number(id)})), expected);
}

TEST_F(JsonTest, DecodeWrapsTextsThatAreNoObject) {
  struct Case {
    Value argument;
    uint32_t kind;     // of "default"
    std::string text;  // when a string
  };
  const Case cases[] = {
      {String("hello"), KIND_STRING, "hello"},
      {String("12"), KIND_STRING, "12"},
      {Number(5), KIND_STRING, "5.00"},
      {String("[1, 2]"), KIND_NUMBER | DS_MARK_LIST, ""},
      {String("{bad}"), KIND_STRING, "{bad}"},  // does not parse: wrapped once more
      {String("[1, 2"), KIND_STRING, "[1, 2"},
      {String("\xEF\xBB\xBFplain"), KIND_STRING, "plain"},  // the signature is skipped
  };
  for (const Case& c : cases) {
    const int32_t id = int32_t(AsNumber(Call("json_decode", {c.argument})));
    ASSERT_GE(id, 0);
    const auto value = Find(id, "default");
    EXPECT_EQ(value.kind, c.kind) << c.text;
    // For the list case the number is only an id, so there is no text to compare.
    if (c.kind == KIND_STRING) {
      EXPECT_EQ(value.text, c.text);
    }
  }
  EXPECT_EQ(Find(Decode("  {\"k\": true}\n"), "k").number, 1);
  // Wrapping puts the text between quotes without escaping it, so the first inner quote ends the
  // string after "say " and the leftover hi makes the wrapped form fail too.
  EXPECT_EQ(Decode(R"(say "hi")"), -1);  // neither form parses
}

// What a null becomes depends on its direct container: the one in the list is undefined, while the
// one in the map inside that same list is still a null pointer.
TEST_F(JsonTest, NullsBecomeUndefinedInListsAndPointerZeroInMaps) {
  const int32_t id = Decode(R"({"l": [null, {"m": null}], "n": null})");
  EXPECT_EQ(Find(id, "n").kind, KIND_PTR);
  CDS_List* list = DS_FindList(int32_t(Find(id, "l").number));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count, 2);
  EXPECT_EQ(RValue_Kind(&list->items[0]), KIND_UNDEFINED);
  EXPECT_EQ(list->items[1].kind & DS_MARK_MAP, DS_MARK_MAP);
  EXPECT_EQ(Find(int32_t(list->items[1].real), "m").kind, KIND_PTR);
}

TEST_F(JsonTest, StringifyWritesEachKindInItsForm) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Reals are written with up to 32 significant digits, and whole ones gain ".0". JSON has no NaN
  // or infinity, so these become strings. An int64 past 2^53, which a double may not hold exactly,
  // becomes its two's complement in hex between markers: 2^53 + 1 is 20000000000001 and -2^53 - 1
  // is ffdfffffffffffff.
  const std::pair<Value, std::string> cases[] = {
      {Number(0.5), "0.5"},
      {Number(1), "1.0"},
      {Number(0.1), "0.10000000000000000555111512312578"},
      {Number(1e300), "1.0000000000000000525047602552044e+300"},
      {Number(nan), R"("nan")"},
      {Number(inf), R"("infinity")"},
      {Number(-inf), R"("-infinity")"},
      {Int64(5), "5"},
      {Int64(2147483647), "2147483647.0"},
      {Int64((int64_t(1) << 53) + 1), R"("@i64@20000000000001$i64$")"},
      {Int64(-(int64_t(1) << 53) - 1), R"("@i64@ffdfffffffffffff$i64$")"},
      {Int32(-7), "-7"},
      {Bool(1), "true"},
      {Bool(0), "false"},
      {Undefined(), "null"},
      {String("a\"b\\c/d\n\x01"), R"("a\"b\\c\/d\n\u0001")"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(Stringify(value), text);
}

TEST_F(JsonTest, StringifyWritesStructsArraysAndClosesCyclesWithNull) {
  Value array = value_test::NewArray();
  Value undefined = Undefined();
  // Storing at index 1 makes the array two long. Element 0 is then set to undefined by hand, so
  // the expected null does not rest on what growing the array puts there.
  Variable_StoreSlot(&array.v, &undefined.v, nullptr, 1);
  RValue_AssignUndefined(array.v.arr->ElementAt(0));
  EXPECT_EQ(Stringify(array), "[ null, null ]");
  EXPECT_EQ(Stringify(value_test::NewArray()), "[ ]");
  EXPECT_EQ(Stringify(value_test::NewStruct()), "{ }");

  Value outer = value_test::NewStruct();
  Value inner = value_test::NewStruct();
  inner.v.obj->SetMemberString("s", "x", 7);
  outer.v.obj->SetMemberValue("inner", &inner.v, 7);
  EXPECT_EQ(Stringify(outer), R"({ "inner": { "s": "x" } })");

  Value cyclic = value_test::NewStruct();
  // The struct is its own member, so a writer that simply followed members would never end; null
  // stands at the point where it meets itself again.
  cyclic.v.obj->SetMemberValue("self", &cyclic.v, 7);
  EXPECT_EQ(Stringify(cyclic), R"({ "self": null })");

  // Members of the prototype are written; methods and unset members are not, and an own member
  // hides the prototype's.
  Value base = value_test::NewStruct();
  base.v.obj->SetMemberReal("shared", 2, 7);
  base.v.obj->SetMemberReal("hidden", 3, 7);
  Value method;
  RValue_NewScriptRef(&method.v);
  Value derived = value_test::NewStruct();
  derived.v.obj->prototype = base.v.obj;
  derived.v.obj->SetMemberReal("hidden", 4, 7);
  derived.v.obj->SetMemberValue("run", &method.v, 7);
  Value copy = Call("json_parse", {Call("json_stringify", {derived})});
  // Only the lengths are compared, because the copy owns both members and may hold them in another
  // order. Either order of "hidden": 4.0 and "shared": 2.0 gives 32 characters.
  EXPECT_EQ(AsText(Call("json_stringify", {copy})).size(), Stringify(derived).size());
  KVObjectBase* parsed = RValue_AsObject(&copy.v);
  ASSERT_NE(parsed, nullptr);
  EXPECT_EQ(parsed->FindOwnMemberByName("hidden")->real, 4);
  EXPECT_EQ(parsed->FindOwnMemberByName("shared")->real, 2);
  EXPECT_EQ(parsed->FindOwnMemberByName("run"), nullptr);
}

// json_stringify writes its text straight from the values: number by number, string by string
// and through nested structs and ds maps it is the text of the json-c conversion.
TEST_F(JsonTest, StringifyTextIsTheJsonWritersText) {
  // Many of these lie where a number's text may change form: 2^-10 and 2^-11, 2^42 and fractions
  // just below it, 9007199254740993.0, which rounds to 2^53, and the smallest subnormal.
  const double numbers[] = {0.0, -0.0, 1, -1, 1.25, -2.5, 0.0009765625, 0.00048828125, 1e-5,
                            123456789.125, 4398046511103.999, 4398046511103.5, 4398046511104.0,
                            9007199254740993.0, 1e21, 1e300, 0.1, 1.0 / 3, -1e-300, 5e-324,
                            2147483647.0, 4294967296.5, 100, 1e15, 123.0625};
  Value array = value_test::NewArray();
  int32_t index = 0;
  // Appends by storing at the next index; index is captured by reference, so each call moves it
  // on.
  auto push = [&](const Value& value) { Variable_StoreSlot(&array.v, &value.v, nullptr, index++); };
  for (double number : numbers) push(Number(number));
  for (const char* text : {"", "plain", "tab\there", "\x1f\x7f/\"\\", "\xc3\xa9t\xc3\xa9"}) push(String(text));
  push(Bool(1));
  // The smallest int32 is written as a difference because 2147483648 does not fit an int before
  // the minus sign is applied.
  push(Int32(-2147483647 - 1));
  push(Int64(int64_t(1) << 40));
  // This value lies beyond -2^53 and so needs the hex string form, while 2^40 above does not.
  push(Int64(-(int64_t(1) << 62) - 3));
  Value inner = value_test::NewStruct();
  inner.v.obj->SetMemberReal("x", 0.75, 7);
  inner.v.obj->SetMemberString("name", "in\"ner", 7);
  push(inner);
  const int32_t id = int32_t(AsNumber(Call("ds_map_create")));
  Call("ds_map_add", {Number(id), String("k"), Number(2.5)});
  Call("ds_map_add", {Number(id), Number(3), String("three")});
  Value nested = Number(id);
  // The mark makes the writer follow the id into the map, which also covers a numeric key, 3.
  nested.v.kind |= DS_MARK_MAP;
  push(nested);
  Value outer = value_test::NewStruct();
  outer.v.obj->SetMemberValue("list", &array.v, 7);
  Value empty = value_test::NewArray();
  outer.v.obj->SetMemberValue("empty", &empty.v, 7);

  // The reference text comes from building the whole json-c tree and writing that. The text does
  // not belong to the tree: it is still read after the release and has to be freed on its own.
  json_object* json = Json_FromValue(&outer.v);
  char* expected = Json_WriteText(json);
  Json_Release(json);
  EXPECT_EQ(Stringify(outer), expected);
  KV_FREE(expected);
  // The array holds only the map's id, so the map has to live until both texts are written.
  Call("ds_map_destroy", {Number(id)});
}

TEST_F(JsonTest, ParseMakesStructsArraysAndInt64s) {
  Value value = Call("json_parse", {String(R"({"n": 1.5, "t": true, "s": "x", "a": [null, 2]})")});
  KVObjectBase* object = RValue_AsObject(&value.v);
  ASSERT_NE(object, nullptr);
  EXPECT_STREQ(object->className, "___struct___");
  EXPECT_EQ(object->FindOwnMemberByName("n")->real, 1.5);
  // Parsing gives no separate boolean kind: true arrives as the number 1.
  EXPECT_EQ(RValue_Kind(object->FindOwnMemberByName("t")), KIND_NUMBER);
  EXPECT_EQ(object->FindOwnMemberByName("t")->real, 1);
  EXPECT_EQ(value_test::TextOf(object->FindOwnMemberByName("s")), "x");
  const RValue* array = object->FindOwnMemberByName("a");
  ASSERT_EQ(RValue_Kind(array), KIND_ARRAY);
  ASSERT_EQ(array->arr->Length(), 2);
  // Unlike json_decode's lists, a parsed array keeps null as a null pointer, not as undefined.
  EXPECT_EQ(RValue_Kind(array->arr->ElementAt(0)), KIND_PTR);
  EXPECT_EQ(array->arr->ElementAt(0)->ptr, nullptr);
  EXPECT_EQ(array->arr->ElementAt(1)->real, 2);

  // 2^60 + 3 has no exact double, so it survives the round trip only because it travels as a hex
  // string and is turned back into an int64.
  const int64_t big = (int64_t(1) << 60) + 3;
  Value back = Call("json_parse", {Call("json_stringify", {Int64(big)})});
  EXPECT_EQ(RValue_Kind(&back.v), KIND_INT64);
  EXPECT_EQ(back.v.i64, big);
  Value small = Call("json_parse", {String(R"("@i64@ff$i64$")")});
  EXPECT_EQ(KindOf(small), KIND_INT64);
  EXPECT_EQ(small.v.i64, 255);
  Value shortForm = Call("json_parse", {String(R"("@i64@$i64$")")});  // too short: a string
  EXPECT_EQ(AsText(shortForm), "@i64@$i64$");
}

TEST_F(JsonTest, BadInputGivesTheFixedErrors) {
  // json-c represents a JSON null as a null pointer, the same answer as a failed parse, so valid
  // "null" reports an error as well.
  Call("json_parse", {String("null")});
  EXPECT_EQ(errors.Last(), "JSON parse error");
  Call("json_parse", {String("{oops")});
  EXPECT_EQ(errors.Last(), "JSON parse error");
  Call("json_parse", {Number(3)});
  EXPECT_EQ(errors.Last(), "json_parse : expects a string argument");
  Call("json_stringify");
  EXPECT_EQ(errors.Last(), "json_stringify expects a parameter");
  // Clearing the log lets the count below show that json_encode answers a bad id with empty text
  // and raises no error.
  errors.Clear();
  EXPECT_EQ(AsText(Call("json_encode", {Number(-1)})), "");
  EXPECT_EQ(AsText(Call("json_encode", {Number(4000)})), "");
  EXPECT_EQ(errors.Count(), 0u);
}

TEST_F(JsonTest, EncodeOfAMapThatNestsItselfWritesNullWhereTheCycleCloses) {
  const int32_t id = int32_t(AsNumber(Call("ds_map_create")));
  // The value added is the map's own id, marked as a nested map, so encoding comes back to the map
  // it is already writing.
  Call("ds_map_add_map", {Number(id), String("self"), Number(id)});
  EXPECT_EQ(AsText(Call("json_encode", {Number(id)})), R"({ "self": null })");
}

TEST_F(JsonTest, MapTextRoundTripsThroughTheSecureFormHelpers) {
  const int32_t id = Decode(R"({"k": "v", "n": [1]})");
  // Starting from null makes it visible that the call with a bad index did not write to the
  // pointer.
  char* text = nullptr;
  Json_MapToText(9999, &text);
  EXPECT_EQ(text, nullptr);  // a bad index leaves it
  Json_MapToText(id, &text);
  const int32_t copy = Json_TextToMap(text, -1);
  // The caller owns the text. It is freed before the copy is read, so the copy's strings cannot
  // point into it.
  KV_FREE(text);
  ASSERT_GE(copy, 0);
  EXPECT_EQ(Find(copy, "k").text, "v");
  EXPECT_EQ(Json_TextToMap("not json", -1), -1);
  // Filling an existing map answers -1 even when it succeeds, so success shows only in the new key
  // x.
  EXPECT_EQ(Json_TextToMap(R"({"x": 2})", copy), -1);  // into the existing map
  EXPECT_EQ(Find(copy, "x").number, 2);
}

}  // namespace
