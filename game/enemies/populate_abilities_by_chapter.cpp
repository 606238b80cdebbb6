// populate_abilities_by_chapter(table): the attack list of the current chapter (a chapter past
// the table's end takes its last list): at most seven ids, each choice drawn at random.
#include "runtime/Files/Code/KSL.h"

// Turns a table of per-chapter lists into one flat list of attack ids. The chapter selects a
// single list, whose entries are walked in order: a plain id is copied, while a nested array holds
// alternatives of which one is drawn. Nothing is written to the table itself.
KV_FUNCTION(show_debug_message);
KV_FUNCTION(string);
KV_FUNCTION(array_create);
KV_FUNCTION(array_push);
KV_FUNCTION(array_length);
KV_FUNCTION(array_length_1d);
KV_FUNCTION(is_array);
KV_FUNCTION(irandom_range);

KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(scr_get_attack_loc_code);

using ksl::Value;

KV_SCRIPT(populate_abilities_by_chapter) {
  const Value& table = args[0];
  Value result = ksl.Call(f_array_create, 0);
  ksl.Call(f_show_debug_message, "ABILITIES");
  ksl.Call(f_show_debug_message, table);
  ksl.Call(f_show_debug_message, "randomly picking abilities by chapters");
  ksl.Call(f_show_debug_message, Value("get_chapter----") + ksl.Call(f_string, ksl.Call(ksl_Script_get_chapter)));
  const Value chapter = ksl.Call(ksl_Script_get_chapter);
  ksl.Call(f_show_debug_message, Value("CHAPTER TO TAKE--") + ksl.Call(f_string, chapter));
  // Chapters count from 1 and lists from 0: with three lists, chapter 2 reads list 1, and chapter
  // 5 is cut from index 4 to 2.
  const double last = ksl.Call(f_array_length_1d, table).Real() - 1;
  double index = chapter.Real() - 1;
  if (index > last) index = last;
  if (index < 0) index = 0;  // a chapter below 1 takes the first list
  Value list;
  // An empty table has `last` at -1, so no element is read and the list stays undefined.
  if (last >= 0) list = Value(Array_TryElement(const_cast<RValue*>(table.Raw()), int32_t(index)));
  const int32_t n = ksl.Call(f_array_length, list).Int();
  ksl.Call(f_show_debug_message, "chapter_array");
  ksl.Call(f_show_debug_message, list);
  ksl.Call(f_show_debug_message, "number_of_abilities");
  ksl.Call(f_show_debug_message, n);
  for (int32_t i = 1; i <= 7; ++i) {
    ksl.Call(f_show_debug_message, Value("ability--") + ksl.Call(f_string, i));
    // Skips instead of leaving the loop, so the trace still names all seven places for a shorter
    // list.
    if (i > n) continue;
    Value entry(Array_TryElement(list.Raw(), i - 1));
    if (ksl.Call(f_is_array, entry).Truth()) {
      ksl.Call(f_show_debug_message, "pickable ability");
      // Both ends of the range can be drawn, hence the length less one: two alternatives give 0 or
      // 1.
      const int32_t pick = ksl.Call(f_irandom_range, 0, ksl.Call(f_array_length, entry).Real() - 1).Int();
      entry = Value(Array_TryElement(entry.Raw(), pick));
    }
    // The name serves the trace alone; the id is what gets pushed.
    const Value name = ksl.Call(ksl_Script_gtxt, ksl.Call(ksl_Script_scr_get_attack_loc_code, entry));
    ksl.Call(f_show_debug_message, Value("picked ability---") + ksl.Call(f_string, name));
    ksl.Call(f_array_push, result, entry);
  }
  return result;
}
