// The direct JSON reader against the json-c tree and its conversion: the same values, member
// order and slot-id order for the texts it takes, and json-c's answer for every other text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/VariableNameSeam.h"
#include "runtime/Files/Function/BuiltinTestSupport.h"
#include "runtime/Files/Function/Json.h"
#include "runtime/Files/Function/RandomJsonTestSupport.h"

namespace {

using builtin_test::BuiltinTest;
using value_test::String;
using value_test::Value;

// Kind by kind, numbers by their bits, strings by every byte, objects member by member in the
// order their map holds them.
std::string Describe(const RValue* value) {
  char line[64];
  switch (RValue_Kind(value)) {
    case KIND_NUMBER: {
      uint64_t bits = 0;
      std::memcpy(&bits, &value->real, sizeof bits);
      std::snprintf(line, sizeof line, "n%016llx", static_cast<unsigned long long>(bits));
      return line;
    }
    case KIND_INT64: return "i" + std::to_string(value->i64);
    case KIND_STRING: return "s" + std::to_string(value->str->length) + ":" +
                             std::string(value->str->text, static_cast<size_t>(value->str->length));
    case KIND_PTR: return value->ptr == nullptr ? "p0" : "p?";
    case KIND_ARRAY: {
      std::string text = "[";
      for (int32_t i = 0; i < value->arr->Length(); ++i) text += Describe(value->arr->ElementAt(i)) + ",";
      return text + "]";
    }
    case KIND_STRUCT: {
      const KVObjectBase* object = value->obj;
      std::string text = std::string("{") + (object->className ? object->className : "?") + "|";
      object->members.ForEach([&](const MemberMap::Cell* cell) {
        text += std::to_string(cell->key) + "/" + std::to_string(cell->value->flags) + "=" +
                Describe(cell->value) + ",";
      });
      return text + "}";
    }
    default: return "k" + std::to_string(RValue_Kind(value));
  }
}

// json-c's answer: the description of the value, or "error".
std::string ThroughJsonC(const char* text) {
  json_object* json = Json_Parse(text);
  if (!json) return "error";
  Value value;
  Json_ToValue(json, &value.v);
  Json_Release(json);
  return Describe(&value.v);
}

class JsonReadValueTest : public BuiltinTest {};

TEST_F(JsonReadValueTest, PlainTextsGiveTheValuesOfTheJsonCTree) {
  const char* const texts[] = {
      R"({"n": 1.5, "t": true, "f": false, "z": null, "s": "x", "a": [null, 2, "y", []], "o": {}})",
      " \t\r\n[ 1 , 2 ]\n ",
      R"([0, -0, -0.0, 7, -12, 123456789012345678, -123456789012345678, 0.1, 1e5, 2E-3, -4.5e+2])",
      R"([1.7976931348623157e308, 4.9406564584124654e-324, 9007199254740993.0, 0.30000000000000004])",
      R"(["", "plain", "\"\\\/\b\f\n\r\t", "\u0041\u00e9\u20ac\uFFFF", "\ud83d\ude00", "a\u0000b"])",
      "[\"raw \xc3\xa9 and \xff\x7f bytes\"]",
      R"(["@i64@ff$i64$", "@i64@$i64$", "@i64@fffffffffffffffe$i64$", "@i64@zz$i64$", "x@i64@1$i64$"])",
      R"({"k\u0000cut": 1, "k": 2})",  // the name json-c hands on ends at the zero byte
      R"({"d": 1, "e": {"d": 2}, "d": [3], "e": 4})",
      R"({"a":1,"b":2,"c":3,"d":4,"e":5,"f":6,"g":7,"h":8,"i":9,"j":10,"a":11})",
      R"([[[[[[[[[[[[[[[[[[[[{"deep": [true]}]]]]]]]]]]]]]]]]]]]])",
      "42", "-3.25", "true", "false", R"("alone")",
  };
  for (const char* text : texts) {
    const std::string expected = ThroughJsonC(text);
    Value direct;
    ASSERT_TRUE(Json_ReadValueDirect(text, &direct.v)) << text;
    EXPECT_EQ(Describe(&direct.v), expected) << text;
    Value parsed = Call("json_parse", {String(text)});
    EXPECT_EQ(Describe(&parsed.v), expected) << text;
  }
}

// Forms the reader leaves to json-c: json_parse then gives json-c's value or its error.
TEST_F(JsonReadValueTest, OtherTextsGetJsonCsAnswer) {
  const char* const texts[] = {
      "", "   ", "null", "[1,]", "{\"a\": 1,}", "[1 2]", "{\"a\" 1}", "{a: 1}", "{'a': 'b'}",
      "[TRUE, False, NULL]", "[NaN, Infinity, -Infinity]", "/* note */ [1] // end", "[1] tail",
      "1 2", "[01]", "[1.]", "[.5]", "[+1]", "[1e]", "[-]", "[1.5.2]", "[12345678901234567890]",
      "[-99999999999999999999]", "[1e400, -1e400, 1e-400]", "[\"\\ud800\"]", "[\"\\ud800x\"]",
      "[\"\\udc00\"]", "[\"\\ud800\\u0041\"]", "[\"\\x\"]", "[\"\\u12g4\"]", "[\"tab\there\"]",
      "[\"open", "{\"a\": [1, {\"b\": }]}", "\xEF\xBB\xBF[1]", "\f[1]", "[1]\v",
      "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
      "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
  };
  for (const char* text : texts) {
    Value direct;
    EXPECT_FALSE(Json_ReadValueDirect(text, &direct.v)) << text;
    const std::string expected = ThroughJsonC(text);
    errors.Clear();
    Value parsed = Call("json_parse", {String(text)});
    if (expected == "error") {
      EXPECT_EQ(errors.Last(), "JSON parse error") << text;
    } else {
      EXPECT_EQ(errors.Count(), 0u) << text;
      EXPECT_EQ(Describe(&parsed.v), expected) << text;
    }
  }
}

// Documents with one character dropped, doubled or replaced by a character that matters to the
// grammar: whenever the direct reader takes a text, its value is json-c's.
TEST_F(JsonReadValueTest, WheneverTheReaderTakesATextItsValueIsJsonCs) {
  std::mt19937 random(29);
  int32_t taken = 0;
  for (int32_t round = 0; round < 3000; ++round) {
    std::string text = random_json::Document(random, {});
    if (round % 3 != 0) random_json::Mutate(random, text);
    const std::string expected = ThroughJsonC(text.c_str());
    Value direct;
    if (!Json_ReadValueDirect(text.c_str(), &direct.v)) continue;
    ++taken;
    ASSERT_EQ(Describe(&direct.v), expected) << text;
  }
  EXPECT_GT(taken, 1000);  // the plain documents, at least
}

// New member names get their slot ids as the json-c conversion gives them: an array's elements
// from the last, an object's nested values before the member's own name.
TEST_F(JsonReadValueTest, NewNamesGetSlotIdsInTheConversionsOrder) {
  auto idsAfter = [](const std::string& prefix, bool direct) {
    const std::string text = "[{\"" + prefix + "_b\": 1}, {\"" + prefix + "_a\": {\"" + prefix +
                             "_c\": 1}, \"" + prefix + "_b\": 2}]";
    Value value;
    if (direct) {
      EXPECT_TRUE(Json_ReadValueDirect(text.c_str(), &value.v));
    } else {
      json_object* json = Json_Parse(text.c_str());
      Json_ToValue(json, &value.v);
      Json_Release(json);
    }
    std::string order;
    const int32_t ids[] = {Variable_GetSlotForName((prefix + "_a").c_str()),
                           Variable_GetSlotForName((prefix + "_b").c_str()),
                           Variable_GetSlotForName((prefix + "_c").c_str())};
    for (int32_t id : ids) order += std::to_string(id - ids[0]) + " ";
    return order;
  };
  EXPECT_EQ(idsAfter("direct_reader_names", true), idsAfter("tree_reader_names", false));
}

}  // namespace
