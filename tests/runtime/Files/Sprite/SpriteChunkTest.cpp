// Sprites packed by the builder and read back by the SPRT reader: both record forms in both
// layout generations, stored masks, nine-slice blocks, trimmed frame entries, image strips and
// vector records.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Sprite/NineSlice.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/Sprite/VectorSprite.h"
#include "tests/support/TestChunks.h"
#include "tests/support/TestVectorData.h"
#include "tools/kvdpack/KvdData.h"
#include "tools/kvdpack/KvdWriter.h"

namespace {

// A w x h frame whose pixels inside the disc of radius r around the centre are opaque red.
kvd::SpriteFrame Disc(int w, int h, float r) {
  kvd::SpriteFrame f;
  // Everything starts as transparent black, so pixels outside the disc keep alpha 0. The expected
  // boxes, masks and trimmed rectangles all follow from that.
  f.rgba.assign(size_t(w) * size_t(h) * 4, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Distances run from pixel centres, so a disc in an even-sized frame is symmetric. In a 10 x
      // 10 frame with r = 2, pixel (3, 4) gives 2.25 + 0.25 = 2.5, within 4, while pixel (2, 4)
      // gives 6.5 and stays clear: the disc covers columns 3 to 6.
      const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f;
      if (dx * dx + dy * dy > r * r) continue;
      uint8_t* p = &f.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
      p[0] = 255;
      p[3] = 255;
    }
  }
  return f;
}

// Shared fixture: Build turns a description into file bytes and returns its sprite chunk, and Load
// also runs the reader on it. A test that expects the reader to fail calls Build directly, because
// Load asserts success.
class SpriteChunkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Error reports are swallowed, since some tests feed the reader bad data on purpose.
    Error_SetHandler([](const char*) {});
  }
  void TearDown() override {
    Error_SetHandler(nullptr);
    Sprite_FreeAll();
    // The generation flag is global and Build changes it, so it is put back for whichever test
    // runs next in the process.
    LayoutGeneration2 = false;
  }
  // Builds the file and runs the reader on its SPRT chunk.
  void Load(const kvd::DataFile& d) { ASSERT_TRUE(Sprite_LoadChunk(Build(d))); }
  // The file's SPRT chunk.
  WadChunk Build(const kvd::DataFile& d) {
    kvd::Layout layout;
    image = kvd::Build(d, &layout);
    // The flag has to match the header's generation before the chunk is read, which is why it is
    // set here and not left to each test.
    LayoutGeneration2 = d.header.layoutGeneration >= 2;
    return test_chunk::Of(image, layout, "SPRT");
  }
  // A member rather than a local of Build, so the bytes outlive the call that returns the chunk.
  std::vector<uint8_t> image;
};

// One sprite is written once per table row and read back. The rows load one after another with no
// freeing in between, so the count of 3 checked each time also shows that a load replaces the
// previous table instead of adding to it.
TEST_F(SpriteChunkTest, RecordFormsMasksAndNineSliceRoundTrip) {
  struct Case {
    uint32_t generation;
    int32_t recordVersion;  // 0 short form
    kvd::Sprite::Masks masks;
    bool nineSlice;
    int32_t frames, maskCount;
    // False only for the shared form; a sprite stored with no masks at all still reads back as
    // separate.
    bool separate;
    // The sprite is written with 12.5 every time; rows expecting 30 are those whose speed does not
    // come back from the record.
    float speed;
    bool hasNineSlice;
  };
  using M = kvd::Sprite::Masks;
  const Case cases[] = {
      {1, 0, M::Separate, false, 3, 3, true, 30.0f, false},
      {1, 0, M::Shared, false, 3, 1, false, 30.0f, false},
      {1, 0, M::None, false, 3, 0, true, 30.0f, false},
      {2, 0, M::Separate, true, 3, 3, true, 30.0f, false},  // no speed or nine-slice in the short form
      {2, 3, M::Separate, true, 3, 3, true, 12.5f, true},
      {2, 3, M::Shared, false, 3, 1, false, 12.5f, false},
      {2, 2, M::Separate, true, 3, 3, true, 12.5f, false},  // version 2 has no nine-slice field
      {1, 3, M::Separate, true, 0, 0, true, 30.0f, false},  // the older extended form has no frames
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "generation " << c.generation << " version " << c.recordVersion
                                    << " masks " << int(c.masks));
    kvd::DataFile d;
    d.header.layoutGeneration = c.generation;
    kvd::Sprite s;
    s.name = "spr_disc";
    s.width = s.height = 10;
    // The radii shrink, so frame 0 alone sets the union box and the frames' masks differ near the
    // rim.
    s.frames = {Disc(10, 10, 5), Disc(10, 10, 3), Disc(10, 10, 1)};
    s.originX = 2;
    s.originY = 3;
    s.masks = c.masks;
    s.speed = 12.5f;
    s.speedType = 1;
    s.recordVersion = c.recordVersion;
    if (c.nineSlice) s.nineSlice = kvd::SpriteNineSlice{1, 2, 3, 4, true, {0, 1, 2, 3, 4}};
    // Empty slots on both sides: the first shows that a missing sprite still takes an index, the
    // last that it still counts.
    d.sprites = std::vector<std::optional<kvd::Sprite>>{std::nullopt, s, std::nullopt};
    Load(d);
    EXPECT_EQ(Sprite_Count(), 3);
    EXPECT_FALSE(Sprite_Exists(0));
    EXPECT_FALSE(Sprite_Exists(2));
    CSprite* sprite = Sprite_Get(1);
    ASSERT_NE(sprite, nullptr);
    EXPECT_STREQ(sprite->name, "spr_disc");
    EXPECT_EQ(Sprite_Find("spr_disc"), 1);
    EXPECT_EQ(sprite->index, 1);
    EXPECT_EQ(sprite->frameCount, c.frames);
    EXPECT_EQ(sprite->storedMaskCount, c.maskCount);
    EXPECT_EQ(sprite->maskCount, 0);  // no run-time masks: collisions read the stored ones
    EXPECT_EQ(sprite->separateMasks, c.separate);
    EXPECT_FLOAT_EQ(sprite->playbackSpeed, c.speed);
    EXPECT_EQ(sprite->nineSlice != nullptr, c.hasNineSlice);
    if (sprite->nineSlice) {
      EXPECT_EQ(sprite->nineSlice->left, 1);
      EXPECT_EQ(sprite->nineSlice->bottom, 4);
      EXPECT_TRUE(sprite->nineSlice->enabled);
      // The five modes are written as 0 to 4, each different, so a shifted or reordered read would
      // show up here.
      EXPECT_EQ(sprite->nineSlice->tileModes[4], 4);
    }
    EXPECT_TRUE(sprite->preciseMask);
    EXPECT_EQ(sprite->originX, 2);
    // The farthest corner (10, 10) from (2, 3): sqrt(64 + 49) = 10.6 -> 11.
    EXPECT_EQ(sprite->cullRadius, 11);
    if (c.frames > 0) {
      // The box is the union of the frames' opaque pixels (the widest disc).
      EXPECT_EQ(sprite->bboxLeft, 0);
      // Box edges are inclusive: ten columns run from 0 to 9.
      EXPECT_EQ(sprite->bboxRight, 9);
      // Frame -1 wraps round to the last of the three frames, so it must give the same entry as
      // frame 2.
      const SpriteFrameTexture t = sprite->GetFrameTexture(-1);
      ASSERT_NE(t.entry, nullptr);
      EXPECT_EQ(t.entry, sprite->GetFrameTexture(2).entry);
      EXPECT_EQ(t.entry->boundingWidth, 10);
    }
    if (c.maskCount > 0) {
      EXPECT_TRUE(sprite->MaskBitSet(5, 5, sprite->GetMaskBits(0)));
      // The corner's centre gives 20.25 + 20.25 = 40.5, beyond the radius squared of 25.
      EXPECT_FALSE(sprite->MaskBitSet(0, 0, sprite->GetMaskBits(0)));
      // Frame 1's disc is smaller: a pixel of frame 0's rim is solid there only with one shared
      // mask (the OR of all frames).
      EXPECT_EQ(sprite->MaskBitSet(1, 5, sprite->GetMaskBits(1)), !c.separate);
    }
  }
}

TEST_F(SpriteChunkTest, TrimmedFramesKeepTheirPlaceInTheUntrimmedFrame) {
  kvd::DataFile d;
  kvd::Sprite s;
  s.name = "spr_trim";
  s.width = s.height = 10;
  s.frames = {Disc(10, 10, 2)};
  s.trim = true;
  d.sprites = std::vector<std::optional<kvd::Sprite>>{s};
  Load(d);
  const TPageEntry* e = Sprite_Get(0)->GetFrameTexture(0).entry;
  ASSERT_NE(e, nullptr);
  // The disc covers pixels 3 to 6 each way, so the entry holds a 4 x 4 piece placed at (3, 3),
  // while the bounding size stays at the full 10 x 10.
  EXPECT_EQ(e->targetX, 3);
  EXPECT_EQ(e->targetY, 3);
  EXPECT_EQ(e->sourceWidth, 4);
  EXPECT_EQ(e->targetHeight, 4);
  EXPECT_EQ(e->boundingWidth, 10);
  EXPECT_EQ(e->boundingHeight, 10);
}

TEST_F(SpriteChunkTest, ManifestStripOfAHundredPixelsByThreeGivesThirtyThreePixelFrames) {
  // mkdtemp writes the final name over the X characters, so this must be a writable array.
  char folderTemplate[] = "/tmp/kv_sprite_strip_XXXXXX";
  ASSERT_NE(mkdtemp(folderTemplate), nullptr);
  const std::string folder = folderTemplate;
  std::vector<uint8_t> strip(100 * 8 * 4, 255);
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = 100;
  png.height = 8;
  png.format = PNG_FORMAT_RGBA;
  // A row stride of 0 tells libpng that the rows are tightly packed.
  ASSERT_TRUE(png_image_write_to_file(&png, (folder + "/strip.png").c_str(), 0, strip.data(), 0, nullptr));
  const std::string manifest = folder + "/game.json";
  const std::string text =
      R"({"sprites": [{"name": "spr_strip", "strip": {"file": "strip.png", "count": 3}, "origin": [16, 4],
          "collision": "rectangle", "masks": "none"}, null]})";
  ASSERT_TRUE(kvd::WriteFile(manifest, std::vector<uint8_t>(text.begin(), text.end())));
  kvd::DataFile d;
  std::string error;
  ASSERT_TRUE(kvd::LoadManifest(manifest, &d, &error)) << error;
  Load(d);
  std::system(("rm -rf " + folder).c_str());
  // The null in the manifest's list keeps its slot.
  ASSERT_EQ(Sprite_Count(), 2);
  const CSprite* sprite = Sprite_Get(0);
  ASSERT_NE(sprite, nullptr);
  // 100 / 3 rounds down to 33, which leaves one column of the strip unused.
  EXPECT_EQ(sprite->width, 33);
  EXPECT_EQ(sprite->height, 8);
  EXPECT_EQ(sprite->frameCount, 3);
  EXPECT_FALSE(sprite->preciseMask);
  EXPECT_EQ(sprite->maskCount, 0);
  EXPECT_EQ(sprite->originX, 16);
}

TEST_F(SpriteChunkTest, ARecordRunningPastTheFileFailsTheLoad) {
  kvd::DataFile d;
  kvd::Sprite s;
  s.name = "spr";
  s.width = s.height = 4;
  s.frames = {Disc(4, 4, 2)};
  d.sprites = std::vector<std::optional<kvd::Sprite>>{s};
  WadChunk chunk = Build(d);
  // The file ends inside the record's frame entries.
  chunk.imageSize = chunk.offset + chunk.length - 8;
  EXPECT_FALSE(Sprite_LoadChunk(chunk));
}

TEST_F(SpriteChunkTest, VectorRecordsReadTheirDataAndBadDataLeavesAnEmptySprite) {
  const vector_test::Shape square{{{0, 0, 8, 4}}, 0xFF00FF00u, false, 0, false};
  kvd::Sprite plain;
  plain.name = "spr_vector";
  plain.vector = vector_test::Build({square}, {{0, 1, 0}}, 8, 4);
  // Copied before its own vector data is built, so only the name, size, frames and data differ
  // from the plain sprite.
  kvd::Sprite paged = plain;  // version 8: the record lists the frames' page entries
  paged.name = "spr_paged";
  paged.width = paged.height = 4;
  paged.frames = {Disc(4, 4, 2)};
  paged.vector = vector_test::Build({square}, {{0, 1, 0}}, 8, 4, 8);
  kvd::Sprite broken = plain;
  broken.name = "spr_broken";
  broken.vector[8] = 0xFF;  // the item count's low byte: more items than the data holds
  kvd::Sprite after;
  after.name = "spr_after";
  after.width = after.height = 4;
  after.frames = {Disc(4, 4, 2)};
  kvd::DataFile d;
  // The broken record sits before a good one, to show that the reader finds the next record
  // whatever happened inside the bad one.
  d.sprites = std::vector<std::optional<kvd::Sprite>>{plain, paged, broken, after};
  Load(d);

  const CSprite* vector = Sprite_Get(0);
  ASSERT_NE(vector, nullptr);
  EXPECT_EQ(vector->kind, SPRITE_KIND_VECTOR);
  ASSERT_NE(vector->vector, nullptr);
  EXPECT_TRUE(vector->vectorFromDataFile);
  EXPECT_EQ(vector->frameCount, 1);
  EXPECT_EQ(vector->vector->itemCount, 1);
  EXPECT_EQ(vector->entryCount, 0) << "a version 6 record lists no page entries";

  const CSprite* withPages = Sprite_Get(1);
  ASSERT_NE(withPages->vector, nullptr);
  EXPECT_EQ(withPages->vector->version, 8);
  ASSERT_EQ(withPages->entryCount, 1);
  EXPECT_NE(withPages->frameEntries[0], nullptr);

  // The bad record keeps its slot and its vector kind but has no data and no frames, so code using
  // a vector sprite must allow for a null vector.
  const CSprite* empty = Sprite_Get(2);
  EXPECT_EQ(empty->kind, SPRITE_KIND_VECTOR);
  EXPECT_EQ(empty->vector, nullptr);
  EXPECT_EQ(empty->frameCount, 0);
  EXPECT_STREQ(Sprite_GetName(3), "spr_after") << "the records after a bad one still load";
  EXPECT_EQ(Sprite_Get(3)->frameCount, 1);
}

}  // namespace
