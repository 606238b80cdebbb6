// The decorations of three panel types: the attack panel's frame, icon, connecting sign and
// warning banner; the stat panel's warning line when the hero's stat compares badly; the name
// badges a speech bubble carries in two story situations.
#include <algorithm>
#include <cmath>

#include "game/items/ItemRecord.h"
#include "game/setup/AssetIndices.h"
#include "game/ui/Buttons.h"
#include "game/ui/TooltipPanel.h"
#include "runtime/Files/Code/KSLGraphics.h"

// Judges and draws the extras around attack, stat and speech-bubble panels. The two test functions
// pick a warning text, store it in the Panel and add the height it needs; the drawing functions
// read those same fields later, so a test has to run before its drawing. An undefined warning
// means that no banner is drawn. Game state comes from globals and from the calling instance
// through ksl.self. AttackDecorations also shifts the panel's x for a wide banner, and whatever is
// drawn from that Panel afterwards sees the shift.
KV_GLOBAL(g_gold);
KV_GLOBAL(g_gold_robbed);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_language);
KV_GLOBAL(g_wound_id);
KV_GLOBAL(g_wound_should_connect);
KV_GLOBAL(g_wound_is_a_trap);
KV_GLOBAL(g_wound_is_a_tech);
KV_GLOBAL(g_cc_connect_lt);
KV_GLOBAL(g_cc_tech_lt);
KV_GLOBAL(g_cc_trap_lt);
KV_VARIABLE(id);
KV_VARIABLE(pos);
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_VARIABLE(attack_enum);
KV_VARIABLE(should_connect);
KV_VARIABLE(is_a_trap);
KV_VARIABLE(is_a_tech);
KV_VARIABLE(stamina_glow);
KV_VARIABLE(speech_bubble_owner);
KV_VARIABLE(get_width);
KV_VARIABLE(get_height);
KV_VARIABLE(wrap);
KV_VARIABLE(line_height);
KV_VARIABLE(starting_format);
KV_VARIABLE(transform);
KV_VARIABLE(draw);
KV_FUNCTION(variable_instance_exists);
KV_FUNCTION(sprite_get_width);
KV_FUNCTION(sprite_get_height);
KV_FUNCTION(sprite_get_yoffset);
KV_FUNCTION(string_split);
KV_FUNCTION(string_pos);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_text);
KV_FUNCTION(make_colour_rgb);

KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(typeset);
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(get_stat_value);
KV_DECLARE_SCRIPT(get_attack_data);

namespace tooltip {
namespace {

using buttons::CallOn;
using ksl::Value;

constexpr uint32_t kWhite = 16777215;
// Red sits in the low byte, then green, then blue: red 155, green 156, blue 197.
constexpr uint32_t kWarningColour = 155 + 256 * 156 + 65536 * 197;
using namespace assets;
constexpr int32_t kSprBanner = 249;
constexpr int32_t kSprBadgePlate = 192;
constexpr int32_t kSprBadgeEnd = 782;
constexpr int32_t kStatIconFrame = 3;
constexpr int32_t kHero = 0;
constexpr int32_t kEnemy = 1;

double Stat(ksl::Context& ksl, int32_t stat, int32_t side) {
  return ksl.Call(ksl_Script_get_stat_value, stat, side).Real();
}
Value Text(ksl::Context& ksl, int32_t id) { return ksl.Call(ksl_Script_gtxt, id); }
uint32_t Colour(ksl::Context& ksl, const ksl::Name& scheme) { return uint32_t(ksl.global[scheme].Get().Real()); }
// Reads table[side][slot] from a global array, turning both script values into integer indices
// first.
Value Slot(ksl::Context& ksl, const ksl::Name& table, const Value& side, const Value& slot) {
  return items::At(ksl.global[table].Get(), buttons::TypeOf(side), buttons::TypeOf(slot));
}

}  // namespace

// Finds the case whose pos equals the instance's and stops there, whether or not it warns. A pos
// without a row, such as 2, leaves the panel unchanged. The 12 added to the height makes room for
// the line StatWarningLine draws.
void StatWarningTest(ksl::Context& ksl, Panel& p) {
  const Value pos = ksl.self[v_pos].Get();
  struct Case {
    int32_t pos, icon, text;
  };
  static constexpr Case kCases[] = {{0, 61, 3120}, {1, 438, 3121}, {3, 492, 3122}, {4, 278, 3123}};
  for (const Case& c : kCases) {
    if (pos != Value(c.pos)) continue;
    bool holds = false;
    // A tie counts here but not at pos 1: with 3 against 3, pos 0 warns and pos 1 does not. Both
    // set one side's stat 0 against the other side's stat 1.
    if (c.pos == 0) holds = Stat(ksl, 0, kHero) <= Stat(ksl, 1, kEnemy);
    if (c.pos == 1) holds = Stat(ksl, 1, kHero) < Stat(ksl, 0, kEnemy);
    if (c.pos == 3) holds = Stat(ksl, 3, kHero) < Stat(ksl, 3, kEnemy);
    if (c.pos == 4) holds = buttons::Field(buttons::kObjControl, v_stamina_glow).Get().Truth();
    if (!holds) return;
    p.stat_warning = true;
    p.stat_icon = c.icon;
    p.warning = Text(ksl, c.text);
    p.height += 12;
    return;
  }
}

// Takes the attack and its flags from one of two sources. An instance that has skip_battle_data
// names its attack itself, and the flags come from that attack's data; other instances are looked
// up in the wound tables by side and slot. Only the second kind goes on to the warning tests.
void AttackWarningTest(ksl::Context& ksl, Panel& p) {
  auto& s = ksl.self;
  const bool skip = ksl.Call(f_variable_instance_exists, s[v_id].Get(), "skip_battle_data").Truth();
  const Value side = s[v_alignment].Get();
  const Value slot = s[v_type].Get();
  if (skip) {
    p.attack = s[v_attack_enum].Get();
    const Value data = ksl.Call(ksl_Script_get_attack_data, p.attack);
    // Without a data object the three flags keep the panel's values, which are false by default.
    if (data.Object() != nullptr) {
      const ksl::Scope fields(data.Object());
      p.connects = fields[v_should_connect].Get().Truth();
      p.trap = fields[v_is_a_trap].Get().Truth();
      p.tech = fields[v_is_a_tech].Get().Truth();
    }
  } else {
    p.attack = Slot(ksl, v_g_wound_id, side, slot);
    p.connects = Slot(ksl, v_g_wound_should_connect, side, slot).Truth();
    p.trap = Slot(ksl, v_g_wound_is_a_trap, side, slot).Truth();
    p.tech = Slot(ksl, v_g_wound_is_a_tech, side, slot).Truth();
  }
  p.width = 150;
  if (skip) return;
  const Value id = p.attack;
  const Value gold = ksl.global[v_g_gold].Get();
  // The first condition that holds wins, so the order of this chain is the priority among the
  // warnings.
  if (side == Value(kHero) && p.connects && Stat(ksl, 0, kHero) <= Stat(ksl, 1, kEnemy)) {
    p.warning = Text(ksl, 997);
  } else if ((id == Value(12) && gold < Value(5)) || (id == Value(13) && gold < Value(10))) {
    // Attack 12 warns below 5 gold and attack 13 below 10, so 7 gold warns for 13 only.
    p.warning = Text(ksl, 995);
  } else if (id == Value(7) && items::At(ksl.global[v_g_stat_value].Get(), 4, kHero) > Value(3)) {
    p.warning = Text(ksl, 996);
  } else if (id == Value(1) && (ksl.global[v_g_gold_robbed].Get() > Value(6) ||
                                (ksl.global[v_g_challenge_mode].Get().Truth() && gold >= Value(20)))) {
    p.warning = Text(ksl, 3213);
  }
  // The banner hangs from p.y + p.height, so the extra height also moves it down by 4.
  if (!p.warning.IsUndefined()) p.height += 4;
}

// Draws 5 pixels under the body, so the caller has to pass the body's final height. The draw
// colour is still the warning colour on return.
void StatWarningLine(ksl::Context& ksl, const Panel& p, double body_x, double body_y, double body_height) {
  const double line_y = body_y + body_height + 5;
  ksl::DrawSpriteExt(ksl, p.stat_icon, kStatIconFrame, body_x - 4, line_y - 6, 1, 1, 0, kWarningColour, 1);
  ksl.Call(f_draw_set_colour, double(kWarningColour));
  ksl.Call(f_draw_text, body_x + 10, line_y, Value(": ") + p.warning);
}

// Tests two independent story situations and places a name badge under the first piece of the body
// for each one that holds. The body has to contain the same line breaks as the separators for a
// badge to land in the gap between two pieces.
void StoryBadges(ksl::Context& ksl, const Panel& p, const Value& body, double body_width) {
  const bool a = ksl.self[v_speech_bubble_owner].Get() == Value(14) && ksl.Call(ksl_Script_get_chapter) == Value(6) &&
                 !ksl.global[v_g_challenge_mode].Get().Truth();
  // string_pos counts from 1 and gives 0 when nothing is found: the first text must open the body,
  // the second may stand anywhere in it.
  const bool b = ksl.Call(f_string_pos, Text(ksl, 7958), body) == Value(1) &&
                 ksl.Call(f_string_pos, Text(ksl, 7959), body) > Value(0);
  struct Badge {
    bool shown;
    const char* separator;
    double extra;
    int32_t name;
  };
  const Badge badges[] = {{a, "\n\n\n", 18, 7956}, {b, "\n\n\n\n", 22, 7957}};
  for (const Badge& badge : badges) {
    if (!badge.shown) continue;
    double y_adjust = 0;
    const double badge_x = p.x - 6;
    // Only the text before the separator is measured. If the separator is missing, the split
    // returns the whole body and the badge goes below all of it.
    const Value first = items::At(ksl.Call(f_string_split, body, badge.separator), 0);
    const Value part = ksl.Call(ksl_Script_typeset, first);
    // Wrapping, line height and font all change the measured height, so they are set before
    // get_height is called.
    CallOn(ksl, part, v_wrap, body_width);
    CallOn(ksl, part, v_line_height, p.line_step, p.line_step);
    CallOn(ksl, part, v_starting_format, "fnt_main", "c_black");
    double badge_y = p.y + CallOn(ksl, part, v_get_height).Real() + badge.extra;
    if (ksl.global[v_g_language].Get() == Value(1)) {
      // In this language the plate goes down 1 while the name ends up 2 higher than usual, from +1
      // and -3.
      y_adjust = -3;
      badge_y += 1;
    }
    ksl::DrawSpriteExt(ksl, kSprBadgePlate, 0, badge_x + 6, badge_y - 7, p.pop, p.pop, 0, kWhite, 1);
    ksl::DrawSpriteExt(ksl, kSprBadgeEnd, 0, badge_x, badge_y - 8, p.pop, p.pop, 0, kWhite, 1);
    const Value name = ksl.Call(ksl_Script_typeset, Value("[c_yellow]") + Text(ksl, badge.name));
    CallOn(ksl, name, v_transform, p.pop, p.pop, 0);
    CallOn(ksl, name, v_draw, badge_x + 16, badge_y - 3 + y_adjust);
  }
}

// Draws the frame, icon and connecting sign first, then the banner if a warning is set. The frame
// position is taken before the banner moves p.x, so the frame stays where it was.
void AttackDecorations(ksl::Context& ksl, Panel& p) {
  const double frame_x = p.x - 4;
  const double frame_y = p.y - 4;
  const uint32_t connect = Colour(ksl, v_g_cc_connect_lt);
  const uint32_t tech = Colour(ksl, v_g_cc_tech_lt);
  const uint32_t trap = Colour(ksl, v_g_cc_trap_lt);
  const bool mixed = (p.connects && p.trap) || (p.connects && p.tech) || (p.trap && p.tech);
  if (mixed) {
    // Two flags share the frame, half each: connect and trap give connect left, trap right;
    // connect and tech give tech left, connect right; trap and tech give tech left, trap right.
    // With all three set, trap has no half.
    const uint32_t left = p.tech ? tech : connect;
    const uint32_t right = p.connects && p.tech ? connect : trap;
    ksl::DrawSpriteExt(ksl, kSprHalfAttackFrame, 0, frame_x, frame_y, 1, 1, 0, left, 1);
    // The negative x scale mirrors the half sprite, so it is drawn leftwards from the frame's
    // right edge.
    ksl::DrawSpriteExt(ksl, kSprHalfAttackFrame, 0, frame_x + 20, frame_y, -1, 1, 0, right, 1);
  } else {
    const uint32_t colour = p.connects ? connect : p.tech ? tech : trap;
    ksl::DrawSpriteExt(ksl, kSprAttackFrame, 0, frame_x, frame_y, 1, 1, 0, colour, 1);
  }
  const int32_t icon = buttons::TypeOf(p.attack);
  if (icon != INT32_MIN) ksl::DrawSprite(ksl, kSprAttackIcons, icon, frame_x + 3, frame_y + 3);
  if (p.connects) ksl::DrawSpriteExt(ksl, kSprConnectSign, 0, frame_x + 20, frame_y, 1, 1, 0, connect, 1);
  if (p.warning.IsUndefined()) return;
  const double y_adjust = ksl.global[v_g_language].Get() == Value(1) ? -3 : 0;
  const Value banner = ksl.Call(ksl_Script_typeset, p.warning);
  const double width = CallOn(ksl, banner, v_get_width).Real();
  // Text up to 80 wide fits the plain banner. A width of 105 gives extra 25, and p.x moves left by
  // 12 to keep the banner roughly centred.
  const double extra = width > 80 ? width - 80 : 0;
  p.x -= std::floor(extra / 2);
  ksl::DrawSprite(ksl, kSprBanner, 0, p.x, p.y + p.height);
  if (extra > 0) ksl::DrawSpritePart(ksl, kSprBanner, 0, 15, 0, 87, 14, p.x + extra + 39, p.y + p.height - 8);
  if (ksl::DrawRecording()) {
    // The banner hangs over the panel's foot: the panel its words sit in.
    const double top = p.y + p.height - ksl.Call(f_sprite_get_yoffset, kSprBanner).Real();
    // The added piece starts at extra + 39 and is 87 wide, hence 126 for its right edge.
    const double right = std::max(p.x + ksl.Call(f_sprite_get_width, kSprBanner).Real(), extra > 0 ? p.x + extra + 126 : 0);
    ksl::RecordPanel("warning banner", p.x, top, right, top + ksl.Call(f_sprite_get_height, kSprBanner).Real());
  }
  CallOn(ksl, banner, v_draw, p.x + 40, p.y + p.height - 3 + y_adjust);
}

}  // namespace tooltip
