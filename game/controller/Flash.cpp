// The white flash: it rises at flash_speed and ends at 1; near its peak it cures the cursed map
// structures (type 17).
#include "game/controller/Transitions.h"
#include "game/setup/ObjectIndices.h"

KV_VARIABLE(flash_time);
KV_VARIABLE(flash_speed);
KV_VARIABLE(type);
KV_VARIABLE(cured);

namespace controller {

namespace {
using namespace assets;
constexpr int32_t kCursedStructure = 17;
}  // namespace

void StepFlash(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (!(s[v_flash_time].Get() > ksl::Value(0))) return;
  s[v_flash_time] += s[v_flash_speed].Get();
  if (s[v_flash_time].Get() >= ksl::Value(1)) s[v_flash_time] = 0;
  if (!(s[v_flash_time].Get() >= ksl::Value(0.8))) return;
  ksl.With(kObjMapInteractable, [&] {
    if (ksl.self[v_type].Get() == ksl::Value(kCursedStructure)) ksl.self[v_cured] = true;
  });
}

}  // namespace controller
