// The battle conversations point at the screen while they talk: per line they switch the battle's
// highlight dots and circle, and three tutorial hooks put a highlight box on the stamina button
// (giving the hero the stamina its lesson spends) and, with the pad, move its cursor onto a die or
// an inventory slot.
#include "game/dialogue/CueText.h"
#include "game/dialogue/Dialogue.h"
#include "game/items/ItemRecord.h"
#include "game/ui/Buttons.h"

KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_character_class);
KV_VARIABLE(id);
KV_VARIABLE(x);
KV_VARIABLE(value);
KV_VARIABLE(type);
KV_VARIABLE(plus);
KV_VARIABLE(alignment);
KV_VARIABLE(width);
KV_VARIABLE(height);
KV_VARIABLE(gp_btn_autohover);
KV_VARIABLE(gp_battle_draft_ended);

KV_DECLARE_SCRIPT(hidot_set);
KV_DECLARE_SCRIPT(hidot_reset);
KV_DECLARE_SCRIPT(hicircle_set);
KV_DECLARE_SCRIPT(hicircle_reset);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(get_inv);
KV_DECLARE_SCRIPT(buff_stamina);
KV_DECLARE_SCRIPT(get_char_stats);

using ksl::Value;

namespace dialogue {

namespace {

constexpr int32_t kItemToPoint = 12;
// The stamina lesson waits for ATK to hold three stamina, one press of its plus each.
constexpr int32_t kLessonStamina = 3, kStamina = 4, kHero = 0;

// dot x1 y1 x2 y2, nodot, circle x y width, nocircle, fullclose (closed from its full
// width), sound n, and the hooks die, stamina and slot. A conversation may have several rows:
// they run in this order.
struct HighlightRow {
  int32_t conversation;
  const char* cues;
};

constexpr HighlightRow kHighlights[] = {
    {91, "2 dot 144 30 129 14; 3 nodot; 4 dot 163 30 163 48; 5 nodot; 8 circle 52 240 152; 9 nocircle"},
    {93, "2 circle 160 14 72; 3 nocircle; 4 circle 52 240 152; 5 nocircle"},
    {1, "4 dot 214 14 266 31; 5 dot 266 14 214 31; 6 nodot; 8 circle 52 240 152; "
        "9 fullclose dot 214 14 266 31; 10 nodot; 13 dot 266 14 214 31; 14 nodot; 16 dot 213 49 170 162; "
        "17 nodot; 20 dot 214 65 266 65; 21 nodot; 23 circle 266 106 32 dot 268 108 164 14; 24 nocircle nodot; "
        "25 dot 281 105 318 14; 26 nodot; 27 circle 160 14 72 die dot 162 14 162 34; 28 nodot nocircle"},
    {69, "1 nodot"},
    {70, "1 circle 154 31 44 nodot; 2 dot 214 14 266 31; 3 nocircle nodot; 4 dot 163 15 213 15; 5 nodot; "
         "7 circle 215 243 52 dot 215 239 213 81; 8 nodot; 9 circle 162 18 116"},
    {78, "1 circle 240 37 188; 2 circle 223 130 52; 3 nocircle"},
    {74, "1 circle 187 66 40; 2 nocircle"},
    {70, "4 stamina"},
    {70, "7 slot"},
    {71, "1 nodot; 2 dot 214 65 266 65; 3 circle 318 66 40 sound 165 nodot"},
    {72, "1 dot 266 65 214 65; 2 nocircle nodot"},
    {74, "1 dot 214 65 266 65; 2 nodot"},
};

bool PadMode(ksl::Context& ksl) { return ksl.global[v_g_gamepad_mode_enabled].Get().Truth(); }

// The pad cursor moves onto the instance (and the turn's draft counts as over when asked).
void Hover(ksl::Context& ksl, const Value& target, bool draftEnded) {
  ksl.With(kObjControl, [&] {
    if (draftEnded) ksl.self[v_gp_battle_draft_ended] = true;
    ksl.self[v_gp_btn_autohover] = target;
  });
}

// With the pad the cursor goes to a die showing 6 (the last one found), or nowhere.
void DieHook(ksl::Context& ksl) {
  if (!PadMode(ksl)) return;
  Value six = -1;
  ksl.With(kObjDie, [&] {
    if (ksl.self[v_value].Get() == Value(6)) six = ksl.self[v_id].Get();
  });
  Hover(ksl, six, false);
}

// A highlight box on the hero's stamina plus button; with the pad its cursor too. The town's first
// arrival leaves the hero without stamina until a rest at the inn, which the story does not
// insist on: a hero who comes with less than the lesson spends is given his class's stamina, as
// a run of his own starts with (shown as a stamina buff), or the lesson would wait on presses
// that can never count (the foe's DEF asks for more than three).
void StaminaHook(ksl::Context& ksl) {
  auto& g = ksl.global;
  const Value pool = items::At(g[v_g_stat_value].Get(), kStamina, kHero);
  if (pool < Value(kLessonStamina)) {
    const Value own = ksl.Call(ksl_Script_get_char_stats, g[v_g_character_class].Get(), kStamina);
    ksl.Call(ksl_Script_buff_stamina, kHero, own - pool);
  }
  Value chosen;
  ksl.With(kObjStaminaBtn, [&] {
    auto& b = ksl.self;
    if (b[v_type].Get() == Value(0) && b[v_plus].Get().Truth() && b[v_alignment].Get() == Value(0)) {
      chosen = b[v_id].Get();
    }
  });
  // Without the button there is nowhere to put the box.
  if (chosen.IsUndefined()) return;
  const Value x = buttons::Field(chosen.Int(), v_x).Get();
  const Value box = ksl.Call(ksl_Script_instance_create, x - Value(10), 4, kObjTutorialHighlight);
  ksl.With(box, [&] {
    ksl.self[v_width] = 20;
    ksl.self[v_height] = 20;
  });
  if (PadMode(ksl)) Hover(ksl, chosen, true);
}

// With the pad the cursor goes to the inventory slot holding the item to point at.
void SlotHook(ksl::Context& ksl) {
  if (!PadMode(ksl)) return;
  Value slot = -1;
  ksl.With(kObjInvBtn, [&] {
    auto& b = ksl.self;
    const Value container = ksl.Call(ksl_Script_get_inv, b[v_alignment].Get());
    const Value index = b[v_type].Get();
    if (!index.IsNumber()) return;
    if (items::At(container, index.Int(), 0) == Value(kItemToPoint)) slot = b[v_id].Get();
  });
  if (slot != Value(-1)) Hover(ksl, slot, true);
}

void RunHighlightCue(ksl::Context& ksl, const char* word, CueReader& in) {
  if (CueIs(word, "dot")) {
    const double x1 = in.Number(), y1 = in.Number(), x2 = in.Number(), y2 = in.Number();
    ksl.Call(ksl_Script_hidot_set, x1, y1, x2, y2);
  } else if (CueIs(word, "nodot")) {
    ksl.Call(ksl_Script_hidot_reset);
  } else if (CueIs(word, "circle")) {
    const double x = in.Number(), y = in.Number(), width = in.Number();
    ksl.Call(ksl_Script_hicircle_set, x, y, width);
  } else if (CueIs(word, "nocircle")) {
    ksl.Call(ksl_Script_hicircle_reset);
  } else if (CueIs(word, "fullclose")) {
    ksl.Call(ksl_Script_hicircle_reset, 1);
  } else if (CueIs(word, "sound")) {
    ksl.Call(ksl_Script_sound_play, in.Number());
  } else if (CueIs(word, "die")) {
    DieHook(ksl);
  } else if (CueIs(word, "stamina")) {
    StaminaHook(ksl);
  } else if (CueIs(word, "slot")) {
    SlotHook(ksl);
  }
}

}  // namespace

void TutorialHighlightCues(ksl::Context& ksl, int32_t type, int32_t line) {
  for (const HighlightRow& row : kHighlights) {
    if (row.conversation != type) continue;
    CueReader in{row.cues};
    if (!in.FindLine(line)) continue;
    char word[12];
    while (in.Word(word)) RunHighlightCue(ksl, word, in);
  }
}

}  // namespace dialogue
