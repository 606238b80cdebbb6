// The animated layers of the scene: the zone layer effects and the battle mist, the boss lair and
// the final gate, and the title scene with its menu update. Until they are built each draws
// nothing, so the layer pass shows only its plain layers.
#include "game/scenes/LayerPass.h"

namespace scenes {

void SetUpTitleMenu(ksl::Context&, LayerPass&) {}
void DrawZoneLayer(ksl::Context&, LayerPass&, int32_t, int32_t, double, double) {}
void DrawBossLayer(ksl::Context&, LayerPass&, int32_t, double, double) {}
void DrawTitleLayer(ksl::Context&, LayerPass&, int32_t, double, double) {}
void DrawFinalGate(ksl::Context&, LayerPass&, double, double) {}
void DrawBattleMist(ksl::Context&, LayerPass&, double, double) {}

}  // namespace scenes
