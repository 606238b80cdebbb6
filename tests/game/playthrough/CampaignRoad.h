// The campaign after the tutorial, as a player plays it by input: in the town the story's talk
// button with its quest sign, the houses the story leads to (the inn lit alone, then the
// elevator), conversations read by Space, the quest board's Embark; on the map a click on a lit
// room beside the hero, a fight against what stands there played by the battle's own player, the
// spoils taken with one click, the stairs taken by their bubble's Descend.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/game/harness/MapReading.h"
#include "tests/game/harness/SessionCounts.h"
#include "tests/game/map/MapPointer.h"
#include "tests/game/playthrough/TutorialRoad.h"
#include "tests/game/town/TownTestSupport.h"

namespace playthrough {

constexpr int32_t kRoomMap = 3, kObjTownBuilding = 79, kObjRoom = 66, kObjStructure = 54;
constexpr int32_t kHouseRest = 0, kHouseElevator = 5;
constexpr int32_t kStructureEnemy = 30, kStructureStairs = 32, kStructureHeroFigure = 33, kStructureBoss = 34;
constexpr int32_t kObjStartTalk = 107;
constexpr double kLit = 0xFFFFFF;  // a house's blend while it takes clicks
constexpr int32_t kRoomRunEnd = 6, kObjUnlockPopup = 0;
// The journal's book, and its bar's Close (on the front page) and Back (on a tab's page).
constexpr int32_t kObjJournal = 22, kBtnJournalClose = 174, kBtnJournalBack = 167;
constexpr int32_t kBtnTakeAll = 178, kBtnLeaveSpoils = 116, kBtnReroll = 114, kObjButton = 84;
constexpr int32_t kStaminaLesson = 70, kFirstLessonTalk = 69, kLastLessonTalk = 77;
constexpr int32_t kLineTyped = 60;  // frames in which a conversation's first line is typed out
constexpr int32_t kBtnStairsDown = 495;  // the stairs bubble's Descend (its Close is 496)
constexpr int32_t kBtnWindowClose = 129, kBtnElevatorStay = 137;
constexpr int32_t kBtnTradeConfirm[] = {123, 135, 136, 148, 149, 150};  // each trader's confirm

// What the floor walker met on its way, counted.
struct Walked {
  int32_t moves = 0, fights = 0, won = 0, spoils = 0, floors = 0;
  std::set<int32_t> talks;  // the conversations that opened on the way
  std::set<std::string> hints;  // the words of the hint boxes followed on the way
  int32_t gemsEquipped = 0;  // gems equipped as their bubble asked
  int32_t discards = 0;  // enemy dice discarded as a stun's bubble asked
  int32_t staminaAtTheLesson = -1;  // the hero's stamina as the stamina lesson (70) opened
  // The hero's dice of each lesson stage's first draft, as dealt onto the tray: "colour/value"
  // of each, in the tray's order from the left.
  std::map<int32_t, std::vector<std::string>> lessonDice;
  std::map<int32_t, std::vector<int32_t>> foeStats;  // the foe's ATK, DEF, ACC, SPD at that draft
  std::set<int32_t> met;   // the structure kinds of the rooms the hero entered or saw beside his
  int32_t lockedDoors = 0;  // rooms entered beside a locked door
};

class CampaignRoad : public TutorialRoad {
 protected:
  // --- A set-up's campaign ---
  // The set-up's run of the program on the test's save area, its player on it, with a later
  // campaign made there (below); the set-up then saves by input and closes the program.
  void StartTheSetUp() {
    run = std::make_unique<game_test::GameRun>(game_test::RunOptions{.dataHome = (folder / home).string(),
                                                                     .drawFramesKept = drawFramesKept});
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
    player = std::make_unique<ScriptedPlayer>(*run, folder);
    run->Frames(1);
    SetUpALaterCampaign();
  }
  // A campaign in slot 1 past its first chapters, as a new story started there leaves it: the
  // tutorial beaten, every earlier tip and lesson seen, the purse of a new game, in the town.
  void SetUpALaterCampaign() {
    town_test::SetUpCampaign(*run);
    for (const char* seen : {"g_tutorial_beaten", "g_blacksmith_tip", "g_doctor_tip", "g_chest_tip", "g_pink_dice_tip",
                             "g_lava_tip", "g_fleet_resist_tip", "g_avenge_tip", "in_town"}) {
      run->SetGlobal(seen, true);
    }
    run->SetGlobal("g_map_tutorial", 0);
    run->SetGlobal("g_ACC_tutorial", 2);
    run->SetGlobal("g_bait_tutorial", false);
    run->SetGlobal("g_character_tutorial", town_test::Array({1, 1, 1, 1}));
    run->SetGlobal("g_current_slot", 0);
    run->SetGlobal("elevator_used", false);
    run->SetGlobal("current_bank_items", -1);
    run->SetGlobal("g_gold", 0);  // the purse a new game gives, which the set-up skips
  }

  // --- What the player sees ---
  // A conversation box stands open (a closed box may stay behind, idle, until the next one).
  bool Talking() const {
    for (CInstance* box : run->Instances(kObjDialog)) {
      if (run->Variable(box, "time").Real() > 0) return true;
    }
    return false;
  }
  // The middle of an instance's box, where a click lands on it.
  static std::pair<double, double> MiddleOf(const game_test::GameRun& game, CInstance* i) {
    return {std::floor((game.Variable(i, "bbox_left").Real() + game.Variable(i, "bbox_right").Real()) / 2),
            std::floor((game.Variable(i, "bbox_top").Real() + game.Variable(i, "bbox_bottom").Real()) / 2)};
  }
  CInstance* House(int32_t type) const {
    for (CInstance* h : run->Instances(kObjTownBuilding)) {
      if (run->Variable(h, "type").Real() == type) return h;
    }
    return nullptr;
  }

  // --- Town ---
  // Reads the open conversation to its end by Space.
  bool ReadTheConversation(const char* what) {
    if (!player->Until(what, [&] { return Talking(); }, 600)) return false;
    if (!player->PressUntil(kKeySpace, what, [&] { return !Talking(); }, 10)) return false;
    player->Wait(20);
    return true;
  }
  // A click on the house; false when it is not there.
  bool ClickHouse(int32_t type) {
    CInstance* house = House(type);
    if (house == nullptr) return false;
    const auto [x, y] = MiddleOf(*run, house);
    player->ClickAt(x, std::max(y, 40.0));  // below the top strip a house may reach into
    return true;
  }
  // Each lit house of `houses` opened by a click, its window pictured once its Close shows (a
  // talk it starts read first), and closed again: the screen of each is "the <house>'s window".
  void PictureTheHouseWindows(std::initializer_list<int32_t> houses) {
    static constexpr const char* kNames[] = {"inn", "bank", "witch", "shop", "smithy"};
    for (const int32_t type : houses) {
      CInstance* house = House(type);
      if (house == nullptr || run->Variable(house, "image_blend").Real() != kLit) continue;
      player->Screen(std::string("the ") + kNames[type] + "'s window", shows::TownWindow(*run, type, std::string("the ") + kNames[type] + "'s window"));
      ASSERT_TRUE(ClickHouse(type));
      const auto closeShown = [&] { return !Talking() && player->Sees("Close"); };
      for (int32_t i = 0; i < 20 && !closeShown(); ++i) {
        if (Talking()) player->Press(kKeySpace);
        player->Wait(20);
      }
      ASSERT_TRUE(player->Until("the window's Close", closeShown, 120)) << kNames[type];
      player->Wait(30);  // the rows and the keeper settle
      player->Keep(std::string("window_of_the_") + kNames[type]);
      ASSERT_TRUE(player->Click("Close"));
      ASSERT_TRUE(player->Until("the window closed", [&] { return game_test::screen::TownWindowShown(*run) < 0; }, 120));
      player->Wait(30);
    }
  }

  // The town after the tutorial to the first floor: the story's talk button under the elevator,
  // with its quest sign, opens the story's talk, read by Space; the inn, the one house lit, shows
  // its keeper and closes, moving the story on (the talk is not heard twice); the elevator's
  // quest board and its Embark.
  void PlayTheTownToTheFirstFloor() {
    player->Screen("town", shows::Town(*run));
    ASSERT_TRUE(player->Until("the houses", [&] { return House(kHouseRest) != nullptr; }, 120));
    player->Wait(30);
    EXPECT_EQ(run->Variable(House(kHouseRest), "image_blend").Real(), kLit) << "the inn is open";
    EXPECT_NE(run->Variable(House(kHouseElevator), "image_blend").Real(), kLit) << "the elevator is grey until the story leads there";
    player->Screen("the story's talk", shows::Talk(*run, "the story's talk"));
    const std::vector<CInstance*> talk = run->Instances(kObjStartTalk);
    ASSERT_EQ(talk.size(), 1u);
    ASSERT_TRUE(run->Variable(talk.front(), "active").Truth()) << "the talk button is live";
    const auto [tx, ty] = MiddleOf(*run, talk.front());
    player->ClickAt(tx, ty);
    ASSERT_TRUE(ReadTheConversation("the story's talk"));
    EXPECT_EQ(run->Global("g_quest_progression").Real(), 1);
    player->Screen("the inn", shows::TownWindow(*run, kHouseRest, "the inn's window"));
    ASSERT_TRUE(ClickHouse(kHouseRest));
    ASSERT_TRUE(player->Until("the inn's window", [&] { return player->Sees("Close"); }, 120));
    EXPECT_EQ(run->Global("g_town_window").Real(), kHouseRest);
    player->Wait(30);
    player->Keep("inn");
    ASSERT_TRUE(player->Click("Close"));
    ASSERT_TRUE(player->Until("the story's next step", [&] { return run->Global("g_quest_progression").Real() == 2; }, 60));
    player->Wait(20);
    EXPECT_FALSE(Talking()) << "the talk heard at the talk button is not played again";
    player->Screen("the elevator", shows::TownWindow(*run, kHouseElevator, "the quest board"));
    ASSERT_TRUE(ClickHouse(kHouseElevator));
    ASSERT_TRUE(player->Until("the quest board", [&] { return player->Sees("Embark"); }, 120));
    player->Wait(40);  // the board's window opens
    player->Keep("quest_board");
    EXPECT_FALSE(player->Sees("Choose your hero")) << "the first quest's board offers no hero to choose";
    ASSERT_TRUE(player->Click("Embark"));
    player->Screen("the way down", shows::Room(*run, shows::kRoomMap, "the floor's room"));
    ASSERT_TRUE(player->UntilRoom(kRoomMap, 600));
  }

  // --- Map ---
  // What the player sees of the map (tests/game/harness/MapReading.h).
  using Cell = game_test::screen::Cell;
  CInstance* HeroFigureSeen() const { return game_test::screen::HeroFigureSeen(*run); }
  Cell HeroCell() const { return game_test::screen::HeroCell(*run); }
  CInstance* RoomAt(Cell c) const { return game_test::screen::RoomAt(*run, c); }
  int32_t StandsIn(CInstance* room) const { return game_test::screen::StandsIn(*run, room); }
  bool FloorBuilt() const { return game_test::screen::FloorBuilt(*run); }
  // The figure on its way between rooms (sent by a click, not yet standing in the room).
  bool HeroOnHisWay() const { return game_test::screen::HeroTeleportShown(*run); }
  CInstance* ButtonOfType(int32_t type) const {
    for (CInstance* b : run->Instances(84)) {
      if (run->Variable(b, "type").Real() == type && run->Variable(b, "visible").Truth()) return b;
    }
    return nullptr;
  }
  bool ClickButtonOfType(int32_t type) {
    CInstance* b = ButtonOfType(type);
    if (b == nullptr) return false;
    const auto [x, y] = MiddleOf(*run, b);
    player->ClickAt(x, y);
    return true;
  }

  // A set-up's floor started as a run's start starts one: the run's data, the floor's place and
  // seed, then the start; the player stands on it once it is built.
  bool StartTheSetUpsFloor(int32_t zone, int32_t floor, double seed) {
    game_test::CallScript(game_test::ScriptNamed("init_data"), {}, nullptr);
    run->SetGlobal("g_current_zone", zone);
    run->SetGlobal("g_dungeon_floor", floor);
    run->SetGlobal("g_current_seed", seed);
    game_test::CallScript(game_test::ScriptNamed("run_start"), {}, nullptr);
    player->Screen("the set-up's floor", shows::Room(*run, shows::kRoomMap, "the floor's room"));
    return StandOnTheBuiltFloor("the set-up's floor", 20000);
  }

  // The floor built and its words, if any, read, within `frames`: the player stands on it.
  bool StandOnTheBuiltFloor(const char* what, int32_t frames) {
    if (!player->Until(what, [&] { return run->Room() == kRoomMap && FloorBuilt(); }, frames)) return false;
    player->Wait(60);
    while (Talking()) {
      if (!ReadTheConversation(what)) return false;
    }
    // The floor fades in from the dark of the way down.
    return player->Until(what, [&] { return FloorBuilt() && !Talking() && !HeroOnHisWay(); }, 300) &&
           player->UntilStill();
  }

  // A button or item slot drawn over the map lies under the pointer: a click would press it.
  bool PointerOnAButton() const {
    for (int32_t kind : {84, 90}) {
      for (CInstance* b : run->Instances(kind)) {
        if (run->Variable(b, "mouseover").Truth()) return true;
      }
    }
    return false;
  }
  std::pair<double, double> RoomMiddle(CInstance* room) const { return game_test::screen::RoomMiddle(*run, room); }
  // The pointer on the room; where the room lies outside the view (the camera left elsewhere, as
  // after a fight) or the tile nearest the view's middle lies under a button drawn over the map
  // (the journal's, the map's), the view is first panned to the room by the keys.
  bool PointAtRoom(CInstance* room) {
    const ksl::Value id = room->id;
    if (floor_test::PointAtRoom(*run, id) && !PointerOnAButton()) return true;
    const auto [x, y] = RoomMiddle(room);
    floor_test::PanTheViewTo(*run, x, y);
    return floor_test::PointAtRoom(*run, id) && !PointerOnAButton();
  }

  // The fight in the battle room by the battle's own player, to its end (or until `until` holds,
  // asked of the game before each move).
  void PlayTheFight(const std::function<bool(const game_test::GameRun&)>& until = {}) {
    player->Screen("a fight on floor " + std::to_string(run->Global("g_dungeon_floor").Int()), shows::Fight(*run));
    ++walked.fights;
    fighter.run = std::move(run);
    game_test::GameRun& game = *fighter.run;
    const HintFollower::Reading reading(hints, game);
    for (int32_t step = 0; step < 20000 && game.Running() && game.Room() == battle::kBattleRoom; ++step) {
      if (until && until(game)) break;
      NoteTheTalk(game);
      const int32_t stage = game.Global("g_tutorial_progression").Int();
      if (stage != 0) NoteTheLessonDice(game, stage);
      // The hint waits for what its words ask (unless the player did it before they showed).
      if (hints.Box() != nullptr && !hints.BoxHasAButton() && !hints.AlreadyDone()) {
        if (!hints.BoxSettled()) {
          fighter.Watch(1);
        } else {
          if (const std::string words = hints.Words(); !words.empty() && walked.hints.insert(words).second) {
            player->Keep("lesson_hint_" + std::to_string(walked.hints.size()));
            PictureTheHintsTalk(game);
          }
          if (!hints.Follow()) {
            ADD_FAILURE() << "a hint box the player cannot follow: \"" << hints.Words() << "\"";
            break;
          }
        }
      } else if (Talking(game)) {
        ReadOn();
      } else if (!FightMove()) {
        fighter.Watch(1);
      }
      if (!game.ScriptErrors().empty()) break;
    }
    run = std::move(fighter.run);
    if (run->Room() == kRoomSpoils) ++walked.won;
  }
  // One move of the fight, when one is open: in a lesson's fight the moves its rules let through,
  // else the battle's own player, which plays to win.
  virtual bool FightMove() {
    if (DiscardAsTheBubbleSays()) return true;
    return fighter.run->Global("g_tutorial_progression").Real() != 0 ? LessonMove() : fighter.Move();
  }
  // A stun the hero landed: the turn waits for the discard its bubble asks, a click on one of the
  // enemy's dice. False when the bubble does not ask it.
  bool DiscardAsTheBubbleSays() {
    game_test::GameRun& game = *fighter.run;
    // The bubble wraps its words: they are read as a player reads them, line breaks as blanks.
    bool asked = false;
    for (const game_test::RecordedDraw& d : player->LastFrameDraws()) asked = asked || TextWords(d.text) == kDiscardPrompt;
    if (!asked) return false;
    for (CInstance* die : game.Instances(battle::kObjDie)) {
      // A nest's anchored base die is not the enemy's to lose.
      if (game.Variable(die, "alignment").Real() != battle::kEnemy || game.Variable(die, "nest").Real() < 0 ||
          game.Variable(die, "anchored").Truth() || !game.Variable(die, "active").Truth()) {
        continue;
      }
      const auto at = fighter.Middle(die);
      fighter.Drag(at, at);
      fighter.Watch(10);
      ++walked.discards;
      return true;
    }
    return false;
  }
  static constexpr const char* kDiscardPrompt = "Click one of the enemy's dice to discard it.";

  // --- The first quest's lessons ---
  // The conversation that stands open, noted; a lesson's (69 to 77) pictured as it first opens.
  void NoteTheTalk(game_test::GameRun& game) {
    const std::vector<CInstance*> boxes = game.Instances(kObjDialog);
    // A conversation of a hint alone shows no box of its own: its hint box stands for it.
    if (boxes.empty() || (game.Variable(boxes.front(), "time").Real() <= 0 && hints.Box() == nullptr)) return;
    const int32_t talk = game.Variable(boxes.front(), "type").Int();
    if (!walked.talks.insert(talk).second) return;
    if (talk == kStaminaLesson) walked.staminaAtTheLesson = battle::At(game.Global("g_stat_value"), battle::kSta, battle::kHero).Int();
    if (talk >= kFirstLessonTalk && talk <= kLastLessonTalk) {
      // Its box opens, or its hint box slides in (a line of its own shown in the hint alone).
      for (int32_t i = 0; i < 120 && !BoxOpen() && !hints.BoxSettled(); ++i) player->Wait(1);
      if (BoxOpen()) player->Wait(kLineTyped);
      // Pictured as it stands (a hint box the player's move sent away before it stood is not).
      if ((BoxOpen() || hints.BoxSettled()) && talksPictured.insert(talk).second) {
        player->Keep("lesson_talk_" + std::to_string(talk));
      }
    }
  }
  // The lesson conversation whose line the settled hint box shows, pictured there when it was not
  // pictured open (the player's move can send its box away before the talk is noted).
  void PictureTheHintsTalk(game_test::GameRun& game) {
    const std::vector<CInstance*> boxes = game.Instances(kObjDialog);
    if (boxes.empty()) return;
    const int32_t talk = game.Variable(boxes.front(), "type").Int();
    if (talk >= kFirstLessonTalk && talk <= kLastLessonTalk && talksPictured.insert(talk).second) {
      player->Keep("lesson_talk_" + std::to_string(talk));
    }
  }
  std::set<int32_t> talksPictured;
  // Reads on the open conversation or popup by Space, as it is noted.
  void ReadOn() {
    NoteTheTalk(Game());
    player->Press(kKeySpace);
    player->Wait(8);
  }
  // The hero's six draft dice of a lesson stage, once all stand on the tray.
  void NoteTheLessonDice(game_test::GameRun& game, int32_t stage) {
    if (walked.lessonDice.count(stage)) return;
    std::vector<CInstance*> tray;
    for (CInstance* die : game.Instances(battle::kObjDie)) {
      if (game.Variable(die, "from_draft").Truth() && game.Variable(die, "alignment").Real() == battle::kHero &&
          fighter.OnTheTray(die)) {
        tray.push_back(die);
      }
    }
    if (tray.size() < 6) return;
    std::sort(tray.begin(), tray.end(), [&](CInstance* a, CInstance* b) {
      return game.Variable(a, "x").Real() < game.Variable(b, "x").Real();
    });
    std::vector<std::string>& dice = walked.lessonDice[stage];
    for (CInstance* die : tray) {
      dice.push_back(std::to_string(game.Variable(die, "color").Int()) + "/" + std::to_string(game.Variable(die, "value").Int()));
    }
    {
      // Read before the picture: its frames may give the stats a new array, and a value held across
      // them would outlive the one it names.
      const ksl::Value stats = game.Global("g_stat_value");
      for (int32_t stat = battle::kAtk; stat < battle::kSta; ++stat) {
        walked.foeStats[stage].push_back(battle::At(stats, stat, battle::kEnemy).Int());
      }
    }
    player->Keep("lesson_dice_stage_" + std::to_string(stage));
  }
  // A lesson's fight between its hints, as a player who does not press an attack before his dice
  // are down: each die on the tray onto the nest of its colour, one the lesson refuses there onto
  // the next nest, round the four; once every die on the tray has been refused on every nest (or
  // none is left), an attack, the challenge's reroll or a chest's Continue, in turn.
  bool LessonMove() {
    game_test::GameRun& game = *fighter.run;
    // The STA dice's lesson opens its box a little into the fight: the player waits to read it.
    if (game.Global("g_tutorial_progression").Int() == kStaDiceStage && !walked.talks.count(kStaDiceTalk) &&
        staLessonWaited++ < kStaLessonWait) {
      return false;
    }
    std::vector<CInstance*> dice;
    size_t placed = 0;
    bool arriving = false;  // a die of the draft on its way to the tray (or back to it)
    for (CInstance* die : game.Instances(battle::kObjDie)) {
      if (!game.Variable(die, "from_draft").Truth() || game.Variable(die, "alignment").Real() != battle::kHero) continue;
      if (game.Variable(die, "nest").Real() >= 0) {
        ++placed;
      } else if (fighter.OnTheTray(die)) {
        dice.push_back(die);
      } else {
        arriving = true;
      }
    }
    if (placed != dicePlaced) {  // a die went down, or a new draft: the refusals are tried afresh
      dicePlaced = placed;
      lessonTry = 0;
      draftWaited = 0;
    }
    // The draft's dice still come in: waited for, a while (a die the lesson holds off the tray
    // looks the same).
    if (dice.empty() && arriving && draftWaited++ < kDraftWait) return false;
    if (!dice.empty() && lessonTry < 4 * dice.size()) {
      CInstance* die = dice[lessonTry % dice.size()];
      const int32_t nest = (std::min(3, game.Variable(die, "color").Int()) + int32_t(lessonTry / dice.size())) % 4;
      ++lessonTry;
      CInstance* target = fighter.HeroNest(nest);
      if (target == nullptr) return false;
      fighter.Drag(fighter.Middle(die), fighter.Middle(target));
      return true;
    }
    std::vector<CInstance*> buttons;
    for (CInstance* b : game.Instances(kObjButton)) {  // a challenge fight's reroll
      if (game.Variable(b, "type").Real() == kBtnReroll && game.Variable(b, "visible").Truth() &&
          game.Variable(b, "active").Truth()) {
        buttons.push_back(b);
      }
    }
    for (int32_t slot = 1; slot <= fighter.HeroSlots(); ++slot) {
      if (CInstance* b = fighter.HeroWoundButton(slot); b != nullptr && game.Variable(b, "active").Truth()) buttons.push_back(b);
    }
    // A chest's fight has no attacks: its dice against the locks, then Continue.
    if (SeenButton go; player->FindButton("Continue", &go)) buttons.push_back(go.instance);
    if (buttons.empty()) return false;
    lessonTry = 0;
    const auto at = fighter.Middle(buttons[buttonTry++ % buttons.size()]);
    fighter.Drag(at, at);
    fighter.Watch(10);
    return true;
  }
  static constexpr int32_t kStaDiceStage = 11, kStaDiceTalk = 73, kStaLessonWait = 150;  // frames
  int32_t staLessonWaited = 0;
  size_t dicePlaced = 0, buttonTry = 0;
  int32_t draftWaited = 0;
  static constexpr int32_t kDraftWait = 90;  // frames
  size_t lessonTry = 0;
  static bool Talking(const game_test::GameRun& game) {
    for (CInstance* box : game.Instances(kObjDialog)) {
      if (game.Variable(box, "time").Real() > 0) return true;
    }
    return false;
  }
  // The spoils: a popup of a new attack closed by Space, then every spoil taken by one click.
  void TakeTheSpoils() {
    player->Screen("the spoils", shows::Room(*run, shows::kRoomSpoils, "the spoils"));
    player->UntilStill();  // the shutters open onto the spoils
    spoilsTaken = false;
    for (int32_t i = 0; i < 300 && run->Room() == kRoomSpoils && ButtonOfType(kBtnTakeAll) == nullptr; ++i) {
      if (!run->Instances(kObjUnlockPopup).empty() || Talking()) {
        ReadOn();
      } else {
        player->Wait(1);
      }
    }
    if (walked.spoils == 0) player->Keep("spoils_of_a_fight");
    MakeRoomForTheSpoils();
    // A take the spoils did not answer (a lesson's box still slides over them) is tried again.
    const auto lootLeft = [&] { return game_test::ArrayAt(run->Global("g_inv_size"), kSpoilsContainer).Real() > 0; };
    for (int32_t tries = 0; tries < 5 && run->Room() == kRoomSpoils && lootLeft() && ButtonOfType(kBtnTakeAll) != nullptr; ++tries) {
      if (!run->Instances(kObjUnlockPopup).empty() || Talking()) {
        ReadOn();
        continue;
      }
      ClickButtonOfType(kBtnTakeAll);
      if (!spoilsTaken) ++walked.spoils;
      spoilsTaken = true;
      player->Wait(30);
    }
    SortTheBag();
    // What the bag has no room for stays behind: the player leaves it.
    // A popup or a lesson's talk the spoils opened (a new attack, the gem's tip) is read first.
    // The gem's bubble, where the spoils hold the hero back to equip it, is done as it says.
    for (int32_t i = 0; i < 20 && run->Room() == kRoomSpoils; ++i) {
      if (!run->Instances(kObjUnlockPopup).empty() || Talking()) {
        ReadOn();
        continue;
      }
      if (EquipTheGemItsBubbleNames()) continue;
      if (PickOne()) continue;
      ClickButtonOfType(kBtnLeaveSpoils);
      player->Wait(30);
    }
    player->Until("the map again", [&] { return run->Room() != kRoomSpoils; }, 300);
  }

  // A chest's spoils say "Pick one" and show no Take all: the first of them is taken by a click.
  // False when they do not ask it.
  bool PickOne() {
    if (ButtonOfType(kBtnTakeAll) != nullptr || !player->Sees("Pick one") ||
        game_test::ArrayAt(run->Global("g_inv_size"), kSpoilsContainer).Real() == 0) {
      return false;
    }
    for (CInstance* slot : run->Instances(kObjInvBtn)) {
      if (run->Variable(slot, "alignment").Real() != kSpoilsContainer || run->Variable(slot, "type").Real() != 0) continue;
      const auto [x, y] = MiddleOf(*run, slot);
      player->ClickAt(x, y);
      player->Wait(30);
      if (!spoilsTaken) ++walked.spoils;
      spoilsTaken = true;
      return true;
    }
    return false;
  }
  bool spoilsTaken = false;  // the spoils on screen were taken (counted once)
  int32_t bubbleFollowed = -1;  // the gem's bubble last done as it says

  // The bubble over a bag slot saying its gem can be equipped, done: a click on the gem opens its
  // menu (Equip), a second equips it. False when no such bubble shows.
  bool EquipTheGemItsBubbleNames() {
    constexpr int32_t kObjSpeechBubble = 10;
    if (!player->Sees("This gem can be equipped!")) return false;
    for (CInstance* bubble : run->Instances(kObjSpeechBubble)) {
      const int32_t owner = run->Variable(bubble, "parent_btn").Int();
      if (bubble->id == bubbleFollowed) return false;  // done, and still shrinking away
      for (CInstance* slot : run->Instances(kObjInvBtn)) {
        if (slot->id != owner) continue;
        bubbleFollowed = bubble->id;
        if (walked.gemsEquipped == 0) {
          player->Wait(20);  // the bubble grows in
          player->Keep("gem_equip_bubble");
        }
        // Read, the bubble is let go before the gem is clicked (its panel would open under it).
        player->Until("the gem's bubble gone", [&] { return run->Instances(kObjSpeechBubble).empty(); }, 200);
        const auto [x, y] = MiddleOf(*run, slot);
        for (int32_t click = 0; click < 2; ++click) {
          player->ClickAt(x, y);
          player->Wait(20);
        }
        ++walked.gemsEquipped;
        return true;
      }
    }
    return false;
  }

  // Room made in the bag before the spoils are taken, and the bag put in order once they are: a
  // road whose player does either overrides these (the campaign's player does neither).
  virtual void MakeRoomForTheSpoils() {}
  virtual void SortTheBag() {}

  // Plays the map by the screen until `done` holds: conversations read, the stairs' bubble
  // answered by its way down, the fights fought, the spoils taken; on the floor a click on the
  // lit room beside the hero that holds the stairs or the boss, else one not yet walked, else an
  // enemy, else the way back. False when no move is left or the step limit is reached.
  bool WalkTheFloors(const char* what, const std::function<bool()>& done, int32_t limit = 400) {
    std::vector<Cell> visited, path, barred;  // barred: rooms a click did not reach (a locked door)
    std::vector<int32_t> rooms;  // the floor's room records: new ones mean a new floor
    for (int32_t step = 0; step < limit && run->Running(); ++step) {
      if (done()) return true;
      if (!run->ScriptErrors().empty()) return false;
      const int32_t room = run->Room();
      if (room == battle::kBattleRoom) {
        PlayTheFight();
        continue;
      }
      if (room == kRoomSpoils) {
        TakeTheSpoils();
        continue;
      }
      // A trader's offer is answered with nothing given, which ends the trade; a building's window
      // is closed by its cross, the elevator's offer by its own button. The first of each question
      // is pictured as it is read.
      const auto offered = [&](int32_t type) { return ButtonOfType(type) != nullptr; };
      if (room == kRoomMap && std::any_of(std::begin(kBtnTradeConfirm), std::end(kBtnTradeConfirm), offered)) {
        LookAtTheQuestion("trade");
      } else if (room == kRoomMap && offered(kBtnElevatorStay)) {
        LookAtTheQuestion("elevator");
      }
      if (room == kRoomMap && (std::any_of(std::begin(kBtnTradeConfirm), std::end(kBtnTradeConfirm),
                                           [&](int32_t type) { return ClickButtonOfType(type); }) ||
                               ClickButtonOfType(kBtnWindowClose) || ClickButtonOfType(kBtnElevatorStay))) {
        player->Wait(20);
        continue;
      }
      if (room != kRoomMap || !FloorBuilt() || HeroOnHisWay()) {
        player->Wait(10);
        continue;
      }
      if (Talking()) {
        ReadOn();
        continue;
      }
      // The journal open over the map (its button pressed, or opened on a new note after a fight)
      // holds the map's input: the player goes back to its front page and closes it.
      if (!run->Instances(kObjJournal).empty()) {
        if (!ClickButtonOfType(kBtnJournalClose)) ClickButtonOfType(kBtnJournalBack);
        player->Wait(30);
        continue;
      }
      if (offered(kBtnStairsDown)) LookAtTheQuestion("stairs");
      if (ClickButtonOfType(kBtnStairsDown)) {
        player->Wait(30);
        continue;
      }
      // A bubble that offers a room's goods or tells of a locked door is closed: it covers rooms.
      if (SeenButton close; player->FindButton("Close", &close)) {
        player->ClickAt(close.CentreX(), close.CentreY());
        player->Wait(20);
        continue;
      }
      std::vector<int32_t> now;
      for (CInstance* r : run->Instances(kObjRoom)) now.push_back(r->id);
      std::sort(now.begin(), now.end());
      if (now != rooms) {
        rooms = now;
        visited.clear();
        path.clear();
        barred.clear();
        ++walked.floors;
        player->Screen("floor " + std::to_string(run->Global("g_dungeon_floor").Int()), shows::Floor(*run));
        player->Wait(60);  // the camera settles on the hero's room
        player->Keep("floor_" + std::to_string(walked.floors));
        floorCounts.push_back(game_test::ReadSessionCounts(*run));
        if (lookAround && walked.floors == 1) LookAroundTheFloor();
      }
      const Cell hero = HeroCell();
      if (std::find(visited.begin(), visited.end(), hero) == visited.end()) {
        visited.push_back(hero);
        if (CInstance* here = RoomAt(hero)) {
          for (CInstance* s : run->Instances(game_test::screen::map_kinds::kObjStructure)) {
            if (run->Variable(s, "parent_room").Real() == here->id) walked.met.insert(run->Variable(s, "type").Int());
          }
        }
        if (run->Variable(run->Instances(game_test::screen::map_kinds::kObjMap).back(), "near_locked_door").Truth()) ++walked.lockedDoors;
      }
      if (path.empty() || !(path.back() == hero)) path.push_back(hero);
      CInstance* next = nullptr;
      int32_t best = 9;
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const Cell c{hero.x + dx, hero.y + dy};
        CInstance* r = RoomAt(c);
        if (r == nullptr || !run->Variable(r, "lit").Truth()) continue;
        if (std::find(barred.begin(), barred.end(), c) != barred.end()) continue;
        const int32_t stands = StandsIn(r);
        for (CInstance* s : run->Instances(game_test::screen::map_kinds::kObjStructure)) {
          if (run->Variable(s, "parent_room").Real() == r->id) walked.met.insert(run->Variable(s, "type").Int());
        }
        const bool seen = std::find(visited.begin(), visited.end(), c) != visited.end();
        // The way on first, then the rooms not yet walked, a fight only where no other way is left
        // (or first, for a player who seeks the fights).
        const int32_t rank = stands == kStructureEnemy && seekFights                 ? 0
                             : stands == kStructureStairs || stands == kStructureBoss ? 0
                             : stands == kStructureEnemy                             ? 2
                             : !seen                                                 ? 1
                                                                                     : 9;
        if (rank < best) best = rank, next = r;
      }
      if (next == nullptr && path.size() >= 2) {  // the way back
        path.pop_back();
        next = RoomAt(path.back());
        path.pop_back();
      }
      if (next == nullptr) break;
      if (!PointAtRoom(next)) {
        // Not to be pointed at even in the view's middle: no way the mouse takes (tried once).
        barred.push_back({run->Variable(next, "xpos").Int(), run->Variable(next, "ypos").Int()});
        continue;
      }
      const Cell target{run->Variable(next, "xpos").Int(), run->Variable(next, "ypos").Int()};
      floor_test::ClickMouse(*run);
      ++walked.moves;
      player->Wait(45);  // the figure teleports and the camera follows
      // Still here on the map when the figure rests, with a bubble to close: the room is barred
      // (a locked door).
      const auto resting = [&] {
        return run->Room() != kRoomMap || (FloorBuilt() && !HeroOnHisWay());
      };
      for (int32_t i = 0; i < 120 && !resting(); ++i) player->Wait(1);
      SeenButton close;
      if (run->Room() == kRoomMap && FloorBuilt() && HeroCell() == hero && !(target == hero) &&
          player->FindButton("Close", &close)) {
        barred.push_back(target);
        player->ClickAt(close.CentreX(), close.CentreY());
      }
    }
    if (done()) return true;
    player->Until(what, done, 1);
    return false;
  }

  // The first map question of its kind kept as a picture once its bubble has grown in.
  void LookAtTheQuestion(const std::string& kind) {
    if (!questionsSeen.insert(kind).second) return;
    player->Wait(20);
    player->Keep("question_" + kind);
  }

  // A look at the map's overview and the journal on the first floor, each opened by its button
  // in the bar and closed again: the Map button closes the overview it opened, the journal's
  // Close its front page.
  void LookAroundTheFloor() {
    constexpr int32_t kObjMapOverview = 75;
    const auto overviewOpen = [&] { return !run->Instances(kObjMapOverview).empty(); };
    ASSERT_TRUE(player->Click("Map"));
    player->Screen("the map overview", ShowsThat("the map's overview", overviewOpen));
    ASSERT_TRUE(player->Until("the overview", overviewOpen, 60));
    player->Wait(40);
    ASSERT_TRUE(player->Click("Map"));
    ASSERT_TRUE(player->Until("the overview closed", [&] { return !overviewOpen(); }, 60));
    player->Wait(20);
    const auto journalOpen = [&] { return !run->Instances(kObjJournal).empty(); };
    ASSERT_TRUE(player->Click("Journal"));
    player->Screen("the journal", ShowsThat("the journal", journalOpen));
    ASSERT_TRUE(player->Until("the journal", journalOpen, 60));
    player->Wait(60);
    ASSERT_TRUE(player->Until("the journal's Close", [&] { return ButtonOfType(kBtnJournalClose) != nullptr; }, 120));
    ASSERT_TRUE(ClickButtonOfType(kBtnJournalClose));
    ASSERT_TRUE(player->Until("the journal closed", [&] { return !journalOpen(); }, 120));
    player->Screen("floor 1 after the look around", shows::Floor(*run));
    player->Wait(20);
  }

  Walked walked;
  // What the session held as the player first stood on each floor the walker met, in order.
  std::vector<game_test::SessionCounts> floorCounts;
  std::set<std::string> questionsSeen;  // the map questions pictured
  bool seekFights = false;  // the walker takes a fight beside the hero before anything else
  bool lookAround = false;  // on the first floor, the overview and the journal opened and closed
};

}  // namespace playthrough
