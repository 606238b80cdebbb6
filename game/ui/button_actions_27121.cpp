// Button actions: the story save-slot page and its list of saves, the leaderboard page, back,
// and starting or continuing a challenge run (the portrait button also picks the hero in town).
#include <string_view>

#include "game/items/ItemRecord.h"
#include "game/save/Save.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "game/ui/ButtonActions.h"

KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_save_names);
KV_GLOBAL(g_save_bm_names);
KV_GLOBAL(g_save_previews);
KV_GLOBAL(g_menu_current);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_quest_desc);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_delete_save_promt);
KV_GLOBAL(challenge_mode_victory);
KV_GLOBAL(loading_challenge);
KV_VARIABLE(room);
KV_VARIABLE(type);
KV_VARIABLE(pos);
KV_VARIABLE(text);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(visible);
KV_VARIABLE(menu);
KV_VARIABLE(menu_back);
KV_VARIABLE(bm);
KV_VARIABLE(base_depth);
KV_VARIABLE(id);
KV_VARIABLE(colorblind);
KV_VARIABLE(char_x_offset);
KV_VARIABLE(shopkeep_x_offset_def);
KV_VARIABLE(gp_current_btn);
KV_VARIABLE(lb_anim_state);
KV_VARIABLE(lb_anim_timer);
KV_VARIABLE(fadeout_dest);
KV_VARIABLE(fadeout_pos);
KV_FUNCTION(string);
KV_FUNCTION(string_width);
KV_FUNCTION(string_pos);
KV_FUNCTION(string_replace_all);
KV_FUNCTION(array_create);
KV_FUNCTION(file_find_first);
KV_FUNCTION(file_find_next);
KV_FUNCTION(file_find_close);
KV_FUNCTION(instance_destroy);

KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(menu_goto);
KV_DECLARE_SCRIPT(change_btn_text);
KV_DECLARE_SCRIPT(create_btn);
KV_DECLARE_SCRIPT(set_save_previews);
KV_DECLARE_SCRIPT(select_character);
KV_DECLARE_SCRIPT(show_tooltip);
KV_DECLARE_SCRIPT(create_tooltip_btn);
KV_DECLARE_SCRIPT(tooltip_clear);
KV_DECLARE_SCRIPT(challenge_mode_has_save);

using ksl::Value;

namespace button_actions {
namespace {

using namespace assets;
constexpr int32_t kPageMain = 201;
constexpr int32_t kPageSlots = 202;
constexpr int32_t kPageColours = 204;
constexpr int32_t kPageLeaderboardDetail = 205;
constexpr int32_t kPageLeaderboard = 207;
constexpr int32_t kPageConfirmDelete = 212;
constexpr int32_t kSlots = 3;
constexpr int32_t kSlotWord = 5514;
constexpr int32_t kChallengeQuestion = 2011;
constexpr int32_t kQuestDescChooseHero = 12;
constexpr int32_t kTypeSlot = 108;
constexpr int32_t kTypeDeleteSlot = 115;
constexpr int32_t kTypeEmbark = 145;
constexpr int32_t kTypeNewChallengeRun = 2012;
constexpr int32_t kTypeCancelQuestion = 2013;
constexpr int32_t kMaxFiles = 999;
constexpr double kSlotRise = 18;
constexpr int32_t kFadeToGame = -2;
constexpr int32_t kFadeToChallengeRun = -3;

// The slot a save file belongs to: its first character, the digit 0, 1 or 2; -1 for the game's
// other files and for anything else a player may have put in the folder.
int32_t SlotOfFile(std::string_view name) {
  for (std::string_view other : {save::kChallengeRunFile, save::kBankFile, save::kMapSnapshotFile}) {
    if (name == other) return -1;
  }
  if (name == "challenge.hlm" || name.empty() || name[0] < '0' || name[0] >= '0' + kSlots) return -1;
  return name[0] - '0';
}

// The slot files found in the save folder, each as its save or its checkpoint copy.
void FindSlotFiles(ksl::Context& ksl) {
  auto& g = ksl.global;
  Value f = ksl.Call(f_file_find_first, Value(save::kGroupFolder) + Value("*.hlm"), 0);
  for (int32_t i = 0; i < kMaxFiles && f != Value(""); ++i) {
    const int32_t n = SlotOfFile(f.Text());
    if (n >= 0) {
      if (ksl.Call(f_string_pos, "checkpoint", f) != Value(0)) {
        g[v_g_save_bm_names][n] = f;
      } else {
        g[v_g_save_names][n] = f;
      }
    }
    f = ksl.Call(f_file_find_next);
  }
  ksl.Call(f_file_find_close);
}

bool IsSlotPos(const Value& pos) { return pos.IsNumber() && pos >= Value(0) && pos <= Value(kSlots - 1); }

// A listed slot: its name and preview, its caption, the buttons above it and itself a step up,
// and its delete button beside the caption.
void ListSlot(ksl::Context& ksl, const Value& prefix) {
  auto& s = ksl.self;
  auto& g = ksl.global;
  const int32_t slot = s[v_pos].Get().Int();
  const bool checkpointOnly = items::At(g[v_g_save_names].Get(), slot) == Value("");
  s[v_bm] = checkpointOnly;
  ksl.Call(ksl_Script_set_save_previews);
  const Value name = items::At((checkpointOnly ? g[v_g_save_bm_names] : g[v_g_save_names]).Get(), slot);
  ksl.Call(ksl_Script_change_btn_text, prefix + ksl.Call(f_string, slot + 1) + Value(": ") + name);
  const Value bx = s[v_visible].Get().Truth() ? s[v_x].Get() + ksl.Call(f_string_width, s[v_text].Get()) + Value(12)
                                              : s[v_x].Get();
  const Value slotY = s[v_y].Get();
  ksl.With(kObjBtn, [&] {
    if (ksl.self[v_y].Get() < slotY) ksl.self[v_y] -= kSlotRise;
  });
  s[v_y] -= kSlotRise;
  const Value b = ksl.Call(ksl_Script_create_btn, bx + Value(1), s[v_y].Get(), kTypeDeleteSlot);
  const Value pos = s[v_pos].Get();
  const Value menu = s[v_menu].Get();
  ksl.With(b, [&] {
    ksl.self[v_pos] = pos;
    ksl.self[v_menu] = menu;
    ksl.self[v_bm] = checkpointOnly;
    ksl.self[v_base_depth] = -10;
  });
}

// The gamepad cursor goes to the (last) button of the type.
void CursorTo(ksl::Context& ksl, int32_t type) {
  ksl.With(kObjBtn, [&] {
    if (ksl.self[v_type].Get() != Value(type)) return;
    const Value button = ksl.self[v_id].Get();
    ksl.With(kObjControl, [&] { ksl.self[v_gp_current_btn] = button; });
  });
}

void FadeOutTo(ksl::Context& ksl, int32_t destination) {
  ksl.With(kObjMenu, [&] { ksl.self[v_fadeout_dest] = destination; });
}

}  // namespace

// 102: Open the story save-slot page and list the saves.
Flow Type102(ksl::Context& ksl) {
  auto& g = ksl.global;
  g[v_g_challenge_mode] = false;
  ksl.Call(ksl_Script_menu_goto, kPageSlots);
  const Value prefix = ksl.Call(ksl_Script_gtxt, kSlotWord) + Value(" ");
  ksl.With(kObjBtn, [&] {
    const Value pos = ksl.self[v_pos].Get();
    if (!IsSlotPos(pos)) return;
    const Value caption = ksl.Call(f_string, ksl.self[v_text].Get());
    ksl.Call(ksl_Script_change_btn_text, prefix + ksl.Call(f_string, pos + Value(1)) + Value(": ") + caption);
  });
  for (const ksl::Name* list : {&v_g_save_names, &v_g_save_bm_names, &v_g_save_previews}) {
    g[*list] = ksl.Call(f_array_create, kSlots, "");
  }
  FindSlotFiles(ksl);
  for (int32_t i = 0; i < kSlots; ++i) {
    if (items::At(g[v_g_save_names].Get(), i) == Value("") && items::At(g[v_g_save_bm_names].Get(), i) == Value("")) {
      continue;
    }
    ksl.With(kObjBtn, [&] {
      if (ksl.self[v_type].Get() == Value(kTypeSlot) && ksl.self[v_pos].Get() == Value(i)) ListSlot(ksl, prefix);
    });
  }
  return Flow::kGoOn;
}

// 103: Open the leaderboard page.
Flow Type103(ksl::Context& ksl) {
  ksl.With(kObjMenu, [&] { ksl.self[v_lb_anim_state] = 0; });
  ksl.Call(ksl_Script_menu_goto, kPageLeaderboard);
  return Flow::kGoOn;
}

// 2009: Continue the saved challenge run.
Flow Type2009(ksl::Context& ksl) {
  ksl.global[v_challenge_mode_victory] = false;
  ksl.global[v_loading_challenge] = true;
  ksl.global[v_g_challenge_mode] = true;
  FadeOutTo(ksl, kFadeToGame);
  return Flow::kGoOn;
}

// 154: Town: choose the character; title menu: start a challenge run with that class.
Flow Type154(ksl::Context& ksl) {
  auto& g = ksl.global;
  const Value pos = ksl.self[v_pos].Get();
  if (ksl::BuiltInVariable(v_room) == Value(kRoomTown)) {
    const Value before = g[v_g_character_class].Get();
    ksl.Call(ksl_Script_select_character, pos, Value());
    const Value desc = items::At(g[v_g_quest_desc].Get(), kQuestDescChooseHero);
    ksl.Call(ksl_Script_show_tooltip, ksl.Call(f_string_replace_all, desc, "[c_yellow]", "[c_black]"), 0,
             kTypeEmbark, 0, 0, -1, 10);
    if (g[v_g_character_class].Get() != before) {
      // The new hero walks in from the keeper's side.
      ksl.With(kObjTown, [&] { ksl.self[v_char_x_offset] = ksl.self[v_shopkeep_x_offset_def].Get(); });
    }
    if (g[v_g_gamepad_mode_enabled].Get().Truth()) CursorTo(ksl, kTypeEmbark);
    return Flow::kGoOn;
  }
  if (!ksl.Call(ksl_Script_challenge_mode_has_save).Truth()) {
    ksl.With(kObjMenu, [&] {
      ksl.self[v_fadeout_dest] = kFadeToChallengeRun;
      ksl.self[v_fadeout_pos] = pos;
    });
    return Flow::kGoOn;
  }
  // A saved challenge run is only replaced once the player says so.
  ksl.Call(ksl_Script_show_tooltip, ksl.Call(ksl_Script_gtxt, kChallengeQuestion), 0, kTypeCancelQuestion);
  ksl.Call(ksl_Script_create_tooltip_btn, kTypeNewChallengeRun, 2);
  g[v_g_delete_save_promt] = true;
  ksl.With(kObjMenu, [&] { ksl.self[v_fadeout_pos] = pos; });
  if (g[v_g_gamepad_mode_enabled].Get().Truth()) CursorTo(ksl, kTypeCancelQuestion);
  return Flow::kGoOn;
}

// 2012: Confirm a new challenge run over the saved one, then as 2013.
Flow Type2012(ksl::Context& ksl) {
  // The class is the one stored when the question was asked.
  FadeOutTo(ksl, kFadeToChallengeRun);
  return Type2013(ksl);
}

// 2013: Cancel the challenge-run question.
Flow Type2013(ksl::Context& ksl) {
  ksl.Call(ksl_Script_tooltip_clear);
  ksl.global[v_g_delete_save_promt] = false;
  return Flow::kGoOn;
}

// 109: Back.
Flow Type109(ksl::Context& ksl) {
  const Value page = ksl.global[v_g_menu_current].Get();
  if (page == Value(kPageConfirmDelete)) {
    ksl.Call(ksl_Script_menu_goto, kPageMain);
  } else if (page == Value(kPageLeaderboard) || page == Value(kPageLeaderboardDetail)) {
    // The leaderboard animates its way out.
    const int32_t state = page == Value(kPageLeaderboard) ? 1 : 3;
    ksl.With(kObjMenu, [&] {
      ksl.self[v_lb_anim_timer] = 0;
      ksl.self[v_lb_anim_state] = state;
    });
  } else {
    if (page == Value(kPageColours)) {
      ksl.With(kObjDie, [&] {
        if (ksl.self[v_colorblind].Get().Truth()) ksl.Call(f_instance_destroy);
      });
    }
    ksl.Call(ksl_Script_menu_goto, ksl.self[v_menu_back].Get());
  }
  return Flow::kGoOn;
}

}  // namespace button_actions
