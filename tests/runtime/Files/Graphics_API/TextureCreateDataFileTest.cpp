// The data file's pages as textures: a builder-made file loads with one entry per page, sized
// and tagged from its record; external pages stay placeholders until the load manager reads
// them; bad page data fails the load with its reason.
#include <png.h>

#include <filesystem>

#include "ImageTestEncoders.h"
#include "runtime/Files/Graphics_API/TexturePageDecoders.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureGroup.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureLoadManager.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/IO/LoadSaveDirectories.h"
#include "runtime/Files/Runner/DataFileFixture.h"

namespace {

namespace fs = std::filesystem;

// Builds an uncompressed page: a 16-byte header of four 32-bit words, then pixels of two bytes for
// depth 1 and four bytes otherwise. RawPage(4, 4, 0) is 16 + 4 * 4 * 4 = 80 bytes. The width is
// widened to size_t first so that the product is not computed in 32 bits.
std::vector<uint8_t> RawPage(uint32_t width, uint32_t height, uint32_t depth) {
  const size_t bytesPerPixel = depth == 1 ? 2 : 4;
  std::vector<uint8_t> data(16 + size_t(width) * height * bytesPerPixel, 0xFF);
  const uint32_t header[4] = {0x20574152, width, height, depth};
  std::memcpy(data.data(), header, 16);
  return data;
}

// Describes a page stored in the data file. The mip count travels in keptValue and comes back as
// the entry's mipLevels after the load.
kvd::Texture Page(std::vector<uint8_t> data, uint32_t groupPage = 0, uint32_t mips = 0) {
  kvd::Texture t;
  t.data = std::move(data);
  t.group = groupPage;
  t.keptValue = mips;
  return t;
}

// Describes a page whose pixels live outside the data file. It has no data, so the size in the
// record is all the loader has to go by.
kvd::Texture ExternalPage(int16_t width, int16_t height, uint32_t groupPage) {
  kvd::Texture t;
  t.external = true;
  t.width = width;
  t.height = height;
  t.group = groupPage;
  return t;
}

// Fixture that loads data files with the real page decoders installed. The hooks are saved before
// the installation changes them and put back last, after the groups and textures have been freed.
class TextureCreateDataFileTest : public datafile_test::DataFileFixture {
 protected:
  TextureCreateDataFileTest() {
    savedHooks = g_GraphicsHooks;
    TexturePageDecoders_InstallHooks();
    Texture_InstallDataFileCreator();
  }
  ~TextureCreateDataFileTest() override {
    TextureGroup_FreeAll();
    Texture_FreeAll();
    g_GraphicsHooks = savedHooks;
  }

  // The entry made for data-file page `page`.
  static const TextureEntry* EntryOfPage(uint32_t page) {
    // Pages the load did not list give null, so a failed load shows up as a failed assertion
    // instead of a read past the list.
    if (page >= g_WadTexturePageCount) return nullptr;
    return Texture_Find(g_WadTexturePages[page]);
  }

  GraphicsHooks savedHooks;
};

TEST_F(TextureCreateDataFileTest, EveryPageBecomesATextureSizedAndTaggedFromItsRecord) {
  // Takes a table entry before the load, so page numbers and texture indices do not coincide and
  // code that confuses the two fails.
  const int32_t runTime = Texture_CreateFromData(nullptr, 0, 0);  // shifts the page textures
  const imagetest::Bytes rgba(5 * 3 * 4, 0x80);
  kvd::DataFile d;
  // One page for each way in: raw 32-bit with mips, PNG, external, and raw 16-bit. The first three
  // carry distinct group pages, so a value taken from the wrong record is noticed.
  d.textures = std::vector<kvd::Texture>{
      Page(RawPage(4, 2, 0), 3, 2),
      Page(imagetest::EncodePng(5, 3, PNG_COLOR_TYPE_RGBA, 8, rgba), 1),
      ExternalPage(64, 32, 7),
      Page(RawPage(2, 2, 1)),
  };
  d.pageEntries = std::vector<int16_t>{2, 0};
  Use(d);
  ASSERT_TRUE(LoadBoth()) << Errors();
  ASSERT_EQ(g_WadTexturePageCount, 4u);

  struct Expect {
    int width, height, pageWidth, groupPage, mips;
    bool hasPage;
  };
  // Rows follow the order of the pages above. The external page has its size from the record but
  // no page object, and the page width equals the image width in each row.
  const Expect expected[] = {{4, 2, 4, 3, 2, true},
                             {5, 3, 5, 1, 0, true},
                             {64, 32, 64, 7, 0, false},
                             {2, 2, 2, 0, 0, true}};
  for (uint32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Expect& x = expected[i];
    const TextureEntry* e = EntryOfPage(i);
    ASSERT_NE(e, nullptr);
    EXPECT_NE(g_WadTexturePages[i], runTime);
    EXPECT_EQ(e->dataFileIndex, int32_t(i));
    EXPECT_EQ(e->groupPage, x.groupPage);
    EXPECT_EQ(e->mipLevels, x.mips);
    EXPECT_EQ(e->width, x.width);
    EXPECT_EQ(e->height, x.height);
    EXPECT_EQ(e->pageWidth, x.pageWidth);
    EXPECT_FLOAT_EQ(e->reciprocalWidth, 1.0f / float(x.pageWidth));
    EXPECT_EQ(e->page != nullptr, x.hasPage);
    // The external page has no page object yet, so the back reference is checked only where one
    // exists.
    if (e->page) {
      EXPECT_EQ(e->page->textureIndex, g_WadTexturePages[i]);
    }
  }
  // Depth 1 in the raw header selects the 16-bit kind.
  EXPECT_EQ(EntryOfPage(3)->page->kind, kPageKindB5G6R5);
  // The mip-level count limits the page's chain and marks it for mipmaps; 0 leaves it unmarked.
  EXPECT_EQ(EntryOfPage(0)->page->mipLimit, 2);
  EXPECT_TRUE(EntryOfPage(0)->page->flags & kPageMipmaps);
  EXPECT_FALSE(EntryOfPage(1)->page->flags & kPageMipmaps);
}

TEST_F(TextureCreateDataFileTest, FreeingAPageTextureKeepsItsEntry) {
  kvd::DataFile d;
  d.textures = std::vector<kvd::Texture>{Page(RawPage(4, 4, 0))};
  Use(d);
  ASSERT_TRUE(LoadBoth()) << Errors();
  const int32_t index = g_WadTexturePages[0];
  // Freeing releases the page only. The entry keeps its data-file index, so the texture can still
  // be traced to page 0 of the file.
  Texture_Free(index);
  const TextureEntry* e = Texture_Find(index);
  ASSERT_NE(e, nullptr) << "a data-file texture stays in use";
  EXPECT_EQ(e->page, nullptr);
  EXPECT_EQ(e->dataFileIndex, 0);
  // Creating another texture right after the free shows that the slot was not handed out again.
  EXPECT_NE(Texture_CreateFromData(nullptr, 0, 0), index) << "its entry is never reused";
}

TEST_F(TextureCreateDataFileTest, BadPageDataFailsTheLoadNamingThePage) {
  std::vector<uint8_t> shortRaw = RawPage(4, 4, 0);
  // A 4 x 4 page of 32-bit pixels takes 16 + 64 = 80 bytes. Dropping one leaves the 79 that the
  // expected message names.
  shortRaw.resize(shortRaw.size() - 1);
  std::vector<uint8_t> badPng =
      imagetest::EncodePng(2, 2, PNG_COLOR_TYPE_RGBA, 8, imagetest::Bytes(16, 1));
  // A PNG starts with 8 signature bytes and the 4-byte length of its first chunk, so offset 12 is
  // the first letter of that chunk's name.
  badPng[12] = 'X';  // the header chunk's name: libpng refuses the file
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
    const char* reason;
  };
  // Each input breaks at a later stage than the one before where possible: no known format, fewer
  // bytes than a magic word, 8 of the 16 header bytes, missing pixels, an empty dimension, and a
  // PNG whose size cannot be read.
  const Case cases[] = {
      {"unknown format", {'J', 'U', 'N', 'K', 1, 2, 3, 4}, "of no page format"},
      {"three bytes", {'R', 'A', 'W'}, "too few"},
      {"cut header", {'R', 'A', 'W', ' ', 4, 0, 0, 0}, "header is cut short"},
      {"short pixels", shortRaw, "needs 80 bytes, 79 are there"},
      {"zero size", RawPage(0, 4, 0), "0 x 4"},
      {"broken png", badPng, "size cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    datafile_test::CapturedErrors().clear();
    kvd::DataFile d;
    // A good page comes first, so the error must name page 1 and exactly one page must be listed
    // when the load stops.
    d.textures = std::vector<kvd::Texture>{Page(RawPage(2, 2, 0)), Page(c.data)};
    Use(d);
    // The first pass accepts the file; the page data is judged only in the chunk pass.
    EXPECT_TRUE(PrePass()) << Errors();
    EXPECT_FALSE(ChunkPass());
    const std::string errors = Errors();
    EXPECT_NE(errors.find("TXTR: texture page 1: "), std::string::npos) << errors;
    EXPECT_NE(errors.find(c.reason), std::string::npos) << errors;
    EXPECT_EQ(g_WadTexturePageCount, 1u) << "only the pages made before it are listed";
    // The good page of this round was created before the failure, so it is freed before the next
    // file is loaded.
    Texture_FreeAll();
  }
}

// An external page of a page-by-page group, read from the save area when it is asked for.
class TextureCreateExternalPageTest : public TextureCreateDataFileTest {
 protected:
  // Points both the save area and the bundle directory at one scratch folder, emptied first in
  // case an earlier run left files there. The base constructor has already installed the decoders
  // and the page creator.
  TextureCreateExternalPageTest() {
    folder = fs::temp_directory_path() / "kv_texture_create_external";
    fs::remove_all(folder);
    fs::create_directories(folder / "groups");
    const std::string path = folder.string() + "/";
    LoadSave_OverrideSaveArea(path.c_str());
    LoadSave_OverrideBundleDirectory(path.c_str());
    TextureGroup_InstallChunkReader();
    g_TextureLoadManager.Init();
  }
  // Runs before the base destructor, so the load manager is shut down while the texture and group
  // tables still exist. The folder is deleted once the overrides no longer point to it.
  ~TextureCreateExternalPageTest() override {
    g_TextureLoadManager.FreeAll();
    LoadSave_OverrideSaveArea(nullptr);
    LoadSave_OverrideBundleDirectory(nullptr);
    fs::remove_all(folder);
  }
  fs::path folder;
};

TEST_F(TextureCreateExternalPageTest, PlaceholderUntilTheLoadManagerReadsItsFile) {
  kvd::DataFile d;
  d.textures = std::vector<kvd::Texture>{Page(RawPage(2, 2, 0)), ExternalPage(8, 4, 0)};
  // The group lists page 1 as its only texture, with directory "groups" and extension ".kvtex".
  // With group page 0 this gives the file groups/level_0.kvtex written below.
  d.textureGroups =
      std::vector<kvd::TextureGroup>{{"level", "groups", ".kvtex", 2, {1}, {}, {}, {}}};
  Use(d);
  ASSERT_TRUE(LoadBoth()) << Errors();
  const int32_t index = g_WadTexturePages[1];
  const TextureEntry* e = Texture_Find(index);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->page, nullptr) << "no page until it is read";
  EXPECT_EQ(e->group, 0);
  EXPECT_EQ(e->groupPage, 0);

  // Written only after the data file has loaded, so the placeholder cannot have come from it. Its
  // 16 x 8 differs from the record's 8 x 4, which shows whose size the entry holds afterwards.
  ASSERT_TRUE(kvd::WriteFile((folder / "groups" / "level_0.kvtex").string(), RawPage(16, 8, 0)));
  EXPECT_TRUE(Texture_RequestLoad(index, false, true, true, false)) << "a synchronous load";
  e = Texture_Find(index);
  ASSERT_NE(e->page, nullptr);
  // Not borrowed: the entry has a page of its own now, not one lent to it while it waits.
  EXPECT_EQ(e->borrowed, 0);
  EXPECT_EQ(e->page->textureIndex, index);
  EXPECT_EQ(e->width, 16) << "the file's size replaces the record's";
  EXPECT_EQ(e->pageHeight, 8);
  EXPECT_EQ(e->dataFileIndex, 1);
}

}  // namespace
