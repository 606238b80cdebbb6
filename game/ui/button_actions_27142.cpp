// Button actions: the town's hero switch, which keeps each hero's own shop stock, and the run-end
// screen's continue from the checkpoint.
#include <array>

#include "game/items/ItemRecord.h"
#include "game/save/Save.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "game/ui/ButtonActions.h"
#include "game/ui/Buttons.h"
#include "game/ui/LeaveToTitle.h"

KV_GLOBAL(g_character_class);
KV_GLOBAL(g_character_unlocked);
KV_GLOBAL(elevator_used);
KV_GLOBAL(g_town_window);
KV_GLOBAL(g_current_shop_items);
KV_GLOBAL(g_e_inv);
KV_GLOBAL(g_inv_size);
KV_GLOBAL(g_shop_scroll);
KV_GLOBAL(g_shop_scroll_mod);
KV_GLOBAL(g_current_slot);
KV_GLOBAL(g_current_save);
KV_GLOBAL(loading_checkpoint);
KV_VARIABLE(character_text_a);
KV_VARIABLE(character_xshift);
KV_VARIABLE(sfx);
KV_VARIABLE(y);
KV_VARIABLE(y1);
KV_FUNCTION(string);
KV_FUNCTION(file_exists);
KV_FUNCTION(event_user);
KV_FUNCTION(room_goto);
KV_FUNCTION(array_create);
KV_FUNCTION(array_set);
KV_FUNCTION(int64);

KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(select_character);
KV_DECLARE_SCRIPT(write_items_data);
KV_DECLARE_SCRIPT(shop_fill);
KV_DECLARE_SCRIPT(scroll_shop);
KV_DECLARE_SCRIPT(blacksmith_init);
KV_DECLARE_SCRIPT(game_start);

using ksl::Value;

namespace button_actions {
namespace {

using namespace assets;
constexpr int32_t kClasses = 4;
// Class numbers in the order the switch walks them: 0, 2, 1, 3, then 0 again. Each class must
// appear exactly once.
constexpr int32_t kHeroOrder[kClasses] = {0, 2, 1, 3};
constexpr int32_t kWindowShop = 3;
constexpr int32_t kWindowSmith = 4;
constexpr int32_t kTradeContainer = 1;
constexpr int32_t kLastChapterOfTheElevatorRule = 6;
constexpr double kScrollToTheTop = 10000000000.0;

using Allowed = std::array<bool, kClasses>;

// The heroes the chapter lets the player switch between. A local copy: the unlock flags
// themselves are never changed here.
Allowed AllowedClasses(ksl::Context& ksl, int32_t chapter) {
  switch (chapter) {
    case 0:
    case 1:
      return {true, false, false, false};
    case 3:
      return {false, true, true, true};
    case 4:
    case 5:
    case 6:
      return {true, true, true, true};
    // Chapter 2 and any number not listed above depend on the unlock flags.
    default:
      break;
  }
  Allowed unlocked{};
  const Value flags = ksl.global[v_g_character_unlocked].Get();
  for (int32_t c = 0; c < kClasses; ++c) unlocked[c] = items::At(flags, c).Truth();
  // Chapter 2 withholds hero 0 even when its flag is set.
  if (chapter == 2) unlocked[0] = false;
  return unlocked;
}

// The leaving hero's shop stock, as saved item numbers.
void KeepShopStock(ksl::Context& ksl) {
  auto& g = ksl.global;
  const int32_t rows = items::At(g[v_g_inv_size].Get(), kTradeContainer).Int();
  // A negative size is clamped to 0, so the hero's entry becomes an empty array.
  const Value stock = ksl.Call(f_array_create, rows > 0 ? rows : 0, 0);
  const Value container = g[v_g_e_inv].Get();
  for (int32_t j = 0; j < rows; ++j) {
    ksl.Call(f_array_set, stock, j, ksl.Call(ksl_Script_write_items_data, j, container));
  }
  // Filed under the class that is current now, so this has to run before another hero is selected.
  g[v_g_current_shop_items][g[v_g_character_class].Get().Int()] = stock;
}

// Expects a hero that is already checked as allowed. With the shop open, the old stock is stored
// first, then the hero changes, and only then is the shop filled for the new one.
void SwitchTo(ksl::Context& ksl, int32_t hero) {
  const Value window = ksl.global[v_g_town_window].Get();
  if (window == Value(kWindowShop)) KeepShopStock(ksl);
  ksl.Call(ksl_Script_select_character, hero, Value());
  if (window == Value(kWindowShop)) {
    ksl.Call(ksl_Script_shop_fill);
    ksl.global[v_g_shop_scroll] = 0;
    ksl.global[v_g_shop_scroll_mod] = 0;
    ksl.Call(ksl_Script_scroll_shop, ksl.Call(f_int64, kScrollToTheTop), 0);
    ksl.With(kObjMenuSlider, [&] { ksl.self[v_y] = ksl.self[v_y1].Get(); });
  }
  if (window == Value(kWindowSmith)) ksl.Call(ksl_Script_blacksmith_init);
  ksl.self[v_character_xshift] = 4;
  ksl.Call(ksl_Script_sound_play, kSoundSwitch);
}

}  // namespace

// 196: Continue the current save slot from its checkpoint.
Flow Type196(ksl::Context& ksl) {
  auto& g = ksl.global;
  // Slot 2 gives "2.checkpoint.hlm". The folder is added only for the existence test;
  // g_current_save gets the bare name.
  const Value file = ksl.Call(f_string, g[v_g_current_slot].Get()) + Value(".checkpoint.hlm");
  if (!ksl.Call(f_file_exists, Value(save::kGroupFolder) + file).Truth()) {
    // Keeps the common tail's click from sounding on top of the refusal.
    ksl.self[v_sfx] = false;
    ksl.Call(ksl_Script_sound_play, kSoundRefused);
    return Flow::kGoOn;
  }
  ksl.With(buttons::kObjTown, [&] { ksl.Call(f_event_user, 1); });
  ClearForTitle(ksl);
  // The room changes only when the current event ends, so the lines below still run and set the
  // save name and checkpoint flag before game_start.
  ksl.Call(f_room_goto, buttons::kRoomMenu);
  g[v_g_current_save] = file;
  g[v_loading_checkpoint] = true;
  ksl.With(buttons::kObjControl, [&] { ksl.Call(ksl_Script_game_start); });
  return Flow::kGoOn;
}

// 195: Switch to the next hero allowed in this chapter, keeping each hero's shop stock.
Flow Type195(ksl::Context& ksl) {
  auto& g = ksl.global;
  const int32_t chapter = ksl.Call(ksl_Script_get_chapter).Int();
  const Allowed allowed = AllowedClasses(ksl, chapter);
  int32_t count = 0;
  for (bool a : allowed) count += a ? 1 : 0;
  ksl.self[v_character_text_a] = 12;
  // A used elevator blocks the switch only in chapters 0 to 5; from 6 on, only the number of
  // allowed heroes counts.
  if (count < 2 || (g[v_elevator_used].Get().Truth() && chapter < kLastChapterOfTheElevatorRule)) {
    ksl.Call(ksl_Script_sound_play, kSoundPage);
    return Flow::kStop;
  }
  // A class missing from the order leaves this at 0, so the search then begins with hero 2.
  int32_t position = 0;
  const Value current = g[v_g_character_class].Get();
  for (int32_t p = 0; p < kClasses; ++p) {
    if (current == Value(kHeroOrder[p])) position = p;
  }
  // With at least two heroes allowed, another one is found before the walk returns to the current
  // hero. In chapter 3 with hero 3, position 3 wraps to 0, hero 0 is not allowed, and position 1
  // gives hero 2.
  for (int32_t tries = 0; tries < kClasses; ++tries) {
    position = (position + 1) % kClasses;
    const int32_t hero = kHeroOrder[position];
    if (allowed[hero]) {
      SwitchTo(ksl, hero);
      break;
    }
  }
  return Flow::kGoOn;
}

}  // namespace button_actions
