// A file sandbox (bundle and save area in a fresh folder) with texture groups whose pages live in
// separate "RAW " page files, and texture entries that stand in for the data file's external
// pages (in use, no page yet). Groups: 0 "level" (whole group, folder "groups"), 1 "pages" (page
// by page, no folder), 2 "__KV__ui" (inside the data file, internal).
#pragma once
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureGroup.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureLoadManager.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/IO/IOTestSupport.h"
#include "runtime/Platform/JobManager.h"

class TextureLoadTest : public io_test::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    TextureLoadManager& m = g_TextureLoadManager;
    m.automaticLoading = true;
    m.asynchronous = true;
    m.debug = false;
    m.loadingSprite = -1;
    g_TextureLoadNeighbours = TextureLoadNeighbours{};
    const GroupSpec specs[] = {{"level", "groups", 1, 2}, {"pages", nullptr, 2, 1},
                               {"__KV__ui", nullptr, 0, 1}};
    g_TextureGroups = static_cast<TextureGroup*>(KV_ALLOC_CLEAR(sizeof(TextureGroup) * 3));
    g_TextureGroupCount = 3;
    int32_t page = 0;
    for (int32_t i = 0; i < 3; ++i) {
      TextureGroup& g = g_TextureGroups[i];
      g.name = Copy(specs[i].name);
      g.directory = specs[i].directory ? Copy(specs[i].directory) : nullptr;
      g.extension = Copy(".kvtex");
      g.loadType = specs[i].loadType;
      g.loaded = g.loadType == TextureGroupInDataFile;
      g.textureCount = specs[i].textures;
      g.textures = static_cast<int32_t*>(KV_ALLOC(sizeof(int32_t) * size_t(g.textureCount)));
      for (int32_t t = 0; t < g.textureCount; ++t) g.textures[t] = Placeholder(page++);
    }
    TextureGroup_TagTextures();
    level0 = g_TextureGroups[0].textures[0];
    level1 = g_TextureGroups[0].textures[1];
    single = g_TextureGroups[1].textures[0];
    WriteFile(Save("groups/level_0.kvtex"), Raw(4, 2));
    WriteFile(Save("groups/level_1.kvtex"), Raw(8, 8));
    WriteFile(Save("pages_0.kvtex"), Raw(2, 2));
  }

  void TearDown() override {
    if (g_pJobManager == &pool_) g_pJobManager = nullptr;
    g_TextureLoadManager.FreeAll();
    VertexBuilder_Shutdown();
    Texture_FreeAll();
    TextureGroup_FreeAll();
    g_TextureLoadNeighbours = TextureLoadNeighbours{};
    SandboxTest::TearDown();
  }

  // An uncompressed page file of w x h opaque pixels.
  static std::string Raw(uint32_t width, uint32_t height) {
    std::string bytes = "RAW ";
    for (uint32_t v : {width, height, 0u}) bytes.append(reinterpret_cast<const char*>(&v), 4);
    bytes.append(size_t(width) * height * 4, '\xff');
    return bytes;
  }

  // Steps the manager until no request is left (workers included), at most a few seconds.
  static bool UpdateUntilIdle() {
    for (int i = 0; i < 2000; ++i) {
      g_TextureLoadManager.Update();
      if (g_TextureLoadManager.PageRequestCount() == 0 &&
          g_TextureLoadManager.GroupRequestCount() == 0) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  void StartWorkers() {
    pool_.Init(3);
    pool_.StartThreads();
    g_pJobManager = &pool_;
  }

  static TexturePage* OwnPage(int32_t texture) {
    const TextureEntry* e = Texture_Find(texture);
    return e && !e->borrowed ? e->page : nullptr;
  }

  int32_t level0 = -1, level1 = -1, single = -1;

 private:
  struct GroupSpec {
    const char* name;
    const char* directory;
    int32_t loadType;
    int32_t textures;
  };
  static char* Copy(const char* text) {
    const size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(KV_ALLOC(n));
    std::memcpy(copy, text, n);
    return copy;
  }
  static int32_t Placeholder(int32_t dataFilePage) {
    const int32_t index = Texture_Alloc();
    TextureEntry* e = g_TextureEntries[index];
    e->inUse = 1;
    e->dataFileIndex = dataFilePage;
    e->width = e->height = e->pageWidth = e->pageHeight = 1;
    e->reciprocalWidth = e->reciprocalHeight = 1;
    return index;
  }

  JobManager pool_;
};
