// The battle controller's drawing under test: a battle run whose controller holds the drawing
// state its start gives it (set here, field by field, as the battle's set-up leaves it), its Draw
// Begin, Draw and Draw End raised directly, and the draws since a mark.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/Files/Object/Instance.h"
#include "tests/game/battle/BattleTestSupport.h"

void ksl_Object_obj_battle_Draw_0(KVObjectBase* self, KVObjectBase* other);
void ksl_Object_obj_battle_Draw_72(KVObjectBase* self, KVObjectBase* other);
void ksl_Object_obj_battle_Draw_73(KVObjectBase* self, KVObjectBase* other);

namespace battle_test {

// The drawing fields of a battle controller as the battle's set-up gives them, and its `init`
// (the set-up has finished) last.
inline void SetDrawState(const Value& battle) {
  const auto two = [](const Value& v) { return Array({v, v}); };
  SetField(battle, "shake_time", two(-1));
  SetField(battle, "shake_time_max", 12);
  SetField(battle, "shake_str", 6);
  SetField(battle, "player_shadow_mult", 1);
  SetField(battle, "enemy_shadow_mult", 1);
  SetField(battle, "fright_triggered", false);
  SetField(battle, "player_ailment_a", 0);
  SetField(battle, "char_x_offset", 0);
  SetField(battle, "char_x_offset_def", 240);
  SetField(battle, "char_x_lerp_rate", 1.75);
  SetField(battle, "prev_selected_char", 0);
  SetField(battle, "kohler_x", 0);
  SetField(battle, "intro_kohler_x", 400);
  SetField(battle, "cart_time", 0);
  SetField(battle, "necro_y", 0);
  SetField(battle, "enemy_trap_frame", -1);
  SetField(battle, "player_trap_frame", -1);
  SetField(battle, "hud_trap_time_max", 25);
  SetField(battle, "hud_trap_time", -1);
  SetField(battle, "hud_trap_time_player", -1);
  SetField(battle, "hud_names_wait", 45);
  SetField(battle, "hud_names_a", 0);
  SetField(battle, "hud_names_xshift_l", 0);
  SetField(battle, "hud_names_xshift_r", 0);
  SetField(battle, "initial_selected_char", 0);
  SetField(battle, "current_selected_char", 0);
  SetField(battle, "hud_attack_id", -1);
  SetField(battle, "hud_attack_string", "");
  SetField(battle, "hud_attack_xshift", 0);
  SetField(battle, "hud_attack_side", 0);
  SetField(battle, "hud_attack_time", 0);
  SetField(battle, "hud_wound_border_color", 0);
  SetField(battle, "hud_wound_icon_color", 0);
  SetField(battle, "hud_attack_dur", 90);
  for (const char* zero : {"hud_damage_type", "hud_damage_xshift", "hud_damage_yshift", "hud_damage_ysp",
                           "hud_damage_time", "hud_buff_tween", "hud_buff_ypush"}) {
    SetField(battle, zero, two(0));
  }
  SetField(battle, "hud_damage_val", two(-1));
  SetField(battle, "hud_damage_suffix", two(""));
  SetField(battle, "hud_damage_string", two(""));
  SetField(battle, "hud_damage_xsp", two(2));
  SetField(battle, "hud_damage_dur", 60);
  SetField(battle, "hud_damage_xsp_def", 1);
  SetField(battle, "hud_damage_ysp_def", -7);
  SetField(battle, "hud_damage_ysp_def_miss", -3);
  SetField(battle, "hud_damage_grav", 0.5);
  SetField(battle, "hud_damage_bounce", 0.45);
  SetField(battle, "hud_buff_left", Array({}));
  SetField(battle, "hud_buff_right", Array({}));
  SetField(battle, "hud_buff_spd", 0.015);
  SetField(battle, "hud_player_passives_display", false);
  SetField(battle, "hud_player_passives_index", 0);
  SetField(battle, "hud_player_passives_timer", Field(battle, "hud_passives_timer_max"));
  SetField(battle, "hud_player_passives_x_offset", Field(battle, "hud_passives_x_offset_def"));
  SetField(battle, "hud_player_passives_y_offset", Field(battle, "hud_passives_y_offset_def"));
  SetField(battle, "hud_player_passives_a", 0);
  SetField(battle, "hud_player_passives", Array({}));
  SetField(battle, "hud_player_triggered", Array({}));
  SetField(battle, "hicircle_surf", -1);
  SetField(battle, "hicircle_state", 0);
  SetField(battle, "hicircle_width_max", 1000);
  SetField(battle, "hicircle_width", 1000);
  SetField(battle, "hicircle_width_dest", 0);
  SetField(battle, "hicircle_x", 0);
  SetField(battle, "hicircle_y", 0);
  SetField(battle, "hidots_enabled", false);
  for (const char* dot : {"hidots_x1", "hidots_x2", "hidots_y1", "hidots_y2", "hidots_time"}) SetField(battle, dot, -1);
  SetField(battle, "surf_marquee", two(-1));
  SetField(battle, "surf_marquee_x", Array({46, 390}));
  SetField(battle, "surf_marquee_y", Array({140, 140}));
  SetField(battle, "surf_marquee_w", 96);
  SetField(battle, "surf_marquee_h", 120);
  for (const char* zero : {"finale_timer", "finale_state", "finale_frame", "finale_necro_frame"}) {
    SetField(battle, zero, 0);
  }
  SetField(battle, "finale_factor", 1.2);
  SetField(battle, "finale_dialog_ended", false);
  SetField(battle, "finale_explosion_frame", -1);
  SetField(battle, "finale_ext1", 60);
  SetField(battle, "finale_ext2", 120);
  SetField(battle, "finale_ext3", 180);
  SetField(battle, "finale_bars_h", 28);
  SetField(battle, "finale_bars_y", -28);
  SetField(battle, "reroll_time", Array({0, 0, 0}));
  SetField(battle, "max_reroll_time", 15);
  SetField(battle, "init", true);
}

class BattleDrawRun : public BattleRun {
 protected:
  void SetUp() override {
    BattleRun::SetUp();
    if (!run) return;
    SetDrawState(battleId);
    run->SetGlobal("g_tutorial_progression", 0);
    run->SetGlobal("g_battle_ui_visible", true);
    run->SetGlobal("DIP_battle_hud_qol", true);
    run->SetGlobal("DIP_battle_names", true);
    run->SetGlobal("g_paused", false);
    run->SetGlobal("g_gamepad_mode_enabled", false);
    run->SetGlobal("g_greed_trading", false);
    run->SetGlobal("g_challenge_mode", false);
    run->SetGlobal("finale_progression", 0);
    run->SetGlobal("g_current_game_frame", 0);
    run->SetGlobal("g_stats_section_y", 200);
    run->SetGlobal("draft", false);
    run->SetGlobal("attack_result", "_hit");
    // The background in its plain mode: no scroll offset.
    for (CInstance* bg : run->Instances(battle::kObjBg)) {
      SetField(Value(double(bg->id)), "ext_bg_enabled", false);
      SetField(Value(double(bg->id)), "buf_alpha", 0);
    }
  }

  void Draw() { ksl_Object_obj_battle_Draw_0(battleSelf, battleSelf); }
  void DrawBegin() { ksl_Object_obj_battle_Draw_72(battleSelf, battleSelf); }
  void DrawEnd() { ksl_Object_obj_battle_Draw_73(battleSelf, battleSelf); }
  Value Get(const char* name) const { return Field(battleId, name); }
  void Set(const char* name, const Value& value) { SetField(battleId, name, value); }
  Value At(const char* name, int32_t i) const { return battle::At(Get(name), i); }

  void Mark() { mark_ = run->Draws().size(); }
  std::vector<game_test::RecordedDraw> Since() const {
    const auto& draws = run->Draws();
    return std::vector<game_test::RecordedDraw>(draws.begin() + std::ptrdiff_t(mark_), draws.end());
  }
  std::vector<game_test::RecordedDraw> Of(int32_t sprite) const {
    std::vector<game_test::RecordedDraw> out;
    for (const auto& d : Since()) {
      if (d.record.sprite == sprite) out.push_back(d);
    }
    return out;
  }
  // The draws since the mark, one line each (call, sprite, frame, place, scale, colour, alpha,
  // blend, shader, text), as the goldens hold them.
  std::string Listing() const {
    std::string out;
    char line[256];
    for (const auto& d : Since()) {
      const DrawRecord& r = d.record;
      std::snprintf(line, sizeof line, "%s %d %d %.2f %.2f %.3f %.3f %.0f %06X %.3f b%d s%d %s\n", r.call, r.sprite,
                    r.frame, r.x, r.y, r.xScale, r.yScale, r.angle, r.colour, r.alpha, r.blend, r.shader,
                    d.text.c_str());
      out += line;
    }
    return out;
  }

 private:
  size_t mark_ = 0;
};

}  // namespace battle_test
