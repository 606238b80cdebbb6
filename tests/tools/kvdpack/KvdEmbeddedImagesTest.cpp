// The manifest's embedded images: a name with a page entry or with nothing; bad entries named.
// (An image file packed and drawn is shown by the particle room-draw run.)
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/kvdpack/KvdManifestTestSupport.h"

namespace {

TEST(KvdEmbeddedImages, NamesWithAPageEntryOrNone) {
  kvd::DataFile d;
  std::string error;
  ASSERT_TRUE(kvd_test::LoadManifestText(
      R"({"texturePageEntries": [0], "embeddedImages": [{"name": "pt_shape_star", "pageEntry": 0}, {"name": "x"}]})",
      &d, &error))
      << error;
  ASSERT_EQ(d.embeddedImages->size(), 2u);
  EXPECT_EQ((*d.embeddedImages)[0].name, "pt_shape_star");
  EXPECT_EQ((*d.embeddedImages)[0].pageEntry, 0);
  EXPECT_FALSE((*d.embeddedImages)[0].image.has_value());
  EXPECT_EQ((*d.embeddedImages)[1].pageEntry, -1);
}

TEST(KvdEmbeddedImages, BadEntriesAreNamed) {
  kvd_test::ExpectManifestErrors({
      {R"({"embeddedImages": {}})", "embeddedImages: expected an array"},
      {R"({"embeddedImages": [{"image": "a.png"}]})", "embeddedImages[0].name"},
      {R"({"embeddedImages": [{"name": "a", "page": 1}]})", "embeddedImages[0]: unknown key \"page\""},
      {R"({"embeddedImages": [{"name": "a", "image": "missing.png"}]})", "embeddedImages[0].image: cannot read"},
      {R"({"embeddedImages": [{"name": "a", "image": "a.png", "pageEntry": 0}]})", "not both"},
  });
}

}  // namespace
