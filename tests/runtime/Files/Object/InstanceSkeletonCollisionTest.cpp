// Instances whose skeletal sprite gives their shape by a bounding box, met by other instances:
// a skeleton against another skeleton's polygons, and against a precise sprite mask, plain and
// turned; either instance may ask.
#include <gtest/gtest.h>

#include <cstring>

#include "runtime/Files/Animation/SkeletonAnimation_Class.h"
#include "runtime/Files/Animation/SkeletonKit.h"
#include "runtime/Files/Object/InstanceTestWorld.h"

namespace {

using instance_test::InstanceWorld;

constexpr int32_t kSkeleton = 0;  // a diamond |dx| + |dy| <= 4 about the instance position
constexpr int32_t kCorner = 1;    // 16 x 16 precise mask, only the top-left 4 x 4 pixels solid
constexpr int32_t kObject = 0;

const char* const kAtlas = "page.png\nsize: 2,2\n";
const char* const kJson = R"({"bones": [{"name": "root"}],
  "slots": [{"name": "hit", "bone": "root", "attachment": "diamond"}],
  "skins": [{"name": "default", "attachments": {"hit": {"diamond": {"type": "boundingbox", "vertexCount": 4,
    "vertices": [0, 4, 4, 0, 0, -4, -4, 0]}}}}]})";

class InstanceSkeletonCollisionTest : public InstanceWorld {
 protected:
  void SetUp() override {
    InstanceWorld::SetUp();
    CSprite* sprite = test_sprites::OpaqueAt(kSkeleton, 8, 8, 1, 4, 4);
    sprite->kind = SPRITE_KIND_SKELETON;
    sprite->preciseMask = true;
    auto* skeleton = new CSkeletonSprite();
    sprite->skeleton = skeleton;
    skeleton->atlas = spAtlas_create(kAtlas, int(std::strlen(kAtlas)), "", nullptr);
    skeleton->json = spSkeletonJson_create(skeleton->atlas);
    skeleton->data = spSkeletonJson_readSkeletonData(skeleton->json, kJson, int(std::strlen(kJson)));
    ASSERT_TRUE(skeleton->IsValid()) << skeleton->json->error;
    test_sprites::FromAlphaAt(kCorner, 16, 16, 1, true, [](int32_t x, int32_t y) { return x < 4 && y < 4 ? 255 : 0; })
        ->SetBBoxMode(1);
    Define(kObject, "obj_thing");
  }

  static CInstance* Spawn(float x, float y, int32_t sprite, float angle = 0) {
    CInstance* instance = Run_CurrentRoom->CreateInstanceAtDepth(x, y, 0, kObject);
    instance->SetSpriteIndex(sprite);
    instance->image_angle = angle;
    instance->Compute_BoundingBox(true);
    return instance;
  }
};

struct MaskCase {
  float x, y, angle;
  bool meets;
  const char* what;
};

TEST_F(InstanceSkeletonCollisionTest, ASkeletonMeetsASpriteMaskOnlyWhereTheMaskIsSolidInAPolygon) {
  const MaskCase cases[] = {
      {51, 51, 0, true, "the solid corner reaches into the diamond"},
      {53, 53, 0, false, "the boxes overlap, but only clear pixels lie in the diamond"},
      // Turned 90 degrees the solid corner covers x 51..54, y 52..55: (51, 52) is in the diamond.
      {51, 55, 90, true, "turned, the corner swings up into the diamond"},
      // Turned half round it covers x 51..54, y 51..54 at (54, 54), x 53..56, y 53..56 at (56, 56).
      {54, 54, 180, true, "turned half round, the corner lies up-left of the position"},
      {56, 56, 180, false, "turned half round, the boxes overlap but the corner misses the diamond"},
  };
  for (const MaskCase& c : cases) {
    CInstance* body = Spawn(50, 50, kSkeleton);
    CInstance* block = Spawn(c.x, c.y, kCorner, c.angle);
    EXPECT_EQ(body->Collision_Instance(block, true), c.meets) << c.what;
    EXPECT_EQ(block->Collision_Instance(body, true), c.meets) << c.what << " (asked by the sprite)";
    EXPECT_TRUE(body->CollidesWithSkeleton(block, false)) << c.what << ": not precise, the boxes decide";
    body->DestroyWithEvents();
    block->DestroyWithEvents();
  }
}

TEST_F(InstanceSkeletonCollisionTest, TwoSkeletonsMeetWhenTheirPolygonsCross) {
  CInstance* a = Spawn(50, 50, kSkeleton);
  CInstance* near = Spawn(55, 50, kSkeleton);
  CInstance* diagonal = Spawn(56, 56, kSkeleton);  // the boxes overlap, the diamonds do not
  CInstance* far = Spawn(70, 50, kSkeleton);
  EXPECT_TRUE(a->Collision_Instance(near, true));
  EXPECT_TRUE(near->Collision_Instance(a, true));
  EXPECT_FALSE(a->Collision_Instance(diagonal, true));
  EXPECT_FALSE(diagonal->Collision_Instance(a, true));
  EXPECT_FALSE(a->Collision_Instance(far, true));
  EXPECT_FLOAT_EQ(a->bboxLeft, 46) << "the box is the pose's";
  EXPECT_FLOAT_EQ(a->bboxBottom, 54);
  EXPECT_NE(a->instanceFlags & INSTANCE_PRECISE_TEST, 0u);
}

}  // namespace
