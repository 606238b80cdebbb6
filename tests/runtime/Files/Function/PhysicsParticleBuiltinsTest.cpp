// The particle built-ins on a small room world: the no-world messages, the group definition and
// the group table, deletions that take effect at the next step, flags and categories, group
// statistics, and particle data written into a buffer byte for byte.
#include <box2d/b2_polygon_shape.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/BuiltinCallTestSupport.h"
#include "runtime/Files/Code/RegistryTestSupport.h"
#include "runtime/Files/Function/Function_Physics.h"
#include "runtime/Files/Object/InstanceTestWorld.h"
#include "runtime/Files/Physics/PhysicsFixture_Class.h"
#include "runtime/Files/Physics/PhysicsParticles.h"
#include "runtime/Files/Physics/PhysicsWorld_Class.h"
#include "runtime/Files/Support/DSList.h"
#include "runtime/Files/Support/DSTables.h"

namespace {

using value_test::ErrorCapture;
using value_test::Number;
using value_test::Value;

class PhysicsParticleBuiltinsTest : public instance_test::InstanceWorld {
 protected:
  void SetUp() override {
    InstanceWorld::SetUp();
    registry_test::ResetRuntimeNames();
    Physics_RegisterFunctions();
    Define(0, "obj_self");
    self_ = Spawn(0, 0, 0);
  }
  void TearDown() override {
    delete Run_CurrentRoom->physicsWorld;
    Run_CurrentRoom->physicsWorld = nullptr;
    Buffer_DeleteAll();
    CPhysicsFixture::DeleteAll();
    registry_test::ResetRuntimeNames();
    InstanceWorld::TearDown();
  }
  Value Call(const char* name, std::initializer_list<Value> arguments = {}) {
    return call_test::CallByName(self_, nullptr, name, arguments);
  }
  double CallNumber(const char* name, std::initializer_list<Value> arguments = {}) {
    Value result = Call(name, arguments);
    return RValue_ToReal(&result.v);
  }
  // 10 pixels a metre, no gravity, particles of radius 5 pixels.
  CPhysicsWorld* World() {
    Call("physics_world_create", {Number(0.1)});
    Call("physics_world_gravity", {Number(0), Number(0)});
    Call("physics_particle_set_radius", {Number(5)});
    return Run_CurrentRoom->physicsWorld;
  }
  void Begin(double x, double y, double angle, double colour = 0xFFFFFF, double alpha = 1, double category = 0) {
    Call("physics_particle_group_begin", {Number(0), Number(0), Number(x), Number(y), Number(angle), Number(0),
                                          Number(0), Number(0), Number(colour), Number(alpha), Number(1),
                                          Number(category)});
  }
  CPhysicsParticleSystem& System() { return Run_CurrentRoom->physicsWorld->Particles().system; }
  CInstance* self_ = nullptr;
};

TEST_F(PhysicsParticleBuiltinsTest, WithoutAWorldEachReportsUnderItsOwnName) {
  ErrorCapture errors;
  const std::string tail = "() The current room does not have a physics world representation";
  const struct {
    const char* builtin;
    const char* reported;
    bool answers;
  } rows[] = {{"physics_particle_count", "physics_particle_count", true},
              {"physics_particle_get_radius", "physics_particle_radius", true},
              {"physics_particle_get_max_count", "physics_particle_max_count", true},
              {"physics_particle_get_data", "physics_particle_data", true},
              {"physics_particle_draw", "physics_particles_draw", false},
              {"physics_particle_group_end", "physics_particle_group_end", true},
              {"physics_particle_group_get_x", "physics_particle_group_get_x", true},
              {"physics_particle_delete", "physics_particle_delete", false}};
  for (const auto& row : rows) {
    Value result = Call(row.builtin, {Number(0), Number(0), Number(0), Number(0)});
    EXPECT_EQ(errors.Last(), row.reported + tail);
    if (row.answers) {
      EXPECT_EQ(RValue_ToReal(&result.v), -1) << row.builtin;
    }
  }
}

TEST_F(PhysicsParticleBuiltinsTest, GroupsFillTheTableAndReuseEmptiedSlots) {
  CPhysicsWorld* world = World();
  Begin(100, 100, 0);
  Call("physics_particle_group_box", {Number(20), Number(20)});
  EXPECT_EQ(CallNumber("physics_particle_group_end"), 0);
  EXPECT_EQ(world->Particles().groups.size(), 1u);
  EXPECT_EQ(CallNumber("physics_particle_group_end"), 1) << "the definition stays: another group alike";
  EXPECT_EQ(world->Particles().groups.size(), 3u);
  const double count = CallNumber("physics_particle_group_count", {Number(0)});
  EXPECT_EQ(count, 25) << "a 40-pixel box on a 10-pixel lattice, edges included";
  EXPECT_EQ(CallNumber("physics_particle_group_count", {Number(1)}), count);
  EXPECT_EQ(CallNumber("physics_particle_group_end"), 2);
  EXPECT_EQ(CallNumber("physics_particle_group_end"), 3);
  EXPECT_EQ(world->Particles().groups.size(), 6u);
  Call("physics_particle_group_delete", {Number(0)});
  EXPECT_EQ(CallNumber("physics_particle_group_count", {Number(0)}), 0) << "the slot is empty at once";
  EXPECT_EQ(CallNumber("physics_particle_count"), 4 * count) << "its particles go at the next step";
  world->Update(60, false);
  EXPECT_EQ(CallNumber("physics_particle_count"), 3 * count);
  EXPECT_EQ(CallNumber("physics_particle_group_end"), 0);

  Call("physics_particle_group_join", {Number(2), Number(2)});
  Call("physics_particle_group_join", {Number(2), Number(5)});
  EXPECT_EQ(CallNumber("physics_particle_group_count", {Number(2)}), count) << "nothing joins itself or an empty slot";
  Call("physics_particle_group_join", {Number(1), Number(3)});
  EXPECT_EQ(CallNumber("physics_particle_group_count", {Number(1)}), 2 * count);
  EXPECT_EQ(CallNumber("physics_particle_group_count", {Number(3)}), 0);
  const CPhysicsParticleGroup* joined = PhysicsParticle_Group(world, 1);
  for (int32_t i = joined->first; i < joined->last; ++i) EXPECT_EQ(System().groupOf[i], joined) << i;

  // A group whose particles all went is removed by itself, and its slot taken again. (The groups
  // lay on each other and have been pushed apart by now.)
  Call("physics_particle_delete_region_box", {Number(100), Number(100), Number(300), Number(300)});
  world->Update(60, false);
  EXPECT_EQ(CallNumber("physics_particle_count"), 0);
  EXPECT_EQ(PhysicsParticle_Group(world, 0), nullptr);
  EXPECT_EQ(CallNumber("physics_particle_group_end"), 0);
}

TEST_F(PhysicsParticleBuiltinsTest, ShapesOfTheGroupBeingDefined) {
  CPhysicsWorld* world = World();
  Begin(0, 0, 0);
  Call("physics_particle_group_box", {Number(0), Number(5)});
  const auto* box = static_cast<const b2PolygonShape*>(world->Particles().shape.get());
  EXPECT_FLOAT_EQ(box->m_vertices[2].x, 0.1f) << "a half width of 0 is 1 pixel";
  EXPECT_FLOAT_EQ(box->m_vertices[2].y, 0.5f);
  Call("physics_particle_group_add_point", {Number(30), Number(0)});
  EXPECT_EQ(box->m_count, 5) << "a box takes more points";
  Call("physics_particle_group_polygon");
  const auto* polygon = static_cast<const b2PolygonShape*>(world->Particles().shape.get());
  for (int32_t i = 0; i < 9; ++i) {
    Call("physics_particle_group_add_point", {Number(40 * std::cos(i * 0.7)), Number(40 * std::sin(i * 0.7))});
  }
  EXPECT_EQ(polygon->m_count, 8) << "a ninth point is ignored";
  Call("physics_particle_group_circle", {Number(-20)});
  EXPECT_FLOAT_EQ(world->Particles().shape->m_radius, 2.0f) << "the radius is taken as its size";
  Call("physics_particle_group_add_point", {Number(1), Number(1)});
  EXPECT_EQ(world->Particles().shape->GetType(), b2Shape::e_circle);
  Call("physics_particle_group_polygon");
  Call("physics_particle_group_add_point", {Number(0), Number(0)});
  Call("physics_particle_group_add_point", {Number(10), Number(0)});
  EXPECT_EQ(CallNumber("physics_particle_group_end"), 0) << "a polygon without area is still a group";
  EXPECT_EQ(CallNumber("physics_particle_group_count", {Number(0)}), 0) << "of no particles";
}

TEST_F(PhysicsParticleBuiltinsTest, ParticlesTakeColourCategoryAndFlags) {
  World();
  Begin(0, 0, 0, 0x0000FF, 0.5, 7);
  Call("physics_particle_group_circle", {Number(12)});
  ASSERT_GE(CallNumber("physics_particle_group_end"), 0);
  ASSERT_GT(System().Count(), 0);
  const PhysicsParticleColour c = System().colours[0];
  EXPECT_EQ(c.r, 255);
  EXPECT_EQ(c.g, 0);
  EXPECT_EQ(c.b, 0);
  EXPECT_EQ(c.a, 127);
  EXPECT_EQ(System().userData[0], 7);
  const double single = CallNumber("physics_particle_create", {Number(0), Number(200), Number(0), Number(0), Number(0),
                                                              Number(0xFF0000), Number(1.5), Number(9)});
  EXPECT_EQ(single, System().Count() - 1);
  EXPECT_EQ(System().colours[System().Count() - 1].a, 255) << "an alpha above 1 is 1";
  Call("physics_particle_set_category_flags", {Number(9), Number(64)});
  EXPECT_EQ(System().flags[static_cast<size_t>(single)], 64u);
  EXPECT_EQ(System().flags[0], 0u) << "another category keeps its flags";
  Call("physics_particle_set_category_flags", {Number(0), Number(8)});
  for (uint32_t f : System().flags) EXPECT_EQ(f, 8u) << "category 0 is every particle";
  Call("physics_particle_set_flags", {Number(0), Number(1)});
  EXPECT_EQ(System().flags[0], 1u);
  const int32_t before = System().Count();
  Call("physics_particle_delete", {Number(before)});
  Call("physics_particle_delete", {Number(0)});
  EXPECT_EQ(System().Count(), before) << "a deleted particle goes at the step";
  Run_CurrentRoom->physicsWorld->Update(60, false);
  EXPECT_EQ(System().Count(), before - 1) << "and an index past the end deletes nothing";
  Call("physics_particle_delete_region_circle", {Number(200), Number(0), Number(3)});
  Run_CurrentRoom->physicsWorld->Update(60, false);
  EXPECT_EQ(System().Count(), before - 2);
}

TEST_F(PhysicsParticleBuiltinsTest, GroupStatisticsInScriptUnits) {
  World();
  Call("physics_particle_group_begin", {Number(0), Number(0), Number(100), Number(50), Number(30), Number(20),
                                        Number(0), Number(0), Number(0), Number(1), Number(1), Number(0)});
  Call("physics_particle_group_box", {Number(20), Number(20)});
  ASSERT_EQ(CallNumber("physics_particle_group_end"), 0);
  const double count = CallNumber("physics_particle_group_count", {Number(0)});
  ASSERT_GT(count, 0);
  const auto query = [&](const char* name) { return CallNumber(name, {Number(0)}); };
  EXPECT_NEAR(query("physics_particle_group_get_x"), 100, 1e-4);
  EXPECT_NEAR(query("physics_particle_group_get_y"), 50, 1e-4);
  EXPECT_NEAR(query("physics_particle_group_get_angle"), -30, 1e-4) << "the begin angle, sign turned";
  EXPECT_NEAR(query("physics_particle_group_get_centre_x"), 100, 6);
  EXPECT_NEAR(query("physics_particle_group_get_centre_y"), 50, 6);
  EXPECT_NEAR(query("physics_particle_group_get_vel_x"), 20, 1e-3);
  EXPECT_NEAR(query("physics_particle_group_get_vel_y"), 0, 1e-3);
  EXPECT_NEAR(query("physics_particle_group_get_ang_vel"), 0, 1e-3);
  // Each particle weighs density x diameter squared: 1 x 1 x 1 kilogram.
  EXPECT_NEAR(query("physics_particle_group_get_mass"), count, 1e-4);
  EXPECT_GT(query("physics_particle_group_get_inertia"), 0);
  EXPECT_EQ(CallNumber("physics_particle_group_get_mass", {Number(4)}), 0) << "an invalid slot";
  Call("physics_particle_set_group_flags", {Number(0), Number(3)});
  EXPECT_EQ(CallNumber("physics_particle_get_group_flags", {Number(0)}), 3);
  EXPECT_EQ(CallNumber("physics_particle_get_group_flags", {Number(9)}), 0);
  EXPECT_NEAR(CallNumber("physics_particle_get_radius"), 5, 1e-5);
  Call("physics_particle_set_density", {Number(2)});
  EXPECT_NEAR(query("physics_particle_group_get_mass"), 2 * count, 1e-4);
  Call("physics_particle_set_max_count", {Number(3)});
  EXPECT_EQ(CallNumber("physics_particle_get_max_count"), 3);
  EXPECT_EQ(CallNumber("physics_particle_create", {Number(0), Number(0), Number(0), Number(0), Number(0), Number(0),
                                                   Number(1), Number(0)}),
            -1)
      << "at the limit";
}

TEST_F(PhysicsParticleBuiltinsTest, APolygonRegionComesFromTheListsFirstEightPoints) {
  ErrorCapture errors;
  CPhysicsWorld* world = World();
  for (int32_t i = 0; i < 10; ++i) PhysicsParticle_Create(world, 0, 10.0f * i, 0, 0, 0, 0, 1, 0);
  const int32_t list = DS_ListCreateIndex();
  const auto fill = [&](std::vector<double> numbers) {
    DS_FindList(list)->Clear();
    for (double n : numbers) {
      Value v = Number(n);
      DS_FindList(list)->Add(&v.v);
    }
  };
  const auto deleteAndStep = [&] {
    Call("physics_particle_delete_region_poly", {Number(list)});
    world->Update(60, false);
    return System().Count();
  };
  fill({-5, -5, 25, -5, 25});
  EXPECT_EQ(deleteAndStep(), 10) << "two points (the odd number ignored) hold nothing";
  fill({-5, -5, 25, -5, 25, 5, -5, 5});
  EXPECT_EQ(deleteAndStep(), 7) << "a box around x 0, 10 and 20";
  // Eight points around x 30..60, then two that would reach out to x 90: not used.
  fill({25, -5, 45, -8, 65, -5, 66, 0, 65, 5, 45, 8, 25, 5, 24, 0, 95, -5, 95, 5});
  EXPECT_EQ(deleteAndStep(), 3);
  EXPECT_EQ(errors.Count(), 0u) << errors.Last();
  Call("physics_particle_delete_region_poly", {Number(-1)});
  EXPECT_EQ(errors.Last(), "Data structure with index does not exist.");
  DS_ListDestroyIndex(list);
  Call("physics_particle_delete_region_poly", {Number(list)});
  EXPECT_EQ(errors.Last(), "Data structure with index does not exist.") << "a deleted list";
}

// The bytes of values written one after the other, little-endian.
struct Bytes {
  std::vector<uint8_t> bytes;
  Bytes& U32(uint32_t v) { return Raw(&v); }
  Bytes& S32(int32_t v) { return Raw(&v); }
  Bytes& F32(float v) { return Raw(&v); }
  template <typename T>
  Bytes& Raw(const T* v) {
    const auto* p = reinterpret_cast<const uint8_t*>(v);
    bytes.insert(bytes.end(), p, p + sizeof(T));
    return *this;
  }
};

TEST_F(PhysicsParticleBuiltinsTest, ParticleDataGoesIntoTheBufferInItsLayout) {
  ErrorCapture errors;
  World();
  Call("physics_particle_create", {Number(1), Number(10), Number(20), Number(30), Number(-40), Number(255), Number(1),
                                   Number(-3)});
  Call("physics_particle_create", {Number(4), Number(50), Number(60), Number(0), Number(5), Number(0x00FF00),
                                   Number(0.5), Number(6)});
  const int32_t index = Buffer_Create(256, buffer_grow, 1);
  IBuffer* buffer = Buffer_Get(index);
  const struct {
    uint32_t flags;
    std::vector<uint8_t> expected;
  } rows[] = {
      {1, Bytes().U32(1).U32(4).bytes},
      {2, Bytes().F32(10).F32(20).F32(50).F32(60).bytes},
      {4, Bytes().F32(30).F32(-40).F32(0).F32(5).bytes},
      {8, Bytes().U32(0xFFFF0000u).U32(0x7F00FF00u).bytes},
      {16, Bytes().S32(-3).S32(6).bytes},
      {3, Bytes().U32(1).F32(10).F32(20).U32(4).F32(50).F32(60).bytes},
      {31, Bytes().U32(1).F32(10).F32(20).F32(30).F32(-40).U32(0xFFFF0000u).S32(-3).U32(4).F32(50).F32(60).F32(0)
               .F32(5).U32(0x7F00FF00u).S32(6).bytes},
  };
  for (const auto& row : rows) {
    buffer->Seek(0, 4);
    std::memset(buffer->Data(), 0xAA, 256);
    EXPECT_EQ(CallNumber("physics_particle_get_data", {Number(index), Number(row.flags)}), -1);
    EXPECT_EQ(buffer->Seek(1, 0), 4) << "the position is back where it was";
    const std::vector<uint8_t> written(buffer->Data() + 4, buffer->Data() + 4 + row.expected.size());
    EXPECT_EQ(written, row.expected) << "data flags " << row.flags;
    EXPECT_EQ(buffer->Data()[4 + row.expected.size()], 0xAA) << "nothing past it";
  }
  buffer->Seek(0, 0);
  std::memset(buffer->Data(), 0xAA, 256);
  Call("physics_particle_get_data_particle", {Number(1), Number(index), Number(16)});
  EXPECT_EQ(std::vector<uint8_t>(buffer->Data(), buffer->Data() + 4), Bytes().S32(6).bytes);
  Call("physics_particle_get_data_particle", {Number(2), Number(index), Number(16)});
  EXPECT_EQ(buffer->Data()[0], 0x06) << "an index equal to the count writes nothing";
  EXPECT_EQ(errors.Count(), 0u) << errors.Last();
  Call("physics_particle_get_data", {Number(77), Number(1)});
  EXPECT_EQ(errors.Last(), "Illegal Buffer Index");

  Begin(200, 200, 0, 0xFFFFFF, 1, 2);
  Call("physics_particle_group_box", {Number(5), Number(5)});
  ASSERT_EQ(CallNumber("physics_particle_group_end"), 0);
  ASSERT_EQ(CallNumber("physics_particle_group_count", {Number(0)}), 1);
  buffer->Seek(0, 0);
  Call("physics_particle_group_get_data", {Number(0), Number(index), Number(16)});
  EXPECT_EQ(std::vector<uint8_t>(buffer->Data(), buffer->Data() + 4), Bytes().S32(2).bytes) << "the group's own";
}

}  // namespace
