// The end of the game by input alone: Greed's last fight set up at its first stage, as the boss's
// way in leaves it; the closing conversation skipped by its button, as a player who has read it
// skips it; the last stage fought to Greed's fall with the finale's player; the gate opening; the
// last words read by Space; the fade into the full credits, watched on the fixed frame clock
// through their pages to the thank-you screen; Enter there; the title sequence again; and Space
// there opens the main menu, as on a first start. A frame is kept at each screen and checked for
// what the player must see.
#include <string>

#include "tests/game/harness/DrawnFamilies.h"
#include "tests/game/playthrough/FinalePlayer.h"
#include "tests/game/playthrough/PlaythroughSupport.h"

namespace {

// The seed is the set-up's: on it the finale's player wins, with the policy every seed gets (of
// seeds 1 to 40 only 29 and 36 win; on the others the hero falls). The fight runs on the frame
// clock, so the typing time of the finale's conversation lines, and Greed's temptation poses,
// change which seeds win.
constexpr uint32_t kSeed = 29;
constexpr int32_t kRoomCredits = 8, kObjCredits = 92;
constexpr const char* kNext = "Next";                     // the conversation's button
constexpr const char* kThankYou = "Thank you for playing!";  // the thank-you screen's first line
constexpr int32_t kSeconds = 60;                             // frames of the fixed clock

class FinaleToTheCredits : public finale_test::FinalePlayer {
 protected:
  FinaleToTheCredits() : FinalePlayer("kv_finale_to_the_credits") {}

  // What the credits show, read only to check.
  double CreditsField(const char* name) const {
    const auto all = run->Instances(kObjCredits);
    return all.empty() ? -1 : run->Variable(all.front(), name).Real();
  }
};

TEST_F(FinaleToTheCredits, GreedFallsTheGateOpensAndTheLastWordsFadeIntoTheCreditsWhichRollToTheTitleAndTheMenu) {
  StartGreedsFight(kSeed);
  ASSERT_FALSE(HasFatalFailure());
  game_test::DrawnFamilies drawn;
  run->AddDrawWatcher(&drawn);
  playthrough::ScriptedPlayer player(*run, dir);

  // The first stage and its conversation, skipped by the button the conversation shows.
  player.Screen("the last fight", playthrough::shows::Fight(*run));
  int32_t skips = 0;
  for (int32_t step = 0; step < 6000 && run->Running() && Stage() < kLastStage; ++step) {
    if (!run->ScriptErrors().empty()) break;
    if (CInstance* skip = Talking() ? Button(kSkip) : nullptr) {
      Click(skip);
      ++skips;
    } else {
      Step(player, false, [&] { return PlayTurnMove(); });
    }
  }
  ASSERT_EQ(Stage(), kLastStage) << "the skip button jumps the fight to its last stage";
  EXPECT_GT(skips, 0);

  // The last stage, to Greed's fall: his temptation answered, the turns played by the policy.
  player.Screen("the last stage", playthrough::shows::Fight(*run));
  for (int32_t step = 0; step < 20000 && run->Running() && !GreedFell() && !HeroFell(); ++step) {
    if (!run->ScriptErrors().empty()) break;
    Step(player, true, [&] { return PlayTurnMove(); });
  }
  ASSERT_TRUE(GreedFell()) << "Greed's wounds " << Wounds(battle::kEnemy) << " of " << Lives(battle::kEnemy)
                           << ", the hero's " << Wounds(battle::kHero) << " of " << Lives(battle::kHero);
  EXPECT_FALSE(HeroFell());
  EXPECT_GT(itemsTaken, 0) << "an item Greed offered taken";
  EXPECT_GT(voracityAccepted, 0) << "his voracity accepted";

  // The gate opens behind him.
  player.Screen("the gate", playthrough::shows::Fight(*run));
  ASSERT_TRUE(player.Until("the gate", [&] { return Stage() == kGateStage; }, 120));
  player.Wait(90);
  const playthrough::Picture gate = player.Keep("the_gate");
  EXPECT_GT(gate.Colours(0, 0, 479, 269), 8u);

  // The last words, read by Space, and the fade into the credits.
  player.Screen("the last words", playthrough::shows::Talk(*run, "the last words' box"));
  ASSERT_TRUE(player.Until("the last words", [&] { return Talking(); }, 900));
  player.Wait(60);
  const playthrough::Picture words = player.Keep("the_last_words");
  EXPECT_GT(words.Colours(0, 0, 479, 269), 8u);
  EXPECT_TRUE(player.Sees(kNext)) << "the conversation's button; shown: " << player.Captions();
  ASSERT_TRUE(player.PressUntil(playthrough::kKeySpace, "the fade into the credits",
                                [&] { return run->Room() == kRoomCredits; }, 20, 60 * 120));

  // The full credits on the fixed clock: a page of names, then the thank-you screen.
  player.Screen("the credits", playthrough::shows::Room(*run, playthrough::shows::kRoomCredits, "the credits"));
  EXPECT_EQ(CreditsField("full_credits"), 1) << "the full credits";
  ASSERT_TRUE(player.Until("a page of names", [&] { return player.Sees("Maren Holloway"); }, 60 * 40));
  // Its rows fade in one after another under its heading: the page is looked at once its last
  // name shows whole.
  ASSERT_TRUE(player.Until("the page's last name shown whole", [&] {
    for (const game_test::RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
      if (d.text == "Kofi Mensah" && d.record.alpha > 0.99f) return true;
    }
    return false;
  }, 20 * kSeconds));
  for (const char* credit : {"Design", "Programming", "Tobias Feld", "Ines Varga", "Kofi Mensah"}) {
    EXPECT_TRUE(player.Sees(credit)) << credit;
  }
  const playthrough::Picture page = player.Keep("the_credits_begin");
  EXPECT_GT(page.Colours(0, 0, 479, 269), 2u) << "the heading and the rows on black";
  player.Screen("the thank-you screen", playthrough::ShowsText(kThankYou));
  ASSERT_TRUE(player.Until("the thank-you screen", [&] { return player.Sees(kThankYou); }, 360 * kSeconds));
  // Its lines fade in one after another (the last over its sixth and seventh second): the
  // screen is looked at once they stand, each drawn whole.
  ASSERT_TRUE(player.UntilStill(10 * kSeconds));
  const playthrough::Picture thanks = player.Keep("thank_you");
  for (const char* line : {kThankYou, "The end.", "Journal complete"}) {
    bool whole = false;
    for (const game_test::RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
      whole = whole || (d.text.find(line) != std::string::npos && d.record.alpha > 0.99f);
    }
    EXPECT_TRUE(whole) << line << " drawn whole";
  }
  EXPECT_GT(thanks.Colours(0, 0, 479, 269), 2u) << "stars and lines";

  // Enter leaves for the title sequence, which plays again; Space there opens the main menu.
  player.Press(playthrough::kKeyEnter);
  player.Screen("the title", playthrough::shows::Room(*run, playthrough::shows::kRoomTitle, "the title room"));
  ASSERT_TRUE(player.UntilRoom(playthrough::kRoomTitle, 5 * kSeconds));
  EXPECT_EQ(run->Global("intro_state").Real(), 0) << "the title from its start";
  player.Wait(90);
  player.Keep("title_again");
  player.Press(playthrough::kKeySpace);
  ASSERT_TRUE(player.UntilRoom(playthrough::kRoomMenu, 5 * kSeconds));
  player.Screen("main menu", playthrough::shows::MainMenu(*run));
  ASSERT_TRUE(player.Until("the story button", [&] { return player.Sees(playthrough::kStory); }, 10 * kSeconds));
  for (const char* caption : {playthrough::kStory, "Challenge", "Credits"}) {
    EXPECT_TRUE(player.Sees(caption)) << caption << "; shown: " << player.Captions();
  }
  ASSERT_TRUE(player.Until("the logo at rest", [&] { return game_test::screen::MenuLogoAtRest(*run); }, 480));
  player.Keep("main_menu_again");
  EXPECT_TRUE(drawn.Faults().empty()) << drawn.Report();
  player.Done();
  const std::string pictures = game_test::screen::UnknownPictureFaults(player.PictureFaults(), playthrough::KnownPictureFaults());
  EXPECT_TRUE(pictures.empty()) << "pictures that are not finished:\n" << pictures;
}

}  // namespace
