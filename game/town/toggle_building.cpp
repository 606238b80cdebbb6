// toggle_building(b): opens building b's window, in the town or for a structure of the dungeon
// map: the stock goes into the trade container, the window is recorded and framed, its row,
// upgrade and close buttons are made and the list laid out; in the town the story conversation of
// the moment starts or the keeper speaks, and the elevator builds the quest board. The elevator
// first asks whether to go back down after a run left by it (the prompt pauses and opens nothing).
#include "game/town/MapWindowClose.h"
#include "game/town/TownScreen.h"

KV_GLOBAL(skip_elevator_promt);
KV_GLOBAL(quest_intro_played);
KV_GLOBAL(elevator_used);
KV_GLOBAL(in_battle);
KV_GLOBAL(g_current_seed);
KV_GLOBAL(g_quick_save);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_town_window);
KV_GLOBAL(g_town_window_bump);
KV_GLOBAL(g_inv_max_size);
KV_GLOBAL(g_building_level);
KV_GLOBAL(g_quest_progression);
KV_GLOBAL(g_quests_completed);
KV_GLOBAL(g_buildings_introduced);
KV_GLOBAL(g_quest_intro);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_witch_orb_purchased);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_character_unlocked);
KV_GLOBAL(g_attack_unlocks);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(g_smith_buff_limit);
KV_GLOBAL(g_shop_scroll);
KV_GLOBAL(g_shop_scroll_mod);
KV_GLOBAL(g_cc_yellow);
KV_GLOBAL(current_bank_items);
KV_GLOBAL(shopkeep_dialog);
KV_GLOBAL(DIP_map_testing_enabled);
KV_GLOBAL(DIP_map_list);
KV_GLOBAL(DIP_current_quest_and_floor_position);
KV_GLOBAL(DIP_current_chapter);
KV_VARIABLE(char_x_offset);
KV_VARIABLE(shopkeep_x_offset_def);
KV_VARIABLE(building_bg_x);
KV_VARIABLE(building_bg_y);
KV_VARIABLE(building_bg_width);
KV_VARIABLE(building_bg_height);
KV_VARIABLE(gp_current_btn);
KV_VARIABLE(alarm);
KV_VARIABLE(id);
KV_VARIABLE(type);
KV_VARIABLE(alignment);
KV_VARIABLE(hor);
KV_VARIABLE(base_color);
KV_VARIABLE(line_color);
KV_VARIABLE(len);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(x1);
KV_VARIABLE(x2);
KV_VARIABLE(y1);
KV_VARIABLE(y2);
KV_VARIABLE(image_angle);
KV_VARIABLE(image_yscale);
KV_VARIABLE(hover_color);
KV_VARIABLE(depth);
KV_VARIABLE(parent_btn);
KV_VARIABLE(hollow);
KV_VARIABLE(color);
KV_VARIABLE(active);
KV_VARIABLE(shine_timer);
KV_VARIABLE(shine_remaining);
KV_VARIABLE(xstart);
KV_VARIABLE(ystart);
KV_VARIABLE(text);
KV_VARIABLE(character);
KV_VARIABLE(zone);
KV_VARIABLE(quest);
KV_VARIABLE(dialog);
KV_VARIABLE(pos);
KV_VARIABLE(char);
KV_VARIABLE(dng_floor);
KV_VARIABLE(chapter);
KV_FUNCTION(event_user);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(string);

KV_DECLARE_SCRIPT(select_character);
KV_DECLARE_SCRIPT(scr_load_attacks_set);
KV_DECLARE_SCRIPT(run_start);
KV_DECLARE_SCRIPT(inv_init);
KV_DECLARE_SCRIPT(inv_push);
KV_DECLARE_SCRIPT(inv_count);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(show_tooltip);
KV_DECLARE_SCRIPT(create_tooltip_btn);
KV_DECLARE_SCRIPT(shop_fill);
KV_DECLARE_SCRIPT(blacksmith_init);
KV_DECLARE_SCRIPT(set_lumeth_orb_price);
KV_DECLARE_SCRIPT(get_smith_buffs_purchased);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(read_items_data);
KV_DECLARE_SCRIPT(create_btn);
KV_DECLARE_SCRIPT(create_bottom_bar_btn);
KV_DECLARE_SCRIPT(change_btn_text);
KV_DECLARE_SCRIPT(toggle_bottom_bar);
KV_DECLARE_SCRIPT(scroll_shop);
KV_DECLARE_SCRIPT(dialog_create);
KV_DECLARE_SCRIPT(get_building_corrupted);
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(create_quest_btn);

using ksl::Value;
using namespace town;

namespace {

// The witch offers this item, and the upgrade button needs at least one of them in the inventory.
constexpr int32_t kOrb = 72;
constexpr int32_t kExtraListSlots = 5;
constexpr int32_t kMaxLevel = 3;

// Offer only appends, so the branches that use it here call this first; otherwise goods of the
// previously opened building would stay in the list.
void EmptyTrade(ksl::Context& ksl) { ksl.Call(ksl_Script_inv_init, kTradeContainer); }
void Offer(ksl::Context& ksl, int32_t item) { ksl.Call(ksl_Script_inv_push, kTradeContainer, item); }

// Development: the map-testing list starts the listed run at once.
void StartMapTest(ksl::Context& ksl) {
  // The position is an index into the test list, and the entry found there supplies hero, quest,
  // zone, floor and chapter before run_start is called.
  const Value entry = At(ksl.global[v_DIP_map_list].Get(), ksl.global[v_DIP_current_quest_and_floor_position].Get().Int());
  const ksl::Scope e(entry.Object());
  ksl.Call(ksl_Script_select_character, e[v_char].Get(), Value());
  ksl.global[v_g_current_quest] = e[v_quest].Get();
  ksl.global[v_g_current_zone] = e[v_zone].Get();
  ksl.global[v_g_dungeon_floor] = e[v_dng_floor].Get();
  ksl.global[v_DIP_current_chapter] = e[v_chapter].Get();
  ksl.Call(f_show_debug_message, Value("floor--") + ksl.Call(f_string, ksl.global[v_g_dungeon_floor].Get()));
  ksl.Call(f_show_debug_message, Value("quest_progression--") + ksl.Call(f_string, ksl.global[v_g_quest_progression].Get()));
  // Only the entry at position 0 opens up every hero and raises the story progress; later entries
  // run with whatever those globals hold by then.
  if (ksl.global[v_DIP_current_quest_and_floor_position].Get() == Value(0)) {
    for (int32_t i = 0; i < kHeroes; ++i) {
      ksl.global[v_g_attack_unlocks][i] = 7;
      ksl.global[v_g_character_unlocked][i] = true;
    }
    ksl.Call(ksl_Script_scr_load_attacks_set);
    ksl.global[v_g_quest_progression] = 30009;
  }
  ksl.Call(ksl_Script_run_start);
}

// The elevator's gate in the town: true when the window opens no further (the prompt, the test).
bool ElevatorGateStops(ksl::Context& ksl) {
  // This comes before the branches because two of the three ways out end the opening here, and the
  // offset has to be back at its default on each of them.
  ksl.With(kObjTown, [&] { ksl.self[v_char_x_offset] = ksl.self[v_shopkeep_x_offset_def].Get(); });
  if (ksl.global[v_DIP_map_testing_enabled].Get().Truth()) {
    StartMapTest(ksl);
    return true;
  }
  // The prompt path leaves g_town_window untouched and pauses the game. It also skips the resets
  // at the end of this function, so the seed and the quick-save flag keep their values while the
  // question is open.
  if (ksl.global[v_elevator_used].Get().Truth()) {
    EmptyTrade(ksl);
    ksl.Call(ksl_Script_show_tooltip, ksl.Call(ksl_Script_gtxt, 958), false, 177);
    ksl.Call(ksl_Script_create_tooltip_btn, kBtnElevatorResume, 2);
    const bool challenge = ksl.global[v_g_challenge_mode].Get().Truth(), pad = GamepadMode(ksl);
    ksl.With(kObjBtn, [&] {
      if (ksl.self[v_type].Get() != Value(kBtnElevatorResume)) return;
      // In challenge mode the resume button gets user event 2 at once, the same event Click raises
      // on the quest board, so the player need not press it. Otherwise a gamepad gets the button
      // as its current selection.
      if (challenge) {
        ksl.Call(f_event_user, 2);
      } else if (pad) {
        // The id is copied first because the nested With makes the controller the current
        // instance, where v_id would give the controller's own id.
        const Value button = ksl.self[v_id].Get();
        ksl.With(kObjControl, [&] { ksl.self[v_gp_current_btn] = button; });
      }
    });
    ksl.global[v_g_paused] = true;
    return true;
  }
  EmptyTrade(ksl);
  ksl.global[v_in_battle] = false;
  ksl.global[v_g_current_seed] = -1;
  ksl.global[v_g_quick_save] = false;
  return false;
}

// The shop's list: its slider and the five slots beyond the container's, made once (they go
// when the window closes).
void MakeShopList(ksl::Context& ksl) {
  // On the map the list sits ten pixels higher than in town, and the row buttons shift by the same
  // ten pixels; change both together.
  const double sliderY = OnMap() ? 74 : 84;
  const Value slider = ksl.Call(ksl_Script_instance_create, 280, sliderY, kObjMenuSlider);
  ksl.With(slider, [&] {
    auto& s = ksl.self;
    s[v_hor] = false;
    s[v_base_color] = kGrey153;
    s[v_line_color] = kGrey102;
    s[v_type] = kBtnSlider;
    s[v_len] = 57;
    // Equal x ends and y ends 57 apart make the track vertical: in town it runs from 84 to 141, on
    // the map from 74 to 131. shop_update reads y2 as the end to slide to.
    s[v_x1] = s[v_x].Get();
    s[v_x2] = s[v_x].Get();
    s[v_y1] = s[v_y].Get();
    s[v_y2] = s[v_y].Get() + Value(57);
    s[v_image_angle] = 90;
  });
  // The extra slots continue the container's numbering. With a container size of 10 they get types
  // 10 to 14, which are the row numbers ListSlot searches for.
  const int32_t first = At(ksl.global[v_g_inv_max_size].Get(), kTradeContainer).Int();
  for (int32_t i = 0; i < kExtraListSlots; ++i) {
    // A slot counts as present only if both type and alignment match, since slots of other
    // containers can share the type. Without this test a second call would leave two slots for one
    // row.
    bool present = false;
    ksl.With(kObjInvBtn, [&] {
      present = present || (ksl.self[v_type].Get() == Value(first + i) && ksl.self[v_alignment].Get() == Value(kTradeContainer));
    });
    if (present) continue;
    const Value slot = ksl.Call(ksl_Script_instance_create, -100, -100, kObjInvBtn);
    ksl.With(slot, [&] {
      ksl.self[v_type] = first + i;
      ksl.self[v_alignment] = kTradeContainer;
    });
  }
}

// Each building fills the container in its own way, and this has to run before MakeRowButtons,
// which looks up the slots made here. The elevator in town has no branch: its container is emptied
// by the gate, or left as it is when the gate is skipped.
void FillStock(ksl::Context& ksl, int32_t b) {
  const bool town = InTown(), map = OnMap();
  if (b == kShop) {
    ksl.Call(ksl_Script_shop_fill);
    MakeShopList(ksl);
  }
  if (b == kRest) {
    EmptyTrade(ksl);
    Offer(ksl, 75);
    if (town) Offer(ksl, 79);
  }
  if (b == kSmith && town) {
    ksl.Call(ksl_Script_blacksmith_init);
    const Value button = ksl.Call(ksl_Script_create_bottom_bar_btn, kBtnSmith);
    ksl.With(button, [&] {
      ksl.self[v_hover_color] = kWhite;
      ksl.self[v_depth] = 1;
    });
  } else if (b == kSmith && map) {
    EmptyTrade(ksl);
    Offer(ksl, 76);
    Offer(ksl, 77);
    // An alarm set to 1 fires on a later countdown, so the map's event runs after this script has
    // finished and not in the middle of it.
    ksl.With(kObjMap, [&] { ksl.self[v_alarm][11] = 1; });
  }
  if (b == kBank) {
    EmptyTrade(ksl);
    const Value bank = ksl.global[v_current_bank_items].Get();
    const int32_t n = LengthOf(ksl, bank);
    // Entries are added in stored order, so row i shows bank entry i as long as each read adds one
    // item. An empty bank leaves the container empty.
    for (int32_t i = 0; i < n; ++i) ksl.Call(ksl_Script_read_items_data, kTradeContainer, At(bank, i));
  }
  if (b == kWitch) {
    EmptyTrade(ksl);
    ksl.Call(ksl_Script_set_lumeth_orb_price);
    // The purchase flag is kept per character class, so one hero's purchase does not remove the
    // offer for another. Once bought, the list stays empty until town_start clears the flag for
    // that hero.
    if (!ksl.global[v_g_witch_orb_purchased][ksl.global[v_g_character_class].Get().Int()].Get().Truth()) Offer(ksl, kOrb);
  }
  if (b == kElevator && map) {
    EmptyTrade(ksl);
    Offer(ksl, 79);
  }
}

Value ListSlot(ksl::Context& ksl, int32_t row) {
  // The value -4 is the engine's "no instance", and it is returned when no slot has this row. The
  // loop does not stop at a match, so with duplicates the last one visited wins.
  Value found = -4;
  ksl.With(kObjInvBtn, [&] {
    if (ksl.self[v_type].Get() == Value(row) && ksl.self[v_alignment].Get() == Value(kTradeContainer)) found = ksl.self[v_id].Get();
  });
  return found;
}

void MakeRowButtons(ksl::Context& ksl, int32_t b) {
  if (b == kBank) return;
  // The shop has five more rows than the container has places, matching the slots MakeShopList
  // adds. In town row 3 lies at 74 + 19 * 3 = 131, on the map at 121.
  const int32_t rows = At(ksl.global[v_g_inv_max_size].Get(), kTradeContainer).Int() + (b == kShop ? kExtraListSlots : 0);
  const double y0 = OnMap() ? 64 : 74;
  for (int32_t i = 0; i < rows; ++i) {
    const Value button = ksl.Call(ksl_Script_create_btn, 156, y0 + 19 * i, kBtnRow);
    const Value slot = ListSlot(ksl, i);
    ksl.With(button, [&] {
      ksl.self[v_parent_btn] = slot;
      ksl.self[v_hover_color] = kWhite;
      ksl.self[v_hollow] = true;
      ksl.self[v_image_yscale] = 1.2;
    });
  }
}

void MakeUpgradeButton(ksl::Context& ksl, int32_t b) {
  const bool orb = ksl.Call(ksl_Script_inv_count, kOrb).Truth();
  // The button is active only with an orb in the inventory and a level below 3: at level 2 with an
  // orb it is yellow and usable, at level 3 it is grey even with one.
  const bool usable = orb && At(ksl.global[v_g_building_level].Get(), b) < Value(kMaxLevel);
  const Value button = ksl.Call(ksl_Script_create_bottom_bar_btn, kBtnUpgrade);
  const Value yellow = ksl.global[v_g_cc_yellow].Get();
  const bool shine = ksl.global[v_g_quest_progression].Get() == Value(1001) && orb;
  ksl.With(button, [&] {
    auto& s = ksl.self;
    s[v_color] = usable ? yellow : Value(kGrey153);
    s[v_hover_color] = kWhite;
    s[v_depth] = 1;
    s[v_active] = usable;
    if (shine) {
      s[v_shine_timer] = 0;
      s[v_shine_remaining] = 1;
    }
  });
}

void MakeCloseButton(ksl::Context& ksl, int32_t b) {
  const Value button = ksl.Call(ksl_Script_create_bottom_bar_btn, kBtnClose);
  // On the map the button follows the window's frame, so the controller's user event 0 and the
  // record of the open window must come before this call.
  if (OnMap()) {
    Value bx, by, bw, bh;
    ksl.With(kObjTown, [&] {
      bx = ksl.self[v_building_bg_x].Get();
      by = ksl.self[v_building_bg_y].Get();
      bw = ksl.self[v_building_bg_width].Get();
      bh = ksl.self[v_building_bg_height].Get();
    });
    ksl.With(button, [&] {
      // Half the width is an integer division, then 18 is taken off: a frame at x 100 with width
      // 201 gives 100 + 100 - 18 = 182.
      ksl.self[v_xstart] = bx + Value(bw.Int() / 2) - Value(18);
      ksl.self[v_ystart] = by + Value(MapCloseTop(b, bh.Real()));
    });
    return;
  }
  ksl.With(button, [&] {
    ksl.self[v_y] = b == kElevator ? 10 : 196;
    ksl.Call(ksl_Script_change_btn_text, ksl.self[v_text].Get());
  });
  // Only the town gets this far, because the map branch has returned; there the map button of the
  // bottom bar stays.
  ksl.With(kObjBtn, [&] {
    if (ksl.self[v_type].Get() == Value(kBtnBottomBarMap)) ksl.Call(f_instance_destroy);
  });
}

// The story's conversation of this moment, if any; it pauses the game.
bool StartStoryMoment(ksl::Context& ksl) {
  // The tests run in order, so progression 0 or 4 wins over the chapter introductions. Those need
  // introduced to be exactly one behind finished: 2 and 1 start conversation 28, while 2 and 0
  // start none and the keeper may speak instead.
  const TownProgress p = ReadProgress(ksl);
  int32_t conversation = -1;
  if (p.progression == 0) conversation = 3;
  else if (p.progression == 4) conversation = 8;
  else if (p.finished == 1 && p.introduced == 0) conversation = 27;
  else if (p.finished == 2 && p.introduced == 1) conversation = 28;
  else if (p.finished == 3 && p.introduced == 2) conversation = 29;
  if (conversation < 0) return false;
  ksl.global[v_g_paused] = true;
  ksl.Call(ksl_Script_dialog_create, conversation);
  return true;
}

void KeeperSpeaks(ksl::Context& ksl, int32_t window) {
  // Each building's row of the dialogue table holds its ordinary line at index 0 and the one for a
  // corrupted building at index 4.
  const int32_t line = ksl.Call(ksl_Script_get_building_corrupted, window).Truth() ? 4 : 0;
  Value text = At(ksl.global[v_shopkeep_dialog].Get(), window, line);
  if (window == kSmith) {
    // The smith's table line is replaced by the number of buffs left. With a limit of 3 and 1
    // bought, text 1006 + 2 = 1008 is inserted into text 990; at the limit a fixed text is used,
    // so the sum is never below 1007.
    const int32_t bought = ksl.Call(ksl_Script_get_smith_buffs_purchased).Int();
    const int32_t limit = ksl.global[v_g_smith_buff_limit].Get().Int();
    if (bought >= limit) {
      text = ksl.Call(ksl_Script_gtxt, limit == 3 ? 994 : 1006);
    } else {
      text = ksl.Call(ksl_Script_gtxt, 990, ksl.Call(ksl_Script_gtxt, 1006 + (limit - bought)));
    }
  }
  if (window == kBank && ksl.global[v_g_challenge_mode].Get().Truth()) text = ksl.Call(ksl_Script_gtxt, 1011);
  ksl.Call(ksl_Script_show_tooltip, text, false);
}

struct Box {
  int32_t character, zone, quest, dialog;
};
// Chapters 2 and 3: three quests, one a slot.
constexpr Box kChapterBoxes[2][3] = {{{2, 1, 3, 15}, {1, 3, 4, 19}, {3, 2, 5, 23}},
                                     {{2, 3, 6, 32}, {1, 2, 7, 33}, {3, 1, 8, 34}}};
constexpr int32_t kHeroChoice[kHeroes] = {0, 2, 1, 3};

void SetBox(ksl::Context& ksl, const Value& button, const Value& character, const Value& zone, const Value& quest,
            const Value& dialog) {
  ksl.With(button, [&] {
    ksl.self[v_character] = character;
    ksl.self[v_zone] = zone;
    ksl.self[v_quest] = quest;
    ksl.self[v_dialog] = dialog;
  });
}
void Click(ksl::Context& ksl, const Value& button) {
  ksl.With(button, [&] { ksl.Call(f_event_user, 2); });
}

void BuildQuestBoard(ksl::Context& ksl) {
  const int32_t chapter = ksl.Call(ksl_Script_get_chapter).Int();
  const Value quest = ksl.global[v_g_current_quest].Get();
  if (chapter == 1 || chapter == 4 || chapter == 5) {
    ksl.global[v_g_quest_intro][0] = true;
    // Chapter 1 uses box 1 for quest 1 and box 2 for any other quest. The later chapters use
    // chapter + 1, so chapter 4 gets box 5 and never collides with those two.
    const int32_t box = chapter == 1 ? (quest == Value(1) ? 1 : 2) : chapter + 1;
    const Value button = ksl.Call(ksl_Script_create_quest_btn, 160, 49, box);
    SetBox(ksl, button, 0, chapter == 4 ? 4 : 0, quest, -1);
    // There is just one box in these chapters, so it is selected at once, after SetBox has given
    // it the values the event may need.
    Click(ksl, button);
  } else if (chapter == 2 || chapter == 3) {
    for (int32_t slot = 0; slot < 3; ++slot) {
      const Box& b = kChapterBoxes[chapter - 2][slot];
      const Value button = ksl.Call(ksl_Script_create_quest_btn, 160 + 95 * slot, 49, chapter + 1, slot);
      SetBox(ksl, button, b.character, b.zone, b.quest, b.dialog);
      // This global names the slot to select on opening, and -1 matches none. It is cleared before
      // the click so that the same box is not selected again the next time the board is built.
      if (ksl.global[v_quest_intro_played].Get() == Value(slot)) {
        ksl.global[v_quest_intro_played] = -1;
        Click(ksl, button);
      }
    }
  } else if (chapter == 6) {
    for (int32_t i = 0; i < kHeroes; ++i) {
      const Value button = ksl.Call(ksl_Script_create_btn, 160 + 71 * i, 49, kBtnHeroChoice);
      ksl.With(button, [&] { ksl.self[v_pos] = kHeroChoice[i]; });
    }
    // The hero buttons carry no zone of their own, unlike the boxes of the other chapters, so it
    // is set here; texture_load maps zone 5 to "bg_corruption".
    ksl.global[v_g_current_zone] = 5;
  }
}

}  // namespace

KV_SCRIPT(toggle_building) {
  const int32_t b = args[0].Int();
  const bool town = InTown();
  // The gate has side effects and must stay last in this condition, so that it runs only for the
  // elevator in town without the skip flag. When it stops, nothing below has happened and no
  // window is recorded.
  if (b == kElevator && town && !ksl.global[v_skip_elevator_promt].Get().Truth() && ElevatorGateStops(ksl)) return Value();
  FillStock(ksl, b);
  ksl.global[v_g_town_window] = b;
  ksl.global[v_g_town_window_bump] = 4;
  ksl.With(kObjTown, [&] { ksl.Call(f_event_user, 0); });
  MakeRowButtons(ksl, b);
  // The range test relies on the order of the building constants: all values from kRest to kSmith
  // get an upgrade button.
  if (town && b >= kRest && b <= kSmith) MakeUpgradeButton(ksl, b);
  // Both scroll values are reset before scroll_shop lays out the list, or it would start from the
  // position left by the previous window.
  ksl.global[v_g_shop_scroll] = 0;
  ksl.global[v_g_shop_scroll_mod] = 0;
  ksl.Call(ksl_Script_scroll_shop, kNoUnfold, false);
  MakeCloseButton(ksl, b);
  ksl.Call(ksl_Script_toggle_bottom_bar, true);
  if (!town) return Value();
  // The story check also runs for the elevator, so a conversation can start there and the quest
  // board is still built; only the keeper's line is left out.
  if (!StartStoryMoment(ksl) && b != kElevator) KeeperSpeaks(ksl, b);
  if (b == kElevator) BuildQuestBoard(ksl);
  return Value();
}
