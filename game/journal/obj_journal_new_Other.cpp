// obj_journal_new, User events 0-2: the open tab's list (built after every change of tab), and
// the tab's controls hidden and shown around the book's animations.
#include "game/items/ItemRecord.h"
#include "game/journal/Journal.h"

// Builds a journal tab's rows and switches its controls on and off. Event 10 destroys the old
// rows, resets the scroll, text and counters, and, unless the front page is open, makes one button
// for each entry. Events 11 and 12 change only `visible`, so the `active` flags set by the build
// survive a hide and a show. The rows are held in `btns`, and each one keeps its list position in
// `index_list`, which event 12 compares with `scroll`.
KV_GLOBAL(g_journal_unlocked);
KV_GLOBAL(g_journal_chapters);
KV_GLOBAL(g_tutorial_entry_name);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(y1);
KV_VARIABLE(btns);
KV_VARIABLE(current_index);
KV_VARIABLE(headline);
KV_VARIABLE(text);
KV_VARIABLE(entries);
KV_VARIABLE(scroll);
KV_VARIABLE(unlocked);
KV_VARIABLE(slider);
KV_VARIABLE(value);
KV_VARIABLE(menu);
KV_VARIABLE(menu_min);
KV_VARIABLE(menu_max);
KV_VARIABLE(tutorials_enabled);
KV_VARIABLE(animation_state);
KV_VARIABLE(close_btn);
KV_VARIABLE(back_btn);
KV_VARIABLE(left_btn);
KV_VARIABLE(right_btn);
KV_VARIABLE(left_x1);
KV_VARIABLE(right_x1);
KV_VARIABLE(up_btn);
KV_VARIABLE(down_btn);
KV_VARIABLE(active);
KV_VARIABLE(visible);
KV_VARIABLE(grabbable);
KV_VARIABLE(name);
KV_VARIABLE(index);
KV_VARIABLE(index_list);
KV_VARIABLE(tutorial);
KV_VARIABLE(color);
KV_VARIABLE(hover_color);
KV_VARIABLE(outline);
KV_VARIABLE(depth);
KV_VARIABLE(og_depth);
KV_VARIABLE(image_xscale);
KV_VARIABLE(image_yscale);
KV_VARIABLE(hover_sound);
KV_FUNCTION(array_create);
KV_FUNCTION(array_length);

KV_DECLARE_SCRIPT(create_btn);
KV_DECLARE_SCRIPT(change_btn_text);
KV_DECLARE_SCRIPT(adjust_journal_btn_width);
KV_DECLARE_SCRIPT(gtxt);

using ksl::Value;
using namespace journal;

namespace {

constexpr int32_t kAllNotes = 29, kTutorialPages = 15;
constexpr int32_t kRowCaption = 160;

void Show(ksl::Context& ksl, const Value& instance, bool active, bool visible) {
  ksl.With(instance, [&] {
    ksl.self[v_active] = active;
    ksl.self[v_visible] = visible;
  });
}
void SetVisible(ksl::Context& ksl, const Value& instance, bool visible) {
  ksl.With(instance, [&] { ksl.self[v_visible] = visible; });
}
void SetX(ksl::Context& ksl, const Value& instance, const Value& x) {
  ksl.With(instance, [&] { ksl.self[v_x] = x; });
}
// Reads the array afresh on each call. On the front page the array is empty, so the loops that use
// this count do nothing.
int32_t RowCount(ksl::Context& ksl) { return ksl.Call(f_array_length, ksl.self[v_btns].Get()).Int(); }

bool FrontPage(ksl::Context& ksl) { return ksl.self[v_menu].Get() == ksl.self[v_menu_min].Get(); }

// One row of the list: note `index` (found or not) or tutorial page `index`, at row i.
Value MakeRow(ksl::Context& ksl, int32_t i, int32_t index, bool tutorial) {
  auto& j = ksl.self;
  // A tutorial row counts as found without a look at the unlocked array, because its index is a
  // page number and not a note number.
  const bool found = tutorial || ksl.global[v_g_journal_unlocked][index].Get().Truth();
  // Note captions are numbered from one: note 0 asks for text 1 of group 160.
  const Value name = tutorial ? ksl.global[v_g_tutorial_entry_name][index].Get()
                              : ksl.Call(ksl_Script_gtxt, kRowCaption, index + 1);
  const double ink = found ? kInkFound : kInkUnfound;
  Value prefix = found ? "[#B79F57]" : "[#E6D9B2]";
  if (Japanese(ksl)) prefix = prefix + Value("[fnt_dialog_jp]");
  const double x = j[v_x].Get().Real(), y = j[v_y].Get().Real();
  const Value row = ksl.Call(ksl_Script_create_btn, x + 29, y + kRowTop + kRowPitch * i, kTypeEntry);
  ksl.With(row, [&] {
    auto& b = ksl.self;
    // The plain name is kept here; only the button's text carries the colour and font tags.
    b[v_name] = name;
    ksl.Call(ksl_Script_change_btn_text, prefix + name);
    b[v_index] = index;
    b[v_index_list] = i;
    ksl.Call(ksl_Script_adjust_journal_btn_width);
    b[v_outline] = true;
    b[v_hover_color] = ink;
    b[v_color] = ink;
    b[v_og_depth] = kFront;
    b[v_depth] = kFront;
    // Both scales are written after the width script has run, so a row ends at 7.5 by 1 whatever
    // that script set.
    b[v_image_xscale] = 7.5;
    b[v_image_yscale] = 1;
    // The list starts at scroll 0, so this gives the same window as event 12: rows 0 to kRowsShown
    // - 1.
    b[v_visible] = i < kRowsShown;
    b[v_hover_sound] = kSoundRowHover;
    b[v_tutorial] = tutorial;
  });
  return row;
}

}  // namespace

// The list of the open tab.
KV_OBJECT_EVENT(obj_journal_new, Other, 10) {
  auto& j = ksl.self;
  // Must come before `btns` is replaced, since that array is what holds the old rows' instances.
  DestroyEach(ksl, j[v_btns].Get());
  j[v_btns] = ksl.Call(f_array_create, 0);
  j[v_current_index] = -1;
  j[v_headline] = "";
  j[v_text] = "";
  j[v_entries] = 0;
  j[v_scroll] = 0;
  j[v_unlocked] = 0;
  const Value slider = j[v_slider].Get();
  ksl.With(slider, [&] {
    // Value and position go back together with `scroll`, so the slider and the list agree at the
    // top.
    ksl.self[v_value] = 0;
    ksl.self[v_y] = ksl.self[v_y1].Get();
  });
  const bool front = FrontPage(ksl);
  Show(ksl, j[v_close_btn].Get(), front, front);
  Show(ksl, j[v_back_btn].Get(), !front, !front);
  SetX(ksl, j[v_left_btn].Get(), j[v_left_x1].Get());
  SetX(ksl, j[v_right_btn].Get(), j[v_right_x1].Get());
  Show(ksl, j[v_up_btn].Get(), !front, !front);
  Show(ksl, j[v_down_btn].Get(), !front, !front);
  Show(ksl, slider, !front, !front);
  // The front page ends here with no rows and `entries` at 0.
  if (front) return;
  ksl.With(slider, [&] { ksl.self[v_grabbable] = false; });

  const Value menu = j[v_menu].Get();
  // With tutorials disabled, the last tab is treated like the others and its number picks a
  // chapter.
  const bool tutorials = menu == j[v_menu_max].Get() && j[v_tutorials_enabled].Get().Truth();
  Value chapter;
  // Menu -1 keeps this count and lists every note, with row i showing note i.
  int32_t entries = kAllNotes;
  if (tutorials) {
    entries = kTutorialPages;
  } else if (menu != Value(-1)) {
    chapter = ksl.global[v_g_journal_chapters][menu.Int()].Get();
    entries = ksl.Call(f_array_length, chapter).Int();
  }
  j[v_entries] = entries;
  for (int32_t i = 0; i < entries; ++i) {
    int32_t index = i;
    // A chapter holding notes 4 and 9 gives rows 0 and 1 with indices 4 and 9, captioned from
    // texts 5 and 10.
    if (!tutorials && menu != Value(-1)) index = items::At(chapter, i).Int();
    if (!tutorials && ksl.global[v_g_journal_unlocked][index].Get().Truth()) j[v_unlocked] += 1;
    // The array starts with length 0 and grows by one with each assignment, as GameMaker arrays
    // do.
    j[v_btns][i] = MakeRow(ksl, i, index, tutorials);
  }
}

// The tab's controls hidden while the book moves (a page turn keeps the slider as it is).
KV_OBJECT_EVENT(obj_journal_new, Other, 11) {
  auto& j = ksl.self;
  if (j[v_animation_state].Get() != Value(kTurn)) SetVisible(ksl, j[v_slider].Get(), false);
  SetVisible(ksl, j[v_up_btn].Get(), false);
  SetVisible(ksl, j[v_down_btn].Get(), false);
  for (int32_t i = 0; i < RowCount(ksl); ++i) SetVisible(ksl, j[v_btns][i].Get(), false);
}

// The tab's controls shown again; what the list build left inactive stays so.
KV_OBJECT_EVENT(obj_journal_new, Other, 12) {
  auto& j = ksl.self;
  const bool front = FrontPage(ksl);
  SetVisible(ksl, j[front ? v_close_btn : v_back_btn].Get(), true);
  for (const ksl::Name* arrow : {&v_left_btn, &v_right_btn}) {
    // An inactive arrow is left untouched here, neither shown nor hidden.
    ksl.With(j[*arrow].Get(), [&] {
      if (ksl.self[v_active].Get().Truth()) ksl.self[v_visible] = true;
    });
  }
  if (!front) {
    SetVisible(ksl, j[v_up_btn].Get(), true);
    SetVisible(ksl, j[v_down_btn].Get(), true);
    SetVisible(ksl, j[v_slider].Get(), true);
  }
  const Value scroll = j[v_scroll].Get();
  for (int32_t i = 0; i < RowCount(ksl); ++i) {
    ksl.With(j[v_btns][i].Get(), [&] {
      const Value row = ksl.self[v_index_list].Get();
      // Both ends are inclusive: at scroll 3 the rows from 3 to kRowsShown + 2 show.
      ksl.self[v_visible] = scroll <= row && row <= scroll + Value(kRowsShown - 1);
    });
  }
}
