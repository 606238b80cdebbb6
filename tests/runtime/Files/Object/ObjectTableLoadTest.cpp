// The OBJT chunk written by the builder and read by the object loader: fields, physics by format
// version, inheritance and collision propagation, the internal object, and bad data refused.
#include <gtest/gtest.h>

#include "ObjectTestSupport.h"
#include "runtime/Files/Code/CodeSource.h"

namespace {

using object_test::CapturedErrors;
using object_test::MakeEvent;
using object_test::MakeObject;

class ObjectTableLoadTest : public object_test::ObjectFixture {};

const CEvent* Find(int32_t object, int32_t type, int32_t number) {
  return Object_FindEvent(Object_Get(object), type, number);
}

TEST_F(ObjectTableLoadTest, FieldsFlagsAndTheInternalObject) {
  kvd::Object player = MakeObject("obj_player");
  player.sprite = 0x80000003;  // the tag bit on a small index
  player.solid = true;
  player.persistent = true;
  player.visible = false;
  player.depth = -50;
  player.mask = 7;
  kvd::Object rollback = MakeObject("obj_rollback");
  rollback.managed = true;
  ASSERT_TRUE(Load({player, std::nullopt, rollback})) << Errors();

  ASSERT_EQ(g_ObjectCount, 4);  // three slots and the internal object
  const CObjectDef* p = Object_Get(0);
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->name, "obj_player");
  EXPECT_EQ(p->spriteIndex, 3);
  EXPECT_TRUE(g_ObjectSpriteTagSeen);
  EXPECT_EQ(p->flags, OBJECT_FLAG_SOLID | OBJECT_FLAG_PERSISTENT | OBJECT_FLAG_SPATIAL | OBJECT_FLAG_COLLISIONS_RESOLVED);
  EXPECT_EQ(p->depth, -50);
  EXPECT_EQ(p->maskIndex, 7);
  EXPECT_EQ(p->parentIndex, -1);

  EXPECT_FALSE(Object_Exists(1));  // the empty slot
  EXPECT_STREQ(Object_GetName(1), "<undefined>");
  EXPECT_TRUE(Object_Get(2)->IsManaged());
  EXPECT_EQ(Object_Get(2)->spriteIndex, -1);
  EXPECT_TRUE(g_ManagedObjectsExist);

  EXPECT_EQ(g_InternalObjectIndex, 3);
  EXPECT_STREQ(Object_GetName(3), "__KVInternalObject__3");
  EXPECT_EQ(Object_FindByName("obj_rollback"), 2);
  EXPECT_EQ(Object_FindByName("OBJ_ROLLBACK"), -1);
  EXPECT_EQ(Object_FindByName("obj_missing"), -1);

  EXPECT_EQ(Object_Add(), 4);
  EXPECT_STREQ(Object_GetName(4), "__KVInternalObject__4");
  EXPECT_EQ(g_ObjectCount, 5);
}

// Names are found through an index made at the first look-up: each later rename, addition and
// removal is seen by the next look-up, and a name two definitions share finds the lower index.
TEST_F(ObjectTableLoadTest, LookUpsByNameFollowRenamesAdditionsAndRemovals) {
  ASSERT_TRUE(Load({MakeObject("obj_a"), MakeObject("obj_b"), MakeObject("obj_b")})) << Errors();
  EXPECT_EQ(Object_FindByName("obj_a"), 0);
  EXPECT_EQ(Object_FindByName("obj_b"), 1);

  Object_SetName(Object_Get(0), "obj_c");
  EXPECT_EQ(Object_FindByName("obj_a"), -1);
  EXPECT_EQ(Object_FindByName("obj_c"), 0);

  const int32_t added = Object_Add();
  EXPECT_EQ(Object_FindByName(Object_GetName(added)), added);

  Object_Delete(1);
  EXPECT_EQ(Object_FindByName("obj_b"), 2);
  Object_Delete(2);
  EXPECT_EQ(Object_FindByName("obj_b"), -1);

  ObjectTable_Free();
  EXPECT_EQ(Object_FindByName("obj_c"), -1);
}

TEST_F(ObjectTableLoadTest, PhysicsFollowsTheFormatVersion) {
  kvd::Object body = MakeObject("obj_body");
  body.usesPhysics = true;
  body.sensor = true;
  body.shape = 2;
  body.density = 0.75f;
  body.collisionGroup = -3;
  body.friction = 0.9f;
  body.awake = false;
  body.kinematic = true;
  body.vertices = {{1, 2}, {3, 4}, {5, 6}};
  body.events = {MakeEvent(EVENT_STEP, 0)};

  struct Case {
    uint32_t version;
    bool physics;
    float friction;
    bool awake, kinematic;
  };
  for (const Case& c : {Case{5, false, 0, false, false}, Case{8, true, 0.2f, true, false},
                        Case{WAD_FV_CURRENT, true, 0.9f, false, true}}) {
    SCOPED_TRACE(c.version);
    ASSERT_TRUE(Load({body}, c.version)) << Errors();
    const CObjectDef* o = Object_Get(0);
    EXPECT_EQ(o->usesPhysics, c.physics);
    EXPECT_TRUE(Object_HasEvent(o, EVENT_STEP, 0));  // the event table follows whatever came before
    if (!c.physics) continue;
    EXPECT_EQ(o->sensor, 1);
    EXPECT_EQ(o->shape, 2);
    EXPECT_FLOAT_EQ(o->density, 0.75f);
    EXPECT_EQ(o->collisionGroup, -3);
    EXPECT_FLOAT_EQ(o->friction, c.friction);
    EXPECT_EQ(o->awake != 0, c.awake);
    EXPECT_EQ(o->kinematic != 0, c.kinematic);
    ASSERT_EQ(o->vertexCount, 3);
    EXPECT_FLOAT_EQ(o->physicsVertices[2].x, 5);
    EXPECT_FLOAT_EQ(o->physicsVertices[2].y, 6);
  }
}

TEST_F(ObjectTableLoadTest, EventsInheritFromTheNearestAncestor) {
  ASSERT_TRUE(Load({
      MakeObject("obj_grand", -1, {MakeEvent(EVENT_STEP, 0), MakeEvent(EVENT_CREATE, 0)}),
      MakeObject("obj_parent", 0, {MakeEvent(EVENT_STEP, 0)}),
      MakeObject("obj_child", 1, {MakeEvent(EVENT_ALARM, 3)}),
      MakeObject("obj_orphan", 42),  // a parent that does not exist
  })) << Errors();

  const CObjectDef* child = Object_Get(2);
  ASSERT_NE(Find(2, EVENT_STEP, 0), nullptr);
  EXPECT_EQ(Find(2, EVENT_STEP, 0)->owner, 1);
  EXPECT_EQ(Find(2, EVENT_STEP, 0), Find(1, EVENT_STEP, 0));  // shared, not copied
  EXPECT_EQ(Find(2, EVENT_CREATE, 0)->owner, 0);
  EXPECT_EQ(Find(2, EVENT_ALARM, 3)->owner, 2);
  EXPECT_EQ(Object_FindOwnEvent(child, EVENT_STEP, 0), nullptr);
  EXPECT_NE(Object_FindOwnEvent(child, EVENT_ALARM, 3), nullptr);
  EXPECT_EQ(Find(1, EVENT_ALARM, 3), nullptr);

  EXPECT_EQ(child->parent, Object_Get(1));
  EXPECT_NE(Object_Get(1)->children.Find(2), nullptr);
  EXPECT_TRUE(Object_IsAncestor(child, 0));
  EXPECT_FALSE(Object_IsAncestor(Object_Get(0), 2));
  EXPECT_EQ(Object_Get(3)->parent, nullptr);
  EXPECT_EQ(Object_Get(3)->parentIndex, 42);
  EXPECT_FALSE(Object_IsAncestor(Object_Get(3), 0));

  Object_RemoveInheritedEvents(Object_Get(2));
  EXPECT_FALSE(Object_HasEvent(child, EVENT_STEP, 0));
  EXPECT_TRUE(Object_HasEvent(child, EVENT_ALARM, 3));
}

TEST_F(ObjectTableLoadTest, CollisionEventsReachTheDescendantsOfTheOtherObject) {
  // A collides with B; C is a child of B and D a child of C; E is a child of A.
  auto family = [](bool alsoWithC) {
    std::vector<kvd::ObjectEvent> a = {MakeEvent(EVENT_COLLISION, 1)};
    if (alsoWithC) a.push_back(MakeEvent(EVENT_COLLISION, 2));
    return std::vector<std::optional<kvd::Object>>{MakeObject("obj_a", -1, a), MakeObject("obj_b"),
                                                    MakeObject("obj_c", 1), MakeObject("obj_d", 2),
                                                    MakeObject("obj_e", 0)};
  };

  ASSERT_TRUE(Load(family(false))) << Errors();
  const CEvent* withB = Find(0, EVENT_COLLISION, 1);
  ASSERT_NE(withB, nullptr);
  EXPECT_EQ(Find(0, EVENT_COLLISION, 2), withB);
  EXPECT_EQ(Find(0, EVENT_COLLISION, 3), withB);
  EXPECT_EQ(Find(4, EVENT_COLLISION, 3), withB);  // the child of A inherits the propagated keys
  EXPECT_EQ(Find(1, EVENT_COLLISION, 0), nullptr);

  ASSERT_TRUE(Load(family(true))) << Errors();
  const CEvent* withC = Find(0, EVENT_COLLISION, 2);
  ASSERT_NE(withC, nullptr);
  EXPECT_NE(withC, Find(0, EVENT_COLLISION, 1));
  EXPECT_EQ(Find(0, EVENT_COLLISION, 3), withC);  // the nearer, more specific event wins
}

TEST_F(ObjectTableLoadTest, AParentCycleIsALoadError) {
  const std::vector<std::vector<int32_t>> cases = {
      {0},        // its own parent
      {1, 0},     // two objects
      {-1, 2, 1}, // a loop below an object that is fine
  };
  for (const std::vector<int32_t>& parents : cases) {
    std::vector<std::optional<kvd::Object>> objects;
    for (size_t i = 0; i < parents.size(); ++i) {
      objects.push_back(MakeObject(("obj_" + std::to_string(i)).c_str(), parents[i], {MakeEvent(EVENT_STEP, 0)}));
    }
    CapturedErrors().clear();
    EXPECT_FALSE(Load(objects));
    EXPECT_NE(Errors().find("forms a cycle"), std::string::npos) << Errors();
  }
}

TEST_F(ObjectTableLoadTest, DamagedRecordsAreRefusedWithAMessage) {
  ASSERT_TRUE(Load({MakeObject("obj_a", -1, {MakeEvent(EVENT_STEP, 0), MakeEvent(EVENT_DRAW, 0)})})) << Errors();
  const uint32_t chunk = layout.PayloadOffset("OBJT");
  const uint32_t record = U32(chunk + 4);
  const uint32_t eventTable = record + 36 + 48;  // fields, physics of version 9 and up, no vertices

  struct Damage {
    uint32_t at;
    uint32_t value;
    const char* expected;
  };
  const Damage damages[] = {
      {chunk, 0x7FFFFFFF, "record count"},
      {chunk + 4, 0xFFFFFF00, "lies outside the file"},
      {record + 36 + 32, 0x10000000, "physics vertices"},
      {eventTable, 0x40000000, "event table"},
      {eventTable + 4 + 3 * 4, 0xFFFFFFF0, "event list"},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.expected);
    ASSERT_TRUE(Load({MakeObject("obj_a", -1, {MakeEvent(EVENT_STEP, 0), MakeEvent(EVENT_DRAW, 0)})}));
    CapturedErrors().clear();
    SetU32(damage.at, damage.value);
    ObjectTable_Free();
    EXPECT_FALSE(ChunkPass());
    EXPECT_NE(Errors().find(damage.expected), std::string::npos) << Errors();
  }
}

// A code record that raises while an event's code entry is made (kvrun raises every load error)
// leaves nothing behind: the event is the object's or freed (the sanitizer build checks).
TEST_F(ObjectTableLoadTest, AnEventWhoseCodeRecordRaisesIsNotLost) {
  ASSERT_TRUE(Load({MakeObject("obj_a", -1, {MakeEvent(EVENT_STEP, 0, "ksl_Object_obj_dispatch_parent_Step_0"),
                                             MakeEvent(EVENT_DRAW, 0)})}))
      << Errors();
  struct Raised {};
  const CodeSourceHooks saved = g_CodeSource;
  g_CodeSource.record = [](int32_t, WadCodeRecord*) -> bool { throw Raised{}; };
  ObjectTable_Free();
  EXPECT_THROW(ChunkPass(), Raised);
  g_CodeSource = saved;
}

}  // namespace
