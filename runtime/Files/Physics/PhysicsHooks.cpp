/*
 * Connects the physics worlds to the room and frame code through global hooks, and builds a body
 * for an instance from its object's settings. Physics_InstallHooks fills the hooks, mostly with
 * small functions that forward to CPhysicsWorld. A body is made by shaping a temporary template
 * from the object's vertices, putting the object's material on it, binding it to the instance and
 * deleting the template again.
 */
#include "runtime/Files/Physics/PhysicsHooks.h"

#include <cmath>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Physics/PhysicsFixture_Class.h"
#include "runtime/Files/Physics/PhysicsObject.h"
#include "runtime/Files/Physics/PhysicsWorld_Class.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/RoomHooks.h"
#include "runtime/Files/Run/RunFrameHooks.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/ProfilerSections.h"

namespace {

CPhysicsWorld* CreateWorld(float scale, int32_t frameRate) { return new CPhysicsWorld(scale, frameRate); }
void SetGravity(CPhysicsWorld* world, float x, float y) { world->SetGravity(x, y); }
CPhysicsWorld* CopyWorld(const CPhysicsWorld* world) { return new CPhysicsWorld(*world); }
// Pairs with the new in CreateWorld and CopyWorld; deleting a null pointer does nothing.
void DeleteWorld(CPhysicsWorld* world) { delete world; }
void UpdateWorld(CPhysicsWorld* world, int32_t frameRate, bool anyPath) {
  ProfilerMarkerScope profile(PROFILER_PHYSICS_WORLD_UPDATE);
  world->Update(frameRate, anyPath);
}

const char* NameOf(const CInstance* instance) {
  const char* name = Object_GetName(instance->object_index);
  return name != nullptr ? name : "<undefined>";
}

// Shapes the template from the object's vertices: a circle (centre, then a point whose x is the
// radius) or a polygon outline, in metres at the instance's scale. False when reported corrupt.
bool ShapeFromObject(const CObjectDef* def, const CInstance* instance, float scale, CPhysicsFixture* fixture,
                     float* offsetX, float* offsetY) {
  const float sx = instance->image_xscale, sy = instance->image_yscale;
  const ObjectPhysicsVertex* v = def->physicsVertices;
  if (def->shape == 0) {
    if (def->vertexCount < 2) {
      Error_Report("Corrupt shape data for %s\n", NameOf(instance));
      return false;
    }
    // A circle scaled unequally would be an ellipse, which the library has no shape for. Mirroring
    // one axis is refused too: scales of -1 and 1 differ by 2.
    if (std::fabs(sx - sy) >= 0.0001f) {
      Error_Report("Image scale for physics object using circle collision should not vary across axes: %s\n",
                   NameOf(instance));
      return false;
    }
    // With 0.1 metres per pixel, a radius of 20 and an image scale of 1.5, the radius is 3 metres.
    // The offsets below leave out the world scale: a centre at 8 gives -12.
    fixture->SetCircleShape(scale * v[1].x * sx);
    *offsetX = -v[0].x * sx;
    *offsetY = -v[0].y * sx;
    return true;
  }
  fixture->SetPolygonShape();
  // Mirroring one axis turns a clockwise outline anti-clockwise, which AddPoint refuses, so the
  // vertices are then read last to first. Mirroring both axes is a half turn and keeps the order.
  const bool reverse = sx * sy < 0;
  for (int32_t i = 0; i < def->vertexCount; ++i) {
    const ObjectPhysicsVertex& p = v[reverse ? def->vertexCount - 1 - i : i];
    fixture->AddPoint(scale * p.x * sx, scale * p.y * sy);
  }
  return true;
}

}  // namespace

void Physics_CreateBodyFromObject(CInstance* instance, CRoom* room) {
  const CObjectDef* def = instance->object;
  if (def == nullptr || !def->usesPhysics || room == nullptr || room->physicsWorld == nullptr) return;
  if (!Sprite_Exists(instance->sprite_index)) return;
  // A single vertex passes here; that a circle needs two is checked in ShapeFromObject.
  if (def->vertexCount < 1 || def->physicsVertices == nullptr) {
    if (g_DebugConsole) g_DebugConsole->Output("Physics data with no vertices found, ignoring\n");
    return;
  }
  CPhysicsWorld* world = room->physicsWorld;
  CPhysicsFixture* fixture = CPhysicsFixture::Create();
  // Polygons leave these offsets untouched, so the zeros are what gets bound for them.
  float offsetX = 0, offsetY = 0;
  if (ShapeFromObject(def, instance, world->scale, fixture, &offsetX, &offsetY)) {
    fixture->linearDamping = def->linearDamping;
    fixture->angularDamping = def->angularDamping;
    fixture->definition.isSensor = def->sensor != 0;
    // Box2D group indices are 16 bits wide. Fixtures sharing a positive group always collide,
    // those sharing a negative one never do, and 0 leaves it to the category and mask bits.
    fixture->definition.filter.groupIndex = static_cast<int16_t>(def->collisionGroup);
    fixture->definition.density = def->density;
    fixture->definition.restitution = def->restitution;
    // Goes through the setter, which turns a negative friction into 0.
    fixture->SetFriction(def->friction);
    fixture->awake = def->awake != 0;
    if (def->kinematic) fixture->SetKinematic();
    world->BindFixture(fixture, instance, offsetX, offsetY, true);
  }
  // Reached whether or not the shape was good, so the temporary template does not stay in the
  // table. Its id is used up either way.
  CPhysicsFixture::Delete(fixture->id);
}

void Physics_InstallHooks() {
  g_RoomHooks.createPhysicsWorld = CreateWorld;
  g_RoomHooks.setPhysicsGravity = SetGravity;
  g_RoomHooks.copyPhysicsWorld = CopyWorld;
  g_RoomHooks.deletePhysicsWorld = DeleteWorld;
  g_RoomHooks.createPhysicsBody = Physics_CreateBodyFromObject;
  g_RunFrameHooks.physicsWorldUpdate = UpdateWorld;
  g_RunFrameHooks.destroyPhysicsBody = PhysicsObject_DestroyOf;
  g_InstanceFreePhysics = PhysicsObject_DestroyOf;
}
