// A playthrough run: the default data through the real start-up with the title sequence on, a save
// area of the test's own (a returning player's options file, or none for a first start), and a
// scripted player on it. A script error (escaped, or on the console) fails the test.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/harness/DrawnFamilies.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/ProgressReading.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/game/harness/ScreenShows.h"
#include "tests/game/harness/ScriptedPlayer.h"
#include "tests/game/harness/TextOverlap.h"
#include "tests/support/TestFolder.h"

namespace playthrough {

constexpr int32_t kRoomTitle = 0, kRoomMenu = 1, kRoomTown = 2, kRoomBattle = 4;
constexpr int32_t kObjMenuIntro = 13, kObjControl = 76, kObjIngameMenu = 91, kObjMenu = 97;

// The first screens' key texts, as the default data's English texts give them.
inline const char* const kStory = "Story";
inline const char* const kQuit = "Quit";
inline const char* const kOptions = "Options";
inline const char* const kSlot = "Slot";
inline const char* const kStart = "Start";
inline const char* const kBack = "Back";
inline const char* const kNext = "Next";
inline const char* const kQuitGame = "Quit game";
inline const char* const kResume = "Resume";

// The options file's keys of a returning player: the first-boot menu done, a window of 2x.
inline const char* const kReturningOptions = "first_boot_done=1\nwindow_scale=2\nfullscreen=0\n";

// Texts that collide today, each with its reason ({kind, first words, second words, reason}),
// until their words or places are mended.
inline std::vector<KnownTextFinding> KnownTextFindings() {
  // Greed's question after his trade opens at the pointer, and its box's top edge runs through
  // the hero's STA row of the dice board above it (met by the finale played from a save).
  // A lesson chest's fight: its bottom bar's Continue is drawn under the chest tip's band, which
  // hides it from the picture but not from the check, where the band's Next stands; the lesson's
  // refusal bubbles stand at the hero, over the chest's Reroll (met on the first quest's floor).
  return {{"panel edge", "", "Greed offers more power", "Greed's voracity question drawn over the dice board"},
          {"overlap", "Continue", "Next", "a chest fight's Continue under the chest tip's band"},
          {"panel edge", "Continue", "Next", "a chest fight's Continue under the chest tip's band"},
          {"panel edge", "Reroll", "", "a lesson chest's refusal bubble over the chest's Reroll"},
          // The shop's list scrolled by a sale: the row above its top is cut from the picture,
          // not from the check, where the window's Talk tab stands.
          {"overlap", "Talk", "", "the shop list's row scrolled out under the Talk tab"},
          {"panel edge", "", "Talk", "the shop list's row scrolled out under the Talk tab"}};
}

// What the picture checks find today that another change mends, each with whose mend it waits for
// ({kind, picture's first words, finding's first words, reason}).
inline std::vector<game_test::screen::KnownPictureFault> KnownPictureFaults() {
  return {};
}

class PlaythroughRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
    folder = test_folder::Fresh("kv_playthrough");
    std::filesystem::create_directories(SaveArea());
  }
  void TearDown() override {
    if (run) {
      EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
      EXPECT_EQ(run->ConsoleText().find("ERROR"), std::string::npos) << run->ConsoleText();
    }
    if (player) player->Done();
    EXPECT_TRUE(drawnFamilies.Faults().empty()) << drawnFamilies.Report();
    // The screens a player stops to read are pictured once they stand, not mid-wipe or mid-fade.
    for (const std::string& moving : player ? player->ScreensLeftMoving() : std::vector<std::string>{}) {
      for (const char* read : {"the spoils", "the run's summary", "the lost run's summary"}) {
        EXPECT_NE(moving.rfind(read, 0), 0u) << "screen \"" << moving << "\" pictured before it stood";
      }
    }
    EndTextCheck();
    EXPECT_TRUE(textFindings.empty()) << "texts that collide or run past their box:\n" << textFindings;
    EndPlayer();
    const std::string pictures = game_test::screen::UnknownPictureFaults(pictureFaults, KnownPictureFaults());
    EXPECT_TRUE(pictures.empty()) << "pictures that are not finished:\n" << pictures;
    run.reset();
    // The frames stay for a look after a failure, or when KV_KEEP_FRAMES is set.
    if (!folder.empty() && !HasFailure() && std::getenv("KV_KEEP_FRAMES") == nullptr) std::filesystem::remove_all(folder);
  }

  // The game's save area in the test's folder (its $XDG_DATA_HOME is `home`).
  std::filesystem::path SaveArea() const { return folder / home / "kvdice"; }
  // A returning player: the first-boot menu was done on an earlier start; a window of 2x (full
  // screen instead when `returnsFullScreen`: a benchmark's choice).
  void Returning() {
    WriteOptions(returnsFullScreen ? "first_boot_done=1\nwindow_scale=2\nfullscreen=1\n" : kReturningOptions);
  }
  bool returnsFullScreen = false;
  void WriteOptions(const std::string& keys) const {
    std::filesystem::create_directories(SaveArea());
    std::ofstream(SaveArea() / "options.ini", std::ios::trunc) << "[options]\n" << keys;
  }
  std::string ReadOptions() const {
    std::ifstream in(SaveArea() / "options.ini");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The number a key of the options file holds (quotes and spaces aside); NaN when it has none.
  double OptionValue(const std::string& key) const {
    std::istringstream lines(ReadOptions());
    for (std::string line; std::getline(lines, line);) {
      const size_t equals = line.find('=');
      if (equals == std::string::npos) continue;
      std::string name = line.substr(0, equals), value = line.substr(equals + 1);
      std::erase_if(name, [](char c) { return c == ' '; });
      std::erase_if(value, [](char c) { return c == ' ' || c == '"' || c == '\r'; });
      if (name == key) return std::strtod(value.c_str(), nullptr);
    }
    return std::nan("");
  }
  // The program starts as a player starts it, with kvrun's further options (and `pads` pads
  // plugged in before it starts): the title plays.
  void Start(std::vector<std::string> arguments = {}, uint32_t seed = 150, int32_t pads = 0) {
    std::filesystem::create_directories(SaveArea());
    EndTextCheck();
    EndPlayer();
    arguments.insert(arguments.end(), startArguments.begin(), startArguments.end());
    run = std::make_unique<game_test::GameRun>(game_test::RunOptions{.arguments = std::move(arguments),
                                                                     .dataHome = (folder / home).string(),
                                                                     .title = true,
                                                                     .padsAtStart = pads,
                                                                     .drawFramesKept = drawFramesKept});
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
    run->AddDrawWatcher(&drawnFamilies);
    if (reseed) run->Seed(seed);
    player = std::make_unique<ScriptedPlayer>(*run, folder);
    texts = std::make_unique<TextOverlap>(*run, *player, KnownTextFindings());
  }
  // The last screen of the player that ends kept, and what its pictures showed.
  void EndPlayer() {
    if (!player) return;
    player->Done();
    const auto& found = player->PictureFaults();
    pictureFaults.insert(pictureFaults.end(), found.begin(), found.end());
    player.reset();
  }
  // The text check of the run that ends (a test that starts the program again keeps what it found).
  void EndTextCheck() {
    if (texts) textFindings += texts->Report();
    // The run it watched may be gone, or handed on (a test may keep it elsewhere).
    if (texts && game_test::GameRun::Active() == &texts->Run()) texts->Run().RemoveDrawWatcher(texts.get());
    texts.reset();
  }
  // The title skipped with a key, to the main menu's first page.
  void ToTheMainMenu() {
    player->Screen("title", shows::TitleFilm(*run));
    ASSERT_TRUE(player->Until("the film", [&] { return game_test::screen::TitleFilmDrawn(*run); }, 120));
    player->Wait(60);
    player->Press(kKeySpace);
    ASSERT_TRUE(player->UntilRoom(kRoomMenu, 120));
    // The camera comes down from the sky onto the menu while its logo fades in; the player
    // waits until the menu has settled under its logo.
    player->Screen("the descent onto the main menu", ShowsText(kStory));
    ASSERT_TRUE(player->Until("the story button", [&] {
      SeenButton b;
      return player->FindButton(kStory, &b);
    }));
    ASSERT_TRUE(player->Until("the logo at rest", [&] { return game_test::screen::MenuLogoAtRest(*run); }, 480));
    player->Screen("main menu", shows::MainMenu(*run));
    player->Wait(2);
  }

  // From the main menu: Story, and on the slot page the saved slot 1 listed (no longer "Empty").
  void ToTheListedSlot1() {
    ASSERT_TRUE(player->Click(kStory));
    player->Screen("slot page", ShowsText("Slot 1"));
    ASSERT_TRUE(player->Until("the listed slot", [&] {
      SeenButton b;
      return player->FindButton("Slot 1", &b) && b.caption != "Slot 1: Empty";
    }, 120)) << player->Captions();
  }

  // The program started again, the title skipped, and slot 1 loaded from the slot page: the town
  // the save left, its controller there.
  void StartAndLoadSlot1() {
    constexpr int32_t kObjTownController = 1;
    Start();
    ToTheMainMenu();
    if (HasFatalFailure()) return;
    ToTheListedSlot1();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(player->Click("Slot 1"));
    player->Screen("loading the save", shows::Town(*run));
    ASSERT_TRUE(player->UntilRoom(kRoomTown, 240));
    ASSERT_TRUE(player->Until("the town", [&] { return !run->Instances(kObjTownController).empty(); }, 60));
  }

  // Pause, Save and quit, Yes, as a player saves: the main menu, once the saver has done its work.
  bool SaveAndQuit(const std::string& where) {
    constexpr int32_t kObjSaver = 58;
    if (!player->Click("Pause")) return false;
    player->Screen(where, shows::PausePage(*run, shows::kPauseMain, "the pause menu"));
    if (!player->Click("Save and quit")) return false;
    player->Screen(where + ": save and quit?", shows::PausePage(*run, shows::kPauseToMenu, "the save-and-quit question"));
    // The question answered as a person would, once its page has folded in and shows.
    constexpr int32_t kPageSaveAndQuit = 213;
    const auto questionShown = [&] {
      return game_test::screen::PauseMenuPage(*run) == kPageSaveAndQuit && game_test::screen::PauseMenuAtRest(*run);
    };
    return player->Until("the question's page at rest", questionShown, 60) &&
           player->Click("Yes") &&
           player->UntilRoom(kRoomMenu, 240) &&
           player->Until("the saver's end", [&] { return run->Instances(kObjSaver).empty(); }, 60);
  }

  std::filesystem::path folder;
  std::string home = "home";
  // False: Start leaves the random generator as the start-up left it, as in a program of its own.
  bool reseed = true;
  std::vector<std::string> startArguments;  // kvrun's options for every start of the test
  int32_t drawFramesKept = 0;  // the run's RunOptions.drawFramesKept
  std::unique_ptr<game_test::GameRun> run;
  std::unique_ptr<ScriptedPlayer> player;
  game_test::DrawnFamilies drawnFamilies;  // every picture the started runs draw shows what it is
  std::unique_ptr<TextOverlap> texts;  // every frame's texts checked (TextOverlap.h)
  std::string textFindings;            // of the runs that ended
  std::vector<game_test::screen::PictureFault> pictureFaults;  // of the players that ended
};

}  // namespace playthrough
