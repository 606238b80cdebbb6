// kvrun on the default data, off-screen: a new game makes the slot buttons; in an empty room the
// test puts an item into the bag and clicks its slot with the mouse. The pointer's entry plays the
// hover sound from the slot's entry event and the click opens the item menu with its sound. In a
// real window, the slot that comes to hold an item changes the pixels under it.
#include <gtest/gtest.h>

#include <string>

#include "host/window/HostWindow.h"
#include "host/window/WindowMessages.h"
#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "runtime/Win32/Window.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/KvrunInProcess.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/TestDisplay.h"

KV_VARIABLE(room);
KV_DECLARE_SCRIPT(game_start);
KV_DECLARE_SCRIPT(inv_push);

namespace game_test {
namespace {

constexpr int32_t kEmptyRoom = 7;
constexpr int32_t kObjInvBtn = 90;

int32_t g_Frame = 0;
int32_t g_Arrived = 0;  // the frame the run reached the empty room
std::string g_Report;

RValue* NoteSound(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  const int sound = argc > 0 ? ksl::Value(args[0]).Int() : -1;
  if (sound != 68 && sound != 72 && sound != 71) return ksl::Return(result, ksl::Value(-1));
  g_Report += "frame " + std::to_string(g_Frame - g_Arrived) + " sound " + std::to_string(sound);
  if (OnScriptStack("ksl_Object_obj_inv_btn_Other_11")) g_Report += " entry";
  if (OnScriptStack("ksl_Object_obj_inv_btn_Other_10")) g_Report += " click";
  g_Report += "\n";
  return ksl::Return(result, ksl::Value(-1));
}

// Slot `type` of the first character's bag.
CInstance* BagSlot(int32_t type = 1) {
  const int32_t n = CallBuiltin("instance_number", {kObjInvBtn}).Int();
  for (int32_t k = 0; k < n; ++k) {
    const ksl::Value id = CallBuiltin("instance_find", {kObjInvBtn, k});
    if (CallBuiltin("variable_instance_get", {id, "alignment"}) == ksl::Value(2) &&
        CallBuiltin("variable_instance_get", {id, "type"}) == ksl::Value(type)) {
      return Instance_FindById(id.Int());
    }
  }
  return nullptr;
}

// The first frames: a new game, then the empty room with the battle interface shown.
bool Arrive() {
  ++g_Frame;
  if (g_Frame == 2) CallScript(ksl_Script_game_start, {true});
  if (g_Frame == 3) CallBuiltin("room_goto", {kEmptyRoom});
  if (g_Arrived == 0 && g_Frame > 3 && ksl::BuiltInVariable(v_room).Int() == kEmptyRoom) {
    g_Arrived = g_Frame;
    CallBuiltin("variable_global_set", {"g_battle_ui_visible", true});
    CallBuiltin("variable_global_set", {"g_tutorial_progression", 0});
    CallBuiltin("variable_global_set", {"g_quest_progression", 100});
  }
  return g_Arrived != 0;
}

void SendMouse(uint32_t message, uint64_t wparam) {
  CInstance* slot = BagSlot();
  int32_t x = 0, y = 0;
  if (slot == nullptr || !WindowPointShowing(int32_t(slot->x) + 6, int32_t(slot->y) + 6, &x, &y)) return;
  host::SendWindowMessage(g_GameWindow.handle, message, wparam, host::PackPoint(x, y));
}

void ClickTheSlot() {
  if (!Arrive()) return;
  const int32_t f = g_Frame - g_Arrived;
  if (f == 1) CallScript(ksl_Script_inv_push, {2, 9});
  if (f == 5) {
    SendMouse(host::WM_MOUSEMOVE, 0);
    SendMouse(host::WM_LBUTTONDOWN, host::MK_LBUTTON);
  }
  if (f == 6) {
    SendMouse(host::WM_LBUTTONUP, 0);
    CInstance* slot = BagSlot();
    const bool open = slot != nullptr && CallBuiltin("variable_instance_get", {slot->id, "pc_item_LMB_menu"}).Truth();
    g_Report += open ? "the item menu is open\n" : "no item menu\n";
  }
}

// The pointer comes over the slot and the right button goes down in the same frame: the slot
// takes the press in that frame (its discard menu opens, with its sound); the slot beside it, holding an item too
// but not under the pointer, takes none.
void RightPressTheSlot() {
  if (!Arrive()) return;
  const int32_t f = g_Frame - g_Arrived;
  if (f == 1) {
    CallScript(ksl_Script_inv_push, {2, 9});
    CallScript(ksl_Script_inv_push, {2, 9});
  }
  if (f == 5) {
    SendMouse(host::WM_MOUSEMOVE, 0);
    SendMouse(host::WM_RBUTTONDOWN, host::MK_RBUTTON);
  }
  if (f == 6) {
    SendMouse(host::WM_RBUTTONUP, 0);
    for (const int32_t type : {1, 2}) {
      CInstance* slot = BagSlot(type);
      const bool open = slot != nullptr && CallBuiltin("variable_instance_get", {slot->id, "pc_item_RMB_menu"}).Truth();
      g_Report += "slot " + std::to_string(type) + (open ? ": its menu is open\n" : ": no menu\n");
    }
  }
}

// In a window: the bag slot before and after it holds an item.
std::vector<uint8_t> g_Shots[2];
std::vector<size_t> g_Under;

void FillTheSlot() {
  if (!Arrive()) return;
  const int32_t f = g_Frame - g_Arrived;
  // The game's full-screen option takes the window to the display's size in the first frames:
  // both shots come after it has settled, so they map the room alike.
  if (f == 20) {
    g_Shots[0] = ReadWindowPixels();
    if (CInstance* slot = BagSlot()) {
      g_Under = WindowPixelsShowing(int32_t(slot->x), int32_t(slot->y), int32_t(slot->x) + 22, int32_t(slot->y) + 22);
    }
    CallScript(ksl_Script_inv_push, {2, 9});
  }
  if (f == 25) g_Shots[1] = ReadWindowPixels();
}

std::string SlotShown() {
  const int64_t changed = ChangedPixels(g_Shots[0], g_Shots[1], g_Under);
  if (changed < 0) return "the window was not read\n";
  return changed > 0 ? "the slot shows\n" : "the slot is blank\n";
}

// 30 frames off-screen, `input` giving each frame's input, the slot's sounds noted in the report.
void RunNotingSounds(void (*input)()) {
  CompiledGame_OverrideScript("ksl_Script_sound_play", NoteSound);
  RunKvrunInProcess({"kv_game_items_run", 30, false, input, [] { return g_Report; }});
}

TEST(SlotButtonKvrun, KvrunOpensTheItemMenuOfTheBagSlotUnderTheMouse) {
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunNotingSounds(ClickTheSlot), ::testing::ExitedWithCode(0),
              "report:\nframe 5 sound 68 entry\nframe 5 sound 72 click\nthe item menu is open\n$");
}

TEST(SlotButtonKvrun, KvrunGivesTheRightPressToTheSlotThePointerCameOverInThatFrame) {
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunNotingSounds(RightPressTheSlot), ::testing::ExitedWithCode(0),
              "report:\nframe 5 sound 68 entry\nframe 5 sound 72\nslot 1: its menu is open\nslot 2: no menu\n$");
}

TEST(SlotButtonKvrun, KvrunDrawsTheSlotOfANewItemInAWindowOnADisplay) {
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunKvrunInProcess({"kv_game_items_run", 60, true, FillTheSlot, SlotShown}), ::testing::ExitedWithCode(0),
              "report:\nthe slot shows\n$");
}

}  // namespace
}  // namespace game_test
