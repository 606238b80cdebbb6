// The language switch cycles the offered languages (a language not offered steps to the first),
// reloads the texts and rewrites the caption; the autosave switch writes nothing until the
// options page is left; the credits and the leaderboard's second page are the title menu's.
#include "tests/game/ui/ActionTestSupport.h"

namespace action_test {
namespace {

class LanguageAndTitle : public ActionRun {};

TEST_F(LanguageAndTitle, TheLanguageSwitchCyclesTheOfferedLanguages) {
  run->LogInsteadOf<"gtxt_init">();
  struct Case {
    std::vector<Value> offered;
    double from, to;
  };
  const Case cases[] = {
      {{0, 1, 2}, 0, 1}, {{0, 1, 2}, 1, 2}, {{0, 1, 2}, 2, 0}, {{0}, 0, 0}, {{0, 2}, 1, 0}, {{2, 99}, 5, 2},
  };
  const Value button = Btn(197);
  for (const Case& c : cases) {
    const Value offered = game_test::CallBuiltin("array_create", {int32_t(c.offered.size()), 0});
    for (size_t i = 0; i < c.offered.size(); ++i) {
      game_test::CallBuiltin("array_set", {offered, int32_t(i), c.offered[i]});
    }
    run->SetGlobal("arr_languages_enabled", offered);
    run->SetGlobal("g_language", c.from);
    SetField(button, "init", true);
    Mark();
    Click(button);
    EXPECT_EQ(Global("g_language").Real(), c.to) << "from " << c.from;
    EXPECT_EQ(Logged({"gtxt_init"}), std::vector<std::string>{"gtxt_init()"}) << "the texts are loaded again";
    EXPECT_FALSE(Field(button, "init").Truth());
  }
}

TEST_F(LanguageAndTitle, AutosaveSwitchedTwiceWritesNothingUntilTheOptionsPageIsLeft) {
  run->SetGlobal("g_autosave_enabled", true);
  const Value button = Btn(189);
  for (bool expected : {false, true}) {
    SetField(button, "init", true);
    Click(button);
    EXPECT_EQ(Global("g_autosave_enabled").Truth(), expected);
    EXPECT_FALSE(Field(button, "init").Truth());
  }
  EXPECT_TRUE(SaveFile("options.ini").empty());
  run->SetGlobal("g_autosave_enabled", false);
  run->SetGlobal("g_menu_current", 209);
  Click(Btn(167));
  ASSERT_FALSE(SaveFile("options.ini").empty());
  EXPECT_NE(Bytes(SaveFile("options.ini")).find("autosave_enabled=\"0"), std::string::npos);
}

TEST_F(LanguageAndTitle, TheCreditsAndTheLeaderboardsSecondPageAskTheTitleMenu) {
  const Value menu = MenuObject();
  run->SetGlobal("full_credits", true);
  Click(Btn(181));
  EXPECT_FALSE(Global("full_credits").Truth());
  EXPECT_EQ(Field(menu, "fadeout_dest").Real(), 8);
  SetField(menu, "lb_anim_timer", 30);
  Click(Btn(139));
  EXPECT_EQ(Field(menu, "lb_anim_timer").Real(), 0);
  EXPECT_EQ(Field(menu, "lb_anim_state").Real(), 2);
}

}  // namespace
}  // namespace action_test
