// The road from the program's start to the tutorial fight, as a player plays it: the title
// skipped by Space, then clicks alone (Story, an empty slot, Start), each screen kept and checked.
// Runs that go on from the fight build on it.
#pragma once
#include <string>
#include <vector>

#include "tests/game/harness/ScreenReading.h"
#include "tests/game/playthrough/PlaythroughSupport.h"

namespace playthrough {

constexpr int32_t kObjBattle = 77, kObjDialog = 46;
constexpr int32_t kPageMain = 201, kPageSlots = 202, kPageNewGame = 208;

// The menu's page, by the buttons it shows.
inline double Page(const game_test::GameRun& run) { return game_test::screen::MenuPage(run); }

// The open conversation's number and shown line; -1 when none is open.
inline double Conversation(const game_test::GameRun& run) {
  const std::vector<CInstance*> boxes = run.Instances(kObjDialog);
  return boxes.empty() ? -1 : run.Variable(boxes.front(), "type").Real();
}
inline double Line(const game_test::GameRun& run) {
  const std::vector<CInstance*> boxes = run.Instances(kObjDialog);
  return boxes.empty() ? -1 : run.Variable(boxes.front(), "current_text").Real();
}

class NewGameRoad : public PlaythroughRun {
 protected:
  // The down-pointing mark over a menu page's plate points at it: its tip (the mark's last row)
  // one or two pixels over the plate's top row, its middle over the plate's (the plate's text is
  // centred in it; the plate's top stands 4 pixels over the text's).
  void ExpectTheMarkPointsAtThePlate(const std::string& plate) const {
    constexpr int32_t kSprMark = 717;
    const double w = game_test::CallBuiltin("sprite_get_width", {kSprMark}).Real();
    const double h = game_test::CallBuiltin("sprite_get_height", {kSprMark}).Real();
    const game_test::RecordedDraw *mark = nullptr, *words = nullptr;
    for (const game_test::RecordedDraw& d : player->LastFrameDraws()) {
      if (d.record.sprite == kSprMark) mark = &d;
      if (d.text == plate) words = &d;
    }
    ASSERT_TRUE(mark != nullptr && words != nullptr) << "the plate \"" << plate << "\" and its mark";
    const double plateTop = words->record.y - 4, tip = mark->record.y + h - 1;
    EXPECT_GE(plateTop - tip, 1) << "the mark's tip at " << tip << " over the plate's top at " << plateTop;
    EXPECT_LE(plateTop - tip, 2) << "the mark's tip at " << tip << ", far over the plate's top at " << plateTop;
    EXPECT_NEAR(mark->record.x + w / 2, (words->record.left + words->record.right) / 2, 1.5) << "the mark over the plate's middle";
  }
  // The road from the program's start to the tutorial fight, each screen kept and checked.
  void PlayToTheTutorialFight() {
    player->Screen("title", shows::Room(*run, shows::kRoomTitle, "the title room"));
    ASSERT_TRUE(player->Until("the first logo", [&] { return run->FrameCount() >= 90; }));
    player->Keep("title");
    ToTheMainMenu();

    // The main menu: its five captioned buttons over the scene.
    EXPECT_EQ(Page(*run), kPageMain);
    for (const char* caption : {kStory, "Challenge", kOptions, "Credits", kQuit}) {
      EXPECT_TRUE(player->Sees(caption)) << caption << "; shown: " << player->Captions();
    }
    const Picture menu = player->Keep("main_menu");
    EXPECT_GT(menu.Colours(20, 150, 74, 169), 2u) << "the story button's box and caption";

    // Story: the slot page with three empty slots.
    ASSERT_TRUE(player->Click(kStory));
    player->Screen("slot page", ShowsText("Slot 3: Empty"));
    ASSERT_TRUE(player->Until("the slots", [&] { return player->Sees("Slot 3: Empty"); }));
    EXPECT_EQ(Page(*run), kPageSlots);
    EXPECT_TRUE(player->Sees("Slot 1: Empty")) << player->Captions();
    EXPECT_TRUE(player->Sees("STORY")) << "the page's title";
    ExpectTheMarkPointsAtThePlate("STORY");
    const Picture slots = player->Keep("slot_page");
    EXPECT_GT(slots.Colours(20, 161, 126, 180), 2u) << "the first slot's box and caption";

    // An empty slot: the new-game page with its difficulty and start.
    ASSERT_TRUE(player->Click("Slot 1"));
    player->Screen("new-game page", ShowsText(kStart));
    ASSERT_TRUE(player->Until("the start button", [&] { return player->Sees(kStart); }));
    EXPECT_EQ(Page(*run), kPageNewGame);
    EXPECT_TRUE(player->Sees("Difficulty")) << player->Captions();
    EXPECT_EQ(run->Global("g_current_slot").Real(), 0);
    player->Keep("new_game_page");

    // Start: chapter 0 begins with the tutorial fight against the dummy.
    ASSERT_TRUE(player->Click(kStart));
    player->Screen("tutorial fight", shows::Fight(*run));
    ASSERT_TRUE(player->UntilRoom(kRoomBattle, 240));
    ASSERT_TRUE(player->Until("the battle", [&] { return !run->Instances(kObjBattle).empty(); }));
    player->Wait(60);
    EXPECT_EQ(std::string(game_test::CallBuiltin("array_get", {run->Global("g_character_name"), 1}).Text()), "dummy");
    EXPECT_EQ(run->Global("g_tutorial_progression").Real(), 1);
    // The first tutorial step shows the two combatants facing each other and none of the fight's
    // interface, which the scripted tutorial brings in as its lesson goes.
    player->Keep("tutorial_fight");
    EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
  }
  // A returning player's road to the fight, on until the opening story opens in it.
  void PlayToTheOpeningStory() {
    Returning();
    Start();
    PlayToTheTutorialFight();
    if (HasFatalFailure()) return;
    player->Screen("opening story", shows::Talk(*run, "the opening story's box"));
    ASSERT_TRUE(player->Until("the opening story", [&] { return Conversation(*run) == 0; }, 120));
  }
};

}  // namespace playthrough
