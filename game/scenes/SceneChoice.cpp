// Which scene the layer pass draws: the zone's scene by default, the credits' and the title's
// scene in their rooms, the lair or the finale in the two boss battles, the title scene through
// the tutorial's first steps; and what each scene sprite sets up.
#include "game/scenes/LayerPass.h"

KV_VARIABLE(ext_bg);
KV_VARIABLE(ext_bg_enabled);
KV_VARIABLE(bg_fx);
KV_VARIABLE(fg_at_layer);
KV_GLOBAL(g_generation_time);
KV_GLOBAL(finale_progression);

namespace scenes {
namespace {

constexpr int32_t kZoneScenes[kZoneCount] = {251, 127, 1043, 953, 167, 984};
constexpr int32_t kSceneLair = 319;
constexpr int32_t kSceneFinale = 915;

struct SceneSetUp {
  int32_t sprite;
  int32_t fx;
  int32_t fgAtLayer;
  int32_t layerCount;
};
constexpr SceneSetUp kSetUps[] = {
    {251, 0, 3, 5},  {127, 3, 3, 5},         {1043, 4, 3, 5},        {953, 5, 3, 5},          {167, 6, 3, 5},
    {984, 7, 4, 5},  {kSceneLair, 11, 3, 5}, {kSceneFinale, 11, 3, 5}, {kSprTitleScene, 9, 6, 7},
};

}  // namespace

void ChooseScene(ksl::Context& ksl, const LayerPass& pass) {
  ksl.self[v_ext_bg_enabled] = true;
  if (!pass.soundTest && pass.room != kRoomIntro) {
    // The sound test and the title sequence keep the scene they chose.
    const int32_t zone = CurrentZone(ksl);
    if (zone >= 0) {
      ksl.self[v_ext_bg] = kZoneScenes[zone];
    } else {
      ksl.self[v_ext_bg_enabled] = false;
    }
  }
  if (pass.room == kRoomCredits) {
    ksl.self[v_ext_bg] = kSprTitleScene;
    ksl.self[v_ext_bg_enabled] = true;
  }
  if (pass.room == kRoomBattle && (OpponentIs(ksl, "necromancer") || OpponentIs(ksl, "greed"))) {
    ksl.self[v_ext_bg] = ksl.global[v_finale_progression].Get() == ksl::Value(0) ? kSceneLair : kSceneFinale;
  }
  if ((pass.room == kRoomMenu && !pass.soundTest) || TutorialUnderway(ksl)) {
    ksl.self[v_ext_bg] = kSprTitleScene;
    ksl.self[v_ext_bg_enabled] = true;
  }
}

bool RoomDrawsScene(ksl::Context& ksl, const LayerPass& pass) {
  switch (pass.room) {
    case kRoomIntro:
    case kRoomMenu:
    case kRoomBattle:
    case kRoomSpoils:
    case kRoomRunEnd:
    case kRoomCredits:
      return true;
    case kRoomMap:
      return ksl.global[v_g_generation_time].Get() != ksl::Value(0);
    case kRoomTown:
      return pass.soundTest;
    default:
      return false;
  }
}

void SetUpScene(ksl::Context& ksl, LayerPass& pass) {
  pass.redrawPeriod = 4;
  pass.fgAtLayer = 3;
  pass.layerCount = 5;
  pass.verticalRate = 0.05;
  int32_t fx = 0;
  for (const SceneSetUp& s : kSetUps) {
    if (s.sprite != pass.sprite) continue;
    fx = s.fx;
    pass.fgAtLayer = s.fgAtLayer;
    pass.layerCount = s.layerCount;
  }
  ksl.self[v_bg_fx] = fx;
  ksl.self[v_fg_at_layer] = pass.fgAtLayer;
  if (pass.sprite == kSprTitleScene) SetUpTitleMenu(ksl, pass);
}

}  // namespace scenes
