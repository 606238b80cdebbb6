// The particle built-ins: particles and particle groups of the current room's world, their flags,
// queries, drawing and read-out into buffers. Each first needs the world.
#include <cmath>

#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Function/Function_Physics.h"
#include "runtime/Files/Physics/PhysicsParticles.h"
#include "runtime/Files/Physics/PhysicsWorld_Class.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/Support/DSList.h"
#include "runtime/Files/Support/DSTables.h"

namespace {

// Degrees times kPi / 180 gives radians; physics_particle_draw_ext needs this for its angle.
constexpr float kPi = 3.1415927f;

// The world, or null after "<name>() The current room ..." (and -1 when the built-in answers).
CPhysicsWorld* ParticleWorld(const char* name, RValue* result, bool answers) {
  // No current room and a room without a world both become null here, so callers test one case and
  // both give the same message.
  CPhysicsWorld* world = Run_CurrentRoom != nullptr ? Run_CurrentRoom->physicsWorld : nullptr;
  if (world == nullptr) {
    Error_Report("%s() The current room does not have a physics world representation", name);
    // Built-ins that return nothing pass false for `answers`, and their result is then left
    // exactly as it was on entry.
    if (answers) RValue_AssignReal(result, -1);
  }
  return world;
}

// Declares `world` in the calling built-in and returns from that built-in when it is null. It
// expands to two statements and picks up `result` by name, so it belongs at the top level of the
// body, ahead of the first use of `world`, and not under an if without braces. The caller's
// semicolon closes the final return.
#define KV_PARTICLE_WORLD(name, answers)                              \
  CPhysicsWorld* world = ParticleWorld(name, result, answers);       \
  if (world == nullptr) return

// The double parameter lets counts, flags and float settings share one path; a 32-bit integer,
// signed or unsigned, passes through a double exactly.
void Answer(RValue* result, double value) { RValue_AssignReal(result, value); }

// The read-outs answer -1 whatever they write.
void ReadOut(RValue* result, CPhysicsWorld* world, int32_t bufferIndex, uint32_t dataFlags, int32_t first,
             int32_t end) {
  // Set before the buffer is looked up, so the result is the same whether the lookup fails or the
  // data is written. A script cannot tell the two apart by the answer.
  Answer(result, -1);
  IBuffer* buffer = Buffer_Get(bufferIndex);
  if (buffer == nullptr) {
    Error_Report("Illegal Buffer Index");
    return;
  }
  // The range is half open: `first` is included and `end` is not. With 10 particles the whole
  // system is 0 to 10, and particle 4 alone is 4 to 5.
  PhysicsParticle_WriteData(world, buffer, dataFlags, first, end);
}

KV_BUILTIN(F_PhysicsParticleCreate) {
  KV_PARTICLE_WORLD("physics_particle_create", true);
  // Arguments 0, 5 and 7 are read as integers, the first of them unsigned, and the others as
  // floats. The reads follow the parameter order of PhysicsParticle_Create, so both must change
  // together.
  Answer(result, PhysicsParticle_Create(world, KVGU32(args, 0), KVGF(args, 1), KVGF(args, 2), KVGF(args, 3),
                                        KVGF(args, 4), KVGI32(args, 5), KVGF(args, 6), KVGI32(args, 7)));
}
KV_BUILTIN(F_PhysicsParticleDelete) {
  KV_PARTICLE_WORLD("physics_particle_delete", false);
  PhysicsParticle_Delete(world, KVGI32(args, 0));
}
KV_BUILTIN(F_PhysicsParticleDeleteRegionCircle) {
  KV_PARTICLE_WORLD("physics_particle_delete_region_circle", false);
  // The position and size go on as the script gave them. No world->scale is applied at this level,
  // unlike physics_particle_set_radius, which does its own conversion.
  PhysicsParticle_DeleteRegionCircle(world, KVGF(args, 0), KVGF(args, 1), KVGF(args, 2));
}
KV_BUILTIN(F_PhysicsParticleDeleteRegionBox) {
  KV_PARTICLE_WORLD("physics_particle_delete_region_box", false);
  PhysicsParticle_DeleteRegionBox(world, KVGF(args, 0), KVGF(args, 1), KVGF(args, 2), KVGF(args, 3));
}
// The list holds x0, y0, x1, y1 ...: pairs of numbers, an odd last one ignored, 8 points at most.
KV_BUILTIN(F_PhysicsParticleDeleteRegionPoly) {
  KV_PARTICLE_WORLD("physics_particle_delete_region_poly", false);
  const int32_t id = KVGI32(args, 0);
  // A negative id skips the lookup and ends in the same message as an id that has no list.
  CDS_List* list = id >= 0 ? DS_FindList(id) : nullptr;
  if (list == nullptr) {
    Error_Report("Data structure with index does not exist.");
    return;
  }
  // Integer division drops an unpaired last entry: a list of 7 numbers gives 3 points, and entry 6
  // is not read.
  int32_t points = DS_GetCount(list) / 2;
  // Keeps the copy below inside xy, which has room for 8 pairs. A list of 20 numbers gives 10
  // points, cut to 8, so the entries from 16 on are ignored without a message.
  if (points > 8) points = 8;
  // An empty list or one with a single number holds no point; it ends here without a message and
  // deletes nothing.
  if (points == 0) return;
  float xy[16];
  // Copies x and y in turn, so point p lies at xy[2 * p] and xy[2 * p + 1]. With 3 points, entries
  // 0 to 5 are read.
  for (int32_t i = 0; i < 2 * points; ++i) xy[i] = static_cast<float>(RValue_ToReal(list->GetItem(i)));
  PhysicsParticle_DeleteRegionPoly(world, xy, points);
}
KV_BUILTIN(F_PhysicsParticleSetFlags) {
  KV_PARTICLE_WORLD("physics_particle_set_flags", false);
  // The flags are read as unsigned so that they are handled as a bit pattern; the particle number
  // is signed.
  PhysicsParticle_SetFlags(world, KVGI32(args, 0), KVGU32(args, 1));
}
KV_BUILTIN(F_PhysicsParticleSetCategoryFlags) {
  KV_PARTICLE_WORLD("physics_particle_set_category_flags", false);
  PhysicsParticle_SetCategoryFlags(world, KVGI32(args, 0), KVGU32(args, 1));
}
KV_BUILTIN(F_PhysicsParticleDraw) {
  KV_PARTICLE_WORLD("physics_particles_draw", false);
  // The sprite is looked up before anything is drawn. When the index gives no sprite the call
  // draws nothing and reports nothing.
  if (const CSprite* sprite = Sprite_Get(KVGI32(args, 2))) {
    PhysicsParticle_Draw(world, KVGU32(args, 0), KVGI32(args, 1), sprite, KVGI32(args, 3));
  }
}
KV_BUILTIN(F_PhysicsParticleDrawExt) {
  KV_PARTICLE_WORLD("physics_particle_draw_ext", false);
  if (const CSprite* sprite = Sprite_Get(KVGI32(args, 2))) {
    // Argument 6 is an angle in degrees and is turned into radians on the way: 90 becomes 90 *
    // 3.1415927 / 180, about 1.5708. The other arguments are passed on without conversion.
    PhysicsParticle_DrawExt(world, KVGU32(args, 0), KVGI32(args, 1), sprite, KVGI32(args, 3), KVGF(args, 4),
                            KVGF(args, 5), KVGF(args, 6) * kPi / 180.0f, KVGI32(args, 7), KVGF(args, 8));
  }
}
KV_BUILTIN(F_PhysicsParticleCount) {
  KV_PARTICLE_WORLD("physics_particle_count", true);
  // This is the same count that physics_particle_get_data uses as the end of its range, so a
  // script can size its buffer from it, as long as no particles are added in between.
  Answer(result, world->Particles().system.Count());
}
KV_BUILTIN(F_PhysicsParticleGetData) {
  KV_PARTICLE_WORLD("physics_particle_data", true);
  // Covers the whole system, from particle 0 up to the count at the moment of the call.
  ReadOut(result, world, KVGI32(args, 0), KVGU32(args, 1), 0, world->Particles().system.Count());
}
KV_BUILTIN(F_PhysicsParticleGetDataParticle) {
  KV_PARTICLE_WORLD("physics_particle_get_data_particle", true);
  const int32_t index = KVGI32(args, 0);
  // A single particle is written as a range of length one, so it goes through the same writer as
  // the whole system and the groups.
  ReadOut(result, world, KVGI32(args, 1), KVGU32(args, 2), index, index + 1);
}

KV_BUILTIN(F_PhysicsParticleGroupBegin) {
  KV_PARTICLE_WORLD("physics_particle_group_begin", false);
  // Starts a group with its general settings; the shape comes from the circle, box, polygon and
  // add_point calls, and physics_particle_group_end closes it. None of those calls carries a group
  // number: the world is the only link passed between them, so a script describes one group at a
  // time per world.
  PhysicsParticle_GroupBegin(world, KVGU32(args, 0), KVGU32(args, 1), KVGF(args, 2), KVGF(args, 3), KVGF(args, 4),
                             KVGF(args, 5), KVGF(args, 6), KVGF(args, 7), KVGI32(args, 8), KVGF(args, 9),
                             KVGF(args, 10), KVGI32(args, 11));
}
KV_BUILTIN(F_PhysicsParticleGroupCircle) {
  KV_PARTICLE_WORLD("physics_particle_group_circle", false);
  // One size is read, although the table registers the built-in with two arguments; the second is
  // accepted and ignored.
  PhysicsParticle_GroupCircle(world, KVGF(args, 0));
}
KV_BUILTIN(F_PhysicsParticleGroupBox) {
  KV_PARTICLE_WORLD("physics_particle_group_box", false);
  PhysicsParticle_GroupBox(world, KVGF(args, 0), KVGF(args, 1));
}
KV_BUILTIN(F_PhysicsParticleGroupPolygon) {
  KV_PARTICLE_WORLD("physics_particle_group_polygon", false);
  // Passes no points of its own, because the corners arrive one at a time through
  // physics_particle_group_add_point.
  PhysicsParticle_GroupPolygon(world);
}
KV_BUILTIN(F_PhysicsParticleGroupAddPoint) {
  KV_PARTICLE_WORLD("physics_particle_group_add_point", false);
  PhysicsParticle_GroupAddPoint(world, KVGF(args, 0), KVGF(args, 1));
}
KV_BUILTIN(F_PhysicsParticleGroupEnd) {
  KV_PARTICLE_WORLD("physics_particle_group_end", true);
  // The one step of the group sequence that answers: the script gets its value from here, not from
  // physics_particle_group_begin.
  Answer(result, PhysicsParticle_GroupEnd(world));
}
KV_BUILTIN(F_PhysicsParticleGroupJoin) {
  KV_PARTICLE_WORLD("physics_particle_group_join", false);
  PhysicsParticle_GroupJoin(world, KVGI32(args, 0), KVGI32(args, 1));
}
KV_BUILTIN(F_PhysicsParticleGroupDelete) {
  KV_PARTICLE_WORLD("physics_particle_group_delete", false);
  PhysicsParticle_GroupDelete(world, KVGI32(args, 0));
}
KV_BUILTIN(F_PhysicsParticleGroupCount) {
  KV_PARTICLE_WORLD("physics_particle_group_count", true);
  Answer(result, PhysicsParticle_GroupCount(world, KVGI32(args, 0)));
}
KV_BUILTIN(F_PhysicsParticleGroupGetData) {
  KV_PARTICLE_WORLD("physics_particle_group_get_data", true);
  // Set here as well as in ReadOut, because the early return below leaves before ReadOut is
  // reached.
  Answer(result, -1);
  const CPhysicsParticleGroup* group = PhysicsParticle_Group(world, KVGI32(args, 0));
  // An unknown group and an empty one both answer -1 without a message. The buffer index is not
  // looked at in that case, so a wrong one is reported only for a group that has particles.
  if (group == nullptr || group->Count() == 0) return;
  // group->last is handed over as the end of a half-open range, so it stands one past the group's
  // final particle: first 3 and last 7 cover particles 3 to 6.
  ReadOut(result, world, KVGI32(args, 1), KVGU32(args, 2), group->first, group->last);
}

// Shared body of the group getters below. The query is fixed at compile time for each built-in and
// the name serves only the message. Without a world the answer is -1, which a velocity or
// coordinate can also be, so -1 alone does not prove that the world is missing.
template <PhysicsGroupQuery query>
void GroupQuery(RValue* result, RValue* args, const char* name) {
  CPhysicsWorld* world = ParticleWorld(name, result, true);
  if (world != nullptr) Answer(result, PhysicsParticle_GroupQuery(world, KVGI32(args, 0), query));
}
KV_BUILTIN(F_PhysicsParticleGroupGetMass) {
  GroupQuery<PhysicsGroupQuery::Mass>(result, args, "physics_particle_group_get_mass");
}
KV_BUILTIN(F_PhysicsParticleGroupGetInertia) {
  GroupQuery<PhysicsGroupQuery::Inertia>(result, args, "physics_particle_group_get_inertia");
}
KV_BUILTIN(F_PhysicsParticleGroupGetCentreX) {
  GroupQuery<PhysicsGroupQuery::CentreX>(result, args, "physics_particle_group_get_centre_x");
}
KV_BUILTIN(F_PhysicsParticleGroupGetCentreY) {
  GroupQuery<PhysicsGroupQuery::CentreY>(result, args, "physics_particle_group_get_centre_y");
}
KV_BUILTIN(F_PhysicsParticleGroupGetVelX) {
  GroupQuery<PhysicsGroupQuery::VelocityX>(result, args, "physics_particle_group_get_vel_x");
}
KV_BUILTIN(F_PhysicsParticleGroupGetVelY) {
  GroupQuery<PhysicsGroupQuery::VelocityY>(result, args, "physics_particle_group_get_vel_y");
}
KV_BUILTIN(F_PhysicsParticleGroupGetAngVel) {
  GroupQuery<PhysicsGroupQuery::AngularVelocity>(result, args, "physics_particle_group_get_ang_vel");
}
KV_BUILTIN(F_PhysicsParticleGroupGetX) { GroupQuery<PhysicsGroupQuery::X>(result, args, "physics_particle_group_get_x"); }
KV_BUILTIN(F_PhysicsParticleGroupGetY) { GroupQuery<PhysicsGroupQuery::Y>(result, args, "physics_particle_group_get_y"); }
KV_BUILTIN(F_PhysicsParticleGroupGetAngle) {
  GroupQuery<PhysicsGroupQuery::Angle>(result, args, "physics_particle_group_get_angle");
}
KV_BUILTIN(F_PhysicsParticleSetGroupFlags) {
  KV_PARTICLE_WORLD("physics_particle_set_group_flags", false);
  // These flags belong to a group and are addressed by group number, apart from the per-particle
  // flags of physics_particle_set_flags.
  PhysicsParticle_SetGroupFlags(world, KVGI32(args, 0), KVGU32(args, 1));
}
KV_BUILTIN(F_PhysicsParticleGetGroupFlags) {
  KV_PARTICLE_WORLD("physics_particle_get_group_flags", true);
  Answer(result, PhysicsParticle_GetGroupFlags(world, KVGI32(args, 0)));
}

// The system's settings; the radius in pixels.
KV_BUILTIN(F_PhysicsParticleGetMaxCount) {
  KV_PARTICLE_WORLD("physics_particle_max_count", true);
  Answer(result, world->Particles().system.maxCount);
}
KV_BUILTIN(F_PhysicsParticleGetRadius) {
  KV_PARTICLE_WORLD("physics_particle_radius", true);
  // The system keeps its radius in world units. Dividing by the scale undoes the multiplication in
  // physics_particle_set_radius: at a scale of 0.1, a stored 2 is answered as 20 pixels.
  Answer(result, world->Particles().system.radius / world->scale);
}
KV_BUILTIN(F_PhysicsParticleGetDensity) {
  KV_PARTICLE_WORLD("physics_particle_density", true);
  Answer(result, world->Particles().system.density);
}
KV_BUILTIN(F_PhysicsParticleGetDamping) {
  KV_PARTICLE_WORLD("physics_particle_damping", true);
  Answer(result, world->Particles().system.damping);
}
KV_BUILTIN(F_PhysicsParticleGetGravityScale) {
  KV_PARTICLE_WORLD("physics_particle_gravity_scale", true);
  Answer(result, world->Particles().system.gravityScale);
}
KV_BUILTIN(F_PhysicsParticleSetMaxCount) {
  KV_PARTICLE_WORLD("physics_particle_set_max_count", false);
  const int32_t count = KVGI32(args, 0);
  // Negative counts are stored as 0, so -5 reads back as 0. Only the limit is written here;
  // existing particles are not touched by this line.
  world->Particles().system.maxCount = count > 0 ? count : 0;
}
// A radius of 0 or less would leave no lattice and no neighbour grid: it is refused.
KV_BUILTIN(F_PhysicsParticleSetRadius) {
  KV_PARTICLE_WORLD("physics_particle_set_radius", false);
  // Converted before the test, so the test judges the value that would be stored: 20 pixels at a
  // scale of 0.1 become 2 world units.
  const float radius = KVGF(args, 0) * world->scale;
  // NaN already fails the comparison with 0, but infinity passes it, hence the finite test. A
  // refused value leaves the old radius in force and gives no message.
  if (radius > 0 && std::isfinite(radius)) world->Particles().system.radius = radius;
}
KV_BUILTIN(F_PhysicsParticleSetDensity) {
  KV_PARTICLE_WORLD("physics_particle_set_density", false);
  // Density, damping and gravity scale are stored as given, with no pixel conversion, and their
  // getters read back the same fields.
  world->Particles().system.density = KVGF(args, 0);
}
KV_BUILTIN(F_PhysicsParticleSetDamping) {
  KV_PARTICLE_WORLD("physics_particle_set_damping", false);
  world->Particles().system.damping = KVGF(args, 0);
}
KV_BUILTIN(F_PhysicsParticleSetGravityScale) {
  KV_PARTICLE_WORLD("physics_particle_set_gravity_scale", false);
  world->Particles().system.gravityScale = KVGF(args, 0);
}

// Registered after the joint rows; four take more arguments than they read.
const BuiltinTableEntry kPhysicsParticleBuiltins[] = {
    {"physics_particle_create", F_PhysicsParticleCreate, 8},
    {"physics_particle_delete", F_PhysicsParticleDelete, 1},
    {"physics_particle_delete_region_circle", F_PhysicsParticleDeleteRegionCircle, 3},
    {"physics_particle_delete_region_box", F_PhysicsParticleDeleteRegionBox, 4},
    {"physics_particle_delete_region_poly", F_PhysicsParticleDeleteRegionPoly, 1},
    {"physics_particle_set_flags", F_PhysicsParticleSetFlags, 2},
    {"physics_particle_set_category_flags", F_PhysicsParticleSetCategoryFlags, 2},
    {"physics_particle_draw", F_PhysicsParticleDraw, 4},
    {"physics_particle_draw_ext", F_PhysicsParticleDrawExt, 9},
    {"physics_particle_count", F_PhysicsParticleCount, 0},
    {"physics_particle_get_data", F_PhysicsParticleGetData, 2},
    {"physics_particle_get_data_particle", F_PhysicsParticleGetDataParticle, 2},
    {"physics_particle_group_begin", F_PhysicsParticleGroupBegin, 12},
    {"physics_particle_group_circle", F_PhysicsParticleGroupCircle, 2},
    {"physics_particle_group_box", F_PhysicsParticleGroupBox, 3},
    {"physics_particle_group_polygon", F_PhysicsParticleGroupPolygon, 1},
    {"physics_particle_group_add_point", F_PhysicsParticleGroupAddPoint, 3},
    {"physics_particle_group_end", F_PhysicsParticleGroupEnd, 0},
    {"physics_particle_group_join", F_PhysicsParticleGroupJoin, 2},
    {"physics_particle_group_delete", F_PhysicsParticleGroupDelete, 1},
    {"physics_particle_group_count", F_PhysicsParticleGroupCount, 1},
    {"physics_particle_group_get_data", F_PhysicsParticleGroupGetData, 3},
    {"physics_particle_group_get_mass", F_PhysicsParticleGroupGetMass, 1},
    {"physics_particle_group_get_inertia", F_PhysicsParticleGroupGetInertia, 1},
    {"physics_particle_group_get_centre_x", F_PhysicsParticleGroupGetCentreX, 1},
    {"physics_particle_group_get_centre_y", F_PhysicsParticleGroupGetCentreY, 1},
    {"physics_particle_group_get_vel_x", F_PhysicsParticleGroupGetVelX, 1},
    {"physics_particle_group_get_vel_y", F_PhysicsParticleGroupGetVelY, 1},
    {"physics_particle_group_get_ang_vel", F_PhysicsParticleGroupGetAngVel, 1},
    {"physics_particle_group_get_x", F_PhysicsParticleGroupGetX, 1},
    {"physics_particle_group_get_y", F_PhysicsParticleGroupGetY, 1},
    {"physics_particle_group_get_angle", F_PhysicsParticleGroupGetAngle, 1},
    {"physics_particle_set_group_flags", F_PhysicsParticleSetGroupFlags, 2},
    {"physics_particle_get_group_flags", F_PhysicsParticleGetGroupFlags, 1},
    {"physics_particle_get_max_count", F_PhysicsParticleGetMaxCount, 0},
    {"physics_particle_get_radius", F_PhysicsParticleGetRadius, 0},
    {"physics_particle_get_density", F_PhysicsParticleGetDensity, 0},
    {"physics_particle_get_damping", F_PhysicsParticleGetDamping, 0},
    {"physics_particle_get_gravity_scale", F_PhysicsParticleGetGravityScale, 0},
    {"physics_particle_set_max_count", F_PhysicsParticleSetMaxCount, 1},
    {"physics_particle_set_radius", F_PhysicsParticleSetRadius, 1},
    {"physics_particle_set_density", F_PhysicsParticleSetDensity, 1},
    {"physics_particle_set_damping", F_PhysicsParticleSetDamping, 1},
    {"physics_particle_set_gravity_scale", F_PhysicsParticleSetGravityScale, 1},
};

}  // namespace

// The only name here visible to other files. The built-ins have internal linkage, so a new one can
// be reached by scripts only after it gets a row in the table.
void Physics_RegisterParticleFunctions() { Function_RegisterTable(kPhysicsParticleBuiltins); }
