// The container, the header and the chunk dispatch, on files made by the builder.
#include <cmath>

#include "runtime/Files/Runner/DataFileBlobs.h"
#include "runtime/Files/Runner/DataFileFixture.h"

using datafile_test::DataFileFixture;
using datafile_test::SmallGame;

namespace {

// Counts the calls of CountSpriteRead whatever chunk it is registered for, AGRP included. Tests
// set it to 0 before the load they measure.
int g_SpriteReads = 0;
int g_Resets = 0;
int g_Finishes = 0;
// Returns true so that the chunk counts as read and the load goes on.
bool CountSpriteRead(const WadChunk&) { return ++g_SpriteReads, true; }
void CountReset() { ++g_Resets; }
void CountFinish() { ++g_Finishes; }

kvd::RawChunk Raw(const char* tag, std::vector<uint8_t> payload) {
  return {tag, std::move(payload)};
}

}  // namespace

TEST_F(DataFileFixture, RoundTripOfHeaderScriptsAndLists) {
  kvd::DataFile d = SmallGame();
  d.header.configName = "Steam";
  d.header.gameId = 4242;
  d.header.windowWidth = 1920;
  d.header.windowHeight = 1080;
  d.header.lastInstanceId = 100123;
  d.header.lastTileId = 10000456;
  // Bits 57 and 2: one in each half of the 64-bit mask, so reading only 32 bits would lose one of
  // them.
  d.header.featureMask = 0x0200000000000004ull;
  d.globalInit = std::vector<int32_t>{1, 0};
  d.gameEnd = std::vector<int32_t>{1};
  d.features = std::vector<std::string>{"layers", "sequences"};
  // The scripts of the small game use code indexes 0 and 1, so two code records are given, even
  // though both are empty.
  d.code = std::vector<kvd::Code>{{"ksl_Script_roll", {}}, {"ksl_Script_hit", {}}};
  Use(d);
  ASSERT_TRUE(LoadBoth()) << Errors();

  EXPECT_STREQ(g_WadHeader.configName, "Steam");
  EXPECT_STREQ(g_WadHeader.gameName, "dice");
  EXPECT_STREQ(g_WadHeader.displayName, "Dice Battles");
  EXPECT_EQ(g_WadHeader.gameId, 4242);
  EXPECT_EQ(g_WadHeader.lastInstanceId, 100123u);
  EXPECT_EQ(g_WadHeader.lastTileId, 10000456u);
  EXPECT_EQ(WindowWidth, 1920);
  EXPECT_EQ(WindowHeight, 1080);
  EXPECT_EQ(FeatureMask, 0x0200000000000004ull);
  EXPECT_TRUE(LayoutGeneration2);
  EXPECT_TRUE(CodeFormat15);
  ASSERT_EQ(g_WadHeader.roomOrderCount, 3u);
  EXPECT_EQ(Wad_RoomOrderEntry(0), 2);
  EXPECT_EQ(Wad_RoomOrderEntry(2), 1);

  // The count is that of slots, gaps included: slot 1 holds no script, and code walking the table
  // must expect a null there.
  ASSERT_EQ(Script_Count(), 3);
  EXPECT_STREQ(Script_Get(0)->name, "ksl_Script_roll");
  EXPECT_EQ(Script_Get(1), nullptr);
  EXPECT_EQ(g_Scripts.names[1], nullptr);
  // Slot and code index are separate numbers: the script in slot 2 runs code 1, because the gap
  // takes up a slot but no code.
  EXPECT_EQ(Script_Get(2)->codeIndex, 1);
  EXPECT_STREQ(g_Scripts.names[2], "ksl_Script_hit");
  EXPECT_NE(g_Scripts.names[2], Script_Get(2)->name);  // the table keeps its own copy
  EXPECT_EQ(Script_FindExact("ksl_Script_hit"), 2);
  // The lookup takes the full stored name; the part after the prefix finds nothing.
  EXPECT_EQ(Script_FindExact("hit"), -1);

  ASSERT_EQ(g_Scripts.globalInitCount, 2u);
  // The file's order, 1 before 0, is kept and not sorted.
  EXPECT_EQ(Script_GlobalInitIndex(0), 1);
  ASSERT_EQ(g_WadDirectories.gameEndCount, 1u);
  EXPECT_EQ(Wad_GameEndScript(0), 1);
  ASSERT_EQ(g_WadDirectories.featureCount, 2u);
  EXPECT_STREQ(g_WadDirectories.features[1], "sequences");
  EXPECT_GT(g_DataStrings.count, 0u);
}

TEST_F(DataFileFixture, TwoScriptsOfOneNameAreFoundAtTheHigherSlot) {
  kvd::DataFile d = SmallGame();
  d.scripts = std::vector<kvd::Script>{{"ksl_Script_same", 0}, {"ksl_Script_same", 1}};
  Use(d);
  ASSERT_TRUE(LoadBoth()) << Errors();
  // Both scripts stay in the table with their own code; only the lookup by name has to choose, and
  // the later slot wins.
  EXPECT_EQ(Script_FindExact("ksl_Script_same"), 1);
}

TEST_F(DataFileFixture, FormatVersionDecidesWhichHeaderFieldsExist) {
  struct Case {
    uint32_t fv;
    uint32_t layoutGeneration;
    bool windowRead;
    bool displayRead;
    bool maskRead;
    bool codeFormat15;
  };
  // The layout generation is a header field of its own, so each case gives one to suit its format
  // version. The cases lie on both sides of the steps: the window size comes in at 8, the mask at
  // 12 and the new code format at 15.
  const Case cases[] = {
      {7, 1, false, false, false, false}, {8, 1, true, false, false, false},
      {10, 2, true, true, false, false},  {11, 2, true, true, false, false},
      {12, 2, true, true, true, false},   {14, 2, true, true, true, false},
      {15, 2, true, true, true, true},    {17, 3, true, true, true, true},
  };
  for (const Case& c : cases) {
    // Set to values the header does not have, so a size that was not read shows up as 1024 by 768
    // and not as a leftover of the case before.
    WindowWidth = 1024;
    WindowHeight = 768;
    kvd::DataFile d = SmallGame();
    d.header.formatVersion = c.fv;
    d.header.layoutGeneration = c.layoutGeneration;
    d.header.windowWidth = 800;
    d.header.windowHeight = 600;
    d.header.featureMask = 0x4;
    Use(d);
    ASSERT_TRUE(LoadBoth()) << "fv " << c.fv << " " << Errors();
    EXPECT_EQ(WindowWidth, c.windowRead ? 800 : 1024) << c.fv;
    EXPECT_EQ(WindowHeight, c.windowRead ? 600 : 768) << c.fv;
    EXPECT_STREQ(g_WadHeader.displayName, c.displayRead ? "Dice Battles" : "Made with Kilnworks")
        << c.fv;
    // Without a mask in the header all bits are set, so every feature counts as present, not
    // absent.
    EXPECT_EQ(FeatureMask, c.maskRead ? 0x4ull : ~0ull) << c.fv;
    EXPECT_EQ(CodeFormat15, c.codeFormat15) << c.fv;
    // True for later generations as well, as the case with generation 3 shows.
    EXPECT_EQ(LayoutGeneration2, c.layoutGeneration >= 2) << c.fv;
  }
}

// The game speed after the room order sets the game-speed clock; a header that ends at its room
// order runs at the default rate, and a rate that would leave the game unpaced is refused.
TEST_F(DataFileFixture, HeaderGameSpeedSetsTheGameSpeedClock) {
  constexpr double kNone = -1e300;  // the header ends at its room order
  const struct {
    double written;
    bool loads;
    double fps;
  } cases[] = {{30, true, 30}, {59.94, true, 59.94}, {kNone, true, 60}, {0, false, 0},
               {-5, false, 0}, {std::nan(""), false, 0}, {2e6, false, 0}};
  for (const auto& c : cases) {
    datafile_test::CapturedErrors().clear();
    // Cleared for each case, so that a speed set by an earlier one cannot pass for this one's.
    g_GameSpeed = GameSpeed{};
    Use(SmallGame());
    const uint32_t header = layout.PayloadOffset("GEN8");
    // Behind the room order's count word (4 bytes) and its three entries of 4 bytes each, so 16
    // bytes after the field.
    const uint32_t speedAt = header + WadHeaderField::RoomOrder + 4 + 3 * 4;
    if (c.written == kNone) {
      // With a count of 5 instead of 3, the two extra entries cover exactly the 8 bytes of the
      // speed. The chunk keeps its length but has nothing left after the room order, so the
      // default of 60 applies.
      SetU32(header + WadHeaderField::RoomOrder, 5);  // the room order takes the speed's 8 bytes
    } else {
      // Copied bytewise because the offset need not be aligned for a double. NaN arrives here as
      // well, since it equals nothing.
      std::memcpy(DataFileImage + speedAt, &c.written, 8);
    }
    // The header is read in the pre-pass, so the chunk pass is not needed to see the speed set or
    // refused.
    EXPECT_EQ(PrePass(), c.loads) << c.written << " " << Errors();
    if (c.loads) {
      EXPECT_DOUBLE_EQ(g_WadHeader.gameSpeed, c.fps) << c.written;
      EXPECT_DOUBLE_EQ(g_GameSpeed.fps, c.fps) << c.written;
    } else {
      EXPECT_NE(Errors().find("game speed"), std::string::npos) << Errors();
    }
  }
}

TEST_F(DataFileFixture, NamesTheFileLeavesOutTakeTheirDefaults) {
  kvd::DataFile d = SmallGame();
  d.header.displayName.reset();
  Use(d);
  ASSERT_TRUE(LoadBoth()) << Errors();
  // Only the display name is taken out above; the small game sets no configuration name to begin
  // with.
  EXPECT_STREQ(g_WadHeader.configName, "Default");
  EXPECT_STREQ(g_WadHeader.displayName, "Made with Kilnworks");
}

TEST_F(DataFileFixture, InAWindowClearsTheFullscreenBit) {
  kvd::DataFile d = SmallGame();
  d.header.windowFlags = WAD_FLAG_FULLSCREEN | WAD_FLAG_NO_CAPTION | WAD_FLAG_STORE_BUILD;
  Use(d);
  ASSERT_TRUE(LoadBoth());
  // Without the launch setting the flags reach the window just as the file has them.
  EXPECT_EQ(WindowFlags, WAD_FLAG_FULLSCREEN | WAD_FLAG_NO_CAPTION | WAD_FLAG_STORE_BUILD);
  EXPECT_TRUE(g_WadHeader.storeBuild);

  g_WadLaunchSettings.inAWindow = true;
  Use(d);
  ASSERT_TRUE(LoadBoth());
  // Only the fullscreen bit goes; the others must stay, as they have nothing to do with the
  // window's size.
  EXPECT_EQ(WindowFlags, WAD_FLAG_NO_CAPTION | WAD_FLAG_STORE_BUILD);
}

TEST_F(DataFileFixture, FormSizeOneShortIsRefusedByBothPasses) {
  Use(SmallGame());
  // The size follows the 4-byte tag at the start of the file. One less than the true value no
  // longer agrees with the length of the data, which is enough to refuse it.
  uint32_t formSize = U32(4);
  SetU32(4, formSize - 1);
  std::string expected = "Error attempting to load wad file with unexpected size " +
                         std::to_string(DataFileSize) + " szFORM " + std::to_string(formSize - 1) +
                         "\n";
  EXPECT_FALSE(PrePass());
  ASSERT_EQ(datafile_test::CapturedErrors().size(), 1u);
  EXPECT_EQ(datafile_test::CapturedErrors()[0], expected);
  // The chunk pass reads nothing and does not report success.
  EXPECT_FALSE(ChunkPass());
  // No script was registered, so the size is checked before any chunk reader runs.
  EXPECT_EQ(Script_Count(), 0);
  EXPECT_EQ(datafile_test::CapturedErrors().back(), expected);
}

TEST_F(DataFileFixture, UnknownTagFailsTheLoadAfterEveryChunkWasRead) {
  kvd::DataFile d = SmallGame();
  d.extraChunks = {Raw("QQQQ", {1, 2, 3, 4})};
  d.features = std::vector<std::string>{"after"};  // written before the extra chunk
  Use(d);
  // The pre-pass lets tags it does not know go by; only the chunk pass fails because of them.
  ASSERT_TRUE(PrePass()) << Errors();
  // The failure comes at the end, so the tables are filled although the result is false. A caller
  // has to go by the result and not by what was loaded.
  EXPECT_FALSE(ChunkPass());
  EXPECT_EQ(Script_Count(), 3);
  EXPECT_EQ(g_WadDirectories.featureCount, 1u);
  EXPECT_EQ(Errors(), "");  // an unknown chunk is logged, not reported as bad data
}

TEST_F(DataFileFixture, HeaderTagsOfThePrePassAreUnknownToTheChunkPass) {
  kvd::DataFile d = SmallGame();
  d.extraChunks = {Raw("GENL", std::vector<uint8_t>(WAD_HEADER_MIN_LENGTH, 0))};
  Use(d);
  EXPECT_TRUE(PrePass()) << Errors();
  // A tag that the pre-pass lets through gets no exemption here: it fails the load just as QQQQ
  // does.
  EXPECT_FALSE(ChunkPass());
}

TEST_F(DataFileFixture, ZeroLengthChunkIsSkippedWithoutItsReader) {
  Wad_RegisterChunkReader(WadPass::ChunkPass, Wad_Tag("SPRT"), CountSpriteRead);
  g_SpriteReads = 0;
  kvd::DataFile d = SmallGame();
  // Two chunks of the same tag, one empty and one of 4 bytes: only the second may reach the
  // reader, which gives the count of 1.
  d.extraChunks = {Raw("SPRT", {}), Raw("SPRT", {0, 0, 0, 0})};
  Use(d);
  ASSERT_TRUE(LoadBoth()) << Errors();
  EXPECT_EQ(g_SpriteReads, 1);
}

TEST_F(DataFileFixture, RegisteredHooksRunOncePerChunkPass) {
  // Registered with no reader, so only the reset and finish hooks are under test; the file needs
  // no ROOM chunk for them to run.
  Wad_RegisterChunkReader(WadPass::ChunkPass, Wad_Tag("ROOM"), nullptr, CountReset, CountFinish);
  g_Resets = g_Finishes = 0;
  Use(SmallGame());
  ASSERT_TRUE(LoadBoth());
  EXPECT_EQ(g_Resets, 1);
  EXPECT_EQ(g_Finishes, 1);
  EXPECT_EQ(Script_Count(), 3);  // the loader's own hooks (the script table's reset) still run
}

TEST_F(DataFileFixture, AssetChunksOfOtherSubsystemsAreKnownBeforeTheirReadersExist) {
  kvd::DataFile d = SmallGame();
  // Unlike QQQQ above, these tags must not fail the load even though nothing here reads their
  // contents.
  for (const char* tag : {"FEDS", "ROOM", "EMBI",
                          "TGIN", "DAFL", "HELP", "RASP", "PSPS", "STAT", "NINE"}) {
    d.extraChunks.push_back(Raw(tag, {7, 7, 7, 7}));
  }
  Use(d);
  EXPECT_TRUE(LoadBoth()) << Errors();
}

TEST_F(DataFileFixture, AudioGroupsAreReadOnlyWhenTheOptionsEnableThem) {
  Wad_RegisterChunkReader(WadPass::ChunkPass, Wad_Tag("AGRP"), CountSpriteRead);
  for (bool enabled : {false, true}) {
    g_SpriteReads = 0;
    kvd::DataFile d = SmallGame();
    // Sets the whole word, so any other option bits of the small game are cleared too.
    d.options->flags = enabled ? uint64_t(1) << WadOptionBit::AudioGroups : 0;
    d.extraChunks = {Raw("AGRP", {1, 0, 0, 0})};
    Use(d);
    ASSERT_TRUE(LoadBoth()) << Errors();
    // With the bit off the chunk is passed over without an error, so the load succeeds either way
    // and only the count tells the cases apart.
    EXPECT_EQ(g_SpriteReads, enabled ? 1 : 0);
  }
}

TEST_F(DataFileFixture, TexturePagesAreCreatedAndPageEntriesRemapped) {
  // The handles differ from the page numbers on purpose: pages 0 and 1 become 300 and 310, so an
  // entry that was not remapped is easy to tell.
  Wad_SetTextureCreator([](const WadTextureRecord& r) { return 300 + r.page * 10; });
  kvd::DataFile d = SmallGame();
  kvd::Texture page;
  page.data = {1, 2, 3, 4, 5};
  page.width = 256;
  page.height = 128;
  page.group = 3;
  kvd::Texture outside;
  outside.external = true;
  d.textures = std::vector<kvd::Texture>{page, outside};
  // Entries name pages by index: 1 turns into 310, 0 into 300, and 7 has no page in a table of
  // two.
  d.pageEntries = std::vector<int16_t>{1, 0, 7};
  Use(d);
  ASSERT_TRUE(LoadBoth()) << Errors();
  // The external page counts as well and gets its handle from the creator like the other.
  ASSERT_EQ(g_WadTexturePageCount, 2u);
  EXPECT_EQ(g_WadTexturePages[0], 300);
  EXPECT_EQ(g_WadTexturePages[1], 310);
  uint32_t tpag = layout.PayloadOffset("TPAG");
  // The chunk's table gives the offset of each entry's record, and the page is a 16-bit field
  // inside that record. It is read from the loaded image because the remapping is done in place.
  auto pageOf = [&](uint32_t entry) {
    int16_t v;
    std::memcpy(&v, DataFileImage + U32(tpag + 4 + entry * 4) + WAD_PAGE_ENTRY_PAGE, 2);
    return v;
  };
  EXPECT_EQ(pageOf(0), 310);
  EXPECT_EQ(pageOf(1), 300);
  EXPECT_EQ(pageOf(2), 7);  // out of range: left as it was
}

TEST_F(DataFileFixture, TextureRecordsReachTheCreatorIntact) {
  // Static, so that the creator can reach it without a capture. There is one place for each of the
  // two pages, and the creator does not check the index.
  static WadTextureRecord seen[2];
  Wad_SetTextureCreator([](const WadTextureRecord& r) { return seen[r.page] = r, r.page; });
  kvd::DataFile d = SmallGame();
  kvd::Texture page;
  page.data = {9, 8, 7};
  page.width = 64;
  page.height = 32;
  page.group = 5;
  page.flags = 1;
  page.keptValue = 77;
  kvd::Texture outside;
  outside.external = true;
  d.textures = std::vector<kvd::Texture>{page, outside};
  Use(d);
  ASSERT_TRUE(LoadBoth()) << Errors();
  EXPECT_EQ(seen[0].width, 64);
  EXPECT_EQ(seen[0].height, 32);
  EXPECT_EQ(seen[0].groupIndex, 5u);
  EXPECT_EQ(seen[0].flags, 1u);
  EXPECT_EQ(seen[0].keptValue, 77u);
  ASSERT_EQ(seen[0].dataSize, 3u);
  ASSERT_NE(seen[0].dataOffset, 0u);
  uint8_t bytes[3] = {};
  // The record carries an offset and not a pointer, so the page's bytes have to be fetched through
  // the blob reader.
  ASSERT_TRUE(WadBlob_Read(seen[0].dataOffset, 3, bytes));
  EXPECT_EQ(bytes[2], 7);
  // An external page has no data in this file, and offset 0 marks that; code using the record has
  // to test for it before reading.
  EXPECT_EQ(seen[1].dataOffset, 0u);
}
