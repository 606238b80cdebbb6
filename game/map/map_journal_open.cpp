// The journal opened at the end of the camera's pan to a room that held a journal entry: made
// once (none open yet), with the journal's music before the last chapter, and turned to the
// entry the hero has just found, its button scrolled into the list's view and opened.
#include "game/map/MapStep.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(g_journal_active);
KV_GLOBAL(g_journal_current);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_VARIABLE(journal_track_enabled);
KV_VARIABLE(autocreated);
KV_VARIABLE(animation_state);
KV_VARIABLE(menu);
KV_VARIABLE(scroll);
KV_VARIABLE(type);
KV_VARIABLE(index);
KV_VARIABLE(index_list);
KV_VARIABLE(dir);
KV_FUNCTION(instance_exists);
KV_FUNCTION(event_user);

KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(bgm_bookmark_set);
KV_DECLARE_SCRIPT(bgm_play);

using ksl::Value;

namespace map_screen {

namespace {

using namespace assets;
constexpr int32_t kEntryButton = 160;
constexpr int32_t kJournalMusic = 117, kLateJournalMusic = 100;
constexpr int32_t kScrollLimit = 999;

// The entry's button: the list scrolls down until it shows within the first four rows.
void OpenTheEntry(ksl::Context& ksl, const Value& journal) {
  const ksl::TargetMember scroll(journal.Int(), v_scroll.Id());
  ksl.With(kObjBtn, [&] {
    if (ksl.self[v_type].Get() != Value(kEntryButton) || ksl.self[v_index].Get() != ksl.global[v_g_journal_current].Get()) return;
    for (int32_t i = 0; i < kScrollLimit; ++i) {
      if (!(ksl.self[v_index_list].Get().Real() > scroll.Get().Real() + 3)) break;
      ksl.With(kObjJournalBtn, [&] {
        if (ksl.self[v_dir].Get() == Value(-1)) ksl.Call(f_event_user, 0);
      });
    }
    ksl.Call(f_event_user, 2);
  });
}

}  // namespace

void OpenJournalAfterPan(ksl::Context& ksl) {
  if (!ksl.global[v_g_journal_active].Get().Truth() || ksl.Call(f_instance_exists, kObjJournalNew).Truth()) return;
  const bool music = ksl.self[v_journal_track_enabled].Get().Truth();
  const Value journal = ksl.Call(ksl_Script_instance_create, 0, 0, kObjJournalNew);
  ksl.With(journal, [&] {
    auto& j = ksl.self;
    if (ksl.global[v_g_gamepad_mode_enabled].Get().Truth()) j[v_autocreated] = true;
    const Value chapter = ksl.Call(ksl_Script_get_chapter);
    if (music && chapter.Real() < 5) {
      ksl.Call(ksl_Script_bgm_bookmark_set);
      ksl.Call(ksl_Script_bgm_play, chapter == Value(4) ? kLateJournalMusic : kJournalMusic, 1);
    }
    j[v_animation_state] = 1;
    j[v_menu] = Value(j[v_menu].Get().Real() + 1);
    ksl.Call(f_event_user, 0);
  });
  OpenTheEntry(ksl, journal);
}

}  // namespace map_screen
