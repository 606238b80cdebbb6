// Reading a keyed file into the save map, and telling a story or challenge-run save the game can
// restore from a cut, foreign or misshapen file, or one whose values do not fit their tables.
#include "game/save/SaveContainer.h"

#include "game/save/Save.h"
#include "game/save/SavedValueRules.h"
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(save_content);
KV_FUNCTION(ds_map_clear);
KV_FUNCTION(ds_map_read);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(buffer_seek);
KV_FUNCTION(buffer_read);
KV_FUNCTION(buffer_tell);
KV_FUNCTION(buffer_peek);
KV_FUNCTION(buffer_get_size);

using ksl::Value;

namespace save {

// The two texts of a keyed file: the version (dropped) and the map of saved values. Whether the
// file was whole: its second text ends with its terminator at the file's last byte.
bool ReadContainer(ksl::Context& ksl, const Value& buffer) {
  const Value map = ksl.global[v_save_content].Get();
  ksl.Call(f_ds_map_clear, map);
  try {
    ksl.Call(f_buffer_seek, buffer, 0, 0);
    ksl.Call(f_buffer_read, buffer, kBufferString);
    const Value text = ksl.Call(f_buffer_read, buffer, kBufferString);
    const Value size = ksl.Call(f_buffer_get_size, buffer);
    const bool whole = size > Value(0) && ksl.Call(f_buffer_tell, buffer) == size &&
                       ksl.Call(f_buffer_peek, buffer, size - Value(1), kBufferU8) == Value(0);
    ksl.Call(f_ds_map_read, map, text);
    return whole;
  } catch (const KVKSLException&) {
    ksl.Call(f_ds_map_clear, map);
    return false;
  }
}

const char* ReadRunSave(ksl::Context& ksl, const Value& buffer) {
  if (!ReadContainer(ksl, buffer)) return "cut short, or not a save file";
  const Value map = ksl.global[v_save_content].Get();
  if (ksl.Call(f_ds_map_find_value, map, "game_version").IsUndefined()) return "not a save of this game";
  return CheckSavedValues(ksl, map);
}

}  // namespace save
