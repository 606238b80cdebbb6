// The development overlay that lists every attack with its frame in the attack's category colours,
// its icon and its localised name, in columns of eleven rows over a black band.
#include "game/enemies/AttackTable.h"
#include "game/setup/AssetIndices.h"
#include "runtime/Files/Code/KSL.h"

// Paints the whole list afresh in each Draw event; the only state the object keeps is the page
// number set on creation. The band and heading go down first, so the entries land on top of them.
// The loop then moves a pen position down and across the screen, and for each attack index the
// record's three flags choose the frame colours before the icon and translated name are laid over
// the frame.
KV_GLOBAL(g_cc_connect_lt);
KV_GLOBAL(g_cc_tech_lt);
KV_GLOBAL(g_cc_trap_lt);
KV_VARIABLE(current_page);
KV_VARIABLE(should_connect);
KV_VARIABLE(is_a_trap);
KV_VARIABLE(is_a_tech);
KV_FUNCTION(draw_rectangle_color);
KV_FUNCTION(draw_text_ext_transformed_color);
KV_FUNCTION(draw_sprite_ext);
KV_FUNCTION(display_get_gui_width);
KV_FUNCTION(is_struct);

KV_DECLARE_SCRIPT(get_attack_data);
KV_DECLARE_SCRIPT(scr_get_attack_loc_code);
KV_DECLARE_SCRIPT(gtxt);

namespace {

constexpr int32_t kRowsPerColumn = 11;
constexpr double kLeft = 30, kTop = 35, kRowStep = 20, kColumnStep = 90;
using namespace assets;
constexpr double kTitleColour = 16776960;
constexpr double kWhite = 16777215;

struct Category {
  bool connect, trap, tech;
};

// Gives three false flags when the lookup returns no struct, so the fields are read from a struct
// only. DrawAttack then ends up at its last choice, the trap colour.
Category CategoryOf(ksl::Context& ksl, int32_t attack) {
  const ksl::Value data = ksl.Call(ksl_Script_get_attack_data, attack);
  if (!ksl.Call(f_is_struct, data).Truth()) return {};
  const ksl::Scope record(data.Object());
  return {record[v_should_connect].Get().Truth(), record[v_is_a_trap].Get().Truth(), record[v_is_a_tech].Get().Truth()};
}

void DrawAttack(ksl::Context& ksl, int32_t i, double left, double top) {
  const Category c = CategoryOf(ksl, i);
  const bool dual = (c.connect && c.trap) || (c.connect && c.tech) || (c.trap && c.tech);
  const ksl::Value name = ksl.Call(ksl_Script_gtxt, ksl.Call(ksl_Script_scr_get_attack_loc_code, i));
  const ksl::Value connect = ksl.global[v_g_cc_connect_lt].Get();
  const ksl::Value tech = ksl.global[v_g_cc_tech_lt].Get();
  const ksl::Value trap = ksl.global[v_g_cc_trap_lt].Get();
  // Two flags split the frame: connect and trap give connect left, trap right; connect and tech
  // give tech left, connect right; trap and tech give tech left, trap right. With all three set,
  // tech and connect are shown.
  if (dual) {
    const ksl::Value left_half = c.tech ? tech : connect;
    const ksl::Value right_half = (!c.connect || !c.tech) ? trap : connect;
    ksl.Call(f_draw_sprite_ext, kSprHalfAttackFrame, 0, left, top, 1, 1, 0, left_half, 1);
    // The x scale of -1 mirrors the same half sprite about left + 20, which makes it the right
    // side.
    ksl.Call(f_draw_sprite_ext, kSprHalfAttackFrame, 0, left + 20, top, -1, 1, 0, right_half, 1);
  } else {
    const ksl::Value colour = c.connect ? connect : c.tech ? tech : trap;
    ksl.Call(f_draw_sprite_ext, kSprAttackFrame, 0, left, top, 1, 1, 0, colour, 1);
  }
  ksl.Call(f_draw_sprite_ext, kSprAttackIcons, i, left + 3, top + 3, 1, 1, 0, kWhite, 1);
  ksl.Call(f_draw_text_ext_transformed_color, left + 24, top + 4, name, 0, 100, 1, 1, 0, kWhite, kWhite, kWhite, kWhite, 1);
}

}  // namespace

KV_OBJECT_EVENT(obj_ability_test, Create, 0) { ksl.self[v_current_page] = 0; }

KV_OBJECT_EVENT(obj_ability_test, Draw, 75) {
  double left = kLeft, top = kTop;
  ksl.Call(f_draw_rectangle_color, 0, 0, ksl.Call(f_display_get_gui_width), 280, 0, 0, 0, 0, false);
  ksl.Call(f_draw_text_ext_transformed_color, left, top - 20, "ABILITIES LIST (PRESS 7 TO CLOSE)", 0, 200, 1, 1, 0,
           kTitleColour, kTitleColour, kTitleColour, kTitleColour, 1);
  // The band and heading are already drawn here; only the entries depend on page 0.
  if (ksl.self[v_current_page].Get() != ksl::Value(0)) return;
  for (int32_t i = 0; i < enemies::kAttackCount; ++i) {
    DrawAttack(ksl, i, left, top);
    top += kRowStep;
    // After attack 10 the pen goes from (30, 235) to (120, 35), so attack 11 opens the second
    // column.
    if ((i + 1) % kRowsPerColumn == 0) {
      left += kColumnStep;
      top = kTop;
    }
  }
}
