// The map's rooms answer the hero on the default data through the real start-up, played by the
// mouse on floors the generation scripts build from a seed: the hero walks by clicks through the
// empty rooms; a trader asks for a trade (an empty offer is told how one is made, the food the
// trader wants is dragged into its slot and the gold it pays taken from there), a web takes stamina, the stairs ask whether to descend,
// and on the story's last floor the stairs end it: the jingle, the fade and the room after the
// floor follow. A switch lowers and raises a drawbridge, a whirlpool carries the hero to its
// partner, the bunker's lock turns by its arrows and opens. The map button opens the overview; its
// frame shows the lit rooms on the minimap, the hero's room marked, and each legend label's
// swatch. In a window too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/IO/LoadSaveDirectories.h"
#include "runtime/Files/Object/Instance.h"
#include "tests/game/battle/BattlePlayer.h"
#include "tests/game/harness/CallSequence.h"
#include "tests/game/harness/MapReading.h"
#include "tests/game/map/MapPointer.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestPng.h"

namespace {

namespace fs = std::filesystem;
using ksl::Value;
using game_test::CallBuiltin;

// kTownRoom: the room a finished quest fades into; kRoomTown: the town itself.
constexpr int32_t kMapRoom = 3, kTownRoom = 6, kRoomTown = 2, kObjTownController = 1;
constexpr int32_t kObjMap = 78, kObjRoom = 66, kObjFloor = 61, kObjControl = 76, kObjBtn = 84;
constexpr int32_t kObjMapUi = 75, kObjDoor = 55, kObjWheel = 21, kObjArrow = 50, kObjSpin = 28;
constexpr int32_t kStructureWeb = 16, kStructureBunker = 10;
constexpr int32_t kObjSlot = 90, kKindFood = 7, kTutorialFood = 12, kCoins = 73;
constexpr int32_t kTextHowToTrade = 938, kTextPaid = 922;
constexpr uint32_t kHeroSeed = 4;
namespace screen = game_test::screen;

Value Field(const Value& instance, const char* name) { return CallBuiltin("variable_instance_get", {instance, name}); }

// A floor of a seed: its zone, the story's progress and the floor number.
struct FloorOf {
  int32_t zone;
  uint32_t seed;
  double progression;
  int32_t floor;
};
constexpr FloorOf kLastFloor{0, 2, 30007, 5};  // chapter 5's last floor, laid out by the test's own file
constexpr FloorOf kChapterThree{0, 2, 20000, 5};  // the same layout in chapter 3

// Chapter 5's last floor of the test's quest: the hero (0, 1) beside a room that leads to a
// trader (2, 1) and up to a web (1, 0), past which the stairs (2, 0) lie.
constexpr const char* kLastFloorLayout =
    "0\n"
    "o*E\n"
    "@om\n"
    "#\n"
    "┌┬┘\n"
    "└┴┘\n";
// Its rooms: cell x, cell y, then the tile rectangle (left, top, width, height).
constexpr const char* kLastFloorRooms =
    "6 \n0 0 10 10 5 4 \n1 0 16 10 5 4 \n2 0 22 10 5 4 \n0 1 10 15 5 4 \n1 1 16 15 5 4 \n2 1 22 15 5 4 \n";

// A floor of switch, drawbridge, whirlpools and bunker: the hero (0, 0) between the switch (1, 0)
// and the bunker (0, 1); past the switch an empty room (1, 1) whose drawbridge to (2, 1) starts
// raised; beyond it a whirlpool (2, 0) paired with the one (0, 2) below the bunker, beside the
// stairs (1, 2).
constexpr const char* kSwitchFloorLayout =
    "0\n"
    "@sĀ\n"
    "boo\n"
    "ĀE\n"
    "#\n"
    "┌┐│\n"
    "├┼┘\n"
    "└┘\n"
    "#\n"
    "#\n"
    "#\n"
    "...\n"
    ".SS\n";
constexpr const char* kSwitchFloorRooms =
    "8 \n0 0 10 10 5 4 \n1 0 16 10 5 4 \n2 0 22 10 5 4 \n0 1 10 15 5 4 \n1 1 16 15 5 4 \n2 1 22 15 5 4 \n"
    "0 2 10 20 5 4 \n1 2 16 20 5 4 \n";

// A floor of the kinds no random floor places, around the hero (1, 2): a light (0, 2) beside a
// room (0, 1) it is not joined to, a dialogue (1, 1) with a breakable object (2, 1) behind it, a
// volcano (2, 2) whose stage comes round to 1 as the hero steps in, the witch's building (1, 3)
// between the stairs (0, 3) and a choice fight (2, 3).
constexpr const char* kKindsFloorLayout =
    "0\n"
    "\n"
    "od?\n"
    "O@◐\n"
    "EWc\n"
    "#\n"
    "\n"
    "─┬─\n"
    "─┼─\n"
    "─┴─\n";
constexpr const char* kKindsFloorRooms =
    "9 \n0 1 10 15 5 4 \n1 1 16 15 5 4 \n2 1 22 15 5 4 \n0 2 10 20 5 4 \n1 2 16 20 5 4 \n2 2 22 20 5 4 \n"
    "0 3 10 25 5 4 \n1 3 16 25 5 4 \n2 3 22 25 5 4 \n";
// A challenge fight (1, 0) between the hero and the stairs.
constexpr const char* kChallengeFloorLayout = "0\n@kE\n#\n───\n";
// A floor shop (1, 0) between the hero and the stairs.
constexpr const char* kShopFloorLayout = "0\n@$E\n#\n───\n";
constexpr const char* kChallengeFloorRooms = "3 \n0 0 10 10 5 4 \n1 0 16 10 5 4 \n2 0 22 10 5 4 \n";

// A floor of the rooms the random floors keep for their zones, and the map's houses: along a
// corridor down from the hero (1, 0), on its left a fishing spot, a clam, a geologist, a loose
// item and the trader of kind 12; on its right the trader of kind 13, the inn, the bank, the
// smithy and the stairs. The oasis, where the water that a fishing spot, a clam and an island
// need runs.
constexpr const char* kRoomKindsLayout =
    "0\n"
    "f@M\n"
    "%oT\n"
    "goS\n"
    "CoB\n"
    "AoE\n"
    "#\n"
    "─┬─\n"
    "─┼─\n"
    "─┼─\n"
    "─┼─\n"
    "─┴─\n";
constexpr const char* kRoomKindsRooms =
    "15 0 0 10 10 5 4 \n1 0 16 10 5 4 \n2 0 22 10 5 4 \n0 1 10 15 5 4 \n1 1 16 15 5 4 \n2 1 22 15 5 4 \n0 2 10 20 5 4 \n1 2 16 20 5 4 \n2 2 22 20 5 4 \n0 3 10 25 5 4 \n1 3 16 25 5 4 \n2 3 22 25 5 4 \n0 4 10 30 5 4 \n1 4 16 30 5 4 \n2 4 22 30 5 4 \n";
constexpr FloorOf kOasisFloor{0, 2, 20000, 5};

class MapInteractionRun : public battle_test::PlayedFight {
 protected:
  MapInteractionRun() : PlayedFight("kv_map_interaction") {}

  CInstance* Controller() const { return run->Instances(kObjMap).back(); }
  Value Cell(const char* grid, int32_t x, int32_t y) const {
    return game_test::ArrayAt(game_test::ArrayAt(run->Global(grid), x), y);
  }
  // The game's cell types: for the checks and a failure's message only.
  Value Type(int32_t x, int32_t y) const { return Cell("g_types", x, y); }
  Value RoomAt(int32_t x, int32_t y) const { return CallBuiltin("instance_position", {x * 24, y * 24, kObjRoom}); }
  Value Control(const char* field) const { return run->Variable(run->Instances(kObjControl).at(0), field); }
  double Alarm(int32_t n) const {
    return ksl::Member(static_cast<KVObjectBase*>(Controller()), Variable_GetSlotForName("alarm"), n).Get().Real();
  }
  // The floor's cell types, row by row, for a failure's message.
  std::string Types() const {
    std::string out;
    for (int32_t y = 0; y < 9; ++y) {
      for (int32_t x = 0; x < 9; ++x) out += " " + std::to_string(Type(x, y).Int());
      out += "\n";
    }
    return out;
  }
  // The hero's figure shows in the room of the cell.
  bool HeroAt(int32_t x, int32_t y) const { return screen::HeroCell(*run) == screen::Cell{x, y}; }

  // A new game's hero on a campaign floor built from the seed as the map controller builds it.
  // `town`: the hero stands in the town first, as a new game's does before going down: the town's
  // room makes its controller, which paints a house's window on the map too.
  void StartOn(const FloorOf& f, bool challenge, const char* layout = nullptr, const char* rooms = nullptr,
               bool town = false) {
    StartWithANewHero(kHeroSeed);
    ASSERT_FALSE(HasFatalFailure());
    if (town) {
      run->EnterRoom(kRoomTown);
      run->Frames(2);
      ASSERT_FALSE(run->Instances(kObjTownController).empty()) << "the town's room makes its controller";
    }
    if (layout != nullptr) {
      WriteLayout("Q12F" + std::to_string(f.floor) + ".txt", layout);
      WriteLayout("rQ12F" + std::to_string(f.floor) + ".txt", rooms);
    }
    run->SetGlobal("g_challenge_mode", challenge);
    run->SetGlobal("g_quest_progression", f.progression);
    run->SetGlobal("g_current_quest", CallBuiltin("int64", {12}));  // a quest whose fifth floor has no fixed layout
    run->SetGlobal("g_dungeon_floor", f.floor);
    run->SetGlobal("g_current_zone", f.zone);
    run->SetGlobal("g_current_seed", -1);
    run->SetGlobal("g_quick_save", false);
    run->SetGlobal("in_town", false);  // as a run's start leaves it: a floor's shop rolls its own stock
    run->SetGlobal("DIP_map_testing_enabled", false);
    run->Random().RandomizeSeed(f.seed);
    run->EnterRoom(kMapRoom);
    run->SetGlobal("g_shop_size", 3);
    game_test::CallScript(game_test::ScriptNamed("generate_floor"), {true}, static_cast<KVObjectBase*>(Controller()));
    // Built when the floor shows with the hero on it and the build's screen gone; the game's
    // build phase only checks it.
    for (int32_t frame = 0; frame < 4000 && !screen::FloorReady(*run); ++frame) run->Frames(1);
    ASSERT_TRUE(screen::FloorReady(*run)) << "the floor is built";
    ASSERT_EQ(run->Global("g_fgeneration_phase").Real(), 0) << "the floor shows before it is built";
    run->MouseMove(240, 135);
    run->Frames(60);
    CInstance* control = run->Instances(kObjControl).at(0);
    for (int32_t frame = 0; frame < 600 && run->Variable(control, "save_icon_alpha").Real() != 0; ++frame) run->Frames(1);
  }

  // The pointer on the room's floor tile nearest the view's middle until the map hovers it.
  bool PointAt(const Value& room) { return floor_test::PointAtRoom(*run, room); }
  bool HeroAtInTheGame(int32_t x, int32_t y) const {  // the game's own cell, for the checks
    return run->Global("g_hero_x").Real() == x && run->Global("g_hero_y").Real() == y;
  }
  bool Until(const std::function<bool()>& done, int32_t frames) {
    for (int32_t i = 0; i < frames && !done(); ++i) run->Frames(1);
    return done();
  }
  // The calls of the script since the mark, each its arguments as text.
  std::vector<std::string> CallsOf(const char* script, size_t mark) const {
    std::vector<std::string> out;
    for (size_t i = mark; i < run->Calls().size(); ++i) {
      const game_test::LoggedCall& c = run->Calls()[i];
      if (c.name != script) continue;
      std::string args;
      for (const Value& a : c.args) args += (args.empty() ? "" : ",") + game_test::ValueText(a);
      out.push_back(args);
    }
    return out;
  }
  // A click on the room; false when the map never hovered it.
  // A room out of the view (or under the bottom bar) is brought into it first by the keys.
  bool Click(int32_t x, int32_t y) {
    CInstance* room = screen::RoomAt(*run, {x, y});
    if (room == nullptr) return false;
    if (!PointAt(room->id)) {
      const auto [mx, my] = screen::RoomMiddle(*run, room);
      floor_test::PanTheViewTo(*run, mx, my);
      if (!PointAt(room->id)) return false;
    }
    run->MousePress();
    run->Frames(1);
    run->MouseRelease();
    return true;
  }
  // A click on the room; true once the hero's figure shows in it.
  bool Enter(int32_t x, int32_t y) {
    if (!Click(x, y)) return false;
    for (int32_t frame = 0; frame < 120 && !HeroAt(x, y); ++frame) run->Frames(1);
    return HeroAt(x, y);
  }
  // The rooms from the hero's, as his figure shows it, to the cell through the passages, past
  // nothing that stands in a room (a fight, a bubble or a window) but webs, to the target's;
  // empty when there is no such way.
  std::vector<std::pair<int32_t, int32_t>> Way(int32_t tx, int32_t ty) const {
    const screen::Cell hero = screen::HeroCell(*run);
    const int32_t hx = hero.x, hy = hero.y;
    std::map<int32_t, int32_t> from{{hx * 10 + hy, -1}};
    std::deque<int32_t> open{hx * 10 + hy};
    while (!open.empty()) {
      const int32_t at = open.front();
      open.pop_front();
      if (at == tx * 10 + ty) break;
      CInstance* here = screen::RoomAt(*run, {at / 10, at % 10});
      if (here == nullptr) continue;
      const Value list = run->Variable(here, "neighbours");
      const int32_t n = CallBuiltin("ds_list_size", {list}).Int();
      for (int32_t i = 0; i < n; ++i) {
        CInstance* next = screen::RoomOf(*run, CallBuiltin("ds_list_find_value", {list, i}));
        if (next == nullptr) continue;
        const screen::Cell c = screen::CellOf(*run, next);
        const int32_t cell = c.x * 10 + c.y;
        const bool passable = screen::RoomHoldsOnly(*run, next, {kStructureWeb}) || cell == tx * 10 + ty;
        if (!passable || from.count(cell)) continue;
        from[cell] = at;
        open.push_back(cell);
      }
    }
    std::vector<std::pair<int32_t, int32_t>> way;
    if (!from.count(tx * 10 + ty)) return way;
    for (int32_t at = tx * 10 + ty; at != hx * 10 + hy; at = from[at]) way.insert(way.begin(), {at / 10, at % 10});
    return way;
  }
  // The hero walks by clicks to the cell; true once there.
  bool WalkTo(int32_t x, int32_t y) {
    const auto way = Way(x, y);
    if (way.empty()) {
      ADD_FAILURE() << "no way to " << x << "," << y << "\n" << Types();
      return false;
    }
    for (auto [cx, cy] : way) {
      if (!Enter(cx, cy)) {
        ADD_FAILURE() << "no step into " << cx << "," << cy << " (hovered " << game_test::ValueText(run->Global("room_hover"))
                      << ", paused " << run->Global("g_paused").Truth() << ", lit " << Field(RoomAt(cx, cy), "lit").Truth()
                      << ", bubble " << Control("speech_bubble_time").Real() << " " << BubbleText() << ")";
        return false;
      }
      run->Frames(30);  // the figure lands and the camera follows
    }
    return true;
  }
  // The button of the type, clicked as the player clicks it: the pointer on its box's middle.
  bool ClickButton(int32_t type) {
    for (CInstance* b : run->Instances(kObjBtn)) {
      if (run->Variable(b, "type").Real() != type) continue;
      const double x = (run->Variable(b, "bbox_left").Real() + run->Variable(b, "bbox_right").Real()) / 2;
      const double y = (run->Variable(b, "bbox_top").Real() + run->Variable(b, "bbox_bottom").Real()) / 2;
      run->MouseMove(int32_t(x), int32_t(y));
      run->Frames(12);  // the pointer rests on the button before the press, as a hand does
      run->MousePress();
      run->Frames(1);
      run->MouseRelease();
      return true;
    }
    return false;
  }
  // The bag's shown slot holding an item of the kind; null when none.
  CInstance* BagSlotOfKind(double kind) const {
    const int32_t hero = run->Global("g_character_class").Int();
    const Value bag = run->Global(("g_inv_" + std::to_string(hero)).c_str());
    const double held = game_test::ArrayAt(run->Global("g_inv_size"), hero + 2).Real();
    for (CInstance* b : run->Instances(kObjSlot)) {
      if (run->Variable(b, "alignment").Real() != hero + 2 || !run->Variable(b, "visible").Truth() || !run->Variable(b, "draw").Truth()) continue;
      const int32_t at = run->Variable(b, "type").Int();
      if (at < held && game_test::ArrayAt(game_test::ArrayAt(bag, at), 7).Real() == kind) return b;
    }
    return nullptr;
  }
  // The trade's slot in its bubble.
  CInstance* TradeSlotButton() const {
    for (CInstance* b : run->Instances(kObjSlot)) {
      if (run->Variable(b, "alignment").Real() == 1 && run->Variable(b, "map").Truth()) return b;
    }
    return nullptr;
  }
  static std::pair<int32_t, int32_t> MiddleOf(const game_test::GameRun& game, CInstance* i) {
    return {int32_t((game.Variable(i, "bbox_left").Real() + game.Variable(i, "bbox_right").Real()) / 2),
            int32_t((game.Variable(i, "bbox_top").Real() + game.Variable(i, "bbox_bottom").Real()) / 2)};
  }
  void ClickOn(CInstance* i) {
    const auto [x, y] = MiddleOf(*run, i);
    run->MouseMove(x, y);
    run->Frames(12);
    run->MousePress();
    run->Frames(1);
    run->MouseRelease();
    run->Frames(10);
  }
  // A drag with the left button from one instance's middle to another's, in eight moves.
  void DragOnto(CInstance* from, CInstance* to) {
    const auto [fx, fy] = MiddleOf(*run, from);
    const auto [tx, ty] = MiddleOf(*run, to);
    run->MouseMove(fx, fy);
    run->Frames(12);
    run->MousePress();
    run->Frames(2);
    for (int32_t i = 1; i <= 8; ++i) {
      run->MouseMove(fx + (tx - fx) * i / 8, fy + (ty - fy) * i / 8);
      run->Frames(1);
    }
    run->Frames(2);
    run->MouseRelease();
    run->Frames(20);
  }
  // A file of the test's own in the run's save area, where the game looks first.
  void WriteLayout(const std::string& name, const std::string& text) const {
    const fs::path folder = LoadSave_SaveArea();
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << text;
  }
  std::string BubbleText() const {
    const Value text = Control("speech_bubble_text");
    return text.Kind() == KIND_STRING ? text.Text() : "";
  }
  // Whether the bubble is open (or opening) with the text.
  bool Says(int32_t id) const { return Control("speech_bubble_inc").Real() > 0 && BubbleText() == Text(id); }
  std::string Text(int32_t id) const { return game_test::ScriptNamed("gtxt") ? game_test::CallScript(game_test::ScriptNamed("gtxt"), {id}).Text() : ""; }
  bool ButtonShown(int32_t type) const {
    for (CInstance* b : run->Instances(kObjBtn)) {
      if (run->Variable(b, "type").Real() == type) return true;
    }
    return false;
  }

  // The doors the switch moves.
  std::vector<CInstance*> Drawbridges() const {
    std::vector<CInstance*> out;
    for (CInstance* d : run->Instances(kObjDoor)) {
      if (run->Variable(d, "moveable").Truth()) out.push_back(d);
    }
    return out;
  }
  // The lock's three wheels over the hero, popped in with their bubble.
  bool LockShown() {
    for (int32_t frame = 0; frame < 120 && Control("speech_bubble_time").Real() < 1; ++frame) run->Frames(1);
    return run->Instances(kObjWheel).size() == 3 && run->Instances(kObjArrow).size() == 6 &&
           Control("speech_bubble_time").Real() >= 1;
  }
  CInstance* WheelOf(int32_t column) const {
    for (CInstance* w : run->Instances(kObjWheel)) {
      if (run->Variable(w, "type").Real() == column) return w;
    }
    return nullptr;
  }
  // The column's upper or lower arrow, clicked as a hand clicks it; true once its wheel rests again.
  bool ClickArrow(int32_t column, bool down) {
    for (CInstance* a : run->Instances(kObjArrow)) {
      if (run->Variable(a, "type").Real() != column || (run->Variable(a, "dir").Real() < 0) != down) continue;
      run->MouseMove(int32_t(a->x) + 7, int32_t(a->y));  // the arrow's middle
      for (int32_t frame = 0; frame < 30 && !run->Variable(a, "mouseover").Truth(); ++frame) run->Frames(1);
      if (!run->Variable(a, "mouseover").Truth()) return false;
      run->MousePress();
      run->Frames(1);
      run->MouseRelease();
      CInstance* wheel = WheelOf(column);
      for (int32_t frame = 0; frame < 30 && run->Variable(wheel, "scroll").Real() != 0; ++frame) run->Frames(1);
      return run->Variable(wheel, "scroll").Real() == 0;
    }
    return false;
  }

  // The overview's frame: every lit room's square shows the minimap's room (visited or not) and
  // none of the dark ones does; the hero's square shows the hero's mark on top.
  void CheckTheOverview(const char* name) {
    const fs::path path = dir / name;
    ASSERT_TRUE(run->WriteFramePng(path.string()));
    int32_t width = 0, height = 0;
    const std::vector<uint8_t> rgba = test_png::Read(path, &width, &height);
    ASSERT_GT(width, 0);
    const double scale = width / 480.0;
    int32_t tw = 0, th = 0;
    const fs::path tiles = fs::path(game_test::DefaultDataFile()).parent_path() / "placeholder/tilesets/0006.png";
    const std::vector<uint8_t> set = test_png::Read(tiles, &tw, &th);
    ASSERT_GT(tw, 0) << tiles;
    const auto tile = [&](int32_t index, int32_t x, int32_t y) {
      return &set[(size_t(index / 8 * 16 + y) * size_t(tw) + size_t(index % 8 * 16 + x)) * 4];
    };
    const auto frame = [&](int32_t x, int32_t y) { return &rgba[(size_t(y * scale) * size_t(width) + size_t(x * scale)) * 4]; };
    const auto same = [](const uint8_t* a, const uint8_t* b) {
      return std::abs(a[0] - b[0]) <= 3 && std::abs(a[1] - b[1]) <= 3 && std::abs(a[2] - b[2]) <= 3;
    };
    // The pixels of a square's box in the colour of a room of the minimap, visited (tile 10) or not (11).
    const auto room = [&](int32_t left, int32_t top) {
      int32_t n = 0;
      for (int32_t y = 3; y < 13; ++y) {
        for (int32_t x = 3; x < 13; ++x) n += same(frame(left + x, top + y), tile(10, 3, 3)) || same(frame(left + x, top + y), tile(11, 3, 3));
      }
      return n;
    };
    const int32_t sx = (10 - run->Global("g_right_border").Int()) / 2, sy = (10 - run->Global("g_bottom_border").Int()) / 2;
    int32_t lit = 0;
    for (CInstance* r : run->Instances(kObjRoom)) {
      const int32_t mx = run->Variable(r, "xpos").Int() + sx, my = run->Variable(r, "ypos").Int() + sy;
      const int32_t left = 255 - 170 + 16 * mx, top = 35 + 16 * my;  // the open panel's minimap, in the view
      SCOPED_TRACE(testing::Message() << "room " << mx << "," << my);
      if (run->Variable(r, "lit").Truth()) {
        ++lit;
        EXPECT_GT(room(left, top), 30) << "a lit room's square";
      } else {
        EXPECT_EQ(room(left, top), 0) << "a dark room shows nothing " << run->Variable(r, "xpos").Int() << "," << run->Variable(r, "ypos").Int();
      }
    }
    EXPECT_GT(lit, 1);
    // The hero's square shows the hero's mark, the minimap set's tile 2, on top.
    const int32_t hx = run->Global("g_hero_x").Int() + sx, hy = run->Global("g_hero_y").Int() + sy;
    int32_t shown = 0, inked = 0;
    for (int32_t y = 0; y < 16; ++y) {
      for (int32_t x = 0; x < 16; ++x) {
        if (tile(2, x, y)[3] == 0) continue;
        ++inked;
        shown += same(tile(2, x, y), frame(85 + 16 * hx + x, 35 + 16 * hy + y)) ? 1 : 0;
      }
    }
    ASSERT_GT(inked, 10) << "the mark's pixels";
    EXPECT_GE(shown, inked - 2) << "the hero's mark";
    // Beside each legend label its swatch, the minimap's picture of that kind of room, one cell
    // left of the label and 3 pixels above its top.
    const struct {
      const char* label;
      int32_t row, column, tile, x, y;  // the minimap tile and its pixel that tells the kind
    } swatches[] = {{"Room", 0, 0, 10, 8, 8}, {"Door", 1, 0, 47, 1, 8}, {"Stairs", 2, 0, 15, 5, 10},
                    {"Shop", 0, 1, 4, 8, 8},  {"Chest", 1, 1, 5, 8, 9}, {"Enemy", 2, 1, 3, 8, 9}};
    for (const auto& w : swatches) {
      const uint8_t* want = tile(w.tile, w.x, w.y);
      const uint8_t* got = frame(255 + 41 + 59 * w.column - 15 + w.x, 157 + 16 * w.row - 3 + w.y);
      EXPECT_TRUE(same(got, want)) << w.label << "'s swatch: " << int(got[0]) << "," << int(got[1]) << "," << int(got[2])
                                   << " against " << int(want[0]) << "," << int(want[1]) << "," << int(want[2]);
    }
  }
};

TEST_F(MapInteractionRun, ATraderAsksAWebTakesStaminaAndTheLastStairsEndTheFloor) {
  StartOn(kLastFloor, false, kLastFloorLayout, kLastFloorRooms);
  ASSERT_FALSE(HasFatalFailure());
  // The hero carries the tutorial's food, what the trader wants.
  game_test::CallScript(game_test::ScriptNamed("inv_push"), {run->Global("g_character_class").Real() + 2, kTutorialFood});
  ASSERT_TRUE(run->Global("g_generation_from_file").Truth()) << "the test's layout";
  ASSERT_EQ(Type(2, 1).Real(), 9) << Types();
  ASSERT_EQ(Type(1, 0).Real(), 16);
  ASSERT_EQ(Type(2, 0).Real(), 32);

  ASSERT_TRUE(WalkTo(2, 1)) << "to the trader";
  EXPECT_EQ(BubbleText(), Text(903)) << "the trader asks for an item";
  EXPECT_TRUE(run->Global("g_map_trading").Truth());
  EXPECT_EQ(game_test::ArrayAt(game_test::ArrayAt(run->Global("g_e_inv"), 0), 0).Real(), 74) << "the empty offer";
  EXPECT_TRUE(ButtonShown(123)) << "its confirm button";
  // Nothing offered: the confirm button ends the trade, and the bubble says how one is made.
  ASSERT_TRUE(ClickButton(123));
  ASSERT_TRUE(Until([&] { return Says(kTextHowToTrade); }, 30)) << BubbleText();
  EXPECT_FALSE(run->Global("g_map_trading").Truth());
  for (int32_t frame = 0; frame < 240 && Control("speech_bubble_time").Real() > 0; ++frame) run->Frames(1);

  // Out and in again; the food the trader wants dragged from the bag into its slot and traded:
  // the bubble says to take the gold it lays in the slot, a click takes it into the purse, the
  // bubble closes and the map walks on.
  ASSERT_TRUE(WalkTo(1, 1));
  ASSERT_TRUE(WalkTo(2, 1)) << "back to the trader";
  ASSERT_TRUE(Until([&] { return ButtonShown(123); }, 60)) << "the offer again";
  run->Frames(30);
  CInstance* food = BagSlotOfKind(kKindFood);
  CInstance* slot = TradeSlotButton();
  ASSERT_NE(food, nullptr) << "the hero's food";
  ASSERT_NE(slot, nullptr);
  DragOnto(food, slot);
  ASSERT_NE(game_test::ArrayAt(game_test::ArrayAt(run->Global("g_e_inv"), 0), 0).Real(), 74) << "the food put up";
  const double gold = run->Global("g_gold").Real();
  ASSERT_TRUE(ClickButton(123));
  ASSERT_TRUE(Until([&] { return Says(kTextPaid); }, 60)) << BubbleText();
  run->Frames(20);
  EXPECT_EQ(game_test::ArrayAt(game_test::ArrayAt(run->Global("g_e_inv"), 0), 0).Real(), kCoins) << "the gold lies in the slot";
  const double paid = game_test::ArrayAt(game_test::ArrayAt(run->Global("g_e_inv"), 0), 8).Real();
  ASSERT_NE(slot = TradeSlotButton(), nullptr);
  ClickOn(slot);
  ASSERT_TRUE(Until([&] { return !run->Global("g_map_trading").Truth(); }, 60)) << "the trade ends once its gold is taken";
  EXPECT_EQ(run->Global("g_gold").Real(), gold + paid);
  for (int32_t frame = 0; frame < 120 && Control("speech_bubble_time").Real() > 0; ++frame) run->Frames(1);
  EXPECT_LE(Control("speech_bubble_time").Real(), 0) << "the bubble closed";

  const double stamina = game_test::ArrayAt(game_test::ArrayAt(run->Global("g_stat_value"), 4), 0).Real();
  ASSERT_GT(stamina, 0.5);
  ASSERT_TRUE(WalkTo(1, 0)) << "into the web";
  EXPECT_LT(game_test::ArrayAt(game_test::ArrayAt(run->Global("g_stat_value"), 4), 0).Real(), stamina);

  // The overview, as the map button opens it: 14 frames to unfold.
  ASSERT_TRUE(ClickButton(173));
  ASSERT_TRUE(CallBuiltin("instance_exists", {kObjMapUi}).Truth()) << "the overview opens";
  run->Frames(14);
  EXPECT_EQ(Field(CallBuiltin("instance_find", {kObjMapUi, 0}), "anim_time").Real(), 14);
  CheckTheOverview("overview.png");
  ASSERT_TRUE(ClickButton(173));
  for (int32_t frame = 0; frame < 30 && CallBuiltin("instance_exists", {kObjMapUi}).Truth(); ++frame) run->Frames(1);
  EXPECT_FALSE(CallBuiltin("instance_exists", {kObjMapUi}).Truth()) << "it folds up again";
  run->Frames(5);

  ASSERT_TRUE(Enter(2, 0)) << "onto the stairs, beside the web";
  // Alarm 6 runs on the entry's next step; from there the jingle at 50, the fade at 145, the
  // room after the floor at 195.
  int32_t jingle = -1, fade = -1, moved = -1;
  double fadeTime = Control("fade_time").Real();
  for (int32_t frame = 1; frame < 260 && run->Running() && moved < 0; ++frame) {
    run->Frames(1);
    if (jingle < 0 && run->Global("quest_completed").Truth()) jingle = frame;
    const double now = Control("fade_time").Real();
    if (fade < 0 && now > 0 && fadeTime <= 0) fade = frame;  // the screen starts to darken
    fadeTime = now;
    if (run->Room() == kTownRoom) moved = frame;
  }
  EXPECT_NEAR(jingle, 50, 2);
  EXPECT_NEAR(fade, 145, 2);
  EXPECT_NEAR(moved, 195, 2);
  EXPECT_TRUE(run->Global("boss_slain").Truth());
}

TEST_F(MapInteractionRun, BeforeTheStorysLastFloorTheStairsAskToDescend) {
  StartOn(kChapterThree, false, kLastFloorLayout, kLastFloorRooms);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(Type(2, 0).Real(), 32) << Types();
  ASSERT_TRUE(WalkTo(2, 0)) << "to the stairs";
  EXPECT_EQ(BubbleText(), Text(1012));
  EXPECT_TRUE(ButtonShown(495)) << "the descend button";
  EXPECT_TRUE(ButtonShown(496)) << "and the close button";
  run->Frames(60);
  EXPECT_FALSE(run->Global("quest_completed").Truth()) << "the floor goes on";
  EXPECT_EQ(run->Room(), kMapRoom);
}

// The switch lowers the raised drawbridge, the hero crosses it into a whirlpool, and 60 frames
// later he stands at its partner; his spin ends 40 frames after that.
TEST_F(MapInteractionRun, TheSwitchLowersTheDrawbridgeAndAWhirlpoolCarriesTheHeroToItsPartner) {
  StartOn(kChapterThree, false, kSwitchFloorLayout, kSwitchFloorRooms);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(run->Global("g_generation_from_file").Truth()) << "the test's layout";
  ASSERT_EQ(Type(1, 0).Real(), 22) << Types();
  ASSERT_EQ(Type(2, 0).Real(), 20);
  ASSERT_EQ(Type(0, 2).Real(), 20);
  const std::vector<CInstance*> bridges = Drawbridges();
  ASSERT_FALSE(bridges.empty()) << "the drawbridge between (1, 1) and (2, 1)";
  for (CInstance* d : bridges) EXPECT_FALSE(run->Variable(d, "open").Truth()) << "raised";

  ASSERT_TRUE(WalkTo(1, 0)) << "onto the switch";
  for (CInstance* d : bridges) EXPECT_TRUE(run->Variable(d, "open").Truth()) << "lowered";
  EXPECT_TRUE(Says(5818)) << "the switch's hint, the first time";
  ASSERT_TRUE(WalkTo(1, 1)) << "the hint's bubble goes as the hero walks on";
  EXPECT_FALSE(Says(5818));
  ASSERT_TRUE(WalkTo(1, 0)) << "the switch again";
  for (CInstance* d : bridges) EXPECT_FALSE(run->Variable(d, "open").Truth()) << "raised again";
  EXPECT_FALSE(Says(5818)) << "the hint comes once";
  ASSERT_TRUE(WalkTo(1, 1));
  EXPECT_FALSE(Enter(2, 1)) << "the raised drawbridge bars the way";
  ASSERT_TRUE(WalkTo(1, 0)) << "and once more";
  for (CInstance* d : bridges) EXPECT_TRUE(run->Variable(d, "open").Truth()) << "lowered";

  ASSERT_TRUE(WalkTo(1, 1));
  ASSERT_TRUE(Enter(2, 1)) << "across the lowered drawbridge";
  run->Frames(30);
  // The hero dives into the whirlpool: his figure leaves the screen; the spin that carries him
  // shows at the paired whirlpool, and his figure there once it lands.
  ASSERT_TRUE(Click(2, 0));
  ASSERT_TRUE(Until([&] { return screen::HeroFigureSeen(*run) == nullptr; }, 120)) << "into the whirlpool";
  EXPECT_TRUE(HeroAtInTheGame(2, 0)) << "the game's cell: the whirlpool";
  int32_t arrived = -1, stopped = -1;
  for (int32_t frame = 1; frame < 200 && stopped < 0; ++frame) {
    run->Frames(1);
    if (arrived < 0 && !run->Instances(kObjSpin).empty()) arrived = frame;
    if (arrived > 0 && HeroAt(0, 2)) stopped = frame;
  }
  EXPECT_TRUE(HeroAtInTheGame(0, 2)) << "the game's cell: the paired whirlpool";
  EXPECT_FALSE(run->Variable(Controller(), "spinning").Truth()) << "the game's spin is over";
  EXPECT_NEAR(arrived, 60, 2) << "at the paired whirlpool";
  EXPECT_NEAR(stopped - arrived, 40, 2) << "the spin lands";
}

// The bunker's lock, by the mouse: a check with the wheels at rest is refused and the bubble
// offers the lock again; its arrows then turn each wheel to a word of the combination, and the
// check opens the bunker.
TEST_F(MapInteractionRun, TheBunkersLockRefusesAWrongGuessAndOpensToItsWordsTurnedByTheArrows) {
  StartOn(kChapterThree, false, kSwitchFloorLayout, kSwitchFloorRooms);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(Type(0, 1).Real(), 10) << Types();
  const Value password = run->Global("g_bunker_password");
  ASSERT_EQ(CallBuiltin("array_length", {password}).Real(), 3);

  ASSERT_TRUE(WalkTo(0, 1)) << "into the bunker's room";
  ASSERT_TRUE(LockShown());
  CInstance* shownBunker = screen::StructureIn(*run, screen::RoomAt(*run, screen::HeroCell(*run)), kStructureBunker);
  ASSERT_NE(shownBunker, nullptr) << "the bunker stands in the hero's room";
  const Value bunker = shownBunker->id;
  ASSERT_TRUE(ClickButton(124)) << "the check, every wheel on the first word";
  for (int32_t frame = 0; frame < 60 && Field(bunker, "attempts").Real() == 3; ++frame) run->Frames(1);
  EXPECT_EQ(Field(bunker, "attempts").Real(), 2) << "a try lost";
  EXPECT_FALSE(Field(bunker, "cleared").Truth());
  EXPECT_EQ(BubbleText(), Text(962)) << "the tries left";
  EXPECT_EQ(run->Instances(kObjWheel).size(), 0u) << "the lock went with its bubble";

  ASSERT_TRUE(ClickButton(180)) << "the lock again";
  ASSERT_TRUE(LockShown());
  for (int32_t column = 0; column < 3; ++column) {
    const int32_t word = game_test::ArrayAt(password, column).Int();
    // The shorter way round: up to the word, or down past the first.
    const int32_t words = int32_t(run->Variable(WheelOf(column), "max_icon").Real()) + 1;
    const bool down = word > words / 2;
    for (int32_t clicks = down ? words - word : word; clicks > 0; --clicks) ASSERT_TRUE(ClickArrow(column, down));
    EXPECT_EQ(run->Variable(WheelOf(column), "icon").Real(), word) << "column " << column;
  }
  ASSERT_TRUE(ClickButton(124)) << "the check";
  for (int32_t frame = 0; frame < 60 && !Field(bunker, "open").Truth(); ++frame) run->Frames(1);
  EXPECT_TRUE(Field(bunker, "open").Truth()) << "the bunker opens";
  EXPECT_TRUE(Field(bunker, "cleared").Truth());
  EXPECT_EQ(Field(bunker, "attempts").Real(), 2);
  EXPECT_TRUE(run->Global("g_map_trading").Truth()) << "its reward in the trade slot";
  EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
}

// In a real window: the overview over the test's floor, opened by the map button.
TEST_F(MapInteractionRun, TheOverviewShowsTheLitRoomsInAWindowOnADisplay) {
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  StartOn(kLastFloor, false, kLastFloorLayout, kLastFloorRooms);
  ASSERT_FALSE(HasFatalFailure());
  // The bar's toggle shows the bottom bar with its map button.
  ASSERT_TRUE(ClickButton(120));
  for (int32_t frame = 0; frame < 60 && !screen::BottomBarShown(*run); ++frame) run->Frames(1);
  ASSERT_TRUE(run->Global("g_bottom_bar_visible").Truth()) << "the bar is up";
  run->Frames(20);
  ASSERT_TRUE(ClickButton(173));
  ASSERT_TRUE(CallBuiltin("instance_exists", {kObjMapUi}).Truth()) << "the overview opens";
  run->Frames(14);
  CheckTheOverview("window_overview.png");
}

// Each kind the random floors never place answers the hero's entry: the light lights a room it
// is not joined to, the dialogue structure starts its cell's conversation, the breakable object
// asks nothing, the volcano at its first stage burns the hero, the witch's building opens its
// window and the choice fight starts a battle that offers a choice.
TEST_F(MapInteractionRun, TheKindsNoRandomFloorPlacesAnswerTheHerosEntry) {
  StartOn(kChapterThree, false, kKindsFloorLayout, kKindsFloorRooms);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(Type(0, 2).Real(), 35) << Types();
  ASSERT_EQ(Type(1, 1).Real(), 36);
  ASSERT_EQ(Type(2, 1).Real(), 28);
  ASSERT_EQ(Type(2, 2).Real(), 23);
  ASSERT_EQ(Type(1, 3).Real(), 2);
  ASSERT_EQ(Type(2, 3).Real(), 29);
  run->LogInsteadOf<"dialog_create">();
  run->LogInsteadOf<"toggle_building">();
  run->LogInsteadOf<"deal_damage">();
  const size_t mark = run->Calls().size();

  ASSERT_FALSE(Field(RoomAt(0, 1), "lit").Truth()) << "no passage joins it to the hero's rooms";
  ASSERT_TRUE(Enter(0, 2)) << "into the light";
  EXPECT_TRUE(Field(RoomAt(0, 1), "lit").Truth()) << "the light lights the room beside it";
  ASSERT_TRUE(Enter(1, 2));
  ASSERT_TRUE(Enter(1, 1)) << "into the dialogue";
  EXPECT_EQ(CallsOf("dialog_create", mark), std::vector<std::string>{"55"});
  ASSERT_TRUE(Enter(2, 1)) << "into the breakable object's room";
  run->Frames(30);
  EXPECT_LE(Control("speech_bubble_time").Real(), 0) << "it asks nothing";
  ASSERT_TRUE(Enter(1, 1)) << "the dialogue, spoken, stays quiet";
  EXPECT_EQ(CallsOf("dialog_create", mark).size(), 1u);
  ASSERT_TRUE(Enter(1, 2));
  ASSERT_TRUE(CallsOf("deal_damage", mark).empty());
  ASSERT_TRUE(Enter(2, 2)) << "into the volcano";
  ASSERT_EQ(Field(game_test::CallScript(game_test::ScriptNamed("find_current_room"), {23, 2, 2}), "volcano_stage").Real(), 1) << "its stage as the hero came";
  EXPECT_EQ(CallsOf("deal_damage", mark), std::vector<std::string>{"0,1"});
  ASSERT_TRUE(Enter(1, 2));
  ASSERT_TRUE(Enter(1, 3)) << "into the witch's building";
  EXPECT_EQ(CallsOf("toggle_building", mark), std::vector<std::string>{"2"});
  ASSERT_TRUE(Click(2, 3)) << "into the choice fight";
  ASSERT_TRUE(Until([&] { return Control("shutters_room").Real() == 4; }, 120)) << "the battle's shutters close";
  EXPECT_TRUE(run->Global("challenge").Truth());
  EXPECT_TRUE(run->Global("choice").Truth()) << "three rewards to choose from";
}

TEST_F(MapInteractionRun, AChallengeFightStartsABattleWithoutAnEnemyOfItsOwn) {
  StartOn(kChapterThree, false, kChallengeFloorLayout, kChallengeFloorRooms);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(Type(1, 0).Real(), 6) << Types();
  ASSERT_TRUE(Click(1, 0));
  ASSERT_TRUE(Until([&] { return Control("shutters_room").Real() == 4; }, 120)) << "the battle's shutters close";
  EXPECT_TRUE(run->Global("challenge").Truth());
  EXPECT_FALSE(run->Global("choice").Truth());
  EXPECT_EQ(std::string(game_test::ArrayAt(run->Global("g_character_name"), 1).Text()), "") << "no opponent of its own";
}


// Each house of a floor (the shop, the inn, the bank, the smithy), entered by a click: its window
// is headed by the house's name as the town's windows are, and its Close stands inside the
// window's frame, where a click closes it.
TEST_F(MapInteractionRun, AFloorsHouseIsHeadedByItsNameAndClosesFromInsideItsFrame) {
  const struct {
    const char* what;
    const char* layout;  // the house (1, 0) between the hero and the stairs
    int32_t window;      // its room type and window number
  } kHouses[] = {
      {"shop", kShopFloorLayout, 3},
      {"inn", "0\n@TE\n#\n───\n", 0},
      {"bank", "0\n@SE\n#\n───\n", 1},
      {"smithy", "0\n@BE\n#\n───\n", 4},
  };
  for (const auto& h : kHouses) {
    SCOPED_TRACE(h.what);
    run.reset();  // each house on a game of its own
    StartOn(kChapterThree, false, h.layout, kChallengeFloorRooms, true);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(Type(1, 0).Real(), h.window) << Types();
    ASSERT_TRUE(Enter(1, 0));
    run->Frames(30);  // the window has grown to its size
    ASSERT_EQ(run->Global("g_town_window").Real(), h.window) << "the house's window";
    const std::string png = std::string("room_floor ") + h.what + ".png";
    ASSERT_TRUE(run->WriteFramePng((dir / png).string()));
    if (const char* screens = std::getenv("KV_SCREENS")) {
      fs::copy_file(dir / png, fs::path(screens) / png, fs::copy_options::overwrite_existing);
    }
    const std::string name = game_test::ArrayAt(run->Global("g_building_name"), h.window).Text();
    bool headed = false;
    for (const game_test::RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) headed = headed || d.text == name;
    EXPECT_TRUE(headed) << "the window's heading \"" << name << "\" drawn";
    CInstance* town = run->Instances(1).at(0);
    const double viewY = CallBuiltin("camera_get_view_y", {run->Variable(Controller(), "camera")}).Real();
    const double viewX = CallBuiltin("camera_get_view_x", {run->Variable(Controller(), "camera")}).Real();
    const double left = viewX + run->Variable(town, "building_bg_x").Real();
    const double top = viewY + run->Variable(town, "building_bg_y").Real();
    const double right = left + run->Variable(town, "building_bg_width").Real();
    const double bottom = top + run->Variable(town, "building_bg_height").Real();
    CInstance* close = nullptr;
    for (CInstance* b : run->Instances(kObjBtn)) {
      if (run->Variable(b, "type").Real() == 129) close = b;
    }
    ASSERT_NE(close, nullptr) << "the window's close button";
    EXPECT_GE(run->Variable(close, "bbox_top").Real(), top) << "Close below the window's top";
    EXPECT_LE(run->Variable(close, "bbox_bottom").Real(), bottom) << "Close above the window's bottom edge";
    EXPECT_GE(run->Variable(close, "bbox_left").Real(), left);
    EXPECT_LE(run->Variable(close, "bbox_right").Real(), right);
    ASSERT_TRUE(ClickButton(129));
    for (int32_t frame = 0; frame < 120 && run->Global("g_town_window").Real() != -1; ++frame) run->Frames(1);
    EXPECT_EQ(run->Global("g_town_window").Real(), -1) << "closed by its button";
    EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
  }
}

// Each room of the floor entered by a click from the corridor, and what its handler shows: the
// speech bubble with the room's question and its button (the fishing spot's cast, the clam's and
// the traders' offers, the geologist's, the loose item's), or the window of the map's house (the
// inn's rest, the bank's row, the smith's two lessons) with its close button, closed again by it.
TEST_F(MapInteractionRun, EachKindOfRoomAnswersTheHerosEntryOnScreen) {
  StartOn(kOasisFloor, false, kRoomKindsLayout, kRoomKindsRooms, true);
  ASSERT_FALSE(HasFatalFailure());
  const struct {
    const char* what;
    int32_t x, y, type;
    int32_t bubble;   // the bubble's text, or -1 for a house's window
    int32_t button;   // the bubble's button (-1 none), or the house's window number
    int32_t close;    // the button that answers the bubble with nothing done (-1: it closes by itself)
  } kRooms[] = {
      {"fishing spot", 0, 0, 18, 929, 147, 146}, {"clam", 0, 1, 19, 931, 148, 148},
      {"geologist", 0, 2, 24, 934, 150, 150},    {"loose item", 0, 3, 25, 936, -1, -1},
      {"trader 12", 0, 4, 12, 906, 135, 135},    {"trader 13", 2, 0, 13, 907, 136, 136},
      {"inn", 2, 1, 0, -1, 0, -1},               {"bank", 2, 2, 1, -1, 1, -1},
      {"smithy", 2, 3, 4, -1, 4, -1},
  };
  for (const auto& r : kRooms) {
    SCOPED_TRACE(r.what);
    ASSERT_EQ(Type(r.x, r.y).Real(), r.type) << Types();
    if (!(screen::HeroCell(*run) == screen::Cell{1, r.y})) ASSERT_TRUE(WalkTo(1, r.y)) << "along the corridor";
    ASSERT_TRUE(Enter(r.x, r.y)) << (run->ScriptErrors().empty() ? "" : run->ScriptErrors().front());
    run->Frames(30);  // the bubble or the window opens
    const std::string png = std::string("room_") + r.what + ".png";
    ASSERT_TRUE(run->WriteFramePng((dir / png).string()));
    if (const char* screens = std::getenv("KV_SCREENS")) fs::copy_file(dir / png, fs::path(screens) / png, fs::copy_options::overwrite_existing);
    if (r.bubble >= 0) {
      EXPECT_TRUE(Says(r.bubble)) << "the bubble reads \"" << BubbleText() << "\"";
      bool drawn = false;  // the bubble's words on the frame
      for (const game_test::RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
        drawn = drawn || (!d.text.empty() && Text(r.bubble).find(d.text.substr(0, 8)) == 0);
      }
      EXPECT_TRUE(drawn) << "its words drawn";
      if (r.button >= 0) EXPECT_TRUE(ButtonShown(r.button)) << "its button";
      if (r.close >= 0) ASSERT_TRUE(ClickButton(r.close));
      if (r.type == 25) {  // the loose item: taken by a click on its slot, into the bag
        CInstance* slot = nullptr;
        for (CInstance* b : run->Instances(90)) {
          if (run->Variable(b, "alignment").Real() == 1 && run->Variable(b, "type").Real() == 0) slot = b;
        }
        ASSERT_NE(slot, nullptr) << "the item's slot";
        const double item = run->Variable(slot, "ind").Real();
        const int32_t x = (run->Variable(slot, "bbox_left").Int() + run->Variable(slot, "bbox_right").Int()) / 2;
        const int32_t y = (run->Variable(slot, "bbox_top").Int() + run->Variable(slot, "bbox_bottom").Int()) / 2;
        for (int32_t click = 0; click < 2; ++click) {
          run->MouseMove(x, y);
          run->Frames(12);
          run->MousePress();
          run->Frames(1);
          run->MouseRelease();
          run->Frames(20);
        }
        EXPECT_GT(game_test::CallScript(game_test::ScriptNamed("inv_count"), {item}).Real(), 0) << "item " << item << " in the bag";
      }
      for (int32_t frame = 0; frame < 240 && Control("speech_bubble_time").Real() > 0; ++frame) run->Frames(1);
    } else {
      EXPECT_EQ(run->Global("g_town_window").Real(), r.button) << "the house's window";
      EXPECT_TRUE(ButtonShown(129)) << "the window's close button";
      ASSERT_TRUE(ClickButton(129));
      for (int32_t frame = 0; frame < 120 && run->Global("g_town_window").Real() != -1; ++frame) run->Frames(1);
      EXPECT_EQ(run->Global("g_town_window").Real(), -1) << "closed by its button";
    }
    ASSERT_TRUE(Enter(1, r.y)) << "back to the corridor";
    run->Frames(30);
  }
}
}  // namespace
