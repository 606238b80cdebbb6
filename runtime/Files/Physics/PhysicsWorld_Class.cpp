/*
 * Runs a room's physics world and keeps it in line with the instances in it. Each body's user data
 * points to its instance, and the instance's physics object points back, so the two links must be
 * made and cleared together. BindFixture places an instance's body in metres and radians; Update
 * steps the world and then copies positions back in pixels and degrees. Contacts gathered while
 * stepping are queued and delivered as collision events once the world is unlocked, when bodies
 * may again be created or destroyed. Which objects collide comes from category slots, packed into
 * each fixture's user data.
 */
#include "runtime/Files/Physics/PhysicsWorld_Class.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <cmath>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/Object_Lists.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Physics/PhysicsChecks.h"
#include "runtime/Files/Physics/PhysicsDebugRender.h"
#include "runtime/Files/Physics/PhysicsFixture_Class.h"
#include "runtime/Files/Physics/PhysicsJoint.h"
#include "runtime/Files/Physics/PhysicsObject.h"
#include "runtime/Files/Physics/PhysicsParticles.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Runner/DataFileHeader.h"

namespace {

constexpr float kPi = 3.1415927f;

CInstance* InstanceOf(b2Body* body) {
  return reinterpret_cast<CInstance*>(body->GetUserData().pointer);
}

// (x, y) rotated by a radians.
void Rotate(float a, float* x, float* y) {
  if (*x == 0 && *y == 0) return;
  const float c = std::cos(a), s = std::sin(a);
  const float rx = *x * c - *y * s;
  *y = *y * c + *x * s;
  *x = rx;
}

// The fixture's material as the library checks it (its density check; friction and restitution
// feed its contact solver, where a value that is not a number spreads to every body touched).
bool MaterialValid(const b2FixtureDef& d) {
  return Physics_Check(Physics_IsValidNonNegative(d.density), L"b2IsValid(density) && density >= 0.0f") &&
         Physics_Check(Physics_IsValidNonNegative(d.friction), L"b2IsValid(friction) && friction >= 0.0f") &&
         Physics_Check(Physics_IsValidNonNegative(d.restitution), L"b2IsValid(restitution) && restitution >= 0.0f");
}

// A new body's definition as the library checks it.
bool BodyDefinitionValid(const b2BodyDef& d) {
  return Physics_Check(d.position.IsValid(), L"bd->position.IsValid()") &&
         Physics_Check(Physics_IsValid(d.angle), L"b2IsValid(bd->angle)") &&
         Physics_Check(Physics_IsValidNonNegative(d.angularDamping),
                       L"b2IsValid(bd->angularDamping) && bd->angularDamping >= 0.0f") &&
         Physics_Check(Physics_IsValidNonNegative(d.linearDamping),
                       L"b2IsValid(bd->linearDamping) && bd->linearDamping >= 0.0f");
}

}  // namespace

int32_t Physics_StepsPerSecond(const CRoom* room) {
  if (LayoutGeneration2) return static_cast<int32_t>(GameSpeed_GetFPS(&g_GameSpeed));
  return room != nullptr ? room->speed : 0;
}

// 32-bit categories and masks from the fixtures' user data; a shared non-zero group decides
// first, as the library's own filter does.
class PhysicsContactFilter : public b2ContactFilter {
 public:
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    const int16_t group = a->GetFilterData().groupIndex;
    if (group != 0 && group == b->GetFilterData().groupIndex) return group > 0;
    const uintptr_t fa = a->GetUserData().pointer, fb = b->GetUserData().pointer;
    // The low half of each word is tested against the high half of the other, and both tests must
    // pass: category 1 with mask 2 meets category 2 with mask 1. A fixture with category 0 and
    // mask 0 fails here against everything. The shifts rely on a 64-bit uintptr_t.
    return (static_cast<uint32_t>(fa) & static_cast<uint32_t>(fb >> 32)) != 0 &&
           (static_cast<uint32_t>(fb) & static_cast<uint32_t>(fa >> 32)) != 0;
  }
};

// Solid contacts are gathered after each sub-step's solve, sensors when they begin to touch.
class CRunnerContactListener : public b2ContactListener {
 public:
  explicit CRunnerContactListener(CPhysicsContactStack* stack) : stack_(stack) {}
  void BeginContact(b2Contact* contact) override {
    // The solver skips sensors, so PostSolve never comes for them and this is their one chance to
    // be gathered.
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) stack_->Push(contact);
  }
  void PostSolve(b2Contact* contact, const b2ContactImpulse*) override { stack_->Push(contact); }

 private:
  CPhysicsContactStack* stack_;
};

CPhysicsWorld::CPhysicsWorld(float scale, int32_t updateSpeed)
    : updateSpeed(updateSpeed), scale(scale), world_(std::make_unique<b2World>(b2Vec2(0, 10))) {
  SetUp();
}

// Copies the settings and gravity, not the contents: the new world starts unpaused with no bodies,
// joints, particles or category slots carried over.
CPhysicsWorld::CPhysicsWorld(const CPhysicsWorld& source)
    : updateSpeed(source.updateSpeed),
      iterations(source.iterations),
      scale(source.scale),
      world_(std::make_unique<b2World>(source.world_->GetGravity())) {
  SetUp();
}

void CPhysicsWorld::SetUp() {
  paused = false;
  currentContact_ = nullptr;
  // The library keeps raw pointers to the filter, listener and debug renderer, so this object owns
  // them for the world's whole life.
  filter_ = std::make_unique<PhysicsContactFilter>();
  world_->SetContactFilter(filter_.get());
  listener_ = std::make_unique<CRunnerContactListener>(&contacts_);
  world_->SetContactListener(listener_.get());
  debugRender_ = std::make_unique<CPhysicsDebugRender>(this);
  debugRender_->SetFlags(0);
  world_->SetDebugDraw(debugRender_.get());
  for (PhysicsCategorySlot& slot : slots_) slot = PhysicsCategorySlot{};
  particles_ = std::make_unique<PhysicsParticleState>(world_.get());
}

CPhysicsWorld::~CPhysicsWorld() {
  // Instances of the running room whose bodies live here lose them before the world goes.
  if (Run_CurrentRoom != nullptr && Run_CurrentRoom->physicsWorld == this) {
    for (CInstance* at = Run_CurrentRoom->activeFirst; at != nullptr; at = at->roomNext) {
      if (at->physicsObject != nullptr && at->physicsObject->world == this) PhysicsObject_DestroyOf(at);
    }
  }
  // Bodies of any other instance (one that left the room list) are freed with the world; their
  // links must not outlive it.
  for (b2Body* body = world_->GetBodyList(); body != nullptr; body = body->GetNext()) {
    CInstance* instance = InstanceOf(body);
    if (instance != nullptr && instance->physicsObject != nullptr && instance->physicsObject->world == this) {
      delete instance->physicsObject;
      instance->physicsObject = nullptr;
    }
  }
  CPhysicsJoint::ForgetWorld(this);  // the library frees the joints with the world
  world_->SetContactFilter(nullptr);
  world_->SetContactListener(nullptr);
}

bool CPhysicsWorld::IsLocked() const { return world_->IsLocked(); }

void CPhysicsWorld::DestroyBody(b2Body* body) {
  if (world_->IsLocked()) {
    // The library forbids destroying a body during a step. Clearing the link at once makes the
    // rest of the code treat it as having no instance, and Update destroys it when its sub-steps
    // are done.
    body->GetUserData().pointer = 0;
    deferredDestroys_.push_back(body);
    return;
  }
  DestroyBodyNow(body);
}

// Queued contacts stop naming the body's fixtures before they go.
void CPhysicsWorld::DestroyBodyNow(b2Body* body) {
  for (const b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) contacts_.ForgetFixture(f);
  world_->DestroyBody(body);
}

void CPhysicsWorld::SetGravity(float x, float y) {
  world_->SetGravity(b2Vec2(x, y));
  if (x == 0 && y == 0) return;
  // A sleeping body ignores gravity until woken, so a change would leave it hanging. Zero gravity
  // gives nothing to react to and returns above.
  for (b2Body* body = world_->GetBodyList(); body != nullptr; body = body->GetNext()) {
    if (body->GetType() == b2_dynamicBody) body->SetAwake(true);
  }
}

namespace {

struct PartnerSearch {
  int32_t object;
  std::vector<int32_t>* partners;
  int32_t count;
};

void CollectPartner(int64_t key, void* context) {
  auto* search = static_cast<PartnerSearch*>(context);
  // A key holds the larger object index in the high 32 bits and the smaller in the low ones.
  // Searching for 3, the pair (7, 3) gives 7; searching for 5, it leaves -2, meaning no match. A
  // pair of an object with itself counts once because of the else.
  const int32_t larger = static_cast<int32_t>(key >> 32), smaller = static_cast<int32_t>(key & 0xFFFFFFFF);
  int32_t other = -2;
  if (larger == search->object) other = smaller;
  else if (smaller == search->object) other = larger;
  if (other == -2 || other == -1) return;
  ++search->count;
  if (search->partners != nullptr) search->partners->push_back(other);
}

}  // namespace

int32_t CPhysicsWorld::AssignCollisionCategory(int32_t objectIndex) {
  std::vector<int32_t> partners;
  PartnerSearch own{objectIndex, &partners, 0};
  CollisionPairs_ForEach(CollectPartner, &own);
  if (partners.empty()) return -1;
  // Children whose parent takes part in as many pairs share the parent's slot.
  int32_t climbed = objectIndex;
  // Just the counts are compared, not which partners they are: with 3 pairs for the child, 3 for
  // its parent and 2 for the grandparent, the climb stops at the parent. Sharing saves slots, of
  // which there is a limited number.
  for (;;) {
    const CObjectDef* def = Object_Get(climbed);
    if (def == nullptr || def->parentIndex < 0 || !Object_Exists(def->parentIndex)) break;
    PartnerSearch parent{def->parentIndex, nullptr, 0};
    CollisionPairs_ForEach(CollectPartner, &parent);
    if (parent.count != static_cast<int32_t>(partners.size())) break;
    climbed = def->parentIndex;
  }
  int32_t slot = -1;
  for (int32_t i = 0; i < PHYSICS_CATEGORY_SLOTS && slot < 0; ++i) {
    if (slots_[i].objectIndex == climbed) slot = i;
  }
  // The first loop looks for a slot the object already has; a free one (index -1) is taken after
  // that, so no object gets two. Slot 5 gets category bit 1 << 5, or 32.
  for (int32_t i = 0; i < PHYSICS_CATEGORY_SLOTS && slot < 0; ++i) {
    if (slots_[i].objectIndex == -1) {
      slots_[i] = PhysicsCategorySlot{climbed, 1u << i, 0};
      slot = i;
    }
  }
  if (slot < 0) {
    const char* name = Object_GetName(climbed);
    Error_Report("Unable to assign a collision category for object %s.\nConsider using parenting to reduce collision "
                 "overheads where possible.",
                 name != nullptr ? name : "<undefined>");
    return -1;
  }
  for (int32_t partner : partners) {
    for (PhysicsCategorySlot& other : slots_) {
      if (other.objectIndex != partner) continue;
      // Both masks gain a bit because ShouldCollide needs agreement from each side: slots 0 and 2
      // (bits 1 and 4) leave slot 0 with mask bit 4 and slot 2 with mask bit 1.
      slots_[slot].maskBits |= other.categoryBits;
      other.maskBits |= slots_[slot].categoryBits;
    }
  }
  return slot;
}

// Fixtures carry a copy of their slot's bits, and assigning a slot can widen the masks of others,
// so older fixtures are packed again. Refilter makes the library judge their existing contacts
// anew at the next step.
void CPhysicsWorld::RefreshFilters() {
  for (b2Body* body = world_->GetBodyList(); body != nullptr; body = body->GetNext()) {
    const CInstance* instance = InstanceOf(body);
    if (instance == nullptr || instance->physicsObject == nullptr || instance->physicsObject->categorySlot < 0) continue;
    const PhysicsCategorySlot& slot = slots_[instance->physicsObject->categorySlot];
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
      f->GetUserData().pointer = PhysicsFilter_Pack(slot.categoryBits, slot.maskBits);
      f->Refilter();
    }
  }
}

// Gives the instance a fixture, on its present body or on a new one, and returns the fixture's id
// or -1. With offsetMovesBody a new body is shifted and remembers the offset; otherwise the shape
// is shifted within the body. An existing body stays put, and the offset goes to the shape in
// either mode.
int32_t CPhysicsWorld::BindFixture(CPhysicsFixture* fixture, CInstance* instance, float offsetX, float offsetY,
                                   bool offsetMovesBody) {
  const char* name = Object_GetName(instance->object_index);
  if (name == nullptr) name = "<undefined>";
  if (world_->IsLocked()) {
    Error_Report("%ls %s", L"A fixture cannot be bound while the physics world is stepping:", name);
    return -1;
  }
  if (fixture->kind == PhysicsShapeKind::None) {
    Error_Report("No fixture shape data present for %s\n", name);
    return -1;
  }
  if (!fixture->BuildShape(instance)) return -1;  // reported
  if (!MaterialValid(fixture->definition)) return -1;
  b2Shape* shape = fixture->MutableShape();
  const b2BodyType kind = fixture->definition.density > 0 ? b2_dynamicBody
                          : fixture->kinematic             ? b2_kinematicBody
                                                           : b2_staticBody;
  const float s = scale;
  const float a = -instance->image_angle * kPi / 180.0f;
  b2BodyDef bodyDef;
  float ox = 0, oy = 0;
  if (instance->physicsObject == nullptr) {
    bodyDef.type = kind;
    bodyDef.angle = a;
    bodyDef.linearDamping = fixture->linearDamping;
    bodyDef.angularDamping = fixture->angularDamping;
    bodyDef.allowSleep = true;
    bodyDef.awake = fixture->awake;
    bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(instance);
    if (offsetMovesBody) {
      ox = offsetX;
      oy = offsetY;
      Rotate(a, &ox, &oy);
    }
    // WriteBack reverses this. At angle 0 and scale 0.1, x 100 with offset 10 puts the body at 9
    // m, and 9 / 0.1 + 10 gives 100 again.
    bodyDef.position.Set((instance->x - ox) * s, (instance->y - oy) * s);
    if (!BodyDefinitionValid(bodyDef)) return -1;
  }
  // The checks that can refuse the binding are all done by this point, so a refusal leaves the
  // slots and the world's bodies as they were.
  const int32_t slotIndex = AssignCollisionCategory(instance->object_index);
  const uint32_t category = slotIndex >= 0 ? slots_[slotIndex].categoryBits : 0;
  const uint32_t mask = slotIndex >= 0 ? slots_[slotIndex].maskBits : 0;
  b2FixtureDef definition = fixture->definition;
  definition.shape = shape;
  definition.userData.pointer = PhysicsFilter_Pack(category, mask);
  float vx = s * offsetX, vy = s * offsetY;
  Rotate(a, &vx, &vy);

  if (CPhysicsObject* object = instance->physicsObject; object != nullptr) {
    // A body left without fixtures takes its type from the new one; otherwise it keeps the type it
    // has.
    if (object->body->GetFixtureList() == nullptr) object->body->SetType(kind);
    // CreateFixture clones the shape, so the fixture's own shape is moved for the call and moved
    // back, ready to be bound again unshifted.
    PhysicsShape_Translate(shape, vx, vy);
    const int32_t id = object->AddFixture(object->body->CreateFixture(&definition));
    PhysicsShape_Translate(shape, -vx, -vy);
    return id;
  }

  b2Body* body = world_->CreateBody(&bodyDef);
  if (!offsetMovesBody) PhysicsShape_Translate(shape, vx, vy);
  b2Fixture* made = body->CreateFixture(&definition);
  auto* object = new CPhysicsObject(this, body);
  if (offsetMovesBody) {
    object->offsetX = offsetX;
    object->offsetY = offsetY;
  }
  object->previousX = body->GetPosition().x;
  object->previousY = body->GetPosition().y;
  object->categorySlot = slotIndex;
  instance->physicsObject = object;
  const int32_t id = object->AddFixture(made);
  if (!offsetMovesBody) PhysicsShape_Translate(shape, -vx, -vy);
  // Has to follow the link and categorySlot set above, which it reads to find the body's slot.
  RefreshFilters();
  return id;
}

bool CPhysicsWorld::TestOverlap(const CInstance* instance, const CInstance* other, float x, float y,
                                float angle) const {
  const CPhysicsObject* a = instance->physicsObject;
  const CPhysicsObject* b = other->physicsObject;
  if (a == nullptr || b == nullptr || a->body == nullptr || b->body == nullptr) return false;
  // Tries the first instance as if it stood at (x, y, angle) in world units, without moving its
  // body; the other is taken where it is.
  const b2Transform placed(b2Vec2(x, y), b2Rot(angle));
  for (b2Fixture* fa = a->body->GetFixtureList(); fa != nullptr; fa = fa->GetNext()) {
    for (b2Fixture* fb = b->body->GetFixtureList(); fb != nullptr; fb = fb->GetNext()) {
      // A chain takes part with its first segment only.
      if (b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, placed, b->body->GetTransform())) return true;
    }
  }
  return false;
}

void CPhysicsWorld::RemoveDeadBodies() {
  for (b2Body* body = world_->GetBodyList(); body != nullptr;) {
    b2Body* next = body->GetNext();
    CInstance* instance = InstanceOf(body);
    if (instance != nullptr && instance->physicsObject != nullptr) {
      if ((instance->instanceFlags & INSTANCE_DESTROYED) != 0) {
        PhysicsObject_DestroyOf(instance);
      } else {
        instance->physicsObject->previousX = body->GetPosition().x;
        instance->physicsObject->previousY = body->GetPosition().y;
      }
    }
    body = next;
  }
}

void CPhysicsWorld::WriteBack() {
  for (b2Body* body = world_->GetBodyList(); body != nullptr; body = body->GetNext()) {
    CInstance* instance = InstanceOf(body);
    if (instance == nullptr || instance->physicsObject == nullptr) continue;
    const float a = body->GetAngle();
    float ox = instance->physicsObject->offsetX, oy = instance->physicsObject->offsetY;
    Rotate(a, &ox, &oy);
    instance->x = body->GetPosition().x / scale + ox;
    instance->y = body->GetPosition().y / scale + oy;
    instance->SetImageAngle(-a * 180.0f / kPi);
    instance->MarkBoxStale();
  }
}

void CPhysicsWorld::Update(int32_t framesPerSecond, bool anyPath) {
  if (framesPerSecond <= 0) return;
  if (anyPath && Run_CurrentRoom != nullptr) {
    for (CInstance* at = Run_CurrentRoom->activeFirst; at != nullptr;) {
      CInstance* next = at->roomNext;
      if (at->pathState != nullptr) {
        if (at->StepPath()) Event_PerformOnInstance(at, at, EVENT_OTHER, EVENT_OTHER_END_OF_PATH);
        CPhysicsObject* object = at->physicsObject;
        // Static and kinematic bodies follow the path; a dynamic one stays with the solver, and
        // WriteBack overrides the path's x and y when the world steps.
        if (object != nullptr && object->body != nullptr && object->body->GetType() != b2_dynamicBody) {
          object->SetPosition(scale * at->x, scale * at->y);
        }
      }
      at = next;
    }
  }
  // Paths move on even while the world is paused, since this test comes after them.
  if (paused) return;
  RemoveDeadBodies();
  // A world made before the game's speed was known has no update speed: it steps at the frame
  // rate rather than not at all.
  const int32_t speed = updateSpeed > 0 ? updateSpeed : framesPerSecond;
  float d = static_cast<float>(speed) / static_cast<float>(framesPerSecond);
  const float e = 1.0f / static_cast<float>(speed);
  CPhysicsParticleSystem& particles = particles_->system;
  // Splits one frame into sub-steps of at most 1 / speed that add up to 1 / framesPerSecond. Speed
  // 60 at 30 frames: d is 2, two steps of 1/60. Speed 30 at 60: d is 0.5, one step of 0.5/30 =
  // 1/60. Speed 90 at 60: d is 1.5, steps of 1/90 and 0.5/90.
  while (d > 0) {
    const float step = d > 1 ? e : d * e;
    world_->Step(step, iterations, iterations);
    particles.Step(step);
    d -= 1;
  }
  // The world is unlocked between steps, and this comes before WriteBack and DeliverCollisions so
  // that neither meets a body queued for destruction.
  for (b2Body* body : deferredDestroys_) DestroyBodyNow(body);
  deferredDestroys_.clear();
  world_->ClearForces();
  WriteBack();
  DeliverCollisions();
}

// Last gathered pair first; a pair whose fixture went is dropped. Events of instances that are
// destroyed or waiting for deferred destruction do not run.
void CPhysicsWorld::DeliverCollisions() {
  while (PhysicsContactEntry* entry = contacts_.Pop()) {
    if (entry->fixtureA == nullptr || entry->fixtureB == nullptr) continue;
    b2Body* bodyA = entry->fixtureA->GetBody();
    b2Body* bodyB = entry->fixtureB->GetBody();
    if (bodyA == nullptr || bodyB == nullptr) continue;
    CInstance* a = InstanceOf(bodyA);
    CInstance* b = InstanceOf(bodyB);
    // Each instance gets the event in turn as self with the other as its partner. currentContact_
    // is set for just this span, which is when CollisionPoint and CollisionNormal have an answer.
    currentContact_ = entry;
    if (a != nullptr && b != nullptr && (a->instanceFlags & INSTANCE_GONE) == 0 &&
        (b->instanceFlags & INSTANCE_GONE) == 0) {
      Event_PerformOnInstance(a, b, EVENT_COLLISION, b->object_index);
      Event_PerformOnInstance(b, a, EVENT_COLLISION, a->object_index);
    }
    currentContact_ = nullptr;
  }
}

const PhysicsContactEntry* CPhysicsWorld::ContactOf(const CInstance* instance) const {
  PhysicsContactEntry* entry = currentContact_;
  if (entry == nullptr || instance == nullptr) return nullptr;
  // Fixtures are tested again because the running event may have destroyed one of the bodies. An
  // instance that is not part of the pair gets null.
  const bool inA = entry->fixtureA != nullptr && InstanceOf(entry->fixtureA->GetBody()) == instance;
  const bool inB = entry->fixtureB != nullptr && InstanceOf(entry->fixtureB->GetBody()) == instance;
  return inA || inB ? entry : nullptr;
}

int32_t CPhysicsWorld::CollisionPointCount(const CInstance* instance) const {
  const PhysicsContactEntry* entry = ContactOf(instance);
  return entry != nullptr ? entry->PointCount() : 0;
}

bool CPhysicsWorld::CollisionPoint(const CInstance* instance, int32_t n, float* x, float* y) const {
  const PhysicsContactEntry* entry = ContactOf(instance);
  int32_t point = 0;
  // Points are numbered across the entry's manifolds; ManifoldOfPoint turns n into a manifold and
  // a point 0 or 1 within it. On a negative result x and y are left untouched.
  const int32_t m = entry != nullptr ? entry->ManifoldOfPoint(n, &point) : -1;
  if (m < 0) return false;
  const PhysicsWorldManifold& w = entry->worldManifolds[m];
  *x = (point == 0 ? w.point0X : w.point1X) / scale;
  *y = (point == 0 ? w.point0Y : w.point1Y) / scale;
  return true;
}

bool CPhysicsWorld::CollisionNormal(const CInstance* instance, int32_t n, float* x, float* y) const {
  // A normal is a direction, so unlike a point it is not divided by the scale.
  const PhysicsContactEntry* entry = ContactOf(instance);
  int32_t point = 0;
  const int32_t m = entry != nullptr ? entry->ManifoldOfPoint(n, &point) : -1;
  if (m < 0) return false;
  *x = entry->worldManifolds[m].normalX;
  *y = entry->worldManifolds[m].normalY;
  return true;
}

void CPhysicsWorld::DrawDebug(uint32_t flags) {
  debugRender_->SetFlags(PhysicsDebug_LibraryFlags(flags));
  world_->DebugDraw();
  debugRender_->SetFlags(0);
  // The particles are shapes of the world too.
  const CPhysicsParticleSystem& particles = particles_->system;
  // Drawn separately because the library's DebugDraw knows nothing of these particles.
  if ((flags & 1) != 0 && particles.Count() > 0) {
    debugRender_->DrawParticles(particles.positions.data(), particles.radius, particles.colours.data(),
                                particles.Count());
  }
}
