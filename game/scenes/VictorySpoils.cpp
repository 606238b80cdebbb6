// The victory room's fixed spoils and unlocks, as tables: a tutorial step either replaces the
// battle's spoils or keeps them, and may unlock one of the first hero's attacks with a popup; a
// boss leaves its own spoils; the other heroes climb their attack line one victory at a time.
#include "game/scenes/VictorySpoils.h"

#include <initializer_list>

KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_attack_unlocks);
KV_GLOBAL(g_character_unlocked);
KV_GLOBAL(challenge);
KV_FUNCTION(choose);

KV_DECLARE_SCRIPT(inv_push);
KV_DECLARE_SCRIPT(inv_init);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(scr_load_attacks_set);
KV_DECLARE_SCRIPT(show_unlocked_popup);

namespace victory {
namespace {

using ksl::Value;

// An item of a fixed list: its row (or its name, looked up in the item name map) and its
// field-4 value, -1 for the item's own.
struct Spoil {
  double item;
  double field4 = -1;
  const char* name = nullptr;
};

constexpr int32_t kUnchanged = -1;

struct TutorialRow {
  int32_t step;
  bool replaces;
  std::initializer_list<Spoil> spoils;
  int32_t unlocks;  // entry 0 of g_attack_unlocks, or kUnchanged
  int32_t text;
  int32_t attack;
};

void Push(ksl::Context& ksl, const Spoil& s) {
  const Value item = s.name != nullptr ? Value(s.name) : Value(s.item);
  if (s.field4 < 0) {
    ksl.Call(ksl_Script_inv_push, kSpoils, item);
  } else {
    ksl.Call(ksl_Script_inv_push, kSpoils, item, s.field4);
  }
}

void ShowUnlock(ksl::Context& ksl, int32_t text, int32_t attack) {
  ksl.Call(ksl_Script_show_unlocked_popup, ksl.Call(ksl_Script_gtxt, kUnlockTitle), ksl.Call(ksl_Script_gtxt, text),
           attack);
}

}  // namespace

void TutorialSpoils(ksl::Context& ksl) {
  static const TutorialRow kRows[] = {
      {8, true, {{kKeyItem, 3}}, 3, 5105, 9},
      {10, true, {{3}, {0, -1, "apple"}, {kKeyItem, 3}}, 5, 5107, 37},
      {11, true, {{13}, {kKeyItem, 5}}, 6, 5108, 7},
      {14, true, {{83}, {kKeyItem, 4}}, 4, 5106, 4},
      {15, true, {{139}}, kUnchanged, 0, 0},
      {16, true, {{89}, {kKeyItem, 4}}, kUnchanged, 0, 0},
      {12, false, {}, 7, 5109, 5},
  };
  for (const TutorialRow& row : kRows) {
    if (ksl.global[v_g_tutorial_progression].Get() != Value(row.step)) continue;
    if (row.replaces) ksl.Call(ksl_Script_inv_init, kSpoils);
    for (const Spoil& s : row.spoils) Push(ksl, s);
    if (row.unlocks == kUnchanged) continue;
    ksl.global[v_g_attack_unlocks][0] = row.unlocks;
    ksl.Call(ksl_Script_scr_load_attacks_set);
    ShowUnlock(ksl, row.text, row.attack);
  }
}

void BossSpoils(ksl::Context& ksl) {
  const Value enemy = ksl.global[v_g_character_name][1].Get();
  const bool challengeRun = ksl.global[v_g_challenge_mode].Get().Truth();
  const auto replace = [&] { ksl.Call(ksl_Script_inv_init, kSpoils); };
  const auto push = [&](const Value& item) { ksl.Call(ksl_Script_inv_push, kSpoils, item); };
  if (enemy == Value("kohler")) {
    replace();
    if (challengeRun) {
      push(72);
    } else {
      push(142);
      push(ksl.Call(f_choose, 0, 2, 6, 7));
    }
  } else if (enemy == Value("fleet")) {
    replace();
    const Value hero = ksl.global[v_g_character_class].Get();
    if (hero == Value(2)) push(129);
    if (hero == Value(1)) push(130);
    if (hero == Value(3)) push(126);
    push(ksl.Call(f_choose, 0, 1, 4, 5, 7));
  } else if (enemy == Value("necromancer")) {
    replace();
    if (challengeRun) {
      push(72);
    } else {
      push(ksl.Call(f_choose, 81, 88, 94, 96, 133, 137, 142));
      push(ksl.Call(f_choose, 1, 4, 5));
    }
  } else {
    return;
  }
  Push(ksl, {kKeyItem, 10});
}

void AttackLine(ksl::Context& ksl) {
  struct Line {
    int32_t hero, next, firstText, attackAtFive, attack;
  };
  static constexpr Line kLines[] = {{2, 1, 5106, 12, 13}, {1, 3, 5109, 16, 17}, {3, 3, 5112, 19, 20}};
  const Value hero = ksl.global[v_g_character_class].Get();
  const Line* line = nullptr;
  for (const Line& l : kLines) line = hero == Value(l.hero) ? &l : line;
  if (line == nullptr || ksl.global[v_challenge].Get().Truth()) return;
  const Value level = ksl.global[v_g_attack_unlocks][line->hero].Get();
  if (!(level < Value(8))) return;
  // A finished line opens the next hero instead, on every later victory, without a popup.
  if (level == Value(7)) {
    ksl.global[v_g_character_unlocked][line->next] = true;
    return;
  }
  ksl.global[v_g_attack_unlocks][line->hero] = level + Value(1);
  ksl.Call(ksl_Script_scr_load_attacks_set);
  ShowUnlock(ksl, line->firstText + level.Int(), level == Value(5) ? line->attackAtFive : line->attack);
}

}  // namespace victory
