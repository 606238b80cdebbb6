// What a running room moves by itself each frame: backgrounds scroll, tiles are ordered.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "tests/support/TestSprites.h"

namespace {

TEST(RoomUpdateTest, BackgroundsScrollByTheirSpeeds) {
  CRoom room;
  room.backgrounds[0]->speedX = 2.5f;
  room.backgrounds[0]->speedY = -1.0f;
  room.backgrounds[7]->x = 10.0f;
  room.backgrounds[7]->speedX = -4.0f;
  // Three calls add each speed three times: x goes 0 + 3 * 2.5 = 7.5 in the first background and
  // 10 - 3 * 4 = -2 in the last one set.
  for (int i = 0; i < 3; ++i) room.ScrollBackgrounds();
  EXPECT_FLOAT_EQ(room.backgrounds[0]->x, 7.5f);
  EXPECT_FLOAT_EQ(room.backgrounds[0]->y, -3.0f);
  EXPECT_FLOAT_EQ(room.backgrounds[7]->x, -2.0f);
}

TEST(RoomUpdateTest, TilesAreOrderedByDepthLargestFirstAndStable) {
  struct Case {
    std::vector<float> depths;
    std::vector<int32_t> ids;  // tile ids in the order the sort leaves
  };
  // Equal depths must keep their array order: depths 1, 2, 3, 2 leave ids 3, 2, 4, 1, with tile 2
  // still ahead of tile 4.
  for (const Case& c : {Case{{10, 20, 10}, {2, 1, 3}}, Case{{30, 20, 10}, {1, 2, 3}}, Case{{5}, {1}},
                        Case{{1, 2, 3, 2}, {3, 2, 4, 1}}}) {
    CRoom room;
    room.tileCount = int32_t(c.depths.size());
    room.tiles = new RoomTile[c.depths.size()];
    for (size_t i = 0; i < c.depths.size(); ++i) {
      room.tiles[i].depth = c.depths[i];
      room.tiles[i].id = int32_t(i + 1);
    }
    room.SortTiles();
    for (size_t i = 0; i < c.ids.size(); ++i) EXPECT_EQ(room.tiles[i].id, c.ids[i]) << i;
    // The array belongs to the test, so pointer and count are cleared before the room goes out of
    // scope and no dangling tiles remain.
    delete[] room.tiles;
    room.tiles = nullptr;
    room.tileCount = 0;
  }
}

TEST(RoomUpdateTest, SpriteFrameCounts) {
  Sprite_FreeAll();
  test_sprites::OpaqueAt(0, 1, 1, 4);
  CSprite* skeleton = test_sprites::EmptyAt(1);
  skeleton->kind = SPRITE_KIND_SKELETON;
  // The stored count of 9 must not show: a skeleton sprite answers 1.
  skeleton->frameCount = 9;
  EXPECT_EQ(Sprite_GetFrameCount(0), 4);
  EXPECT_EQ(Sprite_GetFrameCount(1), 1);
  // An index without a sprite and a negative one both give 0.
  EXPECT_EQ(Sprite_GetFrameCount(2), 0);
  EXPECT_EQ(Sprite_GetFrameCount(-1), 0);
  Sprite_FreeAll();
}

}  // namespace
