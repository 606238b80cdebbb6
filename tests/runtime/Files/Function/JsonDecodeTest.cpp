// json_decode and the secure map files' reading over a table of texts (valid, odd and bad), each
// answer recorded from the json-c tree's conversion: the maps and lists made, in their ids' order,
// each value's kind and bytes, the wrapping of texts that are no object, and -1 with nothing made.
// Then the engine's own reader against the json-c tree for documents with random faults.
#include <gtest/gtest.h>
#include <json-c/json.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "runtime/Files/Function/BuiltinTestSupport.h"
#include "runtime/Files/Function/Json.h"
#include "runtime/Files/Function/RandomJsonTestSupport.h"
#include "runtime/Files/Support/DSNested.h"

namespace json_decode_test {

using builtin_test::BuiltinTest;
using value_test::Number;
using value_test::String;

// Printable ASCII as it stands, every other byte (and the quote and backslash) as \xHH.
std::string Bytes(const char* text, int32_t length) {
  std::string out;
  for (int32_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

std::string DescribeMap(int32_t id);
std::string DescribeList(int32_t id);

// A nested map or list by its id and contents; numbers to the last bit ("%.17g", "-0" kept).
std::string Describe(const RValue* value) {
  char line[64];
  if (value->kind == (KIND_NUMBER | DS_MARK_MAP)) {
    const int32_t id = static_cast<int32_t>(value->real);
    return "m" + std::to_string(id) + DescribeMap(id);
  }
  if (value->kind == (KIND_NUMBER | DS_MARK_LIST)) {
    const int32_t id = static_cast<int32_t>(value->real);
    return "l" + std::to_string(id) + DescribeList(id);
  }
  switch (value->kind) {
    case KIND_NUMBER: std::snprintf(line, sizeof line, "%.17g", value->real); return line;
    case KIND_INT64: return "i" + std::to_string(value->i64);
    case KIND_STRING: return "\"" + Bytes(value->str->text, value->str->length) + "\"";
    case KIND_PTR: return value->ptr == nullptr ? "p0" : "p?";
    case KIND_UNDEFINED: return "u";
    default: std::snprintf(line, sizeof line, "k%08x", value->kind); return line;
  }
}

std::string DescribeMap(int32_t id) {
  CDS_Map* map = DS_FindMap(id);
  if (!map) return "{missing}";
  std::string text = "{";
  map->ForEachEntry([&](CDS_MapEntry* entry) {
    if (text.size() > 1) text += ",";
    text += Describe(&entry->key) + ":" + Describe(&entry->value);
  });
  return text + "}";
}

std::string DescribeList(int32_t id) {
  CDS_List* list = DS_FindList(id);
  if (!list) return "[missing]";
  std::string text = "[";
  for (int32_t i = 0; i < list->count; ++i) {
    if (i > 0) text += ",";
    text += Describe(&list->items[i]);
  }
  return text + "]";
}

int32_t LiveMaps() { return DS_CountMaps(nullptr, nullptr); }
int32_t LiveLists() { return DS_CountLists(nullptr, nullptr); }

// The answer as the table writes it ("-1" or "m<id>{...}"); the map is destroyed after, and no
// map or list may outlive it.
std::string DescribeAndDestroy(int32_t id) {
  if (id < 0) return std::to_string(id);
  const std::string text = "m" + std::to_string(id) + DescribeMap(id);
  DS_MapDestroyIndex(id);
  return text;
}

class JsonDecodeTest : public BuiltinTest {
 protected:
  std::string Decode(const char* text) {
    return DescribeAndDestroy(static_cast<int32_t>(AsNumber(Call("json_decode", {String(text)}))));
  }
};

struct Case {
  const char* text;
  const char* expected;
};

// Each answer below is the one json_decode gave through the json-c tree.
const Case kDecodeCases[] = {
    // Objects in plain JSON.
    {"{}", R"~(m0{})~"},
    {R"({"a": 1})", R"~(m0{"a":1})~"},
    {R"({"a": 1, "b": [1, 2], "c": {"d": null}})", R"~(m0{"b":l0[1,2],"c":m1{"d":p0},"a":1})~"},
    {" \t\r\n{\"k\": true, \"f\": false}\n ", R"~(m0{"f":0,"k":1})~"},
    {R"({"n": [0, -0, -0.0, 7, -12, 123456789012345678, -123456789012345678, 0.1, 1e5, 2E-3, -4.5e+2]})",
     R"~(m0{"n":l0[0,0,-0,7,-12,1.2345678901234568e+17,-1.2345678901234568e+17,0.10000000000000001,100000,0.002,-450]})~"},
    {R"({"x": [1.7976931348623157e308, 4.9406564584124654e-324, 9007199254740993.0, 0.30000000000000004]})",
     R"~(m0{"x":l0[1.7976931348623157e+308,4.9406564584124654e-324,9007199254740992,0.30000000000000004]})~"},
    {R"({"l": [null, {"m": null}, [], [[]], {}, true], "n": null, "e": {}, "f": []})",
     R"~(m0{"l":l0[u,m1{"m":p0},l1[],l2[l3[]],m2{},1],"f":l4[],"n":p0,"e":m3{}})~"},
    {R"({"s": ["", "plain", "\"\\\/\b\f\n\r\t", "\u0041\u00e9\u20ac\uFFFF", "\ud83d\ude00", "a\u0000b"]})",
     R"~(m0{"s":l0["","plain","\x22\x5c/\x08\x0c\x0a\x0d\x09","A\xc3\xa9\xe2\x82\xac\xef\xbf\xbf","\xf0\x9f\x98\x80","a\x00b"]})~"},
    {"{\"raw\": \"\xc3\xa9 \xff\xfe \x7f \xed\xa0\x80 \xc0\xaf\", \"\xff\": 1}",
     R"~(m0{"raw":"\xc3\xa9 \xff\xfe \x7f \xed\xa0\x80 \xc0\xaf","\xff":1})~"},
    {R"({"i": ["@i64@ff$i64$", "@i64@$i64$", "@i64@fffffffffffffffe$i64$", "@i64@zz$i64$", "x@i64@1$i64$",)"
     R"( "@i64@8000000000000000$i64$", "@i64@1ffffffffffffffff$i64$"], "@i64@1$i64$": "@i64@-1$i64$"})",
     R"~(m0{"i":l0[i255,"@i64@$i64$",i-2,"@i64@zz$i64$","x@i64@1$i64$",i-9223372036854775808,i-1],"@i64@1$i64$":i-1})~"},
    {R"({"\u00e9t\u00e9": 1, "tab\tkey": 2, "": 3, "sp ace": 4})",
     R"~(m0{"\xc3\xa9t\xc3\xa9":1,"tab\x09key":2,"sp ace":4,"":3})~"},
    {R"({"k1":1,"k2":2,"k3":3,"k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9,"k10":10,"k11":11,"k12":12})",
     R"~(m0{"k12":12,"k10":10,"k5":5,"k1":1,"k7":7,"k9":9,"k3":3,"k11":11,"k4":4,"k2":2,"k8":8,"k6":6})~"},
    {R"({"a": [[[[[[[[[[[[[[[[[[[[{"deep": [true]}]]]]]]]]]]]]]]]]]]]]})",
     R"~(m0{"a":l0[l1[l2[l3[l4[l5[l6[l7[l8[l9[l10[l11[l12[l13[l14[l15[l16[l17[l18[l19[m1{"deep":l20[1]}]]]]]]]]]]]]]]]]]]]]})~"},
    {R"({"list": [{"a": [1, {"b": 2}]}, [{"c": []}], {"d": {"e": {"f": [3]}}}]})",
     R"~(m0{"list":l0[m1{"a":l1[1,m2{"b":2}]},l2[m3{"c":l3[]}],m4{"d":m5{"e":m6{"f":l4[3]}}}]})~"},
    // A key met twice keeps its first place and takes its last value; the values replaced make
    // nothing; a name ends at its first zero byte.
    {R"({"d": 1, "e": {"d": 2}, "d": [3], "e": 4})", R"~(m0{"d":l0[3],"e":4})~"},
    {R"({"x": [1], "x": {"y": [2]}, "x": "last", "y": {"z": 1}, "y": {"w": [2]}})",
     R"~(m0{"x":"last","y":m1{"w":l0[2]}})~"},
    {R"({"a":1,"b":2,"c":3,"d":4,"e":5,"f":6,"g":7,"h":8,"i":9,"j":10,"a":11})",
     R"~(m0{"b":2,"h":8,"f":6,"d":4,"j":10,"g":7,"i":9,"c":3,"e":5,"a":11})~"},
    {R"({"k\u0000cut": 1, "k": 2, "z\u0000": {"a": 1}})", R"~(m0{"z":m1{"a":1},"k":2})~"},
    {R"({"l": [{"a": 1, "a": 2}, {"b": [1], "b": [2, 3]}]})", R"~(m0{"l":l0[m1{"a":2},m2{"b":l1[2,3]}]})~"},
    // Numbers outside the plain form.
    {R"({"i": [1234567890123456789, -1234567890123456789, 9223372036854775807, -9223372036854775808]})",
     R"~(m0{"i":l0[1.2345678901234568e+18,-1.2345678901234568e+18,9.2233720368547758e+18,-9.2233720368547758e+18]})~"},
    {R"({"i": [9223372036854775808, 18446744073709551615, 18446744073709551616, -9223372036854775809]})",
     R"~(m0{"i":l0[9.2233720368547758e+18,1.8446744073709552e+19,1.8446744073709552e+19,-9.2233720368547758e+18]})~"},
    {R"({"i": [99999999999999999999999, 00, 1.0e+400]})", R"~(m0{"i":l0[1.8446744073709552e+19,0,inf]})~"},
    {R"({"e": [1e-400, 1e400, -1e400]})", R"~(m0{"e":l0[0,inf,-inf]})~"},
    {R"({"x": 1.})", R"~(m0{"x":1})~"},
    {R"({"x": .5})", "-1"},
    {R"({"x": 01})", R"~(m0{"x":1})~"},
    {R"({"x": +1})", "-1"},
    {R"({"x": -})", "-1"},
    {R"({"x": 1e})", R"~(m0{"x":1})~"},
    {R"({"x": 1.5.2})", "-1"},
    {R"({"a": NaN, "b": Infinity, "c": -Infinity, "d": nan, "e": -infinity})",
     R"~(m0{"b":inf,"d":nan,"c":-inf,"e":-inf,"a":nan})~"},
    // Other forms json-c takes or refuses.
    {R"({"a": TRUE, "b": False, "c": NULL})", R"~(m0{"b":0,"c":p0,"a":1})~"},
    {R"({"a": tru})", "-1"},
    {"{\"a\": 1 /* note */, \"b\": 2 // end\n}", R"~(m0{"b":2,"a":1})~"},
    {R"({'a': 'b'})", R"~(m0{"a":"b"})~"},
    {R"({"a": 1,})", R"~(m0{"a":1})~"},
    {R"({"a": [1,]})", R"~(m0{"a":l0[1]})~"},
    {R"({"a": [1 2]})", "-1"},
    {R"({a: 1})", R"~(m0{"default":"{a: 1}"})~"},
    {R"({"a" 1})", "-1"},
    {R"({"a": 1 "b": 2})", "-1"},
    {R"({"a": [1, {"b": }]})", "-1"},
    {R"({"a": 1} tail})", R"~(m0{"a":1})~"},
    {R"({"a": 1} {"b": 2})", R"~(m0{"a":1})~"},
    {"{\"tab\": \"raw\there\", \"nl\": \"a\nb\", \"c1\": \"\x01\"}",
     R"~(m0{"nl":"a\x0ab","c1":"\x01","tab":"raw\x09here"})~"},
    {"{\"t\":\t1,\f\"u\":\v2}", "-1"},
    {R"({"s": "\ud800"})", R"~(m0{"s":"\xef\xbf\xbd"})~"},
    {R"({"s": "\udc00"})", R"~(m0{"s":"\xef\xbf\xbd"})~"},
    {R"({"s": "\ud800\u0041"})", R"~(m0{"s":"\xef\xbf\xbdA"})~"},
    {R"({"s": "\ud800x"})", R"~(m0{"s":"\xef\xbf\xbdx"})~"},
    {R"({"s": "\ud83d\ude00\ud83d"})", R"~(m0{"s":"\xf0\x9f\x98\x80\xef\xbf\xbd"})~"},
    {R"({"s": "\x"})", "-1"},
    {R"({"s": "\u12g4"})", "-1"},
    {R"({"s": "\U0041"})", "-1"},
    {R"({"a": "open})", "-1"},
    {R"({"a": 1)", "-1"},
    {"{", R"~(m0{"default":"{"})~"},
    {"}", R"~(m0{"default":"}"})~"},
    {"{bad}", R"~(m0{"default":"{bad}"})~"},
    {"{{}}", R"~(m0{"default":"{{}}"})~"},
    {"\xEF\xBB\xBF{\"a\": 1}", R"~(m0{"a":1})~"},
    {"\f{\"a\": 1}\v", "-1"},
    // Nesting about json-c's limit.
    {R"({"a":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})",
     R"~(m0{"a":l0[l1[l2[l3[l4[l5[l6[l7[l8[l9[l10[l11[l12[l13[l14[l15[l16[l17[l18[l19[l20[l21[l22[l23[l24[l25[l26[l27[l28[l29[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})~"},
    {R"({"a":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})", "-1"},
    {R"({"a":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})", "-1"},
    // Texts that are no object: an array as the member "default", any other text as its string.
    {"hello", R"~(m0{"default":"hello"})~"},
    {"12", R"~(m0{"default":"12"})~"},
    {"-3.5", R"~(m0{"default":"-3.5"})~"},
    {"true", R"~(m0{"default":"true"})~"},
    {"null", R"~(m0{"default":"null"})~"},
    {"", R"~(m0{"default":""})~"},
    {"   ", R"~(m0{"default":"   "})~"},
    {"[1, 2]", R"~(m0{"default":l0[1,2]})~"},
    {" [1, [2, {\"a\": 3}], null] ", R"~(m0{"default":l0[1,l1[2,m1{"a":3}],u]})~"},
    {"[]", R"~(m0{"default":l0[]})~"},
    {"[{\"a\": 1, \"a\": [2]}]", R"~(m0{"default":l0[m1{"a":l1[2]}]})~"},
    {"[1, 2", R"~(m0{"default":"[1, 2"})~"},
    {"[1] [2]", "-1"},
    {"[1,]", R"~(m0{"default":l0[1]})~"},
    {"[1, 2]x", R"~(m0{"default":"[1, 2]x"})~"},
    {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
     R"~(m0{"default":l0[l1[l2[l3[l4[l5[l6[l7[l8[l9[l10[l11[l12[l13[l14[l15[l16[l17[l18[l19[l20[l21[l22[l23[l24[l25[l26[l27[l28[l29[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})~"},
    {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]", "-1"},
    {R"(say "hi")", "-1"},
    {R"(a\nb)", R"~(m0{"default":"a\x0ab"})~"},
    {R"(a\qb)", "-1"},
    {R"(\u0041\u00e9)", R"~(m0{"default":"A\xc3\xa9"})~"},
    {R"(\)", "-1"},
    {R"(x" , "y" : "z)", R"~(m0{"default":"x","y":"z"})~"},
    {R"("quoted")", "-1"},
    {"tab\there", R"~(m0{"default":"tab\x09here"})~"},
    {"caf\xc3\xa9 \xff", R"~(m0{"default":"caf\xc3\xa9 \xff"})~"},
    {"\xEF\xBB\xBFplain", R"~(m0{"default":"plain"})~"},
    {"\xEF\xBB\xBF[1]", R"~(m0{"default":l0[1]})~"},
    {"/* c */ {\"a\": 1}", "-1"},
};

TEST_F(JsonDecodeTest, EachTextGivesTheJsonCTreesMapsOrMinusOneWithNothingMade) {
  for (const Case& c : kDecodeCases) {
    EXPECT_EQ(Decode(c.text), c.expected) << Bytes(c.text, static_cast<int32_t>(std::strlen(c.text)));
    EXPECT_EQ(LiveMaps(), 0) << c.text;
    EXPECT_EQ(LiveLists(), 0) << c.text;
  }
}

TEST_F(JsonDecodeTest, ANumberArgumentIsDecodedAsItsTwoDecimalText) {
  EXPECT_EQ(DescribeAndDestroy(static_cast<int32_t>(AsNumber(Call("json_decode", {Number(5)})))),
            R"~(m0{"default":"5.00"})~");
}

// The secure map files' reading: a text into a new map, or into a map that holds keys already,
// where a key held keeps its value and nothing is made for a nested member it names.
TEST_F(JsonDecodeTest, TextToMapFillsANewMapOrOneThatHoldsKeys) {
  const Case intoNew[] = {
      {R"({"a": [1, {"b": 2}], "c": "x", "a": {"d": 3}})", R"~(m0{"c":"x","a":m1{"d":3}})~"},
      {R"({"a": 1,})", R"~(m0{"a":1})~"},
      {R"({"a": 1} tail)", R"~(m0{"a":1})~"},
      {"null", "-1"},
      {"[1]", "-1"},
      {"7", "-1"},
      {"not json", "-1"},
      {"", "-1"},
  };
  for (const Case& c : intoNew) {
    EXPECT_EQ(DescribeAndDestroy(Json_TextToMap(c.text, -1)), c.expected) << c.text;
    EXPECT_EQ(LiveMaps(), 0) << c.text;
    EXPECT_EQ(LiveLists(), 0) << c.text;
  }
  const Case intoHeld[] = {
      {R"({"a": [1], "m": {"x": [1]}, "b": {"y": [2]}, "c": 3, "a": 2, "s": "new"})",
       R"~(m0{"b":m2{"y":l1[2]},"c":3,"m":5,"a":"held","s":m1{"t":l0[]}})~"},
      {R"({"a": [1], "m": {"x": 1},})", R"~(m0{"m":5,"a":"held","s":m1{"t":l0[]}})~"},
      {R"([{"a": 1}])", R"~(m0{"m":5,"a":"held","s":m1{"t":l0[]}})~"},
      {"bad", R"~(m0{"m":5,"a":"held","s":m1{"t":l0[]}})~"},
  };
  for (const Case& c : intoHeld) {
    const int32_t held = Json_TextToMap(R"({"a": "held", "m": 5, "s": {"t": []}})", -1);
    EXPECT_EQ(Json_TextToMap(c.text, held), -1) << c.text;
    EXPECT_EQ(DescribeAndDestroy(held), c.expected) << c.text;
    EXPECT_EQ(LiveMaps(), 0) << c.text;
    EXPECT_EQ(LiveLists(), 0) << c.text;
  }
}

// The json-c tree's maps of a text: Json_TextToMap's answer without the engine's reader.
std::string ThroughJsonC(const char* text) {
  json_object* json = Json_Parse(text);
  if (!json) return "-1";
  const bool isObject = json_object_is_type(json, json_type_object);
  const std::string answer = isObject ? DescribeAndDestroy(Json_ToNewMap(json)) : "-1";
  Json_Release(json);
  return answer;
}

// Documents with one character dropped, doubled or replaced by one that matters to the grammar:
// whenever the engine's reader takes a text, its maps are the json-c tree's, and when it does not
// it makes nothing. A few names, repeated in most objects, or a few hundred.
TEST_F(JsonDecodeTest, WheneverTheReaderTakesATextItsMapsAreTheJsonCTrees) {
  std::mt19937 random(31);
  int32_t taken = 0;
  for (int32_t round = 0; round < 3000; ++round) {
    const uint32_t names = round % 10 == 0 ? 300 : 5;
    std::string text = random_json::Document(random, {true, names, 5, names > 5 ? 60u : 5u});
    if (round % 3 != 0) random_json::Mutate(random, text);
    const std::string expected = ThroughJsonC(text.c_str());
    int32_t id = -1;
    if (!Json_ReadMapDirect(text.c_str(), -1, &id)) {
      ASSERT_EQ(LiveMaps(), 0) << text;
      ASSERT_EQ(LiveLists(), 0) << text;
      continue;
    }
    ++taken;
    ASSERT_EQ(DescribeAndDestroy(id), expected) << text;
    ASSERT_EQ(LiveMaps(), 0) << text;
    ASSERT_EQ(LiveLists(), 0) << text;
  }
  EXPECT_GT(taken, 1000);  // the plain documents, at least
}

}  // namespace json_decode_test
