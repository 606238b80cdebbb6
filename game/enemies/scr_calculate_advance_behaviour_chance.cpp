// scr_calculate_advance_behaviour_chance(): whether the enemy uses its advanced behaviour this
// turn: a roll of 0..100 at most a threshold by enemy, raised in the later chapters.
#include "game/enemies/EnemyAI.h"
#include "game/enemies/Roster.h"

// Settles a yes or no in stages. Two conditions answer no before anything is drawn; then the roll
// is made, the early story chapters may still refuse, and last the enemy's roster entry supplies
// the threshold.
KV_GLOBAL(scr_calculate_advance_behaviour_chance);
KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_difficulty);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_character_name);
KV_VARIABLE(original_difficulty);
KV_FUNCTION(irandom);
KV_FUNCTION(string);

KV_DECLARE_SCRIPT(get_chapter);

using ksl::Value;
using namespace battle;
using enemies::Debug;

namespace {

// The chapter's bonus by chapter 1..6; chapters 3 and below add nothing.
int32_t ChapterBonus(const Value& chapter) {
  // A chapter above 6 matches no case and adds nothing either.
  if (chapter == Value(4)) return 5;
  if (chapter == Value(5)) return 10;
  if (chapter == Value(6)) return 20;
  return 0;
}

}  // namespace

KV_SCRIPT(scr_calculate_advance_behaviour_chance) {
  if (FirstField(ksl, kObjBattle, v_original_difficulty) == Value(0) ||
      ksl.global[v_g_tutorial_progression].Get() != Value(0)) {
    return false;
  }
  // irandom includes its upper bound, so there are 101 outcomes: a threshold of 30 raised by 10 in
  // chapter 5 is met by rolls 0 to 40, which is 41 of 101.
  const Value roll = ksl.Call(f_irandom, 100);
  const Value chapter = ksl.Call(ksl_Script_get_chapter);
  Debug(ksl, Value("current_chap---") + ksl.Call(f_string, chapter));
  Debug(ksl, Value("chance of advance behaviour--") + ksl.Call(f_string, roll));
  // In chapters 1 and 2 a story run answers no on difficulty 1 or during quest 1, whatever was
  // rolled.
  if ((chapter == Value(1) || chapter == Value(2)) && !ksl.global[v_g_challenge_mode].Get().Truth() &&
      (ksl.global[v_g_difficulty].Get() == Value(1) || ksl.global[v_g_current_quest].Get() == Value(1))) {
    return false;
  }
  const int32_t bonus = ChapterBonus(chapter);
  const Value enemy = At(ksl.global[v_g_character_name].Get(), kEnemy);
  const enemies::Combatant* combatant = enemies::FindCombatant(enemy);
  // Tests whether a chance is present, not how large it is: a threshold of 0 still succeeds on a
  // roll of 0.
  if (combatant != nullptr && combatant->advanceChance) {
    const bool result = roll <= Value(*combatant->advanceChance + (combatant->chapterBonus ? bonus : 0));
    Debug(ksl, result ? "will trigger advance behaviour*************" : "will NOT trigger advance behaviour************");
    return result;
  }
  // Also reached by an enemy that is in the roster but has no advance chance.
  Debug(ksl, "Could not load enemy. Enemy name unlisted");
  return false;
}

KV_GLOBAL_SCRIPT(scr_calculate_advance_behaviour_chance) {
  ksl.self[v_scr_calculate_advance_behaviour_chance] =
      ksl.Method(ksl_Script_scr_calculate_advance_behaviour_chance, ksl.self.Object());
  return Value();
}
