// The manifest's backgrounds: the image packed on a page and the tileset fields read back by the
// runtime's background table; bad entries named.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/kvdpack/KvdManifestTestSupport.h"
#include "tools/kvdpack/KvdBackgrounds.h"

namespace {

// Loads backgrounds from manifest text and checks the fields that arrive, the errors for malformed
// entries, and how a second list of pictures is merged into a first. Position in the list is what
// identifies a background throughout, so empty entries have to keep their place.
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
  // The null entry counts as a slot, which keeps ts_a at index 2.
  ASSERT_EQ(d.backgrounds->size(), 3u);
  const kvd::Background& plain = *(*d.backgrounds)[0];
  EXPECT_TRUE(plain.preload);
  EXPECT_TRUE(plain.smooth);
  // Keys left out of an entry leave the optional unset rather than holding a default image or
  // tileset.
  EXPECT_FALSE(plain.image.has_value());
  EXPECT_FALSE(plain.tileset.has_value());
  EXPECT_FALSE((*d.backgrounds)[1].has_value());
  const kvd::BackgroundTileset& t = *(*d.backgrounds)[2]->tileset;
  EXPECT_EQ(t.tileWidth, 8);
  EXPECT_EQ(t.separatorX, 1);
  EXPECT_EQ(t.frameLength, 100000);
  // The per-tile lists are joined in tile order: [0, 1] for tile 0, then [1, 0] for tile 1, so
  // frame f of tile t lies at t * frameCount + f.
  EXPECT_EQ(t.frames, (std::vector<uint32_t>{0, 1, 1, 0}));
}

TEST(KvdBackgrounds, BadEntriesAreNamed) {
  // Each pair is a manifest and a piece of the message it must produce; the message gives the path
  // down to the failing index.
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

// A further manifest's pictures go to the tile sets the first one lists, each once.
TEST(KvdBackgrounds, FurtherPicturesJoinTheListedSlots) {
  const auto pictured = [](const char* name) {
    kvd::Background b;
    b.name = name;
    // An image with nothing filled in is enough, since the merge is checked here by whether an
    // image is present.
    b.image.emplace();
    return std::optional<kvd::Background>(b);
  };
  std::optional<std::vector<std::optional<kvd::Background>>> listed;
  std::string error;
  kvd::Background tiles;
  tiles.name = "ts_a";
  tiles.tileset.emplace();
  listed.emplace(std::vector<std::optional<kvd::Background>>{std::nullopt, tiles});
  // Pictures are matched by index, not by name: the entry called "picture" at index 1 lands in
  // ts_a, and the empty entry at index 0 changes nothing.
  ASSERT_TRUE(kvd::MergeBackgroundImages({std::nullopt, pictured("picture")}, &listed, &error)) << error;
  ASSERT_TRUE((*listed)[1]->image.has_value());
  EXPECT_EQ((*listed)[1]->image->name, "ts_a") << "the slot keeps its own name";
  EXPECT_TRUE((*listed)[1]->tileset.has_value());
  // This call depends on the merge above, which already filled slot 1.
  EXPECT_FALSE(kvd::MergeBackgroundImages({std::nullopt, pictured("again")}, &listed, &error));
  EXPECT_NE(error.find("backgrounds[1]: the picture is given twice"), std::string::npos) << error;
  // Slot 0 of the list is empty, so a picture for it has no background to join.
  EXPECT_FALSE(kvd::MergeBackgroundImages({pictured("none")}, &listed, &error));
  EXPECT_NE(error.find("backgrounds[0]: no such background"), std::string::npos) << error;
  std::optional<std::vector<std::optional<kvd::Background>>> empty;
  // With no list at all there is nothing to match against, and the pictures become the list under
  // their own names.
  ASSERT_TRUE(kvd::MergeBackgroundImages({pictured("only")}, &empty, &error));
  EXPECT_EQ((*empty)[0]->name, "only");
}

}  // namespace
