// The positional saver: one short-lived instance per save or load of the positional layout, made
// in place of the keyed saver while that layout is chosen. Its Create event writes the whole file
// into a buffer; its Step starts the asynchronous write or read once no older positional saver is
// busy; its Save-Load event, for its own request only, restores the game after a load or makes
// the checkpoint copy after a save, then releases the buffer and goes. A story file that ends
// early is refused as the keyed saver refuses one. The bank alone goes to "challenge.hlm" after a
// challenge save and to "bank.hlm" as the keyed saver's bank does; a challenge load reads the
// positional challenge file.
#include "game/save/Positional.h"
#include "game/save/PositionalProgress.h"
#include "game/save/Save.h"
#include "game/save/Savers.h"
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_game_is_saving);
KV_GLOBAL(g_current_slot);
KV_GLOBAL(g_current_backup);
KV_GLOBAL(in_town);
KV_GLOBAL(in_building);
KV_GLOBAL(g_current_building);
KV_GLOBAL(elevator_used);
KV_GLOBAL(boss);
KV_VARIABLE(loading);
KV_VARIABLE(save_mode);
KV_VARIABLE(is_checkpoint);
KV_VARIABLE(init);
KV_VARIABLE(save_filename);
KV_VARIABLE(load_filename);
KV_VARIABLE(save_buffer);
KV_VARIABLE(save_id);
KV_VARIABLE(async_load);
KV_VARIABLE(room);
KV_VARIABLE(os_type);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(buffer_create);
KV_FUNCTION(buffer_seek);
KV_FUNCTION(buffer_delete);
KV_FUNCTION(buffer_get_size);
KV_FUNCTION(buffer_tell);
KV_FUNCTION(buffer_load);
KV_FUNCTION(buffer_copy);
KV_FUNCTION(buffer_save_async);
KV_FUNCTION(buffer_load_async);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(file_copy);
KV_FUNCTION(string);
KV_FUNCTION(switch_save_data_commit);
KV_DECLARE_SCRIPT(trace);
KV_DECLARE_SCRIPT(save_options);
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(select_character);
KV_DECLARE_SCRIPT(save_quest_progression);
KV_DECLARE_SCRIPT(save_bank_items);
KV_DECLARE_SCRIPT(write_bank_items);
KV_DECLARE_SCRIPT(read_bank_items);
KV_DECLARE_SCRIPT(save_inventory);
KV_DECLARE_SCRIPT(save_map_state);
KV_DECLARE_SCRIPT(run_start);
KV_DECLARE_SCRIPT(define_globals);
KV_DECLARE_SCRIPT(load_game);

using ksl::Value;
using namespace save;

namespace {

constexpr int32_t kFinalChapter = 6;
constexpr int32_t kBankBuilding = 1;
constexpr int32_t kConsolePlatform = 21;
constexpr int32_t kMostLoaded = 100000;  // bytes a load reads at most
constexpr const char* kChallengeBankFile = "challenge.hlm";

bool Is(ksl::Context& ksl, const ksl::Name& flag) { return ksl.global[flag].Get().Truth(); }
bool BankOnly(int32_t mode) { return mode == kModeChallenge || mode == kModeBank; }

Value Result(ksl::Context& ksl, const char* key) {
  return ksl.Call(f_ds_map_find_value, ksl::BuiltInVariable(v_async_load), key);
}

// The map snapshot taken as the hero left the map, appended whole.
void AppendSnapshot(ksl::Context& ksl, const Value& buffer) {
  const Value snapshot = ksl.Call(f_buffer_load, kMapSnapshotFile);
  if (snapshot == Value(-1)) return;
  ksl.Call(f_buffer_copy, snapshot, 0, ksl.Call(f_buffer_get_size, snapshot), buffer, ksl.Call(f_buffer_tell, buffer));
  ksl.Call(f_buffer_delete, snapshot);
}

void WriteStory(ksl::Context& ksl, const Value& buffer) {
  FieldWriter out(ksl, buffer);
  WriteProgress(ksl, out);
  if (Is(ksl, v_in_building) && ksl.global[v_g_current_building].Get() == Value(kBankBuilding)) {
    ksl.Call(ksl_Script_save_bank_items);
  }
  ksl.Call(ksl_Script_write_bank_items, buffer);
  WriteStock(ksl, out);
  const Value room = ksl::BuiltInVariable(v_room);
  const bool onMap = room == Value(kRoomMap);
  const bool inBattle = room == Value(kRoomBattle) || room == Value(kRoomSpoils);
  const bool town = Is(ksl, v_in_town);
  // A snapshot taken after the elevator holds no inventory: then the inventory is written here,
  // so that the loader, which reads it before the map, finds it in its place.
  if (onMap || town || (inBattle && Is(ksl, v_elevator_used))) ksl.Call(ksl_Script_save_inventory, buffer);
  if (!town && onMap) ksl.Call(ksl_Script_save_map_state, buffer);
  if (Is(ksl, v_elevator_used) || inBattle) AppendSnapshot(ksl, buffer);
}

void StartStorySave(ksl::Context& ksl, const Value& buffer, bool checkpoint) {
  ksl.Call(ksl_Script_trace, "attempt to save the game (story mode)");
  if (checkpoint) ksl.Call(ksl_Script_trace, "is additionally saving a checkpoint (.checkpoint.hlm)");
  ksl.global[v_g_game_is_saving] = true;
  ksl.Call(ksl_Script_save_options);
  if (Is(ksl, v_boss) && ksl.Call(ksl_Script_get_chapter) == Value(kFinalChapter)) {
    ksl.Call(ksl_Script_select_character, 0, Value());
  }
  ksl.global[v_g_current_backup] = -1;
  ksl.self[v_save_filename] = ksl.Call(f_string, ksl.global[v_g_current_slot].Get()) + Value(".hlm");
  const Value chapter = ksl.Call(ksl_Script_get_chapter);
  if (chapter == Value(2) || chapter == Value(3)) ksl.Call(ksl_Script_save_quest_progression);
  WriteStory(ksl, buffer);
}

void ApplyLoad(ksl::Context& ksl, int32_t mode) {
  const Value buffer = ksl.self[v_save_buffer].Get();
  if (BankOnly(mode)) {
    bool whole = false;
    try {
      whole = ksl.Call(ksl_Script_read_bank_items, buffer).Truth();
    } catch (const KVKSLException&) {
    }
    if (!whole) ksl.Call(ksl_Script_trace, "WARNING: OUTDATED SAVE (challenge mode)");
    ksl.Call(ksl_Script_run_start);
  } else if (mode == kModeStory) {
    ksl.Call(ksl_Script_define_globals);
    if (!ksl.Call(ksl_Script_load_game, buffer).Truth()) {
      RefuseLoad(ksl, ksl.self[v_load_filename].Get(), "the file ends before its last field, or a field lies out of its range");
    }
  }
}

}  // namespace

KV_OBJECT_EVENT(obj_save_bak, Create, 0) {
  const auto [loading, mode, checkpoint] = TakeSaverArguments(ksl);
  if (loading) return;
  const Value buffer = ksl.Call(f_buffer_create, 64, kBufferGrow, 1);
  ksl.Call(f_buffer_seek, buffer, 0, 0);
  ksl.self[v_save_buffer] = buffer;
  if (BankOnly(mode)) {
    ksl.Call(ksl_Script_trace, "attempt to save the game (challenge mode)");
    ksl.Call(ksl_Script_write_bank_items, buffer);
    ksl.self[v_save_filename] = mode == kModeChallenge ? kChallengeBankFile : kBankFile;
  } else if (mode == kModeStory) {
    StartStorySave(ksl, buffer, checkpoint);
  }
}

KV_OBJECT_EVENT(obj_save_bak, Step, 0) {
  if (ksl.self[v_init].Get().Truth() || OlderSaverWaits(ksl, kObjSaveBak)) return;
  const int32_t mode = ksl.self[v_save_mode].Get().Int();
  if (ksl.self[v_loading].Get().Truth()) {
    const Value buffer = ksl.Call(f_buffer_create, 1, kBufferGrow, 1);
    ksl.self[v_save_buffer] = buffer;
    const Value file = mode == kModeChallenge ? Value(kChallengeBankFile) : ksl.self[v_load_filename].Get();
    ksl.self[v_save_id] = ksl.Call(f_buffer_load_async, buffer, file, 0, kMostLoaded);
  } else if (ksl.self[v_save_filename].Get().IsUndefined()) {
    // A mode that saves nothing: there is no file to write.
    ksl.Call(f_buffer_delete, ksl.self[v_save_buffer].Get());
    ksl.Call(f_instance_destroy);
    return;
  } else {
    const Value buffer = ksl.self[v_save_buffer].Get();
    ksl.self[v_save_id] = ksl.Call(f_buffer_save_async, buffer, ksl.self[v_save_filename].Get(), 0,
                                   ksl.Call(f_buffer_get_size, buffer));
    ksl.Call(ksl_Script_trace, "saving complete", ksl.Call(f_buffer_get_size, buffer));
  }
  ksl.self[v_init] = true;
}

KV_OBJECT_EVENT(obj_save_bak, Other, 72) {
  // Another saver's completion, or one before this saver asked for anything.
  if (!ksl.self[v_init].Get().Truth() || Result(ksl, "id") != ksl.self[v_save_id].Get()) return;
  const Value slot = ksl.global[v_g_current_slot].Get();
  const Value status = Result(ksl, "status");
  const bool done = status.Truth();
  const bool loading = ksl.self[v_loading].Get().Truth();
  if (done && loading) ApplyLoad(ksl, ksl.self[v_save_mode].Get().Int());
  if (done && !loading && ksl::BuiltInVariable(v_os_type) == Value(kConsolePlatform)) ksl.Call(f_switch_save_data_commit);
  ksl.Call(ksl_Script_trace, Value("saved data status ") + ksl.Call(f_string, status) + Value(" error ") +
                                 ksl.Call(f_string, Result(ksl, "error")));
  // The checkpoint copy replaces its file whole, and only from a slot file just written.
  if (done && !loading && ksl.self[v_is_checkpoint].Get().Truth()) {
    const Value checkpoint = Value(kGroupFolder) + ksl.Call(f_string, slot) + Value(".checkpoint.hlm");
    ksl.Call(f_file_copy, Value(kGroupFolder) + ksl.self[v_save_filename].Get(), checkpoint);
  }
  ksl.Call(f_buffer_delete, ksl.self[v_save_buffer].Get());
  ksl.Call(f_instance_destroy);
}
