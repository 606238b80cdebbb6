// The leaderboard's tabs and rows: a click on the board already shown changes nothing, one on the
// other switches the board, asks for its rows and restarts the rise; the tab's place through the
// board switch and the page slide, the selected tab raised and at full alpha; a row's columns,
// its name drawn as typed (never read for markup), the own entry's and a won run's texts, and
// rows without an entry or past the table drawing their background only.
#include "tests/game/menus/ScreenTestSupport.h"

void ksl_Object_obj_leaderboard_tab_Other_10(KVObjectBase*, KVObjectBase*);
void ksl_Object_obj_leaderboard_tab_Draw_0(KVObjectBase*, KVObjectBase*);

namespace screen_test {
namespace {

constexpr int32_t kObjTab = 35, kObjMenu = 97;
constexpr int32_t kSprRow = 622, kSprHeroIcon = 453, kSprTab0 = 1567;

struct Shown {
  std::string call;
  int32_t sprite, frame;
  double x, y, alpha;
  std::string text;
  bool operator==(const Shown&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Shown& s) {
  return out << s.call << " " << s.sprite << "/" << s.frame << " (" << s.x << "," << s.y << ") a" << s.alpha << " \"" << s.text << "\"";
}

class Leaderboard : public ScreenRun {
 protected:
  void SetUp() override {
    ScreenRun::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    run->LogInsteadOf<"update_leaderboard">();  // the request itself is the store's tests'
    run->EnterRoom(1);
    run->Frames(1);
    // The main menu's board and page slides at rest, as its Create leaves them.
    menu = Value(run->Instances(kObjMenu).at(0)->id);
    Menu(-1, 0, 18);
    Set(menu, "lb_page_timer_max", 10);
    Set(menu, "lb_anim_timer_max", 17);
    run->SetGlobal("g_leaderboard_mode", 0);
    run->SetGlobal("g_gamepad_mode_enabled", false);
    tabs[0] = Tab(0, 32), tabs[1] = Tab(1, 96);
  }
  void Menu(double pageTimer, double animState, double animTimer) const {
    Set(menu, "lb_page_timer", pageTimer);
    Set(menu, "lb_anim_state", animState);
    Set(menu, "lb_anim_timer", animTimer);
  }
  static Value Tab(double mode, double x) {
    const Value tab = Make(kObjTab, x, 10);
    Set(tab, "mode", mode);
    return tab;
  }
  static KVObjectBase* Self(const Value& instance) { return AsObject(run_instance(instance)); }
  static CInstance* run_instance(const Value& instance) { return Instance_FindById(instance.Int()); }
  std::vector<std::string> Click(const Value& tab) {
    Mark();
    ksl_Object_obj_leaderboard_tab_Other_10(Self(tab), Self(tab));
    return Logged({"update_leaderboard", "sound_play"});
  }
  std::vector<Shown> Record(const std::function<void()>& draw) const {
    const size_t before = run->Draws().size();
    draw();
    std::vector<Shown> out;
    for (size_t i = before; i < run->Draws().size(); ++i) {
      const auto& d = run->Draws()[i];
      out.push_back({d.record.call, d.record.sprite, d.record.frame, d.record.x, d.record.y, d.record.alpha, d.text});
    }
    return out;
  }
  std::vector<Shown> DrawTab(const Value& tab) const {
    return Record([&] { ksl_Object_obj_leaderboard_tab_Draw_0(Self(tab), Self(tab)); });
  }
  std::vector<Shown> DrawRow(double i, double x = 100, double y = 50) const {
    return Record([&] { Call("draw_leaderboard_row", {i, x, y}); });
  }
  void Rows(std::initializer_list<std::tuple<double, double, const char*, double, double>> rows) const {
    const Value control = Value(run->Instances(kObjControl).at(0)->id);
    const char* fields[] = {"lb_scores", "lb_ranks", "lb_names", "lb_chars", "lb_floors"};
    Value tables[5];
    for (Value& t : tables) t = CallBuiltin("array_create", {int32_t(rows.size()), -1});
    int32_t i = 0;
    for (const auto& [score, rank, name, hero, floor] : rows) {
      CallBuiltin("array_set", {tables[0], i, score});
      CallBuiltin("array_set", {tables[1], i, rank});
      CallBuiltin("array_set", {tables[2], i, name});
      CallBuiltin("array_set", {tables[3], i, hero});
      CallBuiltin("array_set", {tables[4], i, floor});
      ++i;
    }
    for (int32_t f = 0; f < 5; ++f) Set(control, fields[f], tables[f]);
  }

  Value menu;
  Value tabs[2];
};

TEST_F(Leaderboard, TheShownBoardsTabChangesNothingTheOtherSwitchesTheBoard) {
  EXPECT_TRUE(Click(tabs[0]).empty());
  EXPECT_EQ(Get(menu, "lb_page_timer").Real(), -1) << "no slide";
  EXPECT_EQ(run->Global("g_leaderboard_mode").Real(), 0);
  EXPECT_EQ(Click(tabs[1]), (std::vector<std::string>{"update_leaderboard(false)", "sound_play(19)", "sound_play(145)"}));
  EXPECT_EQ(run->Global("g_leaderboard_mode").Real(), 1);
  EXPECT_EQ(Get(menu, "lb_page_timer").Real(), 0) << "the panels rise again";
  EXPECT_EQ(Get(tabs[0], "hover_sound").Real(), 69);
}

TEST_F(Leaderboard, TheMouseSwitchesBoardsOnTheOtherTabOnly) {
  Menu(-1, 0, 17);
  Mark();
  for (const auto& [x, mode] : {std::pair{40, 0.0}, {110, 1.0}, {50, 0.0}}) {
    run->MouseMove(x, 20);
    run->Frames(1);  // drawn: the selected tab is not active
    run->MousePress();
    run->Frames(1);
    run->MouseRelease();
    run->Frames(1);
    EXPECT_EQ(run->Global("g_leaderboard_mode").Real(), mode) << x;
  }
  EXPECT_EQ(Logged({"update_leaderboard"}), (std::vector<std::string>{"update_leaderboard(false)", "update_leaderboard(false)"}));
}

TEST_F(Leaderboard, TheSelectedTabIsRaisedAtFullAlphaAndOnlyTheOtherTakesTheMouse) {
  Menu(-1, 0, 17);  // the page slide's last frame: the tabs at their places
  const auto selected = DrawTab(tabs[0]);
  ASSERT_EQ(selected.size(), 2u);
  EXPECT_EQ(selected[0], (Shown{"draw_sprite", kSprTab0, 0, 32, 10, 1, ""}));
  EXPECT_EQ(selected[1].x, 62);
  EXPECT_EQ(selected[1].y, 20);
  EXPECT_EQ(selected[1].alpha, 1);
  EXPECT_EQ(selected[1].text, "Top scores");
  EXPECT_FALSE(Get(tabs[0], "active").Truth());
  const auto other = DrawTab(tabs[1]);
  ASSERT_EQ(other.size(), 2u);
  EXPECT_EQ(other[0], (Shown{"draw_sprite", kSprTab0 + 1, 1, 96, 10, 1, ""}));
  EXPECT_EQ(other[1].y, 21) << "one pixel lower";
  EXPECT_NEAR(other[1].alpha, 0.7, 0.005);
  EXPECT_EQ(other[1].text, "Friends");
  EXPECT_TRUE(Get(tabs[1], "active").Truth());
  run->SetGlobal("g_gamepad_mode_enabled", true);
  DrawTab(tabs[0]);
  EXPECT_TRUE(Get(tabs[0], "active").Truth()) << "the pad's cursor may select either";
  // A download in flight: nothing drawn.
  Set(Value(run->Instances(kObjControl).at(0)->id), "lb_loading_time", 5);
  EXPECT_TRUE(DrawTab(tabs[0]).empty());
}

TEST_F(Leaderboard, TheTabRisesWithTheBoardSwitchAndSlidesWithThePage) {
  struct Case {
    double pageTimer, animState, animTimer, page;
    double x, y;
  } cases[] = {
      {-1, 0, 17, 205, 32, 10},   {10, 0, 17, 205, 32, 10},  {0, 0, 17, 205, 32, 270},
      {5, 0, 17, 205, 32, 10 + (270 - 10) * 0.125}, {-1, 1, 17, 205, -287, 10}, {-1, 0, 0, 205, -287, 10},
      {-1, 1, 0, 205, 32, 10},    {-1, 2, 17, 201, -287, 10}, {-1, 3, 17, 207, 32, 10},
  };
  for (const Case& k : cases) {
    Menu(k.pageTimer, k.animState, k.animTimer);
    run->SetGlobal("g_menu_current", k.page);
    const auto drawn = DrawTab(tabs[0]);
    ASSERT_FALSE(drawn.empty());
    EXPECT_NEAR(drawn[0].x, k.x, 1e-3) << k.pageTimer << " " << k.animState << " " << k.animTimer;
    EXPECT_NEAR(drawn[0].y, k.y, 1e-3) << k.pageTimer << " " << k.animState << " " << k.animTimer;
  }
  // At the slide's resting value the unclamped ratio puts a shown tab a fraction past its place.
  Menu(-1, 0, 18);
  EXPECT_NEAR(DrawTab(tabs[0])[0].x, 32 + 319.0 / 4913, 1e-3);
  CallBuiltin("instance_destroy", {menu});
  EXPECT_EQ(DrawTab(tabs[0])[0].x, 32) << "without a main menu the tab stands at its place";
}

TEST_F(Leaderboard, ARowShowsItsColumnsAndAnotherPlayersNameAsTyped) {
  Rows({{120, 14, "me", 2, 7}, {3456, 1, "[c_red]x", 1, 30}, {-1, 5, "ghost", 0, 3}, {88, 2, "#1 [spr_x]", 3, 29}});
  EXPECT_EQ(DrawRow(0), (std::vector<Shown>{{"draw_sprite", kSprRow, 0, 100, 50, 1, ""},
                                            {"draw_sprite", kSprHeroIcon, 2, 140, 50, 1, ""},
                                            {"draw_text", -1, 0, 109, 55, 1, "#14"},
                                            {"draw_text", -1, 0, 162, 55, 1, "You"},
                                            {"draw_text", -1, 0, 277, 55, 1, "7"},
                                            {"draw_text", -1, 0, 321, 55, 1, "120"}}));
  const auto won = DrawRow(1);
  ASSERT_EQ(won.size(), 6u);
  EXPECT_EQ(won[3].text, "[c_red]x");
  EXPECT_EQ(won[4].text, "Won");
  EXPECT_EQ(DrawRow(3)[3].text, "#1 [spr_x]");
  EXPECT_EQ(DrawRow(3)[4].text, "29");
  // No entry, past the table, past the eight rows, before the store answered: the background only.
  const std::vector<Shown> background{{"draw_sprite", kSprRow, 0, 100, 50, 1, ""}};
  EXPECT_EQ(DrawRow(2), background);
  EXPECT_EQ(DrawRow(5), background);
  EXPECT_EQ(DrawRow(8), background);
  EXPECT_EQ(DrawRow(-1), background);
  Set(Value(run->Instances(kObjControl).at(0)->id), "lb_scores", Value());
  EXPECT_EQ(DrawRow(0), background);
}

}  // namespace
}  // namespace screen_test
