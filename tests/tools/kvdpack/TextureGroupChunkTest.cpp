// Texture groups written by the builder and read by the runtime's group reader, intact and
// damaged.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/Files/Graphics_API/CompactImage.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureGroup.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Runner/DataFileFixture.h"
#include "runtime/Platform/MemoryManager.h"
#include "tests/tools/kvdpack/KvdManifestTestSupport.h"
#include "tools/kvdpack/KvdSprites.h"

namespace {

// Each data-file page becomes a texture entry made in load order.
int32_t MakeEntry(const WadTextureRecord& record) {
  // The table index returned here need not equal the page number, because entries made earlier
  // shift it, so the page is kept in dataFileIndex.
  int32_t index = Texture_Alloc();
  TextureEntry* entry = g_TextureEntries[index];
  entry->inUse = 1;
  entry->dataFileIndex = record.page;
  return index;
}

// Each test hands a kvd::DataFile to Use, loads the built file with LoadBoth, then checks the
// runtime's global group and texture tables. Those tables outlive a test, so the fixture has to
// empty them.
class TextureGroupChunkTest : public datafile_test::DataFileFixture {
 protected:
  // Both hooks are set before a test body runs, so they are in place by the time LoadBoth reads
  // the chunks and makes the pages' entries.
  TextureGroupChunkTest() {
    TextureGroup_InstallChunkReader();
    Wad_SetTextureCreator(MakeEntry);
  }
  // Entries left behind would shift the indices of the next test; ManifestGroupsReachTheRuntime,
  // for one, expects its only page to be texture 0.
  ~TextureGroupChunkTest() override {
    TextureGroup_FreeAll();
    Texture_FreeAll();
  }

  // Three pages and two groups that differ on purpose: "ui" has load type 0, no directory and its
  // pages in reverse order, while "level" has load type 1, a directory and a page number, 7,
  // beyond the three pages. The initialisers are positional: name, directory, extension, load
  // type, then textures, sprites, fonts and tile sets.
  static kvd::DataFile TwoGroups() {
    kvd::DataFile d;
    d.textures = std::vector<kvd::Texture>(3);
    for (kvd::Texture& t : *d.textures) t.external = true;
    kvd::TextureGroup ui{"__KV__ui", std::nullopt, ".kvtex", 0, {1, 0}, {3}, {}, {}};
    kvd::TextureGroup level{"level", "groups", ".png", 1, {2, 7}, {}, {4, 5}, {6}};
    d.textureGroups = std::vector<kvd::TextureGroup>{ui, level};
    return d;
  }
};

TEST_F(TextureGroupChunkTest, GroupsRoundTripAndTheirTexturesAreRemappedAndTagged) {
  // A run-time entry made first shifts the page textures to indices 1, 2, 3.
  int32_t runTime = Texture_Alloc();
  // This entry gets no data-file page, so it must end up in no group; the checks on index 0 below
  // rely on that.
  g_TextureEntries[runTime]->inUse = 1;
  Use(TwoGroups());
  ASSERT_TRUE(LoadBoth()) << Errors();

  ASSERT_EQ(g_TextureGroupCount, 2);
  const TextureGroup& ui = g_TextureGroups[0];
  const TextureGroup& level = g_TextureGroups[1];
  EXPECT_STREQ(ui.name, "__KV__ui");
  // An absent directory comes back as a null pointer, not as an empty string.
  EXPECT_EQ(ui.directory, nullptr);
  EXPECT_STREQ(ui.extension, ".kvtex");
  EXPECT_TRUE(ui.loaded);  // inside the data file
  ASSERT_EQ(ui.textureCount, 2);
  // Page p is texture p + 1 here, so the listed pages {1, 0} become {2, 1}: the numbers are
  // remapped but the order of the list is kept.
  EXPECT_EQ(ui.textures[0], 2);
  EXPECT_EQ(ui.textures[1], 1);
  ASSERT_EQ(ui.spriteCount, 1);
  EXPECT_EQ(ui.sprites[0], 3);
  EXPECT_EQ(ui.fontCount, 0);
  // An empty list has no array behind it, so code that walks fonts must go by fontCount.
  EXPECT_EQ(ui.fonts, nullptr);

  EXPECT_STREQ(level.directory, "groups");
  EXPECT_EQ(level.loadType, 1);
  EXPECT_FALSE(level.loaded);
  ASSERT_EQ(level.textureCount, 2);
  EXPECT_EQ(level.textures[0], 3);
  // The missing page keeps its slot as -1 instead of being dropped, so textureCount still matches
  // the list and readers of the list must expect -1.
  EXPECT_EQ(level.textures[1], -1);  // page 7 does not exist
  ASSERT_EQ(level.fontCount, 2);
  EXPECT_EQ(level.fonts[1], 5);
  ASSERT_EQ(level.tilesetCount, 1);
  EXPECT_EQ(level.tilesets[0], 6);

  // The tags are the reverse link, from texture to group: entry 1 is page 0 of group 0, entry 3 is
  // page 2 of group 1. internalGroup follows the load type, set for type 0 and clear for type 1.
  EXPECT_EQ(g_TextureEntries[1]->group, 0);
  EXPECT_TRUE(g_TextureEntries[1]->internalGroup);
  EXPECT_EQ(g_TextureEntries[3]->group, 1);
  EXPECT_FALSE(g_TextureEntries[3]->internalGroup);
  EXPECT_EQ(g_TextureEntries[0]->group, -1);

  int32_t found = -1;
  EXPECT_EQ(TextureGroup_FindByName("level", &found), &level);
  EXPECT_EQ(found, 1);
  // A prefix of a name is no match, and the index pointer may be null when the caller wants only
  // the group.
  EXPECT_EQ(TextureGroup_FindByName("leve", nullptr), nullptr);
  EXPECT_EQ(TextureGroup_FindByTexture(3), &level);
  EXPECT_EQ(TextureGroup_FindByTexture(0), nullptr);
}

TEST_F(TextureGroupChunkTest, DamagedChunksAreRefusedWithTheirReason) {
  Use(TwoGroups());
  // The payload starts with the version, the group count and the offsets of the group records. A
  // record's first word is the offset of its name, the word at 16 is the offset of its texture
  // list, and that list starts with its count. Offsets count from the start of the file.
  const uint32_t tgin = layout.PayloadOffset("TGIN");
  const uint32_t record = U32(tgin + 8);
  const uint32_t textures = U32(record + 16);
  struct Case {
    const char* what;
    uint32_t at;
    uint32_t value;
    const char* expected;  // part of the report
  };
  // The values near the end test the room left, not just the start: a record at size - 8 begins
  // inside the file but does not fit, and at size - 2 not even the list's count fits. Counts are
  // read as signed, so 0xFFFFFFF0 is reported as -16.
  const uint32_t size = DataFileSize;
  const Case cases[] = {
      {"newer version", tgin, 2, "version 2 is newer than 1"},
      {"negative count", tgin + 4, 0xFFFFFFFF, "negative group count -1"},
      {"count beyond the chunk", tgin + 4, 0x10000000, "group offsets"},
      {"record outside the file", tgin + 8, size - 8, "group record"},
      {"name outside the file", record, size + 100, "group name"},
      {"texture list outside the file", record + 16, size - 2, "texture list"},
      {"texture count beyond the file", textures, 0x20000000, "texture list"},
      {"negative texture count", textures, 0xFFFFFFF0, "texture list: negative count -16"},
  };
  // Each case damages a fresh copy of these bytes, so one case's change never reaches the next and
  // the offsets worked out above stay valid.
  std::vector<uint8_t> intact(DataFileImage, DataFileImage + size);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseBytes(intact);
    SetU32(c.at, c.value);
    // The prefix check below looks at the very start of the captured text, so reports from the
    // case before must be gone.
    datafile_test::CapturedErrors().clear();
    EXPECT_FALSE(LoadBoth());
    std::string errors = Errors();
    EXPECT_EQ(errors.rfind("Error on load\nTGIN: ", 0), 0u) << errors;
    EXPECT_NE(errors.find(c.expected), std::string::npos) << errors;
    // A refused chunk leaves no groups at all, even when the damage sits inside a record and the
    // header was sound.
    EXPECT_EQ(g_TextureGroupCount, 0);
    Wad_Free();
    Texture_FreeAll();
  }
}

// A sprite of w x h whose frames are solid in the grey levels given, in texture group `group`.
kvd::Sprite Solid(const char* group, int w, int h, std::vector<uint8_t> greys) {
  // The grey level fills all four channels, alpha included, so a frame with a level above 0 can be
  // told from the clear parts of a page. A sprite of no group is named plain "spr_", which the
  // last check of the packing test expects.
  kvd::Sprite s;
  s.name = std::string("spr_") + group;
  s.width = w;
  s.height = h;
  for (uint8_t g : greys) s.frames.push_back({std::vector<uint8_t>(size_t(w) * size_t(h) * 4, g)});
  s.textureGroup = group;
  return s;
}

// Each group's sprites go on pages of their own, cut to what their frames use, and the group's
// record lists those pages and sprites; the sprites of no group share the pages before them.
TEST_F(TextureGroupChunkTest, EachGroupsSpritesGoOnPagesOfTheirOwnThatItsRecordLists) {
  kvd::DataFile d;
  d.textureGroups = std::vector<kvd::TextureGroup>{{"map", std::nullopt, std::nullopt, 0, {}, {}, {}, {}},
                                                   {"fx", std::nullopt, std::nullopt, 0, {}, {}, {}, {}},
                                                   {"empty", std::nullopt, std::nullopt, 0, {}, {}, {}, {}}};
  d.sprites = std::vector<std::optional<kvd::Sprite>>{
      Solid("fx", 10, 6, {40, 80}), Solid("", 4, 4, {1}), std::nullopt, Solid("map", 700, 700, {2, 3}),
      Solid("fx", 3, 3, {120})};
  std::vector<kvd::Texture> pages;
  std::vector<kvd::PageRect> rects;
  // The packer fills in this copy; the groups in d stay empty, so the build through Use further
  // down starts from unfilled lists.
  std::vector<kvd::TextureGroup> groups = *d.textureGroups;
  const std::vector<std::vector<int32_t>> frames = kvd::PackSpriteFrames(*d.sprites, &pages, &rects, &groups);

  // Page 0 the ungrouped sprite's; two of 700 x 700 for "map" (no two fit one page); one for "fx".
  const std::vector<std::pair<int, int>> sizes = {{4, 4}, {700, 700}, {700, 700}, {25, 6}};
  // The "fx" page holds frames 10, 10 and 3 wide, 23 in all; its width of 25 leaves two columns,
  // one for each gap between neighbours. Its height is that of the tallest frame, 6.
  ASSERT_EQ(pages.size(), sizes.size());
  for (size_t p = 0; p < sizes.size(); ++p) {
    EXPECT_EQ((std::pair<int, int>(pages[p].width, pages[p].height)), sizes[p]) << "page " << p;
  }
  // Pages follow the order of the groups, not of the sprites: "map" gets pages 1 and 2 although an
  // "fx" sprite comes first. Sprite numbers count the empty slot 2, so the "map" sprite is 3.
  EXPECT_EQ(groups[0].textures, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(groups[0].sprites, (std::vector<int32_t>{3}));
  EXPECT_EQ(groups[1].textures, (std::vector<int32_t>{3}));
  EXPECT_EQ(groups[1].sprites, (std::vector<int32_t>{0, 4}));
  EXPECT_TRUE(groups[2].textures.empty() && groups[2].sprites.empty());
  const std::vector<std::vector<int16_t>> framePages = {{3, 3}, {0}, {}, {1, 2}, {3}};
  for (size_t sprite = 0; sprite < framePages.size(); ++sprite) {
    std::vector<int16_t> on;
    // The packer returns one list per sprite slot, holding indexes into rects rather than pages;
    // an empty slot keeps an empty list so that the numbering stays aligned.
    for (int32_t r : frames[sprite]) on.push_back(rects[size_t(r)].page);
    EXPECT_EQ(on, framePages[sprite]) << "sprite " << sprite;
  }

  // The cut page keeps each frame's pixels where its record says.
  int w = 0, h = 0;
  uint8_t* fx = CompactImage_Decode(pages[3].data.data(), uint32_t(pages[3].data.size()), &w, &h);
  ASSERT_NE(fx, nullptr);
  // All four channels hold the same level, so comparing the first byte of each pixel is enough.
  for (const auto& [rect, grey] : {std::pair{frames[0][0], 40}, {frames[0][1], 80}, {frames[4][0], 120}}) {
    const kvd::PageRect& r = rects[size_t(rect)];
    for (int y = r.sourceY; y < r.sourceY + r.sourceHeight; ++y) {
      for (int x = r.sourceX; x < r.sourceX + r.sourceWidth; ++x) ASSERT_EQ(fx[(size_t(y) * size_t(w) + size_t(x)) * 4], grey);
    }
  }
  // Column 24 of row 5 is the page's last pixel: (5 * 25 + 24) * 4 + 3 = 599 is the alpha byte
  // that ends its 600 bytes.
  EXPECT_EQ(fx[(5 * size_t(w) + 24) * 4 + 3], 0) << "clear below the small frame";
  KV_FREE(fx);

  // Through the data file: the runtime's groups hold the same pages (as textures) and sprites; a
  // tile set of "fx" gets a page of its own after the sprites', listed with the group's tile sets.
  kvd::Background tiles{"ts_fx", Solid("", 8, 8, {7}), false, false, false, kvd::BackgroundTileset{}};
  tiles.textureGroup = "fx";
  // The empty slot 0 makes the tile set number 1, so the check on tilesets[0] can tell an index
  // from a position in the list.
  d.backgrounds = std::vector<std::optional<kvd::Background>>{std::nullopt, tiles};
  Use(d);
  ASSERT_TRUE(LoadBoth()) << Errors();
  ASSERT_EQ(g_TextureGroupCount, 3);
  ASSERT_EQ(g_TextureGroups[0].textureCount, 2);
  // No run-time entry was made first, so texture indices equal page numbers here. The sprites take
  // pages 0 to 3, which makes the tile set's page 4.
  EXPECT_EQ(g_TextureGroups[0].textures[1], 2);
  EXPECT_EQ(g_TextureEntries[2]->group, 0);
  ASSERT_EQ(g_TextureGroups[1].spriteCount, 2);
  EXPECT_EQ(g_TextureGroups[1].sprites[1], 4);
  ASSERT_EQ(g_TextureGroups[1].textureCount, 2);
  EXPECT_EQ(g_TextureGroups[1].textures[1], 4);
  ASSERT_EQ(g_TextureGroups[1].tilesetCount, 1);
  EXPECT_EQ(g_TextureGroups[1].tilesets[0], 1);

  // A sprite or a background naming a group the data lacks is refused before anything is written.
  std::string error;
  EXPECT_TRUE(kvd::CheckTextureGroupNames(d, &error)) << error;
  (*d.backgrounds)[1]->textureGroup = "gone";
  EXPECT_FALSE(kvd::CheckTextureGroupNames(d, &error));
  EXPECT_NE(error.find("background 1 (ts_fx): no texture group \"gone\""), std::string::npos) << error;
  (*d.sprites)[1]->textureGroup = "lost";
  // The background still names "gone" at this point, so the message also shows that sprites are
  // checked before backgrounds.
  EXPECT_FALSE(kvd::CheckTextureGroupNames(d, &error));
  EXPECT_NE(error.find("sprite 1 (spr_): no texture group \"lost\""), std::string::npos) << error;
}

TEST_F(TextureGroupChunkTest, ManifestGroupsReachTheRuntime) {
  const std::string path = kvd_test::UniqueTempPath(".json");
  const std::string text =
      R"({"textures": [{"external": true}],
          "textureGroups": [{"name": "level", "directory": "groups", "extension": ".png",
                             "loadType": 2, "textures": [0], "tilesets": [9]}]})";
  ASSERT_TRUE(kvd::WriteFile(path, std::vector<uint8_t>(text.begin(), text.end())));
  kvd::DataFile d;
  std::string error;
  ASSERT_TRUE(kvd::LoadManifest(path, &d, &error)) << error;
  Use(d);
  ASSERT_TRUE(LoadBoth()) << Errors();
  ASSERT_EQ(g_TextureGroupCount, 1);
  EXPECT_STREQ(g_TextureGroups[0].name, "level");
  EXPECT_STREQ(g_TextureGroups[0].directory, "groups");
  EXPECT_EQ(g_TextureGroups[0].loadType, 2);
  ASSERT_EQ(g_TextureGroups[0].textureCount, 1);
  EXPECT_EQ(g_TextureGroups[0].textures[0], 0);
  EXPECT_EQ(g_TextureEntries[0]->group, 0);
  ASSERT_EQ(g_TextureGroups[0].tilesetCount, 1);
  // The data has no tile set 9, yet the number arrives unchanged: unlike texture pages, tile set
  // numbers are not turned into -1 when nothing matches.
  EXPECT_EQ(g_TextureGroups[0].tilesets[0], 9);

  // Each manifest must fail with a message that names its cause: a missing name, a key the format
  // lacks, or a list element of the wrong type, given by its path.
  const struct {
    const char* manifest;
    const char* expected;
  } bad[] = {
      {R"({"textureGroups": [{"loadType": 1}]})", "needs a name"},
      {R"({"textureGroups": [{"name": "a", "pages": []}]})", "unknown key \"pages\""},
      {R"({"textureGroups": [{"name": "a", "fonts": ["x"]}]})", "textureGroups[0].fonts[0]"},
  };
  for (const auto& b : bad) {
    const size_t length = std::strlen(b.manifest);
    ASSERT_TRUE(kvd::WriteFile(path, std::vector<uint8_t>(b.manifest, b.manifest + length)));
    kvd::DataFile ignored;
    EXPECT_FALSE(kvd::LoadManifest(path, &ignored, &error)) << b.manifest;
    EXPECT_NE(error.find(b.expected), std::string::npos) << error;
  }
  std::remove(path.c_str());
}

}  // namespace
