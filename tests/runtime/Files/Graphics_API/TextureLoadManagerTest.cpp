// The texture load manager: group and page requests loading page files from the group's folder
// through the file layer, synchronously and one step per frame (with reads on workers), the
// substitute pages lent while a texture loads, cancelling, and unloading.
#include <gtest/gtest.h>

#include <climits>

#include "runtime/Files/Graphics_API/TextureLoadTestFixture.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureQuad.h"

namespace {

// Runs the global texture load manager against the fixture's three groups and their small page
// files. A load either finishes inside the call or stays queued and moves on only when Update is
// called, so the tests step Update until the request counts reach zero before they look at pages.
// OwnPage leaves out lent pages, which separates a real load from a substitute. Later steps in a
// test build on the files, pages and requests that earlier ones left behind, so their order
// matters.
TEST_F(TextureLoadTest, DrawingAWholeGroupTextureMakesOneGroupRequestThatLoadsTheGroup) {
  TextureLoadManager& m = g_TextureLoadManager;
  EXPECT_FALSE(Texture_RequestLoad(level0, false, false, false, true));
  EXPECT_EQ(m.GroupRequestCount(), 1);
  EXPECT_EQ(m.PageRequestCount(), 2) << "one page request per texture of the group";
  EXPECT_FALSE(Texture_DrawExt(level1, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1)) << "still loading";
  EXPECT_EQ(m.GroupRequestCount(), 1) << "further draws make no more requests";
  EXPECT_EQ(TextureGroup_GetStatus(0), TextureGroupLoading);

  // The cap of ten frames turns a stuck request into a failed expectation below instead of an
  // endless loop.
  for (int frame = 0; frame < 10 && m.PageRequestCount() > 0; ++frame) m.Update();
  EXPECT_EQ(m.PageRequestCount(), 0);
  ASSERT_NE(OwnPage(level0), nullptr);
  ASSERT_NE(OwnPage(level1), nullptr);
  const TextureEntry* e = Texture_Find(level0);
  // The placeholder entry starts as 1 x 1, so 4 x 2 can only come from the page file, and 1 / 4
  // gives the reciprocal 0.25.
  EXPECT_EQ(e->width, 4);
  EXPECT_EQ(e->height, 2);
  EXPECT_FLOAT_EQ(e->reciprocalWidth, 0.25f);
  EXPECT_EQ(OwnPage(level0)->textureIndex, level0);
  EXPECT_TRUE(g_TextureGroups[0].loaded);
  EXPECT_EQ(TextureGroup_GetStatus(0), TextureGroupLoaded);
  EXPECT_TRUE(Texture_RequestLoad(level0, false, false, false, true));
  EXPECT_TRUE(debug.Has("Loaded texture - groups/level_0.kvtex - ")) << debug.text;
}

TEST_F(TextureLoadTest, ExplicitModeLoadsOnlyWhenForcedAndSynchronousRequestsRunThrough) {
  TextureLoadManager& m = g_TextureLoadManager;
  m.automaticLoading = false;
  EXPECT_FALSE(Texture_RequestLoad(single, false, false, false, true));
  EXPECT_EQ(m.PageRequestCount(), 0) << "a non-internal texture is not requested by drawing";
  // Only the second argument differs from the refused call above, and that alone turns the answer
  // to true.
  EXPECT_TRUE(Texture_RequestLoad(single, true, false, false, true)) << "accepting pending";

  EXPECT_TRUE(Texture_RequestLoad(single, false, true, true, true));
  EXPECT_EQ(m.PageRequestCount(), 0) << "a synchronous request is gone after the call";
  ASSERT_NE(OwnPage(single), nullptr);
  EXPECT_EQ(Texture_Find(single)->width, 2);

  EXPECT_FALSE(m.LoadGroup(7, false, false));
  EXPECT_TRUE(debug.Has("TextureLoadManager::LoadGroup(): Texture group with index 7 not found"));
  // The result tells whether this call loaded the group, so the repeat below gives false even
  // though the pages are there.
  EXPECT_TRUE(m.LoadGroup(0, false, false)) << "a synchronous group load";
  EXPECT_NE(OwnPage(level1), nullptr);
  EXPECT_FALSE(m.LoadGroup(0, false, false)) << "already loaded";
}

TEST_F(TextureLoadTest, AMissingPageFileFailsAndTheTextureBorrowsTheLoadingSprite) {
  // The fixture writes this file to the save area only, so no copy is left to fall back on.
  std::filesystem::remove(Save("pages_0.kvtex"));
  EXPECT_FALSE(Texture_RequestLoad(single, false, false, true, true));
  EXPECT_EQ(Texture_Find(single)->loadError, -1);
  EXPECT_TRUE(g_TextureGroups[1].failed);
  EXPECT_EQ(Texture_Get(single), nullptr) << "no loading sprite and no fallback image";
  TPageEntry frame{0, 0, 2, 2, 0, 0, 2, 2, 2, 2, int16_t(single)};
  EXPECT_FALSE(TPageEntry_DrawSimple(&frame, 0, 0));

  // Static storage lets the lambda below read the variable without a capture.
  static int32_t lender;
  const uint32_t white = 0xFFFFFFFF;
  lender = Texture_CreateFromImage(1, 1, &white, 4);
  g_TextureLoadNeighbours.spriteExists = [](int32_t sprite) { return sprite == 5; };
  g_TextureLoadNeighbours.spriteFirstTexture = [](int32_t) { return lender; };
  g_TextureLoadManager.loadingSprite = 5;
  TextureEntry* e = Texture_Get(single);
  ASSERT_NE(e, nullptr);
  // Both entries now point at one page, and the borrowed flag marks which of them does not own it.
  EXPECT_EQ(e->page, Texture_Find(lender)->page);
  EXPECT_TRUE(e->borrowed);
  EXPECT_TRUE(TPageEntry_DrawSimple(&frame, 0, 0)) << "page entries draw with the lent page";
  EXPECT_FALSE(Texture_DrawSimple(single, 0, 0)) << "texture draws wait for their own page";

  // The queue must be empty before the file is written, or a request left from the draws could
  // load it in place of the call under test.
  ASSERT_TRUE(UpdateUntilIdle()) << "the draws' failed requests finish";
  WriteFile(Save("pages_0.kvtex"), Raw(2, 2));
  // An earlier failure does not block a retry: loadError goes from -1 back to 0.
  EXPECT_TRUE(Texture_RequestLoad(single, false, false, true, true));
  EXPECT_FALSE(Texture_Find(single)->borrowed) << "the own page replaces the lent one";
  EXPECT_NE(Texture_Find(single)->page, Texture_Find(lender)->page);
  EXPECT_EQ(Texture_Find(single)->loadError, 0);
  // Freeing the texture must release its own page and leave the former lender's page alone.
  Texture_Free(single);
  EXPECT_NE(Texture_Find(lender)->page, nullptr);
}

TEST_F(TextureLoadTest, WorkersReadBundleFilesAndACancelledReadLeavesNoPage) {
  StartWorkers();
  // The bundle copy is 4 x 4 and the removed save copy was 2 x 2, so a width of 4 shows which file
  // was read.
  WriteFile(Bundle("pages_0.kvtex"), Raw(4, 4));
  std::filesystem::remove(Save("pages_0.kvtex"));
  TextureLoadManager& m = g_TextureLoadManager;
  // False goes with a queued request here, not with a failure, as the count of 1 shows.
  EXPECT_FALSE(m.RequestPage(single, true, true));
  EXPECT_EQ(m.PageRequestCount(), 1);
  ASSERT_TRUE(UpdateUntilIdle());
  ASSERT_NE(OwnPage(single), nullptr);
  EXPECT_EQ(Texture_Find(single)->width, 4);

  Texture_Free(single);
  ASSERT_EQ(Texture_Find(single)->page, nullptr);
  // No Update runs between request and cancel, so the manager has had no chance to turn the read
  // into a page.
  m.RequestPage(single, true, true);
  m.CancelTexture(single, true);
  ASSERT_TRUE(UpdateUntilIdle());
  EXPECT_EQ(Texture_Find(single)->page, nullptr) << "cancelled while its file was read";

  // The save copy went earlier, so now neither area holds the file.
  std::filesystem::remove(Bundle("pages_0.kvtex"));
  m.RequestPage(single, true, true);
  ASSERT_TRUE(UpdateUntilIdle());
  EXPECT_EQ(Texture_Find(single)->loadError, -1) << "a read that finds no file fails";
}

TEST_F(TextureLoadTest, UnloadingFreesOnDemandPagesAndRefusesDataFileGroups) {
  TextureLoadManager& m = g_TextureLoadManager;
  EXPECT_FALSE(m.UnloadGroup(2));
  EXPECT_TRUE(debug.Has("Texture group __KV__ui is in WAD and can't be unloaded")) << debug.text;
  EXPECT_FALSE(m.UnloadGroup(-1));
  EXPECT_TRUE(debug.Has("UnloadGroup(): Texture group with index -1 not found"));

  // The pages must exist first, otherwise the null checks after the unload would prove nothing.
  ASSERT_TRUE(m.LoadGroup(0, false, false));
  m.RequestGroup(0, true, true);  // a pending request the unload cancels
  EXPECT_TRUE(m.UnloadGroup(0));
  EXPECT_EQ(Texture_Find(level0)->page, nullptr);
  EXPECT_NE(Texture_Find(level0), nullptr) << "data-file entries stay";
  EXPECT_FALSE(g_TextureGroups[0].loaded);
  // Stepping until idle gives a request that survived the unload the time to bring a page back.
  ASSERT_TRUE(UpdateUntilIdle());
  EXPECT_EQ(Texture_Find(level1)->page, nullptr) << "the cancelled request loaded nothing";

  EXPECT_FALSE(Texture_RequestLoad(level0, false, false, false, true));
  for (int frame = 0; frame < 10; ++frame) m.Update();
  EXPECT_NE(OwnPage(level0), nullptr) << "drawn again, the group loads again";
}

// Ids count up by one and restart at 0 after INT32_MAX, so a sequence that starts at zero never
// turns negative.
TEST(TextureLoadIds, RequestIdsWrapToZero) {
  EXPECT_EQ(TextureLoad_NextId(INT32_MAX), 0);
  EXPECT_EQ(TextureLoad_NextId(41), 42);
}

}  // namespace
