// The manifest's backgrounds: the image packed on a page and the tileset fields read back by the
// runtime's background table; bad entries named.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/kvdpack/KvdManifestTestSupport.h"

namespace {

TEST(KvdBackgrounds, ManifestTilesetFieldsAndSlots) {
  kvd::DataFile d;
  std::string error;
  ASSERT_TRUE(kvd_test::LoadManifestText(R"({"backgrounds": [
      {"name": "bg_plain", "preload": true, "smooth": true},
      null,
      {"name": "ts_a", "tileset": {"tileWidth": 8, "tileHeight": 4, "separatorX": 1, "columns": 3,
                                   "tileCount": 2, "frameCount": 2, "frameLength": 100000,
                                   "frames": [[0, 1], [1, 0]]}}]})",
                                         &d, &error))
      << error;
  ASSERT_EQ(d.backgrounds->size(), 3u);
  const kvd::Background& plain = *(*d.backgrounds)[0];
  EXPECT_TRUE(plain.preload);
  EXPECT_TRUE(plain.smooth);
  EXPECT_FALSE(plain.image.has_value());
  EXPECT_FALSE(plain.tileset.has_value());
  EXPECT_FALSE((*d.backgrounds)[1].has_value());
  const kvd::BackgroundTileset& t = *(*d.backgrounds)[2]->tileset;
  EXPECT_EQ(t.tileWidth, 8);
  EXPECT_EQ(t.separatorX, 1);
  EXPECT_EQ(t.frameLength, 100000);
  EXPECT_EQ(t.frames, (std::vector<uint32_t>{0, 1, 1, 0}));
}

TEST(KvdBackgrounds, BadEntriesAreNamed) {
  kvd_test::ExpectManifestErrors({
      {R"({"backgrounds": {}})", "backgrounds: expected an array"},
      {R"({"backgrounds": [{"image": "a.png"}]})", "backgrounds[0].name"},
      {R"({"backgrounds": [{"name": "a", "colour": 1}]})", "backgrounds[0]: unknown key \"colour\""},
      {R"({"backgrounds": [{"name": "a", "image": "missing.png"}]})", "backgrounds[0].image: cannot read"},
      {R"({"backgrounds": [{"name": "a", "tileset": {"frameCount": 0}}]})", "backgrounds[0].tileset"},
      {R"({"backgrounds": [{"name": "a", "tileset": {"tileCount": 2, "frames": [[0]]}}]})",
       "backgrounds[0].tileset.frames: expected one frame list per tile"},
      {R"({"backgrounds": [{"name": "a", "tileset": {"tileCount": 1, "frameCount": 2, "frames": [[0]]}}]})",
       "backgrounds[0].tileset.frames[0]: expected frameCount tile numbers"},
  });
}

}  // namespace
