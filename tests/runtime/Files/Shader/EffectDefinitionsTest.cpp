// Filter and effect definitions: the JSON schema read into a definition (defaults, min, max,
// sampler options, malformed entries), the "FEDS" chunk written by kvdpack and read back, the
// table's replace-by-name, the "<name>_info" global and the made-up defaults.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Function/BuiltinTestSupport.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Shader/EffectsManager.h"
#include "tests/support/TestChunks.h"
#include "tools/kvdpack/KvdData.h"

namespace {

class EffectDefinitionsTest : public builtin_test::BuiltinTest {
 protected:
  // The base's TearDown runs last; the definitions are dropped while its set-up still stands.
  void TearDown() override {
    // The table is static and outlives each test. GetInfo keeps what it makes, so a name left here
    // would be found by the next test in the same process.
    EffectsManager::FreeDefinitions();
    BuiltinTest::TearDown();
  }
  // A definition parsed from the text; deleted with the fixture.
  FilterEffectInfo* Parse(const std::string& text) {
    // The definition is handed back even when the text could not be read, which lets the tests
    // look at the fields a bad text leaves unset. It stays outside the manager's table: parsed_
    // owns it, so it must not be given to InsertInfo as well, or it would have two owners.
    FilterEffectInfo* info = FilterEffectInfo_Create();
    FilterEffectInfo_ParseJSON(info, text.c_str());
    parsed_.push_back(info);
    return info;
  }
  // Runs after TearDown, so a pointer returned by Parse stays valid through the whole test body.
  ~EffectDefinitionsTest() override {
    for (FilterEffectInfo* info : parsed_) FilterEffectInfo_Delete(info);
  }
  // A null block gives an empty list, so a missing default shows up as a failed comparison and not
  // as a read through null. The count must not exceed the values the block holds.
  static std::vector<float> Floats(const void* block, int32_t count) {
    if (block == nullptr) return {};
    const float* f = static_cast<const float*>(block);
    return std::vector<float>(f, f + count);
  }

 private:
  std::vector<FilterEffectInfo*> parsed_;
};

// The block holds elements times arraysize values, here 4 * 2 = 8. Three defaults are given, so
// indices 3 to 7 must read 0.
TEST_F(EffectDefinitionsTest, ArrayDefaultsFillTheirElementsAndTheRestAreZero) {
  // The min list has nine entries for eight values; its last one, 9, is the only one that isn't
  // zero, so that it would stand out if it were taken in place of another.
  FilterEffectInfo* info = Parse(R"({"name": "filter_tint", "type": "filter", "displayname": "Tint",
      "parameters": [{"name": "g_Colours", "type": "float", "elements": 4, "arraysize": 2,
                      "defaults": [0.5, 0.25, 1], "min": [0, 0, 0, 0, 0, 0, 0, 0, 9], "max": 3}]})");
  EXPECT_EQ(info->kind, kEffectKindFilter);
  EXPECT_STREQ(info->programName, "filter_tint_shader");
  EXPECT_STREQ(info->displayName, "Tint");
  ASSERT_EQ(info->parameterCount, 1);
  const EffectParameterDef& p = info->parameters[0];
  EXPECT_EQ(p.type, kEffectParamFloat);
  EXPECT_EQ(p.ValueCount(), 8);
  EXPECT_EQ(Floats(p.defaults, 8), (std::vector<float>{0.5f, 0.25f, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Floats(p.min, 8), std::vector<float>(8, 0.0f)) << "a longer list is cut to the count";
  EXPECT_EQ(p.max, nullptr) << "a scalar is not taken by a vector parameter";
}

// Scalar means that elements is given as 1 and that there is no longer arraysize. Leaving elements
// out does not count as 1, as the second case shows.
TEST_F(EffectDefinitionsTest, AScalarDefaultIsTakenOnlyByAScalarParameter) {
  struct Case {
    const char* parameter;
    bool hasDefault;
    float value;
  };
  // When both keys are present "default" wins over "defaults" (0.75, not 2). A list alone also
  // serves a scalar, which takes its first value: [2, 3] gives 2.
  const Case cases[] = {
      {R"({"name": "a", "type": "float", "elements": 1, "default": 0.75})", true, 0.75f},
      {R"({"name": "a", "type": "float", "default": 0.75})", false, 0},
      {R"({"name": "a", "type": "float", "elements": 1, "arraysize": 3, "default": 0.75})", false, 0},
      {R"({"name": "a", "type": "float", "elements": 1, "default": 0.75, "defaults": [2]})", true, 0.75f},
      {R"({"name": "a", "type": "float", "elements": 1, "defaults": [2, 3]})", true, 2},
      {R"({"name": "a", "type": "float", "elements": 1})", false, 0},
  };
  for (const Case& c : cases) {
    FilterEffectInfo* info = Parse(std::string(R"({"name": "filter_x", "type": "filter", "parameters": [)") +
                                   c.parameter + "]}");
    ASSERT_EQ(info->parameterCount, 1) << c.parameter;
    const EffectParameterDef& p = info->parameters[0];
    // An ASSERT, since the next step reads through the pointer: a default that is missing against
    // the table must end the test before that.
    ASSERT_EQ(p.defaults != nullptr, c.hasDefault) << c.parameter;
    if (c.hasDefault) {
      EXPECT_EQ(static_cast<const float*>(p.defaults)[0], c.value) << c.parameter;
    }
  }
}

// Each type stores its defaults in its own element form, so the void pointers must be cast by
// type: int32_t for int, one byte for bool, char* for sampler.
TEST_F(EffectDefinitionsTest, IntBoolAndSamplerParametersKeepTheirOwnElements) {
  FilterEffectInfo* info = Parse(R"({"name": "filter_mix", "type": "filter", "parameters": [
      {"name": "g_Count", "type": "int", "elements": 2, "defaults": [7, -3.9], "max": [9, 9]},
      {"name": "g_On", "type": "bool", "elements": 1, "default": true},
      {"name": "g_Tex", "type": "sampler", "elements": 1, "arraysize": 2, "defaults": ["spr_noise"],
       "options": "filter|clamp|repeat", "min": [1]},
      {"name": "g_Plain", "type": "sampler", "elements": 1, "options": "repeatx|filter"}]})");
  ASSERT_EQ(info->parameterCount, 4);
  const int32_t* counts = static_cast<const int32_t*>(info->parameters[0].defaults);
  EXPECT_EQ(counts[0], 7);
  // -3.9 is cut towards zero; rounding down would have given -4.
  EXPECT_EQ(counts[1], -3);
  EXPECT_EQ(static_cast<const int32_t*>(info->parameters[0].max)[1], 9);
  EXPECT_EQ(static_cast<const uint8_t*>(info->parameters[1].defaults)[0], 1);
  const EffectParameterDef& tex = info->parameters[2];
  char* const* names = static_cast<char* const*>(tex.defaults);
  EXPECT_STREQ(names[0], "spr_noise");
  // Two names are expected (arraysize 2) and one is given. The second is an empty text and not
  // null, so code that walks the names can read each one.
  EXPECT_STREQ(names[1], "") << "a sampler name not given is an empty text";
  EXPECT_EQ(tex.min, nullptr) << "samplers keep no range";
  EXPECT_EQ(tex.repeat, 1);
  EXPECT_EQ(tex.filter, 1);
  const EffectParameterDef& plain = info->parameters[3];
  // "repeatx" contains "repeat", so a plain substring search would wrongly turn repeat on here. In
  // the parameter above, the same word between bars does count.
  EXPECT_EQ(plain.repeat, 0) << "only whole option words count";
  EXPECT_EQ(plain.filter, 1);
}

TEST_F(EffectDefinitionsTest, MalformedEntriesMakeNoPass) {
  FilterEffectInfo* info = Parse(R"({"name": "filter_odd", "type": "filter", "parameters": [
      {"name": "g_NoType", "elements": 1, "default": 1}, 5, {"name": "g_Kept", "type": "float", "elements": 1}]})");
  // The good entry comes last in the list yet lands at index 0: skipped entries leave no gap in
  // the array.
  ASSERT_EQ(info->parameterCount, 1) << "the untyped parameter and the number are skipped";
  EXPECT_STREQ(info->parameters[0].name, "g_Kept");
  // One line for each of the two skipped entries, both naming the filter and not the parameter,
  // since an entry such as 5 has no name to give.
  EXPECT_EQ(debug.lines, (std::vector<std::string>(2, "Malformed parameter in filter/effect filter_odd\n")));

  // The type is valid here, but without a name neither the kind nor the program name is filled in.
  FilterEffectInfo* nameless = Parse(R"({"type": "filter", "parameters": []})");
  EXPECT_EQ(nameless->kind, kEffectKindNone);
  EXPECT_EQ(nameless->programName, nullptr);

  FilterEffectInfo* untyped = Parse(R"({"name": "filter_untyped"})");
  EXPECT_EQ(untyped->kind, kEffectKindNone) << "no type, no kind";

  // Emptied so that the count checked below can only come from the broken text.
  errors.Clear();
  // The text ends where the value should begin, so nothing of it may reach the definition.
  FilterEffectInfo* broken = Parse("{\"name\": ");
  EXPECT_EQ(broken->name, nullptr);
  EXPECT_EQ(broken->kind, kEffectKindNone);
  EXPECT_NE(errors.Count(), 0u) << "bad JSON is reported";
}

// The two definitions differ in kind, so the round trip also covers the two ways of making a
// program name.
TEST_F(EffectDefinitionsTest, AChunkWrittenByKvdpackReadsBackByName) {
  kvd::DataFile d;
  d.effects = std::vector<kvd::EffectDefinition>{
      {"filter_wave", R"({"name": "filter_wave", "type": "filter", "parameters": [{"name": "g_Speed", "type": "float", "elements": 1, "default": 2}]})"},
      {"effect_rain", R"({"name": "effect_rain", "type": "effect"})"}};
  kvd::Layout layout;
  std::vector<uint8_t> image = kvd::Build(d, &layout);
  const WadChunk chunk = test_chunk::Of(image, layout, "FEDS");
  // Checked before loading, so that a chunk missing from the image is told apart from one that
  // fails to load.
  ASSERT_NE(chunk.offset, 0u);
  ASSERT_TRUE(EffectsManager::LoadChunk(chunk));
  FilterEffectInfo* wave = EffectsManager::FindInfo("filter_wave");
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(wave->kind, kEffectKindFilter);
  ASSERT_EQ(wave->parameterCount, 1);
  EXPECT_EQ(static_cast<const float*>(wave->parameters[0].defaults)[0], 2.0f);
  FilterEffectInfo* rain = EffectsManager::FindInfo("effect_rain");
  ASSERT_NE(rain, nullptr);
  EXPECT_EQ(rain->kind, kEffectKindEffect);
  EXPECT_STREQ(rain->programName, "effect_rain") << "an effect's program is its constructor";
  // The same pointer is expected: GetInfo must not make up a second definition for a name that the
  // chunk supplied.
  EXPECT_EQ(EffectsManager::GetInfo("filter_wave"), wave) << "the table's definition comes first";

  // A short chunk fails instead of reading past its end.
  WadChunk cut = chunk;
  // Only the length differs from the chunk that loaded above, and the bytes at its offset are
  // still good, so the refusal must come from the length.
  cut.length = 6;
  EXPECT_FALSE(EffectsManager::LoadChunk(cut));
}

// Both definitions are handed to the table, which is why the test deletes neither. After the
// second insert, first must not be used again.
TEST_F(EffectDefinitionsTest, InsertingUnderAKnownNameReplacesTheDefinition) {
  FilterEffectInfo* first = FilterEffectInfo_Create();
  FilterEffectInfo_ParseJSON(first, R"({"name": "filter_a", "type": "filter"})");
  EffectsManager::InsertInfo("filter_a", first);
  FilterEffectInfo* second = FilterEffectInfo_Create();
  // The same name with another type, so the two definitions really differ; the check itself
  // compares pointers.
  FilterEffectInfo_ParseJSON(second, R"({"name": "filter_a", "type": "effect"})");
  EffectsManager::InsertInfo("filter_a", second);
  EXPECT_EQ(EffectsManager::FindInfo("filter_a"), second);
  EXPECT_EQ(EffectsManager::FindInfo("filter_b"), nullptr) << "finding makes nothing";
  EffectsManager::FreeDefinitions();
  EXPECT_EQ(EffectsManager::FindInfo("filter_a"), nullptr);
}

TEST_F(EffectDefinitionsTest, UnknownNamesComeFromTheirInfoGlobalOrAreMadeUp) {
  struct Case {
    const char* name;
    int32_t kind;
    const char* program;
  };
  // The kind follows the start of the name: "effect_" or "_effect_" makes an effect, while
  // "my_effect_x" has the word further in and stays a filter. A filter's program is the name plus
  // "_shader", an effect's is the name itself.
  const Case cases[] = {
      {"filter_glow", kEffectKindFilter, "filter_glow_shader"},
      {"effect_snow", kEffectKindEffect, "effect_snow"},
      {"_effect_fog", kEffectKindEffect, "_effect_fog"},
      {"my_effect_x", kEffectKindFilter, "my_effect_x_shader"},
  };
  for (const Case& c : cases) {
    FilterEffectInfo* info = EffectsManager::GetInfo(c.name);
    EXPECT_EQ(info->kind, c.kind) << c.name;
    EXPECT_STREQ(info->programName, c.program) << c.name;
    EXPECT_STREQ(info->displayName, c.name);
    EXPECT_EQ(info->parameterCount, 0);
    // FindInfo makes nothing, so getting the same pointer proves that GetInfo stored its made-up
    // definition.
    EXPECT_EQ(EffectsManager::FindInfo(c.name), info) << "kept in the table";
  }
  // The global object is swapped for an empty struct so that the member set below stays off the
  // shared one; it is put back at the end.
  KVObjectBase* savedGlobal = g_GlobalObject;
  g_GlobalObject = Struct_Create();
  value_test::Value text = value_test::String(
      R"({"name": "filter_from_global", "type": "filter", "parameters": [{"name": "g_A", "type": "int", "elements": 1, "default": 4}]})");
  // The member's name is the asked name plus "_info", so this one answers a request for
  // "filter_custom".
  g_GlobalObject->SetMemberValue("filter_custom_info", &text.v, 0);
  FilterEffectInfo* info = EffectsManager::GetInfo("filter_custom");
  // The name inside the JSON is kept in the definition, even though it was asked for under another
  // one.
  EXPECT_STREQ(info->name, "filter_from_global");
  ASSERT_EQ(info->parameterCount, 1);
  EXPECT_EQ(static_cast<const int32_t*>(info->parameters[0].defaults)[0], 4);
  // A size of 1 also shows that the four made-up definitions above printed nothing. rfind with
  // position 0 matches only at the start of the line.
  EXPECT_TRUE(debug.lines.size() == 1 && debug.lines[0].rfind("Info string found for filter/effect \"filter_custom\":", 0) == 0);
  g_GlobalObject = savedGlobal;
}

}  // namespace
