// The floor overview board's cells, made by the test as a screen would make them (placed 32
// across and 18 down, their squares and boxes set): the links to the cells beside them, the box's colour
// and connectors, the hero's cell, entering a cell (its square's room starts; the step sound and
// the border only when given; C starts no challenge outside a development build).
#include "tests/game/map/MapDrawSupport.h"
#include "tests/game/map/MapPlaySupport.h"

namespace floor_test {
namespace {

constexpr int32_t kCell = 94;
constexpr int32_t kBox = 247;

class OverviewCells : public MapPlay {
 protected:
  Value Cell(int32_t column, int32_t row) {
    const Value c = Make(kCell, 40 + column * 32, 20 + row * 18);
    Set(c, "xpos", column);
    Set(c, "ypos", row);
    Set(c, "mask_index", kBox);  // the box's size as its collision box
    return c;
  }
  std::vector<int32_t> BoxFrames(const Value& cell, uint32_t* colour = nullptr) {
    std::vector<int32_t> frames;
    for (const DrawRecord& r : DrawEventOf(*run, cell, 0)) {
      if (r.sprite != kBox) continue;
      frames.push_back(r.frame);
      if (colour != nullptr) *colour = r.colour;
    }
    return frames;
  }
};

TEST_F(OverviewCells, ACellLinksTheCellsBesideItAndStartsWithNoBorderAndNoSound) {
  const Value middle = Cell(4, 4), left = Cell(3, 4), right = Cell(5, 4), up = Cell(4, 3), far = Cell(6, 4);
  Raise(middle, 2);
  EXPECT_EQ(ListOf(Get(middle, "neighbours")), (std::vector<double>{left.Real(), right.Real(), up.Real()}))
      << "left, right, up; none below, none two away";
  (void)far;
  EXPECT_EQ(Get(middle, "spr_room_border").Real(), -1);
  EXPECT_EQ(Get(middle, "snd_map_step").Real(), -1);
  EXPECT_TRUE(Get(middle, "locked").Truth());
  EXPECT_EQ(Get(middle, "mouseover_time").Real(), 8);
}

TEST_F(OverviewCells, TheBoxIsColouredByItsRoomWhiteOnTheHerosSquareWithConnectorsInsideTheGrid) {
  SetHero(0, 0);
  SetGrid("g_rooms", 7, 2, 1);
  SetGrid("g_rooms", 8, 3, 1);
  SetGrid("g_types", 8, 2, 30);
  const Value edge = Cell(8, 2);
  uint32_t colour = 0;
  EXPECT_EQ(BoxFrames(edge, &colour), (std::vector<int32_t>{4, 1, 2})) << "its box, left and down; no column 9";
  EXPECT_EQ(colour, uint32_t(run->Global("g_cc_red").Real())) << "an enemy's room";
  run->SetGlobal("g_show_distance", true);
  SetHero(8, 2);
  bool number = false;
  for (const DrawRecord& r : DrawEventOf(*run, edge, 0)) {
    number |= r.text != nullptr;
    if (r.sprite == kBox) colour = r.colour;
  }
  EXPECT_FALSE(number) << "no distance on the hero's square";
  EXPECT_EQ(colour, uint32_t(run->Global("g_cc_white").Real()));
  SetGrid("g_fog", 8, 2, true);
  run->SetGlobal("g_show_fog", true);
  EXPECT_TRUE(DrawEventOf(*run, edge, 0).empty()) << "fogged outside the town";
  run->SetGlobal("g_show_distance", false);
  // On the path without a border picture: nothing but the connectors.
  SetGrid("g_fog", 8, 2, false);
  Set(edge, "in_path", true);
  EXPECT_EQ(BoxFrames(edge), (std::vector<int32_t>{1, 2}));
}

TEST_F(OverviewCells, EnteringACellMovesTheHeroAndStartsTheRoomOfItsSquare) {
  run->LogInsteadOf<"activate_cell">();
  const Value room = Node(2, 3);
  const Value cell = Cell(2, 3);
  Set(cell, "food_cost", 2);
  run->SetGlobal("g_food", 5);
  run->SetGlobal("challenge", false);
  run->SetGlobal("g_debug_enabled", false);
  run->KeyPress('C');
  run->Frames(1);
  Mark();
  Raise(cell, 0);
  EXPECT_EQ(run->Global("g_hero_x").Real(), 2);
  EXPECT_EQ(run->Global("g_hero_y").Real(), 3);
  EXPECT_EQ(run->Global("g_food").Real(), 7);
  EXPECT_EQ(Logged({"activate_cell", "sound_play"}), (std::vector<std::string>{"activate_cell(" + game_test::ValueText(room) + ")"}))
      << "the square's room, and no step sound when none is given";
  EXPECT_FALSE(run->Global("challenge").Truth()) << "C is a development key";
  run->SetGlobal("g_debug_enabled", true);
  Raise(cell, 0);
  EXPECT_TRUE(run->Global("challenge").Truth());
  run->KeyRelease('C');
  run->SetGlobal("g_debug_enabled", false);
}

}  // namespace
}  // namespace floor_test
