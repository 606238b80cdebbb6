// destroy_enemy(enemy): removes a defeated map enemy with the loot buttons it owns; the writing
// under it (its wall_writing picture, -1 for none) stays on each floor tile at its place as a
// decal, with the leftover effect over it.
#include <cmath>

#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(destroy_enemy);
KV_VARIABLE(owner);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(wall_writing);
KV_VARIABLE(img);
KV_VARIABLE(spr);
KV_VARIABLE(depth);
KV_FUNCTION(instance_destroy);

KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(vfx_create);

using ksl::Value;

namespace {

using namespace assets;
constexpr int32_t kSprWriting = 981;
constexpr int32_t kLeftoverSpeed = 6;
constexpr int32_t kLeftoverDepth = 10;
constexpr double kEpsilon = 0.00001;

bool Near(const Value& a, const Value& b) { return std::fabs(a.Real() - b.Real()) < kEpsilon; }

}  // namespace

KV_SCRIPT(destroy_enemy) {
  const Value enemy = args[0];
  // Owners are matched by instance number: a stored reference and the id may differ in their tag.
  const double number = enemy.Real();
  ksl.With(kObjInvBtn, [&] {
    if (ksl.self[v_owner].Get().Real() == number) ksl.Call(f_instance_destroy);
  });
  Value ex, ey, writing = -1;
  ksl.With(enemy, [&] {
    ex = ksl.self[v_x].Get();
    ey = ksl.self[v_y].Get();
    writing = ksl.self[v_wall_writing].Get();
  });
  if (writing != Value(-1)) {
    ksl.With(kObjFloor, [&] {
      const Value fx = ksl.self[v_x].Get();
      const Value fy = ksl.self[v_y].Get();
      if (!Near(fx, ex) || !Near(fy, ey)) return;
      const Value decal = ksl.Call(ksl_Script_instance_create, fx, fy, kObjFloorCorner);
      ksl.With(decal, [&] {
        ksl.self[v_img] = writing;
        ksl.self[v_spr] = kSprWriting;
      });
      const Value effect = ksl.Call(ksl_Script_vfx_create, fx, fy, kSprLeftover, kLeftoverSpeed);
      ksl.With(effect, [&] { ksl.self[v_depth] = kLeftoverDepth; });
    });
  }
  ksl.With(enemy, [&] { ksl.Call(f_instance_destroy); });
  return Value();
}

KV_GLOBAL_SCRIPT(destroy_enemy) {
  ksl.self[v_destroy_enemy] = ksl.Method(ksl_Script_destroy_enemy, ksl.self.Object());
  return Value();
}
