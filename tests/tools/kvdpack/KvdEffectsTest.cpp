// The manifest's filter and effect definitions and vector sprites: definitions keep their JSON as
// plain text under their name; bad entries are named.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/kvdpack/KvdManifestTestSupport.h"

namespace {

// Parses manifests with effect definitions and checks the fields of the resulting DataFile
// directly, without packing them. A definition's JSON is written as a nested object in the
// manifest and held as a string afterwards. The second test covers bad definitions, and sprites
// whose vector file is missing or wrongly given.
TEST(KvdEffects, DefinitionsKeepTheirNameAndPlainJsonText) {
  kvd::DataFile d;
  std::string error;
  ASSERT_TRUE(kvd_test::LoadManifestText(R"({"effects": [
      {"name": "filter_wave", "json": {"name": "filter_wave", "type": "filter",
                                       "parameters": [{"name": "g_Speed", "type": "float", "default": 2}]}},
      {"name": "effect_rain", "json": {}}]})",
                                         &d, &error))
      << error;
  ASSERT_TRUE(d.effects.has_value());
  ASSERT_EQ(d.effects->size(), 2u);
  EXPECT_EQ((*d.effects)[0].name, "filter_wave");
  // The text is compared exactly: the spaces and line break of the manifest are gone, while the
  // order of the keys stays.
  EXPECT_EQ((*d.effects)[0].json,
            R"({"name":"filter_wave","type":"filter","parameters":[{"name":"g_Speed","type":"float","default":2}]})");
  EXPECT_EQ((*d.effects)[1].json, "{}");
}

TEST(KvdEffects, BadEntriesAreNamed) {
  // The json key must hold an object. The same definition written as a quoted string is refused,
  // just as a missing one is.
  kvd_test::ExpectManifestErrors({
      {R"({"effects": {"name": "x"}})", "effects: expected an array"},
      {R"({"effects": [{"name": "x", "json": {}, "shader": "y"}]})", "effects[0]"},
      {R"({"effects": [{"json": {}}]})", "effects[0].name"},
      {R"({"effects": [{"name": 5, "json": {}}]})", "effects[0].name"},
      {R"({"effects": [{"name": "x"}]})", "effects[0].json"},
      {R"({"effects": [{"name": "x", "json": "{\"name\": \"x\"}"}]})", "effects[0].json"},
      {R"({"sprites": [{"name": "spr_v", "vector": 3}]})", "sprites[0].vector: expected a file name"},
      {R"({"sprites": [{"name": "spr_v", "vector": "no-such-file.kvs"}]})", "sprites[0].vector: cannot read"},
  });
}

}  // namespace
