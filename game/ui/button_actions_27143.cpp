// Button actions: the journal's toggle and close button, its entries and the current quest of the
// text window. The journal book itself animates, turns and restores depths.
#include "game/items/ItemRecord.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "game/ui/ButtonActions.h"
#include "game/ui/Buttons.h"

KV_GLOBAL(g_journal_active);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_language);
KV_GLOBAL(g_tutorial_entry_name);
KV_GLOBAL(g_tutorial_entry_desc);
KV_GLOBAL(g_journal_entry_name);
KV_GLOBAL(g_journal_entry_desc);
KV_GLOBAL(g_quest_name);
KV_GLOBAL(g_quest_desc);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(gp_x);
KV_GLOBAL(gp_y);
KV_GLOBAL(gp_x_real);
KV_GLOBAL(gp_y_real);
KV_VARIABLE(object_index);
KV_VARIABLE(og_depth);
KV_VARIABLE(depth);
KV_VARIABLE(alignment);
KV_VARIABLE(animation_state);
KV_VARIABLE(animation_timer);
KV_VARIABLE(close_btn);
KV_VARIABLE(back_btn);
KV_VARIABLE(sfx);
KV_VARIABLE(type);
KV_VARIABLE(index);
KV_VARIABLE(tutorial);
KV_VARIABLE(id);
KV_VARIABLE(headline);
KV_VARIABLE(text);
KV_VARIABLE(text_color_heading);
KV_VARIABLE(text_color);
KV_VARIABLE(col0);
KV_VARIABLE(col1);
KV_VARIABLE(col2);
KV_VARIABLE(current_index);
KV_VARIABLE(text_yshift);
KV_VARIABLE(text_yshift_def);
KV_VARIABLE(current_btn);
KV_VARIABLE(text_width);
KV_VARIABLE(tutorial_text_xoffset);
KV_VARIABLE(text_height);
KV_VARIABLE(slider);
KV_VARIABLE(value);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(y1);
KV_VARIABLE(grabbable);
KV_VARIABLE(gp_current_btn);
KV_VARIABLE(wrap);
KV_VARIABLE(line_height);
KV_VARIABLE(get_height);
KV_FUNCTION(instance_exists);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(event_user);
KV_FUNCTION(string_replace_all);

KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(typeset);

using ksl::Value;

namespace button_actions {
namespace {

using namespace assets;
constexpr int32_t kStateClosing = 4;
constexpr int32_t kTypeToggle = 134;
constexpr int32_t kDepthOverJournal = 2;
constexpr int32_t kInventoryLift = 4;
constexpr int32_t kJapanese = 1;
constexpr double kWhite = 0xFFFFFF;
constexpr double kLineHeight = 8;
// The entries 20, 21, 22, 27 and 28 (text ids 4040 ... 4056) take the journal's own colours.
constexpr int32_t kColouredEntries[] = {20, 21, 22, 27, 28};
// The stat icons a Japanese tutorial text leaves out, each with its trailing space.
constexpr const char* kStatIcons[] = {"[spr_icon_atk_sm] ", "[spr_icon_def_sm] ", "[spr_icon_hp_sm] ",
                                      "[spr_icon_connect_sm] ", "[spr_icon_acc_sm] ", "[spr_icon_spd_sm] ",
                                      "[spr_icon_sta_sm] "};

bool Japanese(ksl::Context& ksl) { return ksl.global[v_g_language].Get() == Value(kJapanese); }

void DestroyIfLive(ksl::Context& ksl, const Value& instance) {
  if (ksl.Call(f_instance_exists, instance).Truth()) ksl.With(instance, [&] { ksl.Call(f_instance_destroy); });
}

// The journal (self) shows entry i: a tutorial's or a journal entry's headline and text.
void FillEntry(ksl::Context& ksl, int32_t i, bool tutorial) {
  auto& j = ksl.self;
  auto& g = ksl.global;
  j[v_text_color_heading] = kWhite;
  j[v_text_color] = kWhite;
  if (tutorial) {
    j[v_headline] = items::At(g[v_g_tutorial_entry_name].Get(), i);
    Value text = items::At(g[v_g_tutorial_entry_desc].Get(), i);
    if (Japanese(ksl)) {
      for (const char* icon : kStatIcons) text = ksl.Call(f_string_replace_all, text, icon, "");
    }
    j[v_text] = text;
    return;
  }
  j[v_headline] = items::At(g[v_g_journal_entry_name].Get(), i);
  j[v_text] = items::At(g[v_g_journal_entry_desc].Get(), i);
  bool coloured = false;
  for (int32_t e : kColouredEntries) coloured = coloured || e == i;
  if (coloured) {
    j[v_text_color_heading] = j[v_col1].Get();
    j[v_text_color] = j[v_col0].Get();
  } else {
    j[v_text_color_heading] = kWhite;
    j[v_text_color] = j[v_col2].Get();
  }
}

// How far the journal's (self) text runs past its pane.
Value TextOverflow(ksl::Context& ksl) {
  auto& j = ksl.self;
  const Value font = Japanese(ksl) ? Value("[fnt_dialog]") : Value("[fnt_main]");
  const Value element = ksl.Call(ksl_Script_typeset, font + j[v_text].Get() + Value("\n"));
  buttons::CallOn(ksl, element, v_wrap, j[v_text_width].Get() - j[v_tutorial_text_xoffset].Get());
  buttons::CallOn(ksl, element, v_line_height, kLineHeight, kLineHeight);
  return buttons::CallOn(ksl, element, v_get_height) - j[v_text_height].Get();
}

// The journal's (self) slider back at the top of the pane, grabbable when the text overflows.
void ResetSlider(ksl::Context& ksl, bool overflows) {
  const bool gamepad = buttons::GamepadMode(ksl);
  ksl.With(ksl.self[v_slider].Get(), [&] {
    auto& sl = ksl.self;
    sl[v_value] = 0;
    sl[v_y] = sl[v_y1].Get();
    sl[v_grabbable] = overflows;
    if (!gamepad) return;
    const Value slider = sl[v_id].Get();
    ksl.With(buttons::kObjControl, [&] { ksl.self[v_gp_current_btn] = slider; });
    ksl.global[v_gp_x_real] = sl[v_x].Get();
    ksl.global[v_gp_x] = sl[v_x].Get();
    ksl.global[v_gp_y_real] = sl[v_y1].Get();
    ksl.global[v_gp_y] = sl[v_y1].Get();
    ksl.Call(f_event_user, 0);
  });
}

}  // namespace

// 134: Open the journal, or start closing it.
Flow Type134(ksl::Context& ksl) {
  auto& g = ksl.global;
  const bool opening = !ksl.Call(f_instance_exists, kObjJournalNew).Truth();
  g[v_g_journal_active] = opening;
  g[v_g_paused] = opening;
  if (opening) {
    // Buttons rise over the book; on the map the hero's slots rise with it.
    ksl.With(buttons::kObjBtn, [&] {
      if (ksl.self[v_object_index].Get() == Value(kObjHearts)) return;
      ksl.self[v_og_depth] = ksl.self[v_depth].Get();
      ksl.self[v_depth] = kDepthOverJournal;
    });
    if (buttons::Room() == buttons::kRoomMap) {
      ksl.With(buttons::kObjInvBtn, [&] {
        if (ksl.self[v_alignment].Get() != Value(0)) return;
        ksl.self[v_og_depth] = ksl.self[v_depth].Get();
        ksl.self[v_depth] += kInventoryLift;
      });
    }
    ksl.Call(ksl_Script_instance_create, 0, 0, kObjJournalNew);
    return Flow::kGoOn;
  }
  ksl.With(kObjJournalNew, [&] {
    auto& j = ksl.self;
    if (j[v_animation_state].Get() == Value(kStateClosing)) {
      ksl.other[v_sfx] = false;
      return;
    }
    ksl.Call(ksl_Script_sound_play, kSoundOpenJournal);
    j[v_animation_state] = kStateClosing;
    j[v_animation_timer] = 0;
    DestroyIfLive(ksl, j[v_close_btn].Get());
    DestroyIfLive(ksl, j[v_back_btn].Get());
  });
  return Flow::kGoOn;
}

// 159: Show the current quest in the journal text window obj_journal.
Flow Type159(ksl::Context& ksl) {
  ksl.With(kObjJournal, [&] {
    const int32_t quest = ksl.global[v_g_current_quest].Get().Int();
    ksl.self[v_headline] = items::At(ksl.global[v_g_quest_name].Get(), quest);
    ksl.self[v_text] = items::At(ksl.global[v_g_quest_desc].Get(), quest);
  });
  return Flow::kGoOn;
}

// 160: Show a journal or tutorial entry in the journal's text pane.
Flow Type160(ksl::Context& ksl) {
  const Value index = ksl.self[v_index].Get();
  const bool tutorial = ksl.self[v_tutorial].Get().Truth();
  const Value button = ksl.self[v_id].Get();
  ksl.With(kObjJournalNew, [&] {
    auto& j = ksl.self;
    FillEntry(ksl, index.Int(), tutorial);
    j[v_current_index] = index;
    j[v_text_yshift] = j[v_text_yshift_def].Get();
    j[v_current_btn] = button;
    ResetSlider(ksl, TextOverflow(ksl) > Value(0));
  });
  return Flow::kGoOn;
}

// 174: Close the journal through its toggle button.
Flow Type174(ksl::Context& ksl) {
  ksl.With(kObjJournalNew, [&] {
    if (ksl.self[v_animation_state].Get() == Value(kStateClosing)) ksl.other[v_sfx] = false;
  });
  ksl.With(buttons::kObjBtn, [&] {
    if (ksl.self[v_type].Get() == Value(kTypeToggle)) ksl.Call(f_event_user, 2);
  });
  return Flow::kGoOn;
}

}  // namespace button_actions
