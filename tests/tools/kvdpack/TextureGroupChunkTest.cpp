// Texture groups written by the builder and read by the runtime's group reader, intact and
// damaged.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/Files/Graphics_API/WinMetro/TextureGroup.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Runner/DataFileFixture.h"
#include "tests/tools/kvdpack/KvdManifestTestSupport.h"

namespace {

// Each data-file page becomes a texture entry made in load order.
int32_t MakeEntry(const WadTextureRecord& record) {
  int32_t index = Texture_Alloc();
  TextureEntry* entry = g_TextureEntries[index];
  entry->inUse = 1;
  entry->dataFileIndex = record.page;
  return index;
}

class TextureGroupChunkTest : public datafile_test::DataFileFixture {
 protected:
  TextureGroupChunkTest() {
    TextureGroup_InstallChunkReader();
    Wad_SetTextureCreator(MakeEntry);
  }
  ~TextureGroupChunkTest() override {
    TextureGroup_FreeAll();
    Texture_FreeAll();
  }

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
  g_TextureEntries[runTime]->inUse = 1;
  Use(TwoGroups());
  ASSERT_TRUE(LoadBoth()) << Errors();

  ASSERT_EQ(g_TextureGroupCount, 2);
  const TextureGroup& ui = g_TextureGroups[0];
  const TextureGroup& level = g_TextureGroups[1];
  EXPECT_STREQ(ui.name, "__KV__ui");
  EXPECT_EQ(ui.directory, nullptr);
  EXPECT_STREQ(ui.extension, ".kvtex");
  EXPECT_TRUE(ui.loaded);  // inside the data file
  ASSERT_EQ(ui.textureCount, 2);
  EXPECT_EQ(ui.textures[0], 2);
  EXPECT_EQ(ui.textures[1], 1);
  ASSERT_EQ(ui.spriteCount, 1);
  EXPECT_EQ(ui.sprites[0], 3);
  EXPECT_EQ(ui.fontCount, 0);
  EXPECT_EQ(ui.fonts, nullptr);

  EXPECT_STREQ(level.directory, "groups");
  EXPECT_EQ(level.loadType, 1);
  EXPECT_FALSE(level.loaded);
  ASSERT_EQ(level.textureCount, 2);
  EXPECT_EQ(level.textures[0], 3);
  EXPECT_EQ(level.textures[1], -1);  // page 7 does not exist
  ASSERT_EQ(level.fontCount, 2);
  EXPECT_EQ(level.fonts[1], 5);
  ASSERT_EQ(level.tilesetCount, 1);
  EXPECT_EQ(level.tilesets[0], 6);

  EXPECT_EQ(g_TextureEntries[1]->group, 0);
  EXPECT_TRUE(g_TextureEntries[1]->internalGroup);
  EXPECT_EQ(g_TextureEntries[3]->group, 1);
  EXPECT_FALSE(g_TextureEntries[3]->internalGroup);
  EXPECT_EQ(g_TextureEntries[0]->group, -1);

  int32_t found = -1;
  EXPECT_EQ(TextureGroup_FindByName("level", &found), &level);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(TextureGroup_FindByName("leve", nullptr), nullptr);
  EXPECT_EQ(TextureGroup_FindByTexture(3), &level);
  EXPECT_EQ(TextureGroup_FindByTexture(0), nullptr);
}

TEST_F(TextureGroupChunkTest, DamagedChunksAreRefusedWithTheirReason) {
  Use(TwoGroups());
  const uint32_t tgin = layout.PayloadOffset("TGIN");
  const uint32_t record = U32(tgin + 8);
  const uint32_t textures = U32(record + 16);
  struct Case {
    const char* what;
    uint32_t at;
    uint32_t value;
    const char* expected;  // part of the report
  };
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
  std::vector<uint8_t> intact(DataFileImage, DataFileImage + size);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseBytes(intact);
    SetU32(c.at, c.value);
    datafile_test::CapturedErrors().clear();
    EXPECT_FALSE(LoadBoth());
    std::string errors = Errors();
    EXPECT_EQ(errors.rfind("Error on load\nTGIN: ", 0), 0u) << errors;
    EXPECT_NE(errors.find(c.expected), std::string::npos) << errors;
    EXPECT_EQ(g_TextureGroupCount, 0);
    Wad_Free();
    Texture_FreeAll();
  }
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
  EXPECT_EQ(g_TextureGroups[0].tilesets[0], 9);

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
