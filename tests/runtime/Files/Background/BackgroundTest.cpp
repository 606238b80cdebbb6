// Backgrounds and tilesets written by the builder and read by the runtime: the table's names and
// lookup, the record's page entry and tile fields, the animated tiles, the tileset built-ins,
// the textures made after the device starts, and damaged records.
#include <gtest/gtest.h>

#include <string>

#include "runtime/Files/Background/Background.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Function/Function_Layer.h"
#include "runtime/Files/Function/Json.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Platform/Graphics_Bitmap32.h"
#include "runtime/Files/Runner/DataFileFixture.h"
#include "support/BuiltinTestCall.h"

namespace {

using builtin_test::CallValue;
using builtin_test::Number;

// Stands in for the real texture creation: it takes a table slot, marks it used and notes the
// record's page, so data files load without a device.
int32_t MakeEntry(const WadTextureRecord& record) {
  int32_t index = Texture_Alloc();
  g_TextureEntries[index]->inUse = 1;
  g_TextureEntries[index]->dataFileIndex = record.page;
  return index;
}

// One frame of opaque white at four bytes a pixel: Image(4, 2) holds 32 bytes.
kvd::Sprite Image(int width, int height) {
  kvd::Sprite s;
  s.width = width;
  s.height = height;
  s.frames.push_back({std::vector<uint8_t>(size_t(width * height * 4), 0xFF)});
  return s;
}

std::string Json(const RValue& value) {
  int32_t length = 0;
  // The writer hands over a buffer that the caller frees. A null result becomes an empty string,
  // so a failed write shows up as a missing member in the test.
  char* text = Json_WriteValueText(&value, &length);
  std::string out = text ? std::string(text, size_t(length)) : "";
  KV_FREE(text);
  return out;
}

// The chunk reader and the texture creator are installed in the constructor because both must be
// in place before a test calls LoadBoth.
class BackgroundTest : public datafile_test::DataFileFixture {
 protected:
  BackgroundTest() {
    Background_InstallChunkReader();
    Wad_SetTextureCreator(MakeEntry);
  }
  ~BackgroundTest() override {
    // Backgrounds go before the texture table, since one that got a run-time texture refers to an
    // entry in it.
    Background_Shutdown();
    Texture_FreeAll();
  }

  // A sky without tiles, an empty slot, an animated tileset, a record with no image.
  static kvd::DataFile Backgrounds() {
    kvd::DataFile d;
    // The list is optional, and emplace makes it present. The tests rely on the order of the
    // pushes below: 0 is the sky, 1 the empty slot, 2 the tileset and 3 the background without an
    // image.
    d.backgrounds.emplace();
    // Of the three flags the first is transparent and the last preload, as the record test reads
    // them back.
    kvd::Background sky{"bg_sky", Image(4, 2), false, false, true, std::nullopt};
    kvd::Background zone{"ts_zone", Image(8, 8), true, false, false, kvd::BackgroundTileset{}};
    kvd::BackgroundTileset& t = *zone.tileset;
    t.tileWidth = t.tileHeight = 4;
    t.separatorX = 1;
    t.separatorY = 2;
    t.columns = 2;
    t.tileCount = 4;
    t.frameCount = 2;
    t.frameLength = 250000;
    // One row of frameCount entries per tile: tile 0 has {0, 0}, tile 1 {1, 3}, tile 2 {2, 2} and
    // tile 3 {3, 0}. Only tile 1 counts as animated: rows 0 and 2 repeat one tile, and row 3 goes
    // on to the empty tile 0.
    t.frames = {0, 0, 1, 3, 2, 2, 3, 0};
    d.backgrounds->push_back(sky);
    d.backgrounds->push_back(std::nullopt);
    d.backgrounds->push_back(zone);
    d.backgrounds->push_back(kvd::Background{"bg_none", std::nullopt, false, false, false, std::nullopt});
    return d;
  }
};

TEST_F(BackgroundTest, NamesLookupAndRecords) {
  Use(Backgrounds());
  ASSERT_TRUE(LoadBoth()) << Errors();
  ASSERT_EQ(Background_Count(), 4);
  EXPECT_STREQ(Background_GetName(0), "bg_sky");
  // Below the range, the empty slot and one past the end all give the same placeholder name,
  // although the empty slot is included in the count of 4.
  for (int32_t index : {-1, 1, 4}) EXPECT_STREQ(Background_GetName(index), "<undefined>") << index;
  EXPECT_FALSE(Background_Exists(1));
  EXPECT_EQ(Background_Find("ts_zone"), 2);
  EXPECT_EQ(Background_Find("TS_ZONE"), -1) << "case-sensitive";
  EXPECT_EQ(Background_Find(""), -1) << "the empty slot is not found";

  const CBackground* sky = Background_Get(0);
  ASSERT_NE(sky->pageEntry, nullptr);
  EXPECT_EQ(sky->GetWidth(), 4);
  EXPECT_EQ(sky->GetHeight(), 2);
  EXPECT_TRUE(sky->preload);
  EXPECT_EQ(sky->tileWidth, 0) << "no tileset fields";
  // A background without an image is still a valid record: it has no page entry, and its width
  // reads as 0 instead of following the null pointer.
  const CBackground* none = Background_Get(3);
  EXPECT_EQ(none->pageEntry, nullptr);
  EXPECT_EQ(none->GetWidth(), 0);

  const CBackground* zone = Background_Get(2);
  EXPECT_TRUE(zone->transparent);
  EXPECT_EQ(zone->tileSeparatorY, 2);
  EXPECT_EQ(zone->frameLength, 250000);
  const uint32_t* frames = nullptr;
  // Returns the number of frames and points `frames` at the tile's row in the table. For tile 1
  // that row is {1, 3}, so frames[1] is 3.
  EXPECT_EQ(zone->AnimatedFrames(1, &frames), 2);
  EXPECT_EQ(frames[1], 3u);
  for (int32_t still : {0, 2, 3}) EXPECT_EQ(zone->AnimatedFrames(still, &frames), 0) << still;
}

TEST_F(BackgroundTest, AnOlderLayoutReadsNoTileFields) {
  // The builder is still given the tileset, so the zero width and the null table below come from
  // the layout generation alone.
  kvd::DataFile d = Backgrounds();
  d.header.layoutGeneration = 1;
  Use(d);
  ASSERT_TRUE(LoadBoth()) << Errors();
  EXPECT_EQ(Background_Get(2)->tileWidth, 0);
  EXPECT_EQ(Background_Get(2)->frameTable, nullptr);
}

TEST_F(BackgroundTest, TilesetBuiltinsDescribeTheTileset) {
  Use(Backgrounds());
  ASSERT_TRUE(LoadBoth()) << Errors();
  // The function table is shared by all tests, so it is emptied before registering and again at
  // the end.
  Function_FreeAll();
  Layer_RegisterBuiltins();
  RValue name = CallValue("tileset_get_name", {Number(2)});
  EXPECT_STREQ(RValue_AsString(&name), "ts_zone");
  RValue_FreeIfRef(&name);
  name = CallValue("tileset_get_name", {Number(1)});
  EXPECT_STREQ(RValue_AsString(&name), "<undefined>");
  RValue_FreeIfRef(&name);

  RValue info = CallValue("tileset_get_info", {Number(2)});
  // The index depends on which table slot the load got, so it is read from the page entry, not
  // written as a constant.
  const int32_t texture = Background_Get(2)->pageEntry->textureIndex;
  const std::string json = Json(info);
  // Numbers are written as reals, hence the ".0". The frame length of 250000 is reported in
  // milliseconds as 250, and "frames" has a key for tile 1 only, the one animated tile.
  const std::string members[] = {
      "\"width\": 8.0", "\"height\": 8.0", "\"texture\": " + std::to_string(texture) + ".0",
      "\"tile_width\": 4.0", "\"tile_height\": 4.0", "\"tile_horizontal_separator\": 1.0",
      "\"tile_vertical_separator\": 2.0", "\"tile_columns\": 2.0", "\"tile_count\": 4.0",
      "\"frame_count\": 2.0", "\"frame_length_ms\": 250.0", "\"frames\": { \"1\": [ 1.0, 3.0 ] }"};
  for (const std::string& m : members) EXPECT_NE(json.find(m), std::string::npos) << m << " in " << json;
  RValue_FreeIfRef(&info);
  info = CallValue("tileset_get_info", {Number(0)});
  EXPECT_NE(Json(info).find("\"frames\": { }"), std::string::npos) << Json(info) << "no animation";
  RValue_FreeIfRef(&info);
  info = CallValue("tileset_get_info", {Number(1)});
  EXPECT_EQ(RValue_Kind(&info), KIND_UNDEFINED) << "no background: the result is left";
  Function_FreeAll();
}

TEST_F(BackgroundTest, RunTimeBitmapsGetATextureAndAWholePageEntry) {
  Use(Backgrounds());
  ASSERT_TRUE(LoadBoth()) << Errors();
  CBackground* none = Background_Get(3);
  // Index 3 came from the file without an image, so its texture and page entry can only come from
  // this bitmap.
  none->bitmap = CBitmap32::CreateFilled(5, 3, 0xFF00FF00);
  const TPageEntry* fromFile = Background_Get(0)->pageEntry;
  Background_PrepareAll();
  ASSERT_GE(none->textureId, 0);
  ASSERT_NE(none->pageEntry, nullptr);
  EXPECT_TRUE(none->ownsPageEntry);
  EXPECT_EQ(none->pageEntry->sourceWidth, 5);
  EXPECT_EQ(none->pageEntry->boundingHeight, 3);
  EXPECT_EQ(none->pageEntry->textureIndex, none->textureId);
  EXPECT_EQ(Background_Get(0)->pageEntry, fromFile) << "the data file's entry stays";
  Background_PrepareAll();  // again, as after a new device: the old texture is freed first
  EXPECT_TRUE(none->ownsPageEntry);
}

TEST_F(BackgroundTest, DamagedRecordsAreRefused) {
  Use(Backgrounds());
  // The payload starts with the count, followed by one 32-bit offset per background. Record 0's
  // offset is at bgnd + 4 and the tileset's, index 2, at bgnd + 4 + 2 x 4 = bgnd + 12.
  const uint32_t bgnd = layout.PayloadOffset("BGND");
  const struct {
    const char* what;
    uint32_t at, value;
    const char* expected;
  } cases[] = {
      {"negative count", bgnd, 0xFFFFFFFF, "negative background count -1"},
      {"record outside the file", bgnd + 4, 0xFFFFFF00, "background record"},
      {"tile count beyond the file", 0, 0x7FFFFFF, "tileset frame table"},
  };
  for (const auto& c : cases) {
    // Each case overwrites four bytes of the image, so it is built afresh to keep one case's
    // damage out of the next.
    Use(Backgrounds());
    const uint32_t zone = Wad_LoadU32(DataFileImage + bgnd + 12);
    // An `at` of 0 stands for the tile count inside the tileset's record, whose place is known
    // only from the image. With 0x7FFFFFF tiles of 2 frames at 4 bytes, the table would need about
    // 1 GB.
    const uint32_t at = c.at != 0 ? c.at : zone + 48;
    std::memcpy(DataFileImage + at, &c.value, 4);
    EXPECT_FALSE(LoadBoth()) << c.what;
    EXPECT_NE(Errors().find(c.expected), std::string::npos) << c.what << ": " << Errors();
    // One bad record refuses the whole list: the intact backgrounds are not kept either.
    EXPECT_EQ(Background_Count(), 0) << c.what;
    if (c.at == 0) {
      EXPECT_NE(Errors().find("background \"ts_zone\" refused"), std::string::npos) << Errors();
    }
    // The captured text is shared, so it is cleared lest a later case match an earlier message.
    datafile_test::CapturedErrors().clear();
  }
}

}  // namespace
