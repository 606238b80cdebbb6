// The map controller's hover and click, frame by frame on the default data: a room laid by hand
// under the pointer (a floor tile of it where the pointer rests), what never hovers and what is
// refused, the one autosave before a fight, the bag that refuses a loose item, and the click
// that moves the hero; then the hero figure's reaction timers and the boss transit's countdowns.
#include <cmath>
#include <functional>

#include "tests/game/map/MapStepSupport.h"

namespace floor_test {
namespace {

constexpr int32_t kObjRoomNode = 66, kObjFloorTile = 61, kObjStructure = 54, kObjBtn = 84;

// Stores the answer in the caller's result slot and returns what ksl::Return gives back, as a
// script replacement must.
RValue* Answer(bool v, RValue* result) { return ksl::Return(result, Value(v)); }
// BossFloor is a plain function and cannot capture anything, so a case passes its answer through
// this variable. SetUp puts it back to false.
inline bool g_BossFloor = false;
RValue* BossFloor(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) { return Answer(g_BossFloor, result); }

class MapHover : public MapStepRun {
 protected:
  void SetUp() override {
    MapStepRun::SetUp();
    // A skip or fatal failure in the base SetUp leaves only that function, so without this check
    // the lines below would work on a run that may not be ready.
    if (IsSkipped() || HasFatalFailure()) return;
    run->OverrideScript("ksl_Script_find_current_room", nullptr);  // the real search
    g_BossFloor = false;
    run->OverrideScript("ksl_Script_is_boss_floor_real", BossFloor);
    // The route search, the save and what the click starts, as asked.
    run->LogInsteadOf<"dfs">();
    run->LogInsteadOf<"save_game">();
    run->LogInsteadOf<"place_hero">();
    run->LogInsteadOf<"activate_cell">();
    run->LogInsteadOf<"show_tooltip">();
    run->LogInsteadOf<"gtxt">();
    run->SetGlobal("g_generation_time", 0);
    run->SetGlobal("g_autosave_enabled", true);
    run->SetGlobal("DIP_map_unlock_all_tiles", false);
    // The room last considered for a save; -1 matches no room, so the first hover is free to ask.
    run->SetGlobal("room_hover_saved_on", -1);
    run->SetGlobal("g_types", Grid(-1));
    run->SetGlobal("g_hero_x", 0);
    run->SetGlobal("g_hero_y", 0);
    // A save icon still showing blocks the autosave, so it starts out invisible.
    SetControl("save_icon_alpha", 0);
  }
  static Value Grid(const Value& value) {
    const Value table = CallBuiltin("array_create", {9, 0});
    // Each of the nine columns gets an array of its own, so writing one cell cannot show up in
    // another column. The table is indexed by x first and then y, as in SetType.
    for (int32_t i = 0; i < 9; ++i) CallBuiltin("array_set", {table, i, CallBuiltin("array_create", {9, value})});
    return table;
  }
  void SetType(int32_t x, int32_t y, double type) const {
    CallBuiltin("array_set", {game_test::ArrayAt(run->Global("g_types"), x), y, type});
  }
  // A lit, open room on cell (5, 5) with a floor tile under the pointer.
  Value RoomUnderThePointer(double type = -1) {
    const Value room = Value(Make(kObjRoomNode, 5 * 24, 5 * 24));
    Put(room, "xpos", 5), Put(room, "ypos", 5);
    Put(room, "lit", true), Put(room, "locked", false), Put(room, "collapsed", false);
    // The tile is placed from wherever the pointer is, so the tests need not know its position. An
    // x of 250, for example, gives a tile at 240, tile index 10, and a room from 9 to 11.
    const double mx = Call("get_mouse_x", {}).Real(), my = Call("get_mouse_y", {}).Real();
    tile = Value(Make(kObjFloorTile, std::floor(mx / 24) * 24, std::floor(my / 24) * 24));
    Put(tile, "parent_room", room);
    Put(room, "tile_x", std::floor(mx / 24) - 1), Put(room, "tile_y", std::floor(my / 24) - 1);  // 3 x 3 round the tile
    Put(room, "width", 3), Put(room, "height", 3);
    Put(tile, "can_hover", true);
    // The type is kept in the g_types grid, not on the node, so it has to be set for the same cell
    // as xpos and ypos.
    SetType(5, 5, type);
    return room;
  }
  static void Put(const Value& instance, const char* field, const Value& v) {
    CallBuiltin("variable_instance_set", {instance, field, v});
  }
  static Value Of(const Value& instance, const char* field) { return Field(instance, field); }
  Value Hovered() const { return run->Global("room_hover"); }
  size_t Saves() const { return Logged({"save_game"}).size(); }
  // Presses for exactly one frame and returns the calls of that frame in order. The room must
  // already be hovered, so callers run a frame first.
  std::vector<std::string> Click() {
    run->MousePress();
    // Marking just before the frame keeps earlier calls, such as those of the hover, out of the
    // list.
    Mark();
    run->Frames(1);
    run->MouseRelease();
    return Logged({"place_hero", "activate_cell", "show_tooltip", "gtxt", "toggle_bottom_bar"});
  }

  // The floor tile made by the latest RoomUnderThePointer. Clearing its can_hover takes the
  // pointer off the room without moving it.
  Value tile;
};

TEST_F(MapHover, OnlyALitOpenRoomTheHeroIsNotInIsHovered) {
  struct Case {
    const char* what;
    // The changes look up the tile member when they run, after RoomUnderThePointer has set it, so
    // the table can be written before any room exists.
    std::function<void(const Value& room)> change;
    bool hovered;
  } cases[] = {
      {"open", [&](const Value&) {}, true},
      {"the hero's room", [&](const Value&) { run->SetGlobal("g_hero_x", 5), run->SetGlobal("g_hero_y", 5); }, false},
      {"no room", [&](const Value&) { Put(tile, "parent_room", -1); }, false},
      {"not hoverable", [&](const Value&) { Put(tile, "can_hover", false); }, false},
      {"locked", [&](const Value& r) { Put(r, "locked", true); }, false},
      {"collapsed", [&](const Value& r) { Put(r, "collapsed", true); }, false},
      {"dark", [&](const Value& r) { Put(r, "lit", false); }, false},
      {"a floor being built", [&](const Value&) { run->SetGlobal("g_generation_time", 3); }, false},
      {"dark but all unlocked",
       [&](const Value& r) { Put(r, "lit", false), Put(r, "locked", true), run->SetGlobal("DIP_map_unlock_all_tiles", true); },
       true},
  };
  for (const Case& k : cases) {
    // Cases alter globals such as the hero's cell and the unlock switch, so each begins from a
    // restarted game.
    Restart();
    const Value room = RoomUnderThePointer();
    k.change(room);
    run->Frames(1);
    EXPECT_EQ(Hovered() == room, k.hovered) << k.what;
    EXPECT_EQ(Get("hover_time").Real() > 0, k.hovered) << k.what << ": the hover counter";
  }
}

TEST_F(MapHover, TheFirstHoverBeforeAFightSavesOnceUntilTheNextEntry) {
  const Value room = RoomUnderThePointer(30);
  Mark();
  run->Frames(1);
  // The route search comes first, then the sound and then the save, all in the first hovered
  // frame.
  EXPECT_EQ(Logged({"dfs", "save_game", "sound_play"}), (std::vector<std::string>{"dfs()", "sound_play(74)", "save_game()"}));
  EXPECT_EQ(run->Global("room_hover_saved_on"), room);
  Mark();
  run->Frames(5);
  EXPECT_EQ(Saves(), 0u) << "resting on it";
  // Off the room and back: the hover starts again, the save is not asked again.
  Put(tile, "can_hover", false);
  // One frame off the room is enough to bring the hover counter back to 0.
  run->Frames(1);
  EXPECT_EQ(Get("hover_time").Real(), 0);
  Put(tile, "can_hover", true);
  Mark();
  run->Frames(1);
  // The route is searched again for the new hover, but room_hover_saved_on still names this room
  // and holds the save back.
  EXPECT_EQ(Logged({"dfs", "save_game"}), std::vector<std::string>{"dfs()"});

  // Autosave off: nothing saved, the room still recorded.
  Restart();
  run->SetGlobal("g_autosave_enabled", false);
  const Value quiet = RoomUnderThePointer(30);
  run->Frames(1);
  EXPECT_EQ(Saves(), 0u);
  // The record means that the room has been dealt with, not that a save was written.
  EXPECT_EQ(run->Global("room_hover_saved_on"), quiet);
}

TEST_F(MapHover, TheSaveIsAskedOnlyForAFightAChestNotOpenedAFirstChapterBossOrTheStairs) {
  struct Case {
    const char* what;
    double type;
    std::function<void(const Value& room)> change;
    // A refused room is not recorded either, so the refusal does not use up its one save.
    bool saved, recorded;
  } cases[] = {
      {"an enemy", 30, [&](const Value&) {}, true, true},
      {"a chest", 6, [&](const Value&) {}, true, true},
      {"a choice chest", 29, [&](const Value&) {}, true, true},
      {"the stairs", 32, [&](const Value&) {}, true, true},
      {"a first-chapter boss", 34, [&](const Value&) { run->SetGlobal("g_challenge_mode", true); }, true, true},
      {"an empty room", -1, [&](const Value&) {}, false, false},
      {"an opened chest", 6,
       [&](const Value& r) {
         // The structure belongs to the room through parent_room, not through its position. The
         // plain chest case makes no structure at all and still saves, so only a cleared one
         // prevents it.
         const Value chest = Value(Make(kObjStructure, 130, 130));
         Put(chest, "type", 6), Put(chest, "parent_room", r), Put(chest, "cleared", true);
       },
       false, false},
      {"a boss floor", 30, [&](const Value&) { g_BossFloor = true; }, false, false},
      {"a save showing", 30, [&](const Value&) { SetControl("save_icon_alpha", 0.5); }, false, false},
  };
  for (const Case& k : cases) {
    Restart();
    const Value room = RoomUnderThePointer(k.type);
    // The change has to come before the frame, since the first hovered frame already decides about
    // the save.
    k.change(room);
    Mark();
    run->Frames(1);
    EXPECT_EQ(Saves(), k.saved ? 1u : 0u) << k.what;
    EXPECT_EQ(run->Global("room_hover_saved_on") == room, k.recorded) << k.what;
  }
}

TEST_F(MapHover, AClickMovesTheHeroUnlessAFullBagRefusesALooseItem) {
  const Value room = RoomUnderThePointer();
  // This frame sets the hover; the click then acts on the room found.
  run->Frames(1);
  // The room's id as the log writes it, so the exact argument of both calls can be checked.
  const std::string id = game_test::ValueText(room);
  EXPECT_EQ(Click(), (std::vector<std::string>{"place_hero(" + id + ")", "activate_cell(" + id + ")"}));
  EXPECT_TRUE(Get("teleporting").Truth());
  EXPECT_EQ(Get("mouse_state").Real(), 2);

  struct Case {
    int32_t items;
    bool cleared;
    // Only the beginning of each call is compared, which leaves the tooltip's arguments open. The
    // number in gtxt is how far the bag is over: 5 items give 5 - 4 = 1 and 7 give 3, while 4
    // still let the item in. A cleared item no longer counts, so 5 pass then.
    std::vector<std::string> calls;
  } cases[] = {
      {5, false, {"gtxt(937,1,\"\")", "show_tooltip(", "toggle_bottom_bar(true)"}},
      {7, false, {"gtxt(937,3,\"s\")", "show_tooltip(", "toggle_bottom_bar(true)"}},
      {4, false, {"place_hero(", "activate_cell("}},
      {5, true, {"place_hero(", "activate_cell("}},
  };
  for (const Case& k : cases) {
    Restart();
    const Value loose = RoomUnderThePointer(25);
    const Value item = Value(Make(kObjStructure, 130, 130));
    Put(item, "type", 25), Put(item, "parent_room", loose), Put(item, "cleared", k.cleared);
    Put(item, "fall", 0), Put(item, "max_fall_time", 21);  // its fall, as the generator starts it
    run->SetGlobal("g_character_class", 0);
    CallBuiltin("array_set", {run->Global("g_inv_size"), 2, k.items});
    // The click needs a hovered room, so one frame runs before it.
    run->Frames(1);
    const std::vector<std::string> calls = Click();
    // Stops the test on a different length, because the loop below indexes both lists together.
    ASSERT_EQ(calls.size(), k.calls.size()) << k.items << (calls.empty() ? "" : ": " + calls[0]);
    for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].rfind(k.calls[i], 0), 0u) << calls[i];
    EXPECT_EQ(Get("mouse_state").Real(), 2) << "a click resets the look-ahead, refused or not";
  }
}

TEST_F(MapHover, AHurtHoldsBackAHealAndDeathStopsOnItsLastImage) {
  run->SetGlobal("g_paused", true);
  // Both reactions are requested at once, so the order in which they play is the controller's
  // choice.
  Set("chibi_hurt", true);
  Set("chibi_heal", true);
  // The lengths are read from the controller, so the test holds for other timings as well.
  const int32_t hurt = Get("chibi_hurt_max").Int();
  Mark();
  run->Frames(hurt - 1);
  // One frame before its end the hurt is still running, and the silence shows that the heal has
  // not begun.
  EXPECT_TRUE(Get("chibi_hurt").Truth());
  EXPECT_EQ(Logged({"sound_play"}), std::vector<std::string>{});
  run->Frames(1);
  EXPECT_FALSE(Get("chibi_hurt").Truth()) << "the hurt ends on its max";
  EXPECT_FALSE(run->Global("g_paused").Truth());
  // The end of the hurt cleared the pause. Setting it again lets the end of the heal be seen to
  // clear it too.
  run->SetGlobal("g_paused", true);
  run->Frames(1);
  EXPECT_EQ(Logged({"sound_play"}), std::vector<std::string>{"sound_play(155)"}) << "the heal starts after it";
  run->Frames(Get("chibi_heal_max").Int());
  EXPECT_FALSE(Get("chibi_heal").Truth());
  EXPECT_FALSE(run->Global("g_paused").Truth());

  Set("chibi_death", true);
  run->SetGlobal("g_paused", true);
  // Twenty frames past the maximum would show a timer that runs on or starts over. Unlike the
  // other two, death also leaves the game paused.
  run->Frames(Get("chibi_death_max").Int() + 20);
  EXPECT_EQ(Get("chibi_death"), Get("chibi_death_max")) << "held on its last image";
  EXPECT_TRUE(run->Global("g_paused").Truth());

  Set("teleporting", true);
  run->Frames(Get("teleporting_max").Int());
  EXPECT_FALSE(Get("teleporting").Truth());
}

TEST_F(MapHover, ABossTransitClosesTheShuttersAtTwentySlowlyForTheLingeringKinds) {
  // Each pair is a transit type and the frames until the shutters close. Type 0 loses one per
  // frame, 120 - 100 = 20, while type 1 needs 19 frames more from the same start.
  for (const auto& [type, frames] : {std::pair{0, 100}, std::pair{1, 119}}) {
    Restart();
    run->LogInsteadOf<"start_boss_battle">();
    // A value other than 4, so that the 4 found later must come from the transit.
    SetControl("shutters_room", -1);
    Set("boss_transit_starting_in", 2);
    Mark();
    run->Frames(2);
    EXPECT_EQ(Logged({"start_boss_battle"}).size(), 1u) << "the wait ends in the boss battle's start";
    // Set by hand, because the replaced start_boss_battle only logs its call.
    Set("boss_transit_countdown", 120);
    Set("boss_transit_type", type);
    // Stopping one frame short and then running one more pins the closing to the exact frame,
    // neither earlier nor later.
    run->Frames(frames - 1);
    EXPECT_NE(GetControl("shutters_room").Real(), 4) << type;
    run->Frames(1);
    EXPECT_EQ(GetControl("shutters_room").Real(), 4) << type << " after " << frames;
  }
}

}  // namespace
}  // namespace floor_test
