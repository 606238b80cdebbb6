// set_save_previews(): for a load-slot button (self), the slot's name line and its preview line
// (place, date stamp and gold, joined by "&"), read from the slot file or, when only that exists,
// its checkpoint copy. A file that is no save the game can restore marks the button `damaged`: it
// is named as damaged and stays listed, beside its delete button, but takes no click.
#include "game/save/Save.h"
#include "game/save/SaveContainer.h"
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(in_town);
KV_GLOBAL(g_zone_name);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_quest_progression);
KV_GLOBAL(g_save_names);
KV_GLOBAL(g_save_bm_names);
KV_GLOBAL(g_save_previews);
KV_GLOBAL(filename);
KV_GLOBAL(g_gold);
KV_GLOBAL(DIP_new_saving);
KV_VARIABLE(pos);
KV_VARIABLE(bm);
KV_VARIABLE(damaged);
KV_FUNCTION(string);
KV_FUNCTION(buffer_load);
KV_FUNCTION(buffer_delete);
KV_FUNCTION(show_debug_message);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(load_game_new);
KV_DECLARE_SCRIPT(load_game);

using ksl::Value;
using namespace save;

namespace {

constexpr int32_t kChapterWord = 5528;
constexpr int32_t kEarlyStoryName = 5531;
constexpr int32_t kTownPlace = 21;
constexpr int32_t kCheckpointPlace = 5801;
constexpr int32_t kDamagedName = 8096;

// Reads the slot file into the live globals as a preview; whether it is a save to show.
bool Preview(ksl::Context& ksl, const Value& file) {
  const Value b = ksl.Call(f_buffer_load, Value(kGroupFolder) + file);
  if (b == Value(-1)) return false;
  if (!ksl.global[v_DIP_new_saving].Get().Truth()) {
    // The positional reader deletes the buffer itself.
    if (!ksl.Call(ksl_Script_load_game, b, true).Truth()) throw "the file ends before its last field, or a field lies out of its range";
    return true;
  }
  const char* fault = ReadRunSave(ksl, b);
  ksl.Call(f_buffer_delete, b);
  if (fault != nullptr) throw fault;
  if (!ksl.Call(ksl_Script_load_game_new, true).Truth()) return false;
  // The loader's default for a missing date stamp is 0, which the preview line cannot join.
  if (ksl.global[v_filename].Get().Kind() != KIND_STRING) throw "the save has no date stamp";
  return true;
}

}  // namespace

KV_SCRIPT(set_save_previews) {
  Value name = ksl.Call(ksl_Script_gtxt, kChapterWord) + Value(" ");
  const bool checkpoint = ksl.self[v_bm].Get().Truth();
  const Value pos = ksl.self[v_pos].Get();
  const Value file = ksl.Call(f_string, pos) + Value(checkpoint ? ".checkpoint.hlm" : ".hlm");
  bool ok = false;
  try {
    ok = Preview(ksl, file);
  } catch (const char* fault) {
    ksl.Call(f_show_debug_message, Value("failed to read save file ") + file + Value(": ") + Value(fault));
  } catch (const KVKSLException&) {
    ksl.Call(f_show_debug_message, Value("failed to read save file ") + file + Value("; likely old format or corrupted"));
  }
  const int32_t slot = pos.Int();
  ksl.self[v_damaged] = !ok;
  if (!ok) {
    ksl.global[checkpoint ? v_g_save_bm_names : v_g_save_names][slot] = ksl.Call(ksl_Script_gtxt, kDamagedName);
    return Value();
  }
  Value place = ksl.global[v_in_town].Get().Truth()
                    ? ksl.Call(ksl_Script_gtxt, kTownPlace)
                    : At(ksl.global[v_g_zone_name].Get(), ksl.global[v_g_current_zone].Get().Int());
  if (checkpoint) place = ksl.Call(ksl_Script_gtxt, kCheckpointPlace);
  name = name + ksl.Call(f_string, ksl.Call(ksl_Script_get_chapter));
  if (ksl.global[v_g_current_quest].Get() == Value(1) || ksl.global[v_g_quest_progression].Get() <= Value(1)) {
    name = ksl.Call(ksl_Script_gtxt, kEarlyStoryName);
  }
  if (checkpoint) {
    ksl.global[v_g_save_bm_names][slot] = name;
  } else {
    ksl.global[v_g_save_names][slot] = name;
  }
  ksl.global[v_g_save_previews][slot] = place + Value("&") + ksl.global[v_filename].Get() + Value("&") +
                                        ksl.Call(f_string, ksl.global[v_g_gold].Get());
  return Value();
}
