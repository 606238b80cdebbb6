// The map's small shared answers: which structure stands in a cell (the hero's or one given),
// whether the current room shows the hero's map, the per-map flags' reset, and the fog lifting
// from the hero's cell and the neighbours that exist.
#include "tests/game/map/MapPlaySupport.h"

KV_VARIABLE(id);

namespace floor_test {
namespace {

// The map structures in the order a per-instance block visits them.
std::vector<double> g_order;
KV_LAMBDA(StructureOrder) {
  g_order.clear();
  ksl.With(54, [&] { g_order.push_back(ksl.self[v_id].Get().Real()); });
  return ksl::Value();
}

class MapQueries : public MapPlay {
 protected:
  // Of the instances, the one a per-instance block visits first.
  static Value FirstVisited(std::initializer_list<Value> instances) {
    game_test::CallScript(StructureOrder, {});
    for (double id : g_order) {
      for (const Value& i : instances) {
        if (i.Real() == id) return i;
      }
    }
    return -1;
  }
};

TEST_F(MapQueries, FindCurrentRoomAnswersTheFirstStructureOfTheCellInItsFourForms) {
  const Value here = Node(2, 3), there = Node(4, 1);
  const Value spot = Structure(33, here);
  const Value enemy = Structure(30, here);
  const Value second = Structure(30, here);
  const Value bunker = Structure(10, there);
  SetHero(2, 3);
  const struct {
    std::vector<Value> arguments;
    Value expected;
    const char* what;
  } kCases[] = {
      {{}, FirstVisited({spot, enemy, second}), "no argument: the first of any type, the hero spot too"},
      {{30}, FirstVisited({enemy, second}), "the first of the type, in instance order"},
      {{10}, -1, "none of the type in the hero's cell"},
      {{10, 4}, -1, "two arguments: the second is ignored"},
      {{10, 4, 1}, bunker, "a cell given"},
      {{30, 4, 1}, -1, "a cell given without the type"},
  };
  for (const auto& c : kCases) {
    Value answer;
    switch (c.arguments.size()) {
      case 0: answer = Script("find_current_room", {}); break;
      case 1: answer = Script("find_current_room", {c.arguments[0]}); break;
      case 2: answer = Script("find_current_room", {c.arguments[0], c.arguments[1]}); break;
      default: answer = Script("find_current_room", {c.arguments[0], c.arguments[1], c.arguments[2]}); break;
    }
    EXPECT_EQ(answer.Real(), c.expected.Real()) << c.what;
  }
  const Value first = FirstVisited({enemy, second});
  CallBuiltin("instance_destroy", {first});
  EXPECT_EQ(Script("find_current_room", {30}).Real(), (first == enemy ? second : enemy).Real())
      << "a destroyed structure is not found";
}

TEST_F(MapQueries, OnMapHoldsInTheMapAndTheTownOnly) {
  EXPECT_EQ(Script("on_map", {}).Real(), 1);
  for (const auto& [room, expected] : {std::pair{2, 1}, {4, 0}, {5, 0}}) {
    run->EnterRoom(room);
    EXPECT_EQ(Call("on_map", {}).Real(), expected) << "room " << room;
  }
}

TEST_F(MapQueries, InitMapGlobalsResetsTheTenFlags) {
  const char* const kFlags[] = {"blacksmith", "shop", "shrine", "tavern", "witch",
                                "bank", "boss", "challenge", "choice", "smoke_bomb_used"};
  for (const char* flag : kFlags) run->SetGlobal(flag, true);
  Call("init_map_globals", {});
  for (const char* flag : kFlags) EXPECT_FALSE(run->Global(flag).Truth()) << flag;
}

TEST_F(MapQueries, TheFogLiftsFromTheHerosCellAndItsExistingNeighboursOnly) {
  const struct {
    int32_t hx, hy;
    std::vector<std::pair<int32_t, int32_t>> cells;  // on the floor besides the hero's
    std::vector<std::pair<int32_t, int32_t>> revealed, fogged;
  } kCases[] = {
      {0, 0, {{1, 0}, {0, 1}, {1, 1}}, {{0, 0}, {1, 0}, {0, 1}}, {{1, 1}}},  // the corner: no negative index
      {8, 4, {{7, 4}}, {{8, 4}, {7, 4}}, {{8, 3}, {8, 5}}},                // the edge: index 9 never written
      {4, 4, {{4, 3}, {5, 5}}, {{4, 4}, {4, 3}}, {{3, 4}, {5, 4}, {4, 5}, {5, 5}}},  // -1 neighbours keep their fog
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "hero at " << c.hx << "," << c.hy);
    run->SetGlobal("g_rooms", Grid(-1));
    run->SetGlobal("g_fog", Grid(true));
    for (const auto& [x, y] : c.cells) SetGrid("g_rooms", x, y, 2);
    SetHero(c.hx, c.hy);
    Call("update_fog", {});
    for (const auto& [x, y] : c.revealed) EXPECT_FALSE(Fogged(x, y)) << x << "," << y;
    for (const auto& [x, y] : c.fogged) EXPECT_TRUE(Fogged(x, y)) << x << "," << y;
  }
  SetHero(4, 3);
  Call("update_fog", {});
  EXPECT_FALSE(Fogged(4, 4)) << "a revealed cell stays revealed";
}

TEST_F(MapQueries, EveryFloorStartLaysTheFogOverAllItsCells) {
  run->SetGlobal("g_fog", Grid(false));
  Generate();
  for (int32_t x = 0; x < 9; ++x) {
    for (int32_t y = 0; y < 9; ++y) EXPECT_TRUE(Fogged(x, y)) << x << "," << y;
  }
}

}  // namespace
}  // namespace floor_test
