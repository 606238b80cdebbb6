// load_game(buffer[, preview]): the game's state back from a positional slot file, field by field
// in the order it was written. A preview fills what the slot list shows, deletes the buffer and
// answers true. A full load goes to the town or back into the run, leaves the floor's records on
// the stacks the map screen rebuilds the floor from, and answers true. A file that ends before a
// field does, whose number text is no number, or whose index field lies past its table answers
// false (a preview's buffer deleted too): the caller refuses it.
#include "game/save/PositionalFloor.h"
#include "game/save/PositionalProgress.h"
#include "game/save/Save.h"
#include "game/save/Savers.h"
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(in_town);
KV_GLOBAL(elevator_used);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_gold);
KV_GLOBAL(g_key_count);
KV_GLOBAL(g_quick_save);
KV_FUNCTION(buffer_delete);
KV_FUNCTION(instance_exists);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(return_to_town);
KV_DECLARE_SCRIPT(select_character);
KV_DECLARE_SCRIPT(inv_init);
KV_DECLARE_SCRIPT(read_items_data);
KV_DECLARE_SCRIPT(init_data);
KV_DECLARE_SCRIPT(run_start);
KV_DECLARE_SCRIPT(toggle_bottom_bar);
KV_DECLARE_SCRIPT(define_structures_spawn_chance);

using ksl::Value;
using namespace save;

namespace {

void ReadInventory(ksl::Context& ksl, FieldReader& in, bool preview) {
  ksl.global[v_g_gold] = in.Get(Field::kU16);
  ksl.global[v_g_key_count] = in.Get(Field::kU8);
  for (int32_t c = kFirstBag; c < kFirstBag + kRecordedContainers; ++c) {
    if (!preview) ksl.Call(ksl_Script_inv_init, c);
    const int32_t n = in.Get(Field::kU8).Int();
    for (int32_t j = 0; j < n; ++j) ksl.Call(ksl_Script_read_items_data, c, in.Number(), preview);
  }
}

// Whether the file was read whole (a preview stops early on purpose and counts as whole).
bool Load(ksl::Context& ksl, const Value& buffer, bool preview) {
  FieldReader in(ksl, buffer);
  ReadProgress(ksl, in, preview);
  ReadBank(ksl, in);
  const bool town = ksl.global[v_in_town].Get().Truth();
  if (town && !preview) ksl.Call(ksl_Script_return_to_town);
  if (!preview) ksl.Call(ksl_Script_select_character, ksl.global[v_g_character_class].Get(), Value());
  ReadStock(ksl, in);
  ReadInventory(ksl, in, preview);
  if (!town || ksl.global[v_elevator_used].Get().Truth()) {
    ksl.Call(ksl_Script_init_data);
    if (!town && !preview) ksl.Call(ksl_Script_run_start);
    if (!town) {
      if (!ksl.Call(f_instance_exists, kObjTown).Truth()) ksl.Call(ksl_Script_instance_create, 0, 0, kObjTown);
      ksl.Call(ksl_Script_toggle_bottom_bar, true);
    }
    ksl.global[v_g_quick_save] = true;
    ReadRunPlace(ksl, in);
    if (preview) return true;
    ReadFloor(ksl, in);
  } else if (preview) {
    return true;
  }
  FixUpQuestProgress(ksl, true);
  ksl.Call(ksl_Script_define_structures_spawn_chance);
  return true;
}

}  // namespace

KV_SCRIPT(load_game) {
  const Value buffer = args[0];
  const bool preview = args.Count() > 1 && args[1].Truth();
  bool whole = false;
  try {
    whole = Load(ksl, buffer, preview);
  } catch (const ShortFile&) {
    whole = false;
  } catch (const FieldOutOfRange&) {
    whole = false;
  } catch (const KVKSLException&) {
    whole = false;  // a number kept as text that spells none
  }
  if (preview) ksl.Call(f_buffer_delete, buffer);
  return whole;
}
