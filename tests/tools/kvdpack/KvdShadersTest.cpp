// The manifest's shaders: slots with sources pack their texts (a null name as the empty name),
// slots without sources stay empty, and the uniforms and samplers a record lists must be declared
// by its sources.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/tools/kvdpack/KvdManifestTestSupport.h"

namespace {

class KvdShaders : public ::testing::Test {
 protected:
  void SetUp() override {
    vertex = kvd_test::UniqueTempPath(".vsh");
    fragment = kvd_test::UniqueTempPath(".fsh");
    const std::string v = "uniform float u_fTime;\nvoid main() {}\n";
    const std::string f = "uniform sampler2D kw_BaseTexture;\nvoid main() {}\n";
    ASSERT_TRUE(kvd::WriteFile(vertex, std::vector<uint8_t>(v.begin(), v.end())));
    ASSERT_TRUE(kvd::WriteFile(fragment, std::vector<uint8_t>(f.begin(), f.end())));
  }
  void TearDown() override {
    std::remove(vertex.c_str());
    std::remove(fragment.c_str());
  }
  // A shaders manifest whose one record with sources carries `extra` keys.
  std::string Manifest(const std::string& extra) const {
    return R"({"shaders": [{"index": 0, "name": null, "uniforms": ["time"], "samplers": ["distort_tex"]},
                           {"index": 1, "name": null, "vertex": ")" + vertex + R"(", "fragment": ")" + fragment +
           "\"" + extra + "}]}";
  }
  std::string vertex, fragment;
};

TEST_F(KvdShaders, ASlotWithoutSourcesStaysEmptyAndANullNamePacksEmpty) {
  kvd::DataFile d;
  std::string error;
  ASSERT_TRUE(kvd_test::LoadManifestText(Manifest(R"(, "uniforms": ["u_fTime"], "samplers": ["kw_BaseTexture"],
                                                      "attributes": ["in_Position"])"),
                                         &d, &error))
      << error;
  ASSERT_TRUE(d.shaders.has_value());
  ASSERT_EQ(d.shaders->size(), 2u);
  EXPECT_FALSE((*d.shaders)[0].has_value());
  ASSERT_TRUE((*d.shaders)[1].has_value());
  EXPECT_EQ((*d.shaders)[1]->name, "");
  EXPECT_NE((*d.shaders)[1]->vertex.find("u_fTime"), std::string::npos);
  EXPECT_EQ((*d.shaders)[1]->attributes, std::vector<std::string>{"in_Position"});
}

TEST_F(KvdShaders, ListedNamesTheSourcesDoNotDeclareAndUnknownKeysAreRefused) {
  kvd::DataFile d;
  std::string error;
  EXPECT_FALSE(kvd_test::LoadManifestText(Manifest(R"(, "uniforms": ["u_fTime", "u_vMissing"])"), &d, &error));
  EXPECT_NE(error.find("shaders[1]: names \"u_vMissing\""), std::string::npos) << error;
  kvd_test::ExpectManifestErrors({
      {R"({"shaders": [{"name": null, "colour": 1}]})", "shaders[0]"},
      {R"({"shaders": [{"index": 3, "name": null}]})", "shaders[0].index"},
  });
}

}  // namespace
