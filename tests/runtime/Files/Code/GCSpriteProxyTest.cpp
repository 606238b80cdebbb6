// A sprite's nine-slice settings given while the game runs belong to the collector, kept through
// the sprite's collector proxy: they outlive collections of every generation while the sprite
// holds them, and go with the next full collection once it lets them go.
#include <gtest/gtest.h>

#include "runtime/Files/Code/GCTestSupport.h"
#include "runtime/Files/Sprite/NineSlice.h"
#include "runtime/Files/Sprite/Sprite.h"

namespace {

using gc_test::GCTest;
using gc_test::IsRegistered;

TEST_F(GCTest, ASpritesNineSliceSettingsOutliveEveryCollectionUntilTheSpriteLetsThemGo) {
  CSprite sprite;
  auto* settings = new CNineSliceData();
  sprite.SetNineSlice(settings);
  for (int32_t g = 0; g <= GC_LOAD_GENERATION; ++g) {
    Collect(g);
    ASSERT_TRUE(IsRegistered(settings)) << "after a collection of generations 0 to " << g;
    ASSERT_EQ(sprite.nineSlice, settings);
  }
  sprite.SetNineSlice(nullptr);
  Collect(GC_LOAD_GENERATION);
  EXPECT_FALSE(IsRegistered(settings)) << "let go, the settings are collected";
}

}  // namespace
