// The campaign's last chapter as a player meets it: a save at the opening of the last chapter (or
// on the floor before Greed's), written in the set-up by the game's own saver (the set-up's
// town or floor, then Pause, Save and quit, Yes), loaded from the slot page by clicks; then the
// town, the quest board's Embark and the first floor of the last quest.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "tests/game/playthrough/CampaignRoad.h"
#include "tests/game/playthrough/LastChapterHero.h"
#include "tests/game/town/TownTestSupport.h"
#include "tests/support/TestPng.h"

namespace playthrough {

constexpr int32_t kObjTown = 1;

class FinaleRoad : public CampaignRoad {
 protected:
  // The set-up: a campaign at the opening of the last chapter in slot 1, as a new story started
  // there leaves it (the tutorial beaten, every earlier tip seen, every ability discovered), with
  // what a player of the first five chapters brings (LastChapterHero.h), in the town; saved there
  // by input and the program closed.
  void SaveAtTheLastChapter() {
    SetUpTheLastChaptersTown();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(SaveAndQuit("the set-up's save"));
    EndTheSetUp();
  }
  // The set-up's campaign as above, then the hero the elevator offers `hero`-th (by its order,
  // kHeroOffered) on the last quest's third floor, the one before Greed's, on the expedition's
  // `seed`, started as a run's start starts a floor, its words read; saved there by input and the
  // program closed. The saver comes no nearer his fight: his floor has no save.
  void SaveBeforeGreedsFloor(size_t hero, double seed) {
    constexpr int32_t kLastZone = 5, kFloorBeforeGreeds = 3;
    SetUpTheLastChaptersTown();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_LT(hero, std::size(kHeroOffered));
    game_test::CallScript(game_test::ScriptNamed("select_character"), {kHeroOffered[hero], ksl::Value()}, nullptr);
    ASSERT_TRUE(StartTheSetUpsFloor(kLastZone, kFloorBeforeGreeds, seed));
    // Space on the map flips the bottom bar, and the words' last Space may have hidden it.
    constexpr int32_t kBtnPause = 121;
    if (ButtonOfType(kBtnPause) == nullptr) player->Press(kKeySpace);
    ASSERT_TRUE(player->Until("the bottom bar", [&] { return ButtonOfType(kBtnPause) != nullptr; }, 60));
    player->Wait(30);
    ASSERT_TRUE(SaveAndQuit("the set-up's save"));
    EndTheSetUp();
  }
  // The elevator's hero choice offers the heroes in this order, from the left.
  static constexpr int32_t kHeroOffered[] = {0, 2, 1, 3};

 private:
  void SetUpTheLastChaptersTown() {
    StartTheSetUp();
    ASSERT_FALSE(HasFatalFailure());
    {
      // Scoped: the array's reference goes before the program shuts down.
      const ksl::Value abilities = run->Global("g_ability_discovered");
      const int32_t n = game_test::CallBuiltin("array_length", {abilities}).Int();
      for (int32_t i = 0; i < n; ++i) game_test::CallBuiltin("array_set", {abilities, i, true});
    }
    run->SetGlobal("g_quest_progression", kLastChapterOpens);
    run->SetGlobal("g_current_quest", kLastQuest);
    last_chapter::RaiseTheSmithsUpgrades(*run);
    run->EnterRoom(kRoomTown);
    player->Screen("the set-up's town", shows::Room(*run, shows::kRoomTown, "the town"));
    ASSERT_TRUE(player->Until("the town", [&] { return !run->Instances(kObjTown).empty(); }, 60));
    player->Wait(120);
    last_chapter::FillTheBags(*run);
    player->Wait(30);
    while (Talking()) ReadTheConversation("the set-up's town talk");
  }
  void EndTheSetUp() {
    ASSERT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
    player.reset();
    run.reset();
  }

 protected:

  // The game's own screenshot of the frame (`screen_save`, as its store's screenshot button and
  // its screenshot key take it) is opaque and shows the colours the window shows: the corrupted
  // town's veil takes the frame's alpha out.
  void ExpectTheGamesScreenshotAsShown(const Picture& shown) {
    game_test::CallBuiltin("screen_save", {"screenshot_of_the_town.png"});
    int width = 0, height = 0;
    const std::vector<uint8_t> shot = test_png::Read(SaveArea() / "screenshot_of_the_town.png", &width, &height);
    ASSERT_GT(width, 0) << "no screenshot written";
    ASSERT_EQ(width * shown.height, height * shown.width) << "the view's shape";
    size_t seeThrough = 0, other = 0;
    for (int y = 0; y < shown.height; y += 9) {
      for (int x = 0; x < shown.width; x += 9) {
        const uint8_t* a = &shown.rgba[(size_t(y) * size_t(shown.width) + size_t(x)) * 4];
        const uint8_t* b = &shot[(size_t(y * height / shown.height) * size_t(width) + size_t(x * width / shown.width)) * 4];
        if (b[3] != 255) ++seeThrough;
        if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 12) ++other;
      }
    }
    EXPECT_EQ(seeThrough, 0u) << "pixels of the screenshot left see-through";
    EXPECT_EQ(other, 0u) << "pixels of the screenshot other than the window shows";
    std::filesystem::remove(SaveArea() / "screenshot_of_the_town.png");
  }

  // The program as a returning player starts it: the title skipped, Story, the saved slot, the
  // town of the last chapter.
  void LoadTheLastChapter(uint32_t seed = 150) {
    Returning();
    Start({}, seed);
    ToTheMainMenu();
    ASSERT_FALSE(HasFatalFailure());
    ToTheListedSlot1();
    ASSERT_FALSE(HasFatalFailure());
    player->Keep("slot_of_the_last_chapter");
    ASSERT_TRUE(player->Click("Slot 1"));
    player->Screen("loading the last chapter", shows::Town(*run));
    ASSERT_TRUE(player->UntilRoom(kRoomTown, 240));
    ASSERT_TRUE(player->Until("the town", [&] { return !run->Instances(kObjTown).empty(); }, 60));
    player->Wait(120);
    const Picture town = player->Keep("town_of_the_last_chapter");
    // The corrupted town's sky, under its veil, shows blue and opaque (not the white of a
    // picture that keeps the alpha the veil took out).
    const size_t corner = (size_t(town.height) * 5 / 270 * size_t(town.width) + size_t(town.width) * 5 / 480) * 4;
    ASSERT_LT(corner + 3, town.rgba.size());
    EXPECT_EQ(town.rgba[corner + 3], 255) << "the sky's alpha";
    EXPECT_GT(town.rgba[corner + 2], town.rgba[corner] + 64) << "the sky is blue";
    ExpectTheGamesScreenshotAsShown(town);
    EXPECT_EQ(run->Global("g_quest_progression").Real(), kLastChapterOpens);
    EXPECT_TRUE(player->Sees("Journal")) << player->Captions();
  }

  // The elevator, lit by the story's sign: in the last chapter it asks first which hero goes
  // down (the `hero`-th offered, from the left), then shows the quest board, whose Embark leads
  // to the map; the floor opens on the story's words, read by Space.
  void PlayTheLastTownToItsFirstFloor(size_t hero = 0) {
    player->Screen("the elevator", shows::Town(*run));
    ASSERT_TRUE(ClickHouse(kHouseElevator));
    player->Screen("the hero choice", ShowsText("Choose"));
    ASSERT_TRUE(player->Until("the hero choice", [&] { return player->Sees("Choose"); }, 120)) << player->Captions();
    player->Wait(40);  // the window opens
    const Picture choice = player->Keep("hero_choice");
    EXPECT_TRUE(player->Sees("CHAPTER 6")) << "the last chapter's heading";
    EXPECT_TRUE(player->Sees("Choose your hero")) << "the line that says what the board asks";
    EXPECT_GT(choice.Colours(0, 0, 479, 269), 8u);
    std::vector<SeenButton> offered;
    for (const SeenButton& b : player->Buttons()) {
      if (b.caption == "Choose") offered.push_back(b);
    }
    std::sort(offered.begin(), offered.end(), [](const SeenButton& a, const SeenButton& b) { return a.left < b.left; });
    ASSERT_LT(hero, offered.size()) << player->Captions();
    player->ClickAt(offered[hero].CentreX(), offered[hero].CentreY());
    player->Screen("the quest board", ShowsText("Embark"));
    ASSERT_TRUE(player->Until("the quest board", [&] { return player->Sees("Embark"); }, 120)) << player->Captions();
    player->Wait(20);
    player->Keep("quest_board_of_the_last_quest");
    EXPECT_TRUE(player->Sees("CHAPTER 6")) << "the board under the chapter's heading";
    ASSERT_TRUE(player->Click("Embark"));
    player->Screen("the way down", shows::Room(*run, shows::kRoomMap, "the floor's room"));
    ASSERT_TRUE(player->UntilRoom(kRoomMap, 600));
    player->Screen("the last quest's first floor", shows::Talk(*run, "the floor's opening words"));
    ASSERT_TRUE(player->Until("the floor's opening words", [&] { return FloorBuilt() && Talking(); }, 900));
    player->Wait(60);  // the words type out
    const Picture words = player->Keep("last_quest_opening_words");
    EXPECT_TRUE(player->Sees("Next")) << player->Captions();
    EXPECT_GT(words.Colours(0, 0, 479, 269), 8u);
    ASSERT_TRUE(ReadTheConversation("the floor's opening words"));
    ASSERT_TRUE(player->Until("the floor", [&] { return FloorBuilt() && !Talking(); }, 300));
    player->Wait(60);
    player->Keep("last_quest_first_floor");
  }
};

}  // namespace playthrough
