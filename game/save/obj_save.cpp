// The saver: one short-lived instance per save or load. Its Create event builds the whole save
// file in a buffer; its Step starts the asynchronous write or read once no older saver is busy;
// its Save-Load event, for its own request only, restores the game after a load or makes the
// checkpoint copy after a save, then releases the buffer and goes. A finished challenge-run saver
// leaves a challenge-bank saver behind. The runtime replaces a file whole through a temporary
// one, so a save cut short leaves the old file as it was.
#include "game/save/Save.h"
#include "game/save/SaveContainer.h"
#include "game/save/SaveKeys.h"
#include "game/save/SavedValueRules.h"
#include "game/save/Savers.h"
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(save_content);
KV_GLOBAL(current_bank_items);
KV_GLOBAL(g_game_is_saving);
KV_GLOBAL(g_current_slot);
KV_GLOBAL(g_autosave_enabled);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(DIP_new_saving);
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
KV_VARIABLE(save_icon_failed);
KV_VARIABLE(save_icon_countdown);
KV_FUNCTION(ds_map_clear);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(ds_map_write);
KV_FUNCTION(buffer_create);
KV_FUNCTION(buffer_seek);
KV_FUNCTION(buffer_write);
KV_FUNCTION(buffer_delete);
KV_FUNCTION(buffer_get_size);
KV_FUNCTION(buffer_save_async);
KV_FUNCTION(buffer_load_async);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(file_copy);
KV_FUNCTION(string);
KV_FUNCTION(buffer_read);
KV_FUNCTION(buffer_tell);
KV_FUNCTION(buffer_peek);
KV_FUNCTION(ds_map_read);
KV_FUNCTION(show_debug_message);
KV_DECLARE_SCRIPT(save_datapoint);
KV_DECLARE_SCRIPT(save_options);
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(select_character);
KV_DECLARE_SCRIPT(save_quest_progression);
KV_DECLARE_SCRIPT(instance_create_v);
KV_DECLARE_SCRIPT(run_start);
KV_DECLARE_SCRIPT(load_datapoint);
KV_DECLARE_SCRIPT(define_globals);
KV_DECLARE_SCRIPT(load_game_new);

using ksl::Value;
using namespace save;

namespace {

constexpr int32_t kFinalChapter = 6;

Value SaveFileName(ksl::Context& ksl, int32_t mode, bool checkpoint) {
  if (mode == kModeChallenge) return kChallengeRunFile;
  const Value slot = ksl.Call(f_string, ksl.global[v_g_current_slot].Get());
  const bool direct = checkpoint && !ksl.global[v_g_autosave_enabled].Get().Truth();
  return slot + Value(direct ? ".checkpoint.hlm" : ".hlm");
}

void BuildBuffer(ksl::Context& ksl) {
  const Value buffer = ksl.Call(f_buffer_create, 1, kBufferGrow, 1);
  ksl.Call(f_buffer_seek, buffer, 0, 0);
  ksl.Call(f_buffer_write, buffer, kBufferString, ksl.Call(f_string, kGameVersion));
  ksl.Call(f_buffer_write, buffer, kBufferString, ksl.Call(f_ds_map_write, ksl.global[v_save_content].Get()));
  ksl.self[v_save_buffer] = buffer;
}

Value Result(ksl::Context& ksl, const char* key) {
  return ksl.Call(f_ds_map_find_value, ksl::BuiltInVariable(v_async_load), key);
}

// The challenge bank back, unless one of its items is none of the item table's: the run then
// starts with the bank it had.
void RestoreBank(ksl::Context& ksl) {
  if (const char* fault = CheckSavedValues(ksl, ksl.global[v_save_content].Get())) {
    ksl.Call(f_show_debug_message, Value(kBankFile) + Value(" refused: ") + Value(fault));
  } else {
    try {
      ksl.global[v_current_bank_items] = ksl.Call(ksl_Script_load_datapoint, "bank");
    } catch (const KVKSLException&) {
      ksl.Call(f_show_debug_message, "WARNING: OUTDATED SAVE (challenge mode)");
    }
  }
  ksl.Call(ksl_Script_run_start);
}

void RestoreRun(ksl::Context& ksl, const Value& file, const char* fault) {
  if (fault != nullptr) {
    RefuseLoad(ksl, file, fault);
    return;
  }
  ksl.Call(ksl_Script_define_globals);
  try {
    ksl.Call(ksl_Script_load_game_new);
  } catch (const KVKSLException&) {
    RefuseLoad(ksl, file, "a saved value has the wrong shape");
  }
}

// A write that failed keeps nothing since the last good save (the runtime replaces a file whole,
// so the old one stands): the save indicator says so and the console names the file. The words
// stand for six seconds, longer than a save's icon, so that after Save and quit they outlast the
// main menu's opening (its flash and the camera's descent) and stand over the settled menu. The
// next save writes again; one that works takes the words away.
constexpr int32_t kFailedWordsFrames = 360;
void TellWritten(ksl::Context& ksl, bool written, const Value& file) {
  ksl.With(kObjControl, [&] {
    ksl.self[v_save_icon_failed] = !written;
    if (!written) ksl.self[v_save_icon_countdown] = kFailedWordsFrames;
  });
  if (written) return;
  ksl.Call(f_show_debug_message,
           Value("save file ") + file + Value(" not written (is the disk full?): the last good save is kept"));
}

}  // namespace

KV_OBJECT_EVENT(obj_save, Create, 0) {
  const auto [loading, mode, checkpoint] = TakeSaverArguments(ksl);
  if (loading) return;
  ksl.Call(f_ds_map_clear, ksl.global[v_save_content].Get());
  if (mode == kModeBank) {
    ksl.Call(ksl_Script_save_datapoint, "bank", ksl.global[v_current_bank_items].Get());
    ksl.self[v_save_filename] = kBankFile;
  } else {
    ksl.global[v_g_game_is_saving] = true;
    ksl.Call(ksl_Script_save_options);
    if (ksl.global[v_boss].Get().Truth() && ksl.Call(ksl_Script_get_chapter) == Value(kFinalChapter)) {
      ksl.Call(ksl_Script_select_character, 0, Value());
    }
    ksl.self[v_save_filename] = SaveFileName(ksl, mode, checkpoint);
    const Value chapter = ksl.Call(ksl_Script_get_chapter);
    if (!ksl.global[v_g_challenge_mode].Get().Truth() && (chapter == Value(2) || chapter == Value(3))) {
      ksl.Call(ksl_Script_save_quest_progression);
    }
    WriteRunKeys(ksl);
  }
  BuildBuffer(ksl);
}

KV_OBJECT_EVENT(obj_save, Step, 0) {
  if (ksl.self[v_init].Get().Truth() || OlderSaverWaits(ksl, kObjSave)) return;
  if (ksl.self[v_loading].Get().Truth()) {
    const Value buffer = ksl.Call(f_buffer_create, 1, kBufferGrow, 1);
    ksl.self[v_save_buffer] = buffer;
    // The whole file, however long.
    ksl.self[v_save_id] = ksl.Call(f_buffer_load_async, buffer, ksl.self[v_load_filename].Get(), 0, -1);
  } else {
    const Value buffer = ksl.self[v_save_buffer].Get();
    ksl.self[v_save_id] = ksl.Call(f_buffer_save_async, buffer, ksl.self[v_save_filename].Get(), 0,
                                   ksl.Call(f_buffer_get_size, buffer));
  }
  ksl.self[v_init] = true;
}

KV_OBJECT_EVENT(obj_save, Other, 72) {
  // Another saver's completion, or one before this saver asked for anything.
  if (!ksl.self[v_init].Get().Truth() || Result(ksl, "id") != ksl.self[v_save_id].Get()) return;
  const bool done = Result(ksl, "status").Truth();
  const bool loading = ksl.self[v_loading].Get().Truth();
  const int32_t mode = ksl.self[v_save_mode].Get().Int();
  if (done && loading) {
    if (mode == kModeBank) {
      ReadContainer(ksl, ksl.self[v_save_buffer].Get());
      RestoreBank(ksl);
    } else {
      RestoreRun(ksl, ksl.self[v_load_filename].Get(), ReadRunSave(ksl, ksl.self[v_save_buffer].Get()));
    }
  }
  // A bank save that works says nothing of the run's save before it, which may have failed.
  if (!loading && !(done && mode == kModeBank)) TellWritten(ksl, done, Value(kGroupFolder) + ksl.self[v_save_filename].Get());
  // The checkpoint copy replaces its file whole, and only from a slot file just written.
  if (done && !loading && ksl.self[v_is_checkpoint].Get().Truth() && ksl.global[v_g_autosave_enabled].Get().Truth()) {
    const Value copy = Value(kGroupFolder) + ksl.Call(f_string, ksl.global[v_g_current_slot].Get()) + Value(".checkpoint.hlm");
    const bool copied = ksl.Call(f_file_copy, Value(kGroupFolder) + ksl.self[v_save_filename].Get(), copy) == Value(0);
    if (!copied) TellWritten(ksl, false, copy);
  }
  ksl.Call(f_buffer_delete, ksl.self[v_save_buffer].Get());
  ksl.Call(f_instance_destroy);
  if (mode == kModeChallenge) {
    const int32_t saver = ksl.global[v_DIP_new_saving].Get().Truth() ? kObjSave : kObjSaveBak;
    ksl.Call(ksl_Script_instance_create_v, 0, 0, saver, false, kModeBank);
  }
}
