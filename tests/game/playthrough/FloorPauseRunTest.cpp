// The bottom bar's Pause on the first floor of the first quest, clicked as a player clicks it:
// the pause menu opens over the still floor with its captions, and Resume closes it again. In the
// fight a stat icon shows its tooltip under the pointer; after it the bar's item slot shows its
// item's panel, and Save and quit keeps the floor's structures (each enemy saved with its state).
#include <algorithm>
#include <string>

#include "tests/game/playthrough/CampaignRoad.h"
#include "tests/support/FileBytes.h"

namespace playthrough {
namespace {

constexpr int32_t kBtnPause = 121;
constexpr int32_t kPagePause = 203;
constexpr int32_t kClosing = 8;
constexpr const char* kSaveAndQuit = "Save and quit";

class CampaignRoadFloorPause : public CampaignRoad {
 protected:
  bool MenuOpen() const { return !run->Instances(kObjIngameMenu).empty(); }
  bool OnTheFloor() const {
    return run->Room() == kRoomMap && FloorBuilt() && !Talking() && !HeroOnHisWay();
  }
  // The bar's Pause clicked where it shows: the menu's main page over the still floor, its
  // captions in the kept frame; Resume closes it and the floor goes on.
  void PauseAndResume(const std::string& where) {
    ASSERT_TRUE(player->Until(where.c_str(), [&] { return OnTheFloor(); }, 600));
    player->Wait(60);
    ASSERT_NE(ButtonOfType(kBtnPause), nullptr) << "the bar's Pause on the floor";
    ASSERT_TRUE(player->Click("Pause"));
    player->Screen("pause menu " + where, shows::PausePage(*run, shows::kPauseMain, "the pause menu"));
    ASSERT_TRUE(player->Until("the pause menu's buttons", [&] {
      SeenButton b;
      return MenuOpen() && player->FindButton(kResume, &b);
    }, 120)) << player->Captions();
    EXPECT_EQ(run->Global("g_menu_current").Real(), kPagePause);
    EXPECT_TRUE(run->Global("g_paused").Truth()) << "the floor stands still";
    player->Wait(12);
    const Picture paused = player->Keep("floor_pause_" + std::to_string(++pauses));
    for (const char* caption : {kOptions, kSaveAndQuit, kResume}) EXPECT_TRUE(player->Sees(caption)) << player->Captions();
    EXPECT_GT(paused.Colours(188, 85, 370, 194), 4u) << "the panel and its captions";

    ASSERT_TRUE(player->Click(kResume));
    ASSERT_TRUE(player->Until("the menu closed", [&] { return !MenuOpen(); }, 60));
    player->Wait(kClosing);
    EXPECT_FALSE(run->Global("g_paused").Truth());
    EXPECT_EQ(run->Room(), kRoomMap);
  }
  // Pixels that differ between two kept frames inside a rectangle of the 480 x 270 view.
  static int32_t Changed(const Picture& a, const Picture& b, double left, double top, double right, double bottom) {
    if (a.width != b.width || a.height != b.height || a.width == 0) return 0;
    const double sx = a.width / 480.0, sy = a.height / 270.0;
    int32_t n = 0;
    for (int y = std::max(0, int(top * sy)); y < std::min(a.height, int(bottom * sy)); ++y) {
      for (int x = std::max(0, int(left * sx)); x < std::min(a.width, int(right * sx)); ++x) {
        const size_t i = (size_t(y) * size_t(a.width) + size_t(x)) * 4;
        n += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2] ? 1 : 0;
      }
    }
    return n;
  }
  // The pointer rests on the first slot of the bar that holds an item: its panel names it.
  void ItemPanelUnderThePointer() {
    constexpr int32_t kObjInvBtn = 90;
    const int32_t hero = run->Global("g_character_class").Int();
    for (CInstance* slot : run->Instances(kObjInvBtn)) {
      const int32_t container = run->Variable(slot, "alignment").Int();
      if ((container != hero + 2 && container != hero + 6) || !run->Variable(slot, "visible").Truth()) continue;
      const ksl::Value inv = game_test::CallScript(game_test::ScriptNamed("get_inv"), {container}, nullptr);
      const ksl::Value item = game_test::ArrayAt(inv, run->Variable(slot, "type").Int());
      const std::string name = game_test::ArrayAt(item, 1).Text();
      if (game_test::ArrayAt(item, 0).Real() == 0 || name.empty()) continue;
      const auto [x, y] = MiddleOf(*run, slot);
      // What the floor's own motion changes there in 30 frames, then what the pointer's rest adds.
      const Picture still = player->Keep("floor_before_item_panel");
      player->Wait(30);
      const Picture before = player->Keep("floor_before_item_panel_2");
      run->MouseMove(int32_t(x), int32_t(y));
      player->Screen("the item panel of " + name, shows::Tooltip());
      player->Wait(30);
      const Picture panel = player->Keep("floor_item_panel");
      // The slot's place in the view the pictures show.
      const ksl::Value camera = game_test::CallBuiltin("view_get_camera", {0});
      const double vx = x - game_test::CallBuiltin("camera_get_view_x", {camera}).Real();
      const double vy = y - game_test::CallBuiltin("camera_get_view_y", {camera}).Real();
      const int32_t motion = Changed(still, before, vx - 80, vy - 70, vx + 80, vy - 6);
      EXPECT_GT(Changed(before, panel, vx - 80, vy - 70, vx + 80, vy - 6), motion + 400) << "the panel above " << name << "'s slot";
      run->MouseMove(240, 60);
      player->Wait(20);
      return;
    }
    ADD_FAILURE() << "no slot of the bar holds an item";
  }
  // In the first fight whose stat icons take the pointer, one icon's rest shows its tooltip beside
  // the stat panel; then the battle's own player moves on.
  bool FightMove() override {
    if (!statTooltipSeen) statTooltipSeen = StatTooltipUnderThePointer();
    return CampaignRoad::FightMove();
  }
  // The stat tooltip's box, from the frame's draws, covers no die place of either side.
  void ExpectTheTooltipHidesNoDie() const {
    const int32_t dieShadow = int32_t(game_test::CallBuiltin("asset_get_index", {"spr_die_shadow"}).Real());
    const game_test::RecordedDraw* box = nullptr;
    for (const game_test::RecordedDraw& d : player->LastFrameDraws()) {
      if (std::string(d.record.call) == "draw_tooltip") box = &d;
    }
    ASSERT_NE(box, nullptr) << "no tooltip drawn";
    int32_t places = 0;
    for (const game_test::RecordedDraw& d : player->LastFrameDraws()) {
      if (d.record.sprite != dieShadow) continue;
      ++places;
      const bool apart = d.record.x + 16 <= box->record.left || d.record.x >= box->record.right ||
                         d.record.y + 16 <= box->record.top || d.record.y >= box->record.bottom;
      EXPECT_TRUE(apart) << "the die place at " << d.record.x << ", " << d.record.y << " under the tooltip "
                         << box->record.left << "-" << box->record.right;
    }
    EXPECT_GT(places, 0) << "the fight's die places";
  }
  bool StatTooltipUnderThePointer() {
    constexpr int32_t kObjBtn = 84, kBtnStatInfo = 117;
    game_test::GameRun& game = *fighter.run;
    if (!game.Global("g_battle_ui_visible").Truth() || Talking(game)) return false;
    for (CInstance* icon : game.Instances(kObjBtn)) {
      if (game.Variable(icon, "type").Real() != kBtnStatInfo || !game.Variable(icon, "visible").Truth() ||
          !game.Variable(icon, "active").Truth()) {
        continue;
      }
      const auto [x, y] = MiddleOf(game, icon);
      const Picture still = player->Keep("fight_before_stat_tooltip");
      player->Wait(30);
      const Picture before = player->Keep("fight_before_stat_tooltip_2");
      game.MouseMove(int32_t(x), int32_t(y));
      player->Screen("the stat tooltip in a fight", shows::Tooltip());
      player->Wait(30);
      const Picture tooltip = player->Keep("fight_stat_tooltip");
      const ksl::Value camera = game_test::CallBuiltin("view_get_camera", {0});
      const double vy = game.Variable(icon, "y").Real() - game_test::CallBuiltin("camera_get_view_y", {camera}).Real();
      const double vx = 368 - game_test::CallBuiltin("camera_get_view_x", {camera}).Real();
      const int32_t motion = Changed(still, before, vx, vy, vx + 110, vy + 40);
      EXPECT_GT(Changed(before, tooltip, vx, vy, vx + 110, vy + 40), motion + 300) << "the tooltip beside the stat rows";
      ExpectTheTooltipHidesNoDie();
      game.MouseMove(240, 20);
      player->Wait(10);
      return true;
    }
    return false;
  }
  size_t EnemiesStanding() const {
    size_t n = 0;
    for (CInstance* s : run->Instances(kObjStructure)) {
      n += s->object_index == kObjStructure && run->Variable(s, "type").Real() == kStructureEnemy ? 1 : 0;
    }
    return n;
  }
  // The enemies of the slot's saved floor, each saved with its own state (wounds, loot, stats,
  // attacks): a room whose structure was not found when the save was made keeps none.
  size_t SavedEnemies(int32_t slot) const {
    const std::string file = test_files::ReadFile(SaveArea() / "default" / (std::to_string(slot) + ".hlm"));
    const size_t mapStart = file.find('\0') + 1;
    if (mapStart == 0 || file.size() <= mapStart) return 0;
    const ksl::Value map = game_test::CallBuiltin("ds_map_create", {});
    game_test::CallBuiltin("ds_map_read", {map, file.substr(mapStart, file.size() - mapStart - 1).c_str()});
    const ksl::Value rooms = game_test::CallBuiltin("ds_map_find_value", {map, "map_room_data"});
    size_t n = 0;
    for (int32_t i = 0, count = game_test::CallBuiltin("array_length", {rooms}).Int(); i < count; ++i) {
      const ksl::Value room = game_test::ArrayAt(rooms, i);
      const bool enemy = game_test::ArrayAt(room, 4).Real() == kStructureEnemy;
      n += enemy && game_test::CallBuiltin("array_length", {game_test::ArrayAt(room, 5)}).Int() == 5 ? 1 : 0;
    }
    return n;
  }
  int32_t pauses = 0;
  bool statTooltipSeen = false;
};

TEST_F(CampaignRoadFloorPause, PauseClickedOnTheFloorOpensTheMenuAndResumeClosesIt) {
  PlayThroughTheTutorialToTheTown();
  ASSERT_FALSE(HasFatalFailure());
  PlayTheTownToTheFirstFloor();
  ASSERT_FALSE(HasFatalFailure());
  PauseAndResume("on the first floor");
  ASSERT_FALSE(HasFatalFailure());

  // Once the hero has walked and fought, the view has moved away from where the bar was made; on
  // this floor the view has come to rest before the fight and stays put after it, so the bar is
  // where the pointer meets it only because the map's return put it back under the view.
  seekFights = true;
  ASSERT_TRUE(WalkTheFloors("a fight won", [&] { return walked.won >= 1 && OnTheFloor(); }));
  PauseAndResume("after a fight");
  EXPECT_TRUE(statTooltipSeen) << "no fight showed its stat icons";
  ItemPanelUnderThePointer();

  const size_t enemies = EnemiesStanding();
  EXPECT_GT(enemies, 0u) << "the floor's other enemies";
  const int32_t slot = run->Global("g_current_slot").Int();
  ASSERT_TRUE(SaveAndQuit("save and quit on the floor"));
  EXPECT_EQ(SavedEnemies(slot), enemies) << "the floor's structures as they stood";
  EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
}

}  // namespace
}  // namespace playthrough
