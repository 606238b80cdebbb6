// rm_town, creation code: the town is built each time the room starts: its controller (kept from
// room to room) recounts the story's progress, the bottom bar's buttons and the six buildings are
// made, the first conversation's talk button beside them, and the shop's quick button while its
// development switch is on.
#include "game/town/TownScreen.h"

KV_GLOBAL(g_quest_progression);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(DIP_town_chibi);
KV_VARIABLE(type);
KV_VARIABLE(text_xoffset);
KV_VARIABLE(width);
KV_VARIABLE(height);
KV_VARIABLE(image_xscale);
KV_VARIABLE(image_yscale);
KV_FUNCTION(event_user);

KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(create_bottom_bar_btn);
KV_DECLARE_SCRIPT(create_btn);
KV_DECLARE_SCRIPT(change_btn_text);

using ksl::Value;
using namespace town;

namespace {

struct Placed {
  int32_t type;
  double x, y;
};
// In the order the buildings are made.
constexpr Placed kPlacedBuildings[] = {{kShop, -10, 86}, {kRest, 150, -44}, {kWitch, 358, 44},
                                 {kBank, 10, 14},  {kSmith, 284, 6},  {kElevator, 0, 0}};
constexpr int32_t kBottomBar[] = {120, 121, 134};
// The talk button of the first conversation, under the elevator (our place: none is given).
constexpr double kTalkX = 240, kTalkY = 226;

}  // namespace

KV_ROOM_CREATE(rm_town) {
  if (!Exists(ksl, kObjTown)) ksl.Call(ksl_Script_instance_create, 0, 0, kObjTown);
  ksl.With(kObjTown, [&] { ksl.Call(f_event_user, 3); });
  for (int32_t type : kBottomBar) ksl.Call(ksl_Script_create_bottom_bar_btn, type);
  if (ksl.global[v_g_quest_progression].Get() == Value(0)) ksl.global[v_g_stat_value][kStamina].SetInner(0, 0);
  for (const Placed& b : kPlacedBuildings) {
    const Value building = ksl.Call(ksl_Script_instance_create, b.x, b.y, kObjTownBuilding);
    ksl.With(building, [&] { ksl.self[v_type] = b.type; });
  }
  ksl.Call(ksl_Script_instance_create, kTalkX, kTalkY, kObjStartTalk);
  if (ksl.global[v_DIP_town_chibi].Get().Truth()) {
    const Value quick = ksl.Call(ksl_Script_create_btn, 433, 227, kBtnChibi);
    ksl.With(quick, [&] {
      auto& s = ksl.self;
      s[v_text_xoffset] = 0;
      ksl.Call(ksl_Script_change_btn_text, "");
      s[v_width] = 35;
      s[v_height] = 36;
      s[v_image_xscale] = s[v_width].Get() / Value(16);
      s[v_image_yscale] = s[v_height].Get() / Value(16);
    });
  }
}
