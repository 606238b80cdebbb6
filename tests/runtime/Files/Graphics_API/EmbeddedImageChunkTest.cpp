// Embedded images written by the builder and read by the runtime: names, their page entries in
// "TPAG" (remapped to texture indices like every entry), the lookup and the fallback texture.
#include <gtest/gtest.h>

#include <string>

#include "runtime/Files/Graphics_API/WinMetro/EmbeddedImages.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Runner/DataFileFixture.h"

namespace {

int32_t MakeEntry(const WadTextureRecord& record) {
  int32_t index = Texture_Alloc();
  g_TextureEntries[index]->inUse = 1;
  g_TextureEntries[index]->dataFileIndex = record.page;
  return index;
}

class EmbeddedImageChunkTest : public datafile_test::DataFileFixture {
 protected:
  EmbeddedImageChunkTest() {
    EmbeddedImage_InstallChunkReader();
    Wad_SetTextureCreator(MakeEntry);
  }
  ~EmbeddedImageChunkTest() override {
    EmbeddedImage_FreeAll();
    Texture_FreeAll();
  }
  static kvd::DataFile Images() {
    kvd::DataFile d;
    d.textures = std::vector<kvd::Texture>(2);
    for (kvd::Texture& t : *d.textures) t.external = true;
    d.pageEntries = std::vector<int16_t>{1, 0};
    d.embeddedImages = std::vector<kvd::EmbeddedImage>{
        {"pt_shape_disk", 0, {}}, {"kv_fallbacktexture_32", 1, {}}, {"nothing", -1, {}}};
    return d;
  }
};

TEST_F(EmbeddedImageChunkTest, ImagesRoundTripAndTheFallbackIsFound) {
  const int32_t runTime = Texture_Alloc();  // shifts the page textures to 1 and 2
  g_TextureEntries[runTime]->inUse = 1;
  Use(Images());
  ASSERT_TRUE(LoadBoth()) << Errors();
  ASSERT_EQ(g_EmbeddedImageCount, 3);
  const EmbeddedImage* disk = EmbeddedImage_Find("pt_shape_disk", false);
  ASSERT_NE(disk, nullptr);
  ASSERT_NE(disk->entry, nullptr);
  EXPECT_EQ(disk->entry->textureIndex, 2) << "page 1's texture";
  EXPECT_EQ(EmbeddedImage_Find("pt_shape", false), nullptr);
  EXPECT_EQ(EmbeddedImage_Find("shape", true), disk);
  EXPECT_EQ(EmbeddedImage_Find("nothing", false)->entry, nullptr);
  EXPECT_EQ(Texture_FallbackTexture(), 1);

  EmbeddedImage_FreeAll();
  EXPECT_EQ(Texture_FallbackTexture(), -1) << "forgotten with the table";
}

struct RaisedLoadError {
  std::string text;
};
void RaiseLoadError(const char* text) { throw RaisedLoadError{text}; }

// Each damage is refused with its reason, both when the error is reported and the reader returns
// and when it is raised out of the reader as the running program raises it; neither way keeps a
// table or loses the block read so far (the sanitizer build's leak check sees one that is lost).
TEST_F(EmbeddedImageChunkTest, DamagedChunksAreRefused) {
  Use(Images());
  const uint32_t embi = layout.PayloadOffset("EMBI");
  const struct {
    const char* what;
    uint32_t at, value;
    const char* expected;
  } cases[] = {
      {"another version", embi, 2, "version 2 is not 1"},
      {"negative count", embi + 4, 0xFFFFFFFF, "negative image count -1"},
      {"count beyond the chunk", embi + 4, 1000, "image offsets"},
      {"name outside the file", embi + 8, 0xFFFFFF00, "image name"},
      {"entry outside the file", embi + 12, DataFileSize - 4, "image page entry"},
      {"entry at an odd offset", embi + 12, 9, "odd offset 9"},
  };
  std::vector<uint8_t> intact(DataFileImage, DataFileImage + DataFileSize);
  for (const bool raise : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (raise ? ", raised" : ", reported"));
      UseBytes(intact);
      SetU32(c.at, c.value);
      datafile_test::CapturedErrors().clear();
      std::string raised;
      if (raise) Error_SetHandler(RaiseLoadError);
      try {
        EXPECT_FALSE(LoadBoth());
      } catch (const RaisedLoadError& error) {
        raised = error.text;
      }
      Error_SetHandler(datafile_test::CaptureError);
      const std::string errors = raise ? raised : Errors();
      EXPECT_NE(errors.find(c.expected), std::string::npos) << errors;
      EXPECT_EQ(g_EmbeddedImageCount, 0);
      EmbeddedImage_FreeAll();  // as the next load's reset, or shutdown, does
      Wad_Free();
      Texture_FreeAll();
    }
  }
}

}  // namespace
