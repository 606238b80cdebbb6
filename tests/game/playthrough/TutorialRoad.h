// The tutorial as a new player plays it, from the program's start: the new game's Start
// leads into the lesson against the dummy, and from there the player does only what the screen
// asks: Space reads the opening story and the lesson's lines, an attack pressed too early passes
// the line on the attacks, Space the pointer box that has a button, the attack chosen when the
// lesson asks leads to the turn's roll, the dice are dragged to the nests the lesson names, the
// fight is played by the battle's own player, a click on the spoils takes them, and Space reads
// the closing words before the town. Runs that go on from the town build on it.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "game/battle/BattleState.h"
#include "tests/game/harness/ProgressReading.h"
#include "tests/game/playthrough/HintFollower.h"
#include "tests/game/playthrough/NewGameRoad.h"

namespace playthrough {

constexpr int32_t kObjTutorial = 6;
constexpr int32_t kRoomSpoils = 5, kSpoilsContainer = 1;
constexpr int32_t kLessonLines = 33, kClosingLines = 9;

// What the player did at a lesson line that waits for an action.
enum class Did { kNothing, kSpace, kRefusedAttack, kAttack, kDie };

class TutorialRoad : public NewGameRoad {
 protected:
  // The roads read only the last frame's draws: the record of all their thousands of frames held
  // gigabytes, and growing it and faulting its pages in took a quarter of a road's CPU time.
  TutorialRoad() { drawFramesKept = 1; }
  void TearDown() override {
    if (fighter.run) run = std::move(fighter.run);
    NewGameRoad::TearDown();
  }
  // The game, whoever holds it: the road, or the fighter while the fight is played.
  game_test::GameRun& Game() const { return run ? *run : *fighter.run; }
  // The spoils taken item by item by clicks on their first slot, until the spoils' line (68) passes.
  void TakeTheSpoilsByTheirFirstSlot() {
    game_test::GameRun& game = Game();
    CInstance* first = nullptr;
    for (CInstance* slot : game.Instances(kObjInvBtn)) {
      if (game.Variable(slot, "alignment").Real() == kSpoilsContainer && game.Variable(slot, "type").Real() == 0) first = slot;
    }
    ASSERT_NE(first, nullptr);
    const auto at = fighter.Middle(first);
    for (int32_t click = 0; click < 10 && Conversation(game) == 68; ++click) {
      player->ClickAt(at.x, at.y);
      player->Wait(20);
    }
  }
  // The game's own stage, for the checks; the roads decide by the stage on screen
  // (game_test::screen::TutorialStage).
  double Stage() const { return Game().Global("g_tutorial_progression").Real(); }
  CInstance* Pointer() const {
    const std::vector<CInstance*> boxes = Game().Instances(kObjPointer);
    return boxes.empty() ? nullptr : boxes.front();
  }
  bool PointerHasAButton() const {
    CInstance* box = Pointer();
    return box != nullptr && Game().Variable(box, "button").Real() >= 0;
  }
  // Drags a die the hero may move now (from the tray or from another nest) onto the hero's nest
  // of the type, or of the die's colour when the type is -1; false when no die may move.
  bool DieOnto(int32_t nestType) {
    game_test::GameRun& game = Game();
    for (CInstance* die : game.Instances(battle::kObjDie)) {
      if (!game.Variable(die, "from_draft").Truth() || game.Variable(die, "alignment").Real() != battle::kHero) continue;
      if (!game.Variable(die, "active").Truth() || game.Variable(die, "spawn_delay").Real() != 0) continue;
      const int32_t type = nestType >= 0 ? nestType : std::min(3, game.Variable(die, "color").Int());
      if (game.Variable(die, "nest").Real() == type) continue;
      if (nestType < 0 && game.Variable(die, "nest").Real() != -1) continue;  // placed already
      CInstance* nest = fighter.HeroNest(type);
      if (nest == nullptr) continue;
      const auto from = fighter.Middle(die), to = fighter.Middle(nest);
      player->Drag(from.x, from.y, to.x, to.y);
      player->Wait(10);
      return true;
    }
    return false;
  }
  // The die stacked on ATK shows the picked-die mark beside that row; DEF, with its base die
  // alone, shows none.
  void CheckThePickedDieMarks() {
    const Picture shot = player->Keep("lesson_die_on_atk");
    EXPECT_GT(MarkPixels(shot, battle::kAtk), 4) << "the mark beside ATK";
    EXPECT_EQ(MarkPixels(shot, battle::kDef), 0) << "nothing beside DEF";
  }
  // The light pixels where the hero's picked-die mark of the nest row is drawn (right of the
  // row's plus button, left of its base die).
  int32_t MarkPixels(const Picture& shot, int32_t row) const {
    const game_test::GameRun& game = Game();
    const double left = game.Global("g_die_row_xstart").Real() - 7;
    const double top = game.Global("g_stats_section_y").Real() + game.Global("g_die_row_ystart").Real() +
                       row * game.Global("g_die_row_ystep").Real() - 2;
    const double scale = shot.width / 480.0;
    int32_t light = 0;
    for (int32_t y = int32_t(top * scale); y < int32_t((top + 16) * scale); ++y) {
      for (int32_t x = int32_t(left * scale); x < int32_t((left + 5) * scale); ++x) {
        const size_t at = (size_t(y) * shot.width + x) * 4;
        if (at + 3 < shot.rgba.size() && shot.rgba[at] > 200 && shot.rgba[at + 1] > 200 && shot.rgba[at + 2] > 200) ++light;
      }
    }
    return light;
  }
  // The conversation's box is open and takes the next press.
  bool BoxOpen() const {
    const std::vector<CInstance*> boxes = Game().Instances(kObjDialog);
    // The box's clock sums its steps, so "open" is 1 within the game's comparison epsilon.
    return !boxes.empty() && std::abs(Game().Variable(boxes.front(), "time").Real() - 1) < 1e-5 &&
           !Game().Variable(boxes.front(), "deleting").Truth();
  }
  // One step of the lesson's conversation as the screen asks for it; what the player did.
  Did LessonStep() {
    const double line = Line(Game());
    if (Pointer() == nullptr) {  // a line of the box: read on (a press on a closed box does nothing)
      const bool open = BoxOpen();
      player->Press(kKeySpace);
      player->Wait(8);
      return open ? Did::kSpace : Did::kNothing;
    }
    if (line == 8) {  // the attacks: pressed before the dice
      const auto at = fighter.Middle(fighter.HeroWoundButton(1));
      player->ClickAt(at.x, at.y);
      player->Wait(40);
      return Did::kRefusedAttack;
    }
    if (PointerHasAButton()) {
      player->Press(kKeySpace);
      player->Wait(30);
      return Did::kSpace;
    }
    if (line == 12) {  // the attack chosen, the turn goes on to its roll
      if (!fighter.Move()) fighter.Watch(1);
      return Did::kAttack;
    }
    const int32_t nest = line == 23 ? battle::kAtk : line == 27 ? battle::kDef : -1;
    if ((line == 23 || line == 27 || line == 31) && DieOnto(nest)) return Did::kDie;
    player->Wait(1);
    return Did::kNothing;
  }

  // From the title to the town, by input alone: conversation 0 read by Space, the fade makes the
  // lesson's stage, each waiting line of the lesson is passed by the action it asks, the fight is
  // played to the dummy's fall, the spoils taken end the lesson, and the closing words read by
  // Space lead through the fade to the town. The game is the road's again at the end.
  void PlayThroughTheTutorialToTheTown() {
    PlayToTheOpeningStory();
    ASSERT_FALSE(HasFatalFailure());
    ReadTheOpeningStoryToTheLesson();
    ASSERT_FALSE(HasFatalFailure());
    PlayTheLessonToTheTown();
  }
  // The opening story read by Space, to the lesson's first line over the fight.
  void ReadTheOpeningStoryToTheLesson() {
    ASSERT_TRUE(player->PressUntil(kKeySpace, "the story's end", [&] { return Conversation(*run) == -1; }, 10));
    player->Screen("the fade into the lesson", shows::Fight(*run));
    ASSERT_TRUE(player->Until("the lesson", [&] { return Conversation(*run) == 1; }, 700));
    EXPECT_EQ(Stage(), 2) << "the lesson's stage";
    EXPECT_EQ(game_test::screen::TutorialStage(*run), 2) << "the lesson's stage on screen";
    EXPECT_EQ(run->Instances(kObjTutorial).size(), 1u);
  }
  // From the title to the lesson's first line, the game then held by the fighter as in the lesson.
  void ReachTheLessonAsTheFighter() {
    PlayToTheOpeningStory();
    ASSERT_FALSE(HasFatalFailure());
    ReadTheOpeningStoryToTheLesson();
    ASSERT_FALSE(HasFatalFailure());
    fighter.run = std::move(run);
  }
  // From the lesson's first line: the lesson, the fight, the spoils and the closing words, to the town.
  void PlayTheLessonToTheTown() {
    fighter.run = std::move(run);
    game_test::GameRun& game = Game();
    player->Screen("the battle lesson", shows::Talk(game, "the lesson's box"));
    std::vector<Did> passedBy(kLessonLines, Did::kNothing);
    Did last = Did::kNothing;
    double line = Line(game);
    bool keptLine2 = false, keptLine8 = false;
    // The mark grows in over some frames: it is read once the lesson's own steps have run them, so
    // the check adds no frame to the road (a road's later fights depend on its frame count).
    int64_t markDue = -1;
    for (int32_t step = 0; step < 4000 && game.Running() && Conversation(game) == 1 && line < kLessonLines; ++step) {
      // Each line is pictured once it has typed itself out: the road's own presses wait for that too.
      if (line == 2 && !keptLine2 && !game_test::screen::ConversationTyping(game)) keptLine2 = (player->Keep("lesson_line_2"), true);
      if (line == 8 && Pointer() != nullptr && !keptLine8) keptLine8 = (player->Keep("lesson_line_8"), true);
      const Did did = LessonStep();
      if (did == Did::kDie && line == 23 && markDue < 0) markDue = game.FrameCount() + 10;
      if (markDue > 0 && game.FrameCount() >= markDue) {
        CheckThePickedDieMarks();
        markDue = 0;
      }
      if (did != Did::kNothing) last = did;
      if (Line(game) != line) {
        passedBy.at(size_t(line)) = last;
        line = Line(game);
      }
      ASSERT_TRUE(game.ScriptErrors().empty()) << game.ScriptErrors().front();
    }
    EXPECT_TRUE(keptLine2 && keptLine8);
    EXPECT_EQ(markDue, 0) << "the picked-die mark was read";
    ASSERT_EQ(line, kLessonLines) << "stuck at this line of the lesson";
    EXPECT_EQ(passedBy[8], Did::kRefusedAttack) << "the attacks, by an attack pressed before the dice";
    EXPECT_EQ(passedBy[10], Did::kSpace) << "the wound slots, by Space on the pointer box";
    EXPECT_EQ(passedBy[12], Did::kAttack) << "the nests, by the turn's roll after the chosen attack";
    EXPECT_EQ(passedBy[23], Did::kDie) << "a die onto ATK";
    EXPECT_EQ(passedBy[27], Did::kDie) << "a die onto DEF";
    EXPECT_EQ(passedBy[31], Did::kDie) << "the fifth die";
    EXPECT_EQ(Stage(), 2);

    // The fight, played by the battle's own player, until the dummy falls.
    player->Screen("the tutorial fight", shows::Fight(game));
    for (int32_t step = 0; step < 20000 && game.Running() && game.Room() == battle::kBattleRoom; ++step) {
      if (Line(game) >= 0 && Line(game) < kLessonLines - 1 && Pointer() == nullptr) {
        player->Press(kKeySpace);
        player->Wait(8);
      } else if (!fighter.Move()) {
        fighter.Watch(1);
      }
      ASSERT_TRUE(game.ScriptErrors().empty()) << game.ScriptErrors().front();
    }
    ASSERT_EQ(game.Room(), kRoomSpoils) << "the dummy beaten, the spoils";
    EXPECT_GE(battle::At(game.Global("g_wounds"), battle::kEnemy).Real(),
              battle::At(game.Global("g_life"), battle::kEnemy).Real());

    // The spoils: the lesson's line on them, then each item taken by a click on the first slot.
    player->Screen("the spoils", shows::Room(game, shows::kRoomSpoils, "the spoils"));
    ASSERT_TRUE(player->Until("the spoils' line", [&] { return Conversation(game) == 68 && Pointer() != nullptr; }));
    player->Keep("spoils");
    TakeTheSpoilsByTheirFirstSlot();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Stage(), 3) << "taking the spoils passes the line and ends the lesson";
    EXPECT_EQ(game_test::screen::TutorialStage(game), 3) << "the closing words on screen";
    ASSERT_TRUE(player->Until("the closing words", [&] { return Conversation(game) == 2; }, 120));

    // The closing words open over the spoils and are read by Space; the fade that follows ends the
    // lesson and brings the hero to the town.
    player->Screen("the closing words", shows::Talk(game, "the closing words' box"));
    ASSERT_TRUE(player->Until("the closing words' first line", [&] { return BoxOpen() && Line(game) == 0; }, 120));
    EXPECT_EQ(game.Room(), kRoomSpoils);
    // The first line is pictured whole, as the first press shows it: between the presses, so the
    // road's frames stay those it had.
    double lastLine = 0;
    bool keptWords = false;
    ASSERT_TRUE(player->PressUntil(kKeySpace, "the closing words' end", [&] {
      if (!keptWords && Conversation(game) == 2 && Line(game) == 0 && !game_test::screen::ConversationTyping(game)) {
        keptWords = (player->Keep("closing_words"), true);
      }
      if (Conversation(game) == 2) lastLine = Line(game);
      return Conversation(game) != 2;
    }, 10));
    EXPECT_TRUE(keptWords) << "the closing words' first line pictured";
    EXPECT_GE(lastLine, kClosingLines - 1) << "the closing words read to their last line";
    player->Screen("the fade into the town", shows::Room(game, shows::kRoomTown, "the town"));
    ASSERT_TRUE(player->UntilRoom(kRoomTown, 600));
    EXPECT_EQ(Stage(), 3) << "the lesson over, its stage kept";
    player->Wait(30);
    const Picture town = player->Keep("town_after_the_lesson");
    EXPECT_GT(town.Colours(0, 0, 479, 269), 8u) << "the town drawn";
    EXPECT_TRUE(game.ScriptErrors().empty()) << game.ScriptErrors().front();
    run = std::move(fighter.run);
  }

  Fighter fighter;
  HintFollower hints{player, fighter};  // what a lesson's hint box asks, done
};

}  // namespace playthrough
