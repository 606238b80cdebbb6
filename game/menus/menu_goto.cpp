// menu_goto(page): replaces the page buttons on screen by those of the page table's entry, lays
// them out by the page's rules and records the page left as the previous one (where a back
// button returns). Buttons of other screens (menu -1) stay.
#include "game/items/ItemRecord.h"
#include "game/menus/Menus.h"

KV_VARIABLE(menu);
KV_VARIABLE(pos);
KV_VARIABLE(type);
KV_VARIABLE(text);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(width);
KV_VARIABLE(height);
KV_VARIABLE(text_xoffset);
KV_VARIABLE(text_yoffset);
KV_VARIABLE(image_xscale);
KV_VARIABLE(image_yscale);
KV_VARIABLE(base_depth);
KV_VARIABLE(hollow);
KV_VARIABLE(active);
KV_VARIABLE(menu_back);
KV_VARIABLE(mode);
KV_VARIABLE(camera);
KV_VARIABLE(menu_timer);
KV_VARIABLE(lb_anim_timer);
KV_GLOBAL(g_menu_buttons);
KV_GLOBAL(g_menu_current);
KV_GLOBAL(g_menu_previous);
KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_fight_simulator);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_leaderboard_mode);
KV_GLOBAL(g_difficulty);
KV_GLOBAL(g_save_names);
KV_GLOBAL(save_to_delete_pos);
KV_FUNCTION(array_length_1d);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(camera_get_view_x);
KV_FUNCTION(camera_get_view_y);
KV_FUNCTION(string);

KV_DECLARE_SCRIPT(create_btn);
KV_DECLARE_SCRIPT(change_btn_text);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(set_camera);
KV_DECLARE_SCRIPT(update_leaderboard);

using namespace menus;
using items::At;
using ksl::Value;

namespace {

constexpr int32_t kTextSlotCaption = 5514;
constexpr int32_t kTextSoundTest = 5803;

// The type an entry of the page shows, or -1 when this build leaves it out.
int32_t PlannedType(ksl::Context& ksl, int32_t page, int32_t type) {
  const auto& g = ksl.global;
  const Value tutorial = g[v_g_tutorial_progression].Get();
  const bool tut = tutorial.Truth() && tutorial < Value(3);
  if (page == kPagePause && type == kTypeReturnToTown) {
    const bool noReturn = Room() == kRoomTown || g[v_g_current_quest].Get() == Value(1) || tut ||
                          g[v_g_challenge_mode].Get().Truth() || g[v_g_fight_simulator].Get().Truth();
    if (noReturn) return tut ? kTypeEndTutorial : -1;
  }
  if (page == kPageOptions && type == kTypeDifficulty &&
      (Room() == kRoomMenu || g[v_g_challenge_mode].Get().Truth())) {
    return -1;
  }
  return type;
}

// The per-button rules of the page, on the new button.
void PlaceButton(ksl::Context& ksl, int32_t page, int32_t type) {
  auto& s = ksl.self;
  if (Exists(ksl, kObjIngameMenu)) {
    s[v_base_depth] = -10000001;
    s[v_hollow] = true;
  }
  switch (page) {
    case kPageLeaderboard:
      s[v_x] = 421;
      s[v_y] = 235;
      break;
    case kPageChallenge:
      s[v_base_depth] = -10;
      if (type != kTypeCharacter && type != kTypeBack) {
        s[v_height] = 43;
        s[v_text_xoffset] = Value(65 - s[v_width].Get().Int() / 2);
        s[v_text_yoffset] = 15;
        s[v_image_xscale] = 8.125;
        s[v_image_yscale] = s[v_height].Get() / Value(16);
      }
      break;
    case kPageTop:
    case kPageSlots:
    case kPageNewGame:
      s[v_x] = 20;
      s[v_y] += 70;
      if (page == kPageTop) s[v_x] += Value(8) * s[v_pos].Get();  // the column leans
      break;
    case kPageDeleteSave:
      if (type == kTypeSlot) {
        s[v_x] = 20;
        s[v_y] += 22;
        s[v_pos] = ksl.global[v_save_to_delete_pos].Get();
        const Value slot = s[v_pos].Get();
        const Value caption = ksl.Call(ksl_Script_gtxt, kTextSlotCaption) + Value(" ") +
                              ksl.Call(f_string, slot + Value(1)) + Value(": ") +
                              At(ksl.global[v_g_save_names].Get(), slot.Int());
        ksl.Call(ksl_Script_change_btn_text, caption);
      } else {
        s[v_x] -= 20;
      }
      break;
    default:
      break;
  }
  if (type == kTypeSoundTest) ksl.Call(ksl_Script_change_btn_text, ksl.Call(ksl_Script_gtxt, kTextSoundTest));
}

// The challenge page's row of characters, with the leaderboard and continue buttons below and
// the back button at the right; no character is chosen yet.
void LayOutChallengePage(ksl::Context& ksl) {
  Value w = 0;
  ksl.With(kObjBtn, [&] {
    if (IsOneOf(ksl.self[v_type].Get(), {kTypeLeaderboard, kTypeBack})) w += ksl.self[v_width].Get();
  });
  ksl.With(kObjBtn, [&] {
    auto& s = ksl.self;
    if (s[v_menu].Get() != Value(kPageChallenge)) return;  // another screen's button keeps its place
    const Value type = s[v_type].Get();
    if (type == Value(kTypeBack)) {
      ksl.Call(ksl_Script_change_btn_text, s[v_text].Get());
      s[v_x] = Value(480) - s[v_width].Get() - Value(40);
      s[v_y] = 197;
      s[v_menu_back] = kPageTop;
    } else if (type == Value(kTypeLeaderboard)) {
      s[v_x] = Value(223) - w / Value(2);
      s[v_y] = 190;
    } else if (type == Value(kTypeContinueChallenge)) {
      s[v_x] = 30;
      s[v_y] = 190;
    } else {
      constexpr int32_t kColumn[4] = {0, 2, 1, 3};
      const int32_t pos = s[v_pos].Get().Int();
      const int32_t p = pos >= 0 && pos < 4 ? kColumn[pos] : pos;
      s[v_x] = 29 + 70 * p;
      s[v_y] = 66;
      s[v_active] = false;
    }
  });
  ksl.global[v_g_character_class] = -1;
}

}  // namespace

KV_SCRIPT(menu_goto) {
  const int32_t page = args[0].Int();
  auto& g = ksl.global;
  const Value list = At(g[v_g_menu_buttons].Get(), page);
  const int32_t n = ksl.Call(f_array_length_1d, list).Int();

  ksl.With(kObjBtn, [&] {
    if (ksl.self[v_menu].Get().Truth()) ksl.Call(f_instance_destroy);
  });
  ksl.With(kObjLeaderboardTab, [&] { ksl.Call(f_instance_destroy); });
  g[v_g_menu_previous] = g[v_g_menu_current].Get();
  g[v_g_menu_current] = page;

  int32_t j = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t type = PlannedType(ksl, page, At(list, i).Int());
    if (type < 0) continue;
    // Centred over the whole list, so a skipped entry leaves its gap.
    const Value b = ksl.Call(ksl_Script_create_btn, 240, 135 + (j - n / 2.0) * 22, type);
    ksl.With(b, [&] {
      ksl.self[v_menu] = page;
      ksl.self[v_pos] = j;
      PlaceButton(ksl, page, type);
    });
    ++j;
  }
  if (page == kPageChallenge) LayOutChallengePage(ksl);
  if (Room() == kRoomMap) {
    ksl.With(kObjMap, [&] {
      const Value camera = ksl.self[v_camera].Get();
      ksl.Call(ksl_Script_set_camera, ksl.Call(f_camera_get_view_x, camera), ksl.Call(f_camera_get_view_y, camera));
    });
  }
  if (page == kPageLeaderboard) {
    g[v_g_leaderboard_mode] = 0;
    ksl.Call(ksl_Script_update_leaderboard, true);
    const int32_t tabX[2] = {32, 96};
    for (int32_t mode = 0; mode < 2; ++mode) {
      const Value tab = ksl.Call(ksl_Script_instance_create, tabX[mode], 10, kObjLeaderboardTab);
      ksl.With(tab, [&] { ksl.self[v_mode] = mode; });
    }
  }
  if (page == kPageNewGame) g[v_g_difficulty] = 0;
  ksl.With(kObjMenu, [&] {
    ksl.self[v_menu_timer] = -1;
    ksl.self[v_lb_anim_timer] = 0;
  });
  return Value();
}
