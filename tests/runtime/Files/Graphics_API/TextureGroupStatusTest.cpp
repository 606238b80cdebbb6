// A texture group's loaded / fetched / failed status, computed from its textures' pages.
#include <gtest/gtest.h>

#include <cstring>

#include "runtime/Files/Graphics_API/WinMetro/TextureGroup.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// One group of two textures whose pages are plain records owned by the fixture.
class TextureGroupStatusTest : public ::testing::Test {
 protected:
  // Builds the table by hand instead of loading a data file. Both pages start out announced, which
  // the status code counts as being on the device, so the untouched group is fully fetched.
  void SetUp() override {
    for (int i = 0; i < 2; ++i) {
      textures[i] = Texture_Alloc();
      TextureEntry* entry = g_TextureEntries[textures[i]];
      entry->inUse = 1;
      entry->dataFileIndex = i;
      entry->group = 0;
      pages[i] = TexturePage{};
      pages[i].flags = kPageAnnounced;
      entry->page = &pages[i];
    }
    // The group, its name and its index list come from the runtime's allocator because
    // TextureGroup_FreeAll releases them in TearDown.
    g_TextureGroups = static_cast<TextureGroup*>(KV_ALLOC_CLEAR(sizeof(TextureGroup)));
    g_TextureGroupCount = 1;
    TextureGroup& g = g_TextureGroups[0];
    g.name = CopyText("level");
    g.loadType = TextureGroupWholeGroup;
    g.textureCount = 2;
    g.textures = static_cast<int32_t*>(KV_ALLOC(sizeof(int32_t) * 2));
    g.textures[0] = textures[0];
    g.textures[1] = textures[1];
  }
  void TearDown() override {
    // The pages are members of the fixture, not heap blocks, so they are detached from the entries
    // before Texture_FreeAll could release them.
    for (int32_t i = 0; i < g_TextureEntryCount; ++i) g_TextureEntries[i]->page = nullptr;
    Texture_FreeAll();
    TextureGroup_FreeAll();
  }
  // Copies a literal into the runtime's allocator, terminator included, so that the group can own
  // and free the text.
  static char* CopyText(const char* text) {
    size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(KV_ALLOC(n));
    std::memcpy(copy, text, n);
    return copy;
  }
  TextureEntry* Second() { return g_TextureEntries[textures[1]]; }

  int32_t textures[2] = {};
  TexturePage pages[2] = {};
};

TEST_F(TextureGroupStatusTest, StatusFollowsTheTexturesPages) {
  // Each case changes only the second texture, so one texture that falls short must decide the
  // status of the whole group. An owned page makes it loaded; fetched also needs the page to be
  // announced.
  struct Case {
    const char* what;
    void (*change)(TextureEntry* second, TexturePage* page, TextureGroup* group);
    bool loaded, fetched, failed;
    // The second number is the status when a load has been requested: it turns Unloaded into
    // Loading, but leaves Loaded and Fetched as they are.
    int32_t status, statusWithRequest;
  };
  const Case cases[] = {
      {"every page on the device", [](TextureEntry*, TexturePage*, TextureGroup*) {}, true, true,
       false, TextureGroupFetched, TextureGroupFetched},
      {"a page without device texture",
       [](TextureEntry*, TexturePage* page, TextureGroup*) { page->flags = 0; }, true, false,
       false, TextureGroupLoaded, TextureGroupLoaded},
      {"a lent page", [](TextureEntry* e, TexturePage*, TextureGroup*) { e->borrowed = 1; },
       false, false, false, TextureGroupUnloaded, TextureGroupLoading},
      {"no page", [](TextureEntry* e, TexturePage*, TextureGroup*) { e->page = nullptr; }, false,
       false, false, TextureGroupUnloaded, TextureGroupLoading},
      {"a load error, page lent",
       [](TextureEntry* e, TexturePage*, TextureGroup*) {
         // A load error raises the failed flag, yet the reported status is still Unloaded or
         // Loading. The lent page alone gives the same statuses without the flag.
         e->loadError = -1;
         e->borrowed = 1;
       },
       false, false, true, TextureGroupUnloaded, TextureGroupLoading},
      {"a texture not in use", [](TextureEntry* e, TexturePage*, TextureGroup*) { e->inUse = 0; },
       false, false, false, TextureGroupUnloaded, TextureGroupLoading},
      {"a texture index outside the table",
       [](TextureEntry*, TexturePage*, TextureGroup* g) { g->textures[1] = 1000; }, false, false,
       false, TextureGroupUnloaded, TextureGroupLoading},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The entry, page and index are saved by value and written back after the checks, so each case
    // starts from the same fully fetched group.
    TextureEntry saved = *Second();
    TexturePage savedPage = pages[1];
    int32_t savedIndex = g_TextureGroups[0].textures[1];
    c.change(Second(), &pages[1], &g_TextureGroups[0]);
    // The flags are stored in the group and change only on a refresh here, so this must come
    // between the change and the checks.
    TextureGroup_RefreshStatus(0);
    const TextureGroup& g = g_TextureGroups[0];
    EXPECT_EQ(bool(g.loaded), c.loaded);
    EXPECT_EQ(bool(g.fetched), c.fetched);
    EXPECT_EQ(bool(g.failed), c.failed);
    EXPECT_EQ(TextureGroup_GetStatus(0, false), c.status);
    EXPECT_EQ(TextureGroup_GetStatus(0, true), c.statusWithRequest);
    *Second() = saved;
    pages[1] = savedPage;
    g_TextureGroups[0].textures[1] = savedIndex;
  }
  // Only group 0 exists, so 1 is the first index past the end and -1 lies before the start. Both
  // give Invalid, with or without a request.
  EXPECT_EQ(TextureGroup_GetStatus(1, false), TextureGroupInvalid);
  EXPECT_EQ(TextureGroup_GetStatus(-1, true), TextureGroupInvalid);
  TextureGroup_RefreshStatus(7);  // ignored
}

TEST_F(TextureGroupStatusTest, FreeingATextureClearsItsGroupsLoadedFlag) {
  TextureGroup_RefreshStatus(0);
  // The flag must be seen set first; otherwise the check after the free would pass without proving
  // anything.
  ASSERT_TRUE(g_TextureGroups[0].loaded);
  Second()->borrowed = 1;  // the page is the fixture's: Texture_Free must not free it
  Texture_Free(textures[1]);
  // No refresh is called in between, so it is Texture_Free itself that clears the flag of the
  // group.
  EXPECT_FALSE(g_TextureGroups[0].loaded);
  EXPECT_EQ(Second()->page, nullptr);
  EXPECT_TRUE(Second()->inUse);  // a data-file page's entry stays
}

TEST_F(TextureGroupStatusTest, InternalGroupsAreNamedByTheirPrefix) {
  TextureGroup g{};
  const struct {
    const char* name;
    bool internal;
  } cases[] = {{"__KV__fonts", true}, {"__KV__", true}, {"__KV_x", false}, {"level", false}};
  // The prefix alone is enough, as "__KV__" shows, while "__KV_x" lacks the last underscore and is
  // an ordinary name.
  for (const auto& c : cases) {
    // The cast is harmless to the literals because this group is a local that is only read and
    // never passed to TextureGroup_FreeAll.
    g.name = const_cast<char*>(c.name);
    EXPECT_EQ(TextureGroup_IsInternal(g), c.internal) << c.name;
  }
}

TEST_F(TextureGroupStatusTest, ExternalPageFilesAreNamedAfterGroupOrPage) {
  Second()->groupPage = 1;
  g_TextureGroups[0].extension = CopyText(".png");
  char name[kTexturePageFileNameMax + 1];
  struct Case {
    const char* what;
    const char* directory;  // null: none
    int32_t group;
    const char* expected;
  };
  // The name is directory, slash, group name, underscore, group page and extension. An empty
  // directory adds no slash, and a texture without a group falls back to the texture_ form with
  // .kvtex, ignoring the group's ".png".
  const Case cases[] = {
      {"group with directory", "pages", 0, "pages/level_1.png"},
      {"group with empty directory", "", 0, "level_1.png"},
      {"group without directory", nullptr, 0, "level_1.png"},
      {"no group", nullptr, -1, "texture_1.kvtex"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own heap copy, which is freed and set to null at the end of the round so
    // that TearDown does not free it again.
    g_TextureGroups[0].directory = c.directory ? CopyText(c.directory) : nullptr;
    Second()->group = c.group;
    ASSERT_TRUE(TextureGroup_PageFileName(textures[1], name, sizeof name));
    EXPECT_STREQ(name, c.expected);
    KV_FREE(g_TextureGroups[0].directory);
    g_TextureGroups[0].directory = nullptr;
  }
  // Back in the group, the name is "level_1.png": 11 characters and a terminator, so 5 bytes
  // cannot hold it and the call fails rather than cutting it short.
  Second()->group = 0;
  EXPECT_FALSE(TextureGroup_PageFileName(textures[1], name, 5));  // does not fit
  // A texture index outside the table fails as well, even with enough room for a name.
  EXPECT_FALSE(TextureGroup_PageFileName(1000, name, sizeof name));
}

}  // namespace
