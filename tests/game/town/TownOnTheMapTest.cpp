// The same windows on the dungeon map: the map's frames of the windows, the map trader's one
// item, the window drawn into its surface and shown scaled about the view's centre.
#include <string>
#include <vector>

#include "tests/game/town/TownTestSupport.h"

void ksl_Object_obj_town_Other_10(KVObjectBase* self, KVObjectBase* other);

namespace town_test {
namespace {

constexpr int32_t kElevator = 5;

class TownOnTheMap : public TownRun {
 protected:
  void SetUp() override {
    TownRun::SetUp();
    if (!run || HasFatalFailure()) return;
    run->LogInsteadOf<"generate_floor">();  // the floor itself is the map's
    town = MakeTown();
    run->EnterRoom(kRoomMap);
    ASSERT_EQ(run->Room(), kRoomMap);
  }
  Value town;
};

TEST_F(TownOnTheMap, TheMapsWindowsAreTallerAndHigher) {
  Call("inv_init", {kTradeContainer});
  for (int32_t item : {1, 2, 3}) Call("inv_push", {kTradeContainer, item});
  const struct {
    int32_t window;
    double height, y;
  } kCases[] = {{kBank, 35 + 12, 100}, {kRest, 53 + 12, 90},  // a house's with its Close's row
                {kShop, 94 + 12, 58},
                {kElevator, 94 + 12 + 5, 75}};
  for (const auto& c : kCases) {
    run->SetGlobal("g_town_window", c.window);
    ksl_Object_obj_town_Other_10(AsObject(town), AsObject(town));
    EXPECT_EQ(Field(town, "building_bg_height").Real(), c.height) << c.window;
    EXPECT_EQ(Field(town, "building_bg_y").Real(), c.y) << c.window;
  }
}

TEST_F(TownOnTheMap, TheMapsTraderOffersItsOneItemWithoutAQuestBoard) {
  Call("toggle_building", {kElevator});
  EXPECT_EQ(Global("g_town_window").Real(), kElevator);
  EXPECT_EQ(Contents(kTradeContainer), std::vector<double>{79});
  for (CInstance* b : run->Instances(84)) EXPECT_NE(run->Variable(b, "type").Real(), 144) << "no quest box on the map";
  // Its height fits its one row: 35, less 8 for a short description, and 10 more on the map.
  const std::string description = At(At(Global("g_e_inv"), 0), 3).Text();
  EXPECT_EQ(Field(town, "building_bg_height").Real(), 35 - (description.size() <= 20 ? 8 : 0) + 10) << description;
  // The window is drawn into its surface and shown at the scale its opening has reached.
  SetField(town, "appear_time", 0.5);
  SetField(town, "appear_inc", 1);
  run->Frames(1);
  EXPECT_TRUE(game_test::CallBuiltin("surface_exists", {Field(town, "surf")}).Truth());
}

}  // namespace
}  // namespace town_test
