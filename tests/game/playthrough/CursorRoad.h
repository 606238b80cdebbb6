// The first minutes of the game played in the keyboard-and-pad layout with one device alone:
// the title skipped by the start action, the menu's Story, Slot 1 and Start, the tutorial's lesson
// and fight (conversations read by the dialogue's advance button, dice carried to their nests,
// attacks chosen on their wound buttons), the spoils, the closing words, the town's talk button,
// the inn and its Close, the elevator's quest board and Embark, and on the first floor the reticle
// flown onto the room beside the hero, which the hero walks into. Each press goes to a target
// the cursor was walked onto; a frame is kept at every screen.
#pragma once
#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/game/harness/FightReading.h"
#include "tests/game/harness/ProgressReading.h"
#include "tests/game/harness/TextOverlap.h"
#include "tests/game/playthrough/CampaignRoad.h"
#include "tests/game/playthrough/CursorPlayer.h"

namespace playthrough {

constexpr int32_t kObjBtn = 84, kObjFloorTile = 61;
constexpr int32_t kBtnDialogueAdvance = 133;

class CursorRoad : public CampaignRoad {
 protected:
  // Where the reticle comes to rest is read from the last two frames' draws.
  CursorRoad() { drawFramesKept = 2; }
  // The program started by a returning player of the cursor layout: with a pad plugged in (the
  // layout follows it), or with the layout kept in the options from an earlier start.
  void StartWith(Device device) {
    if (device == Device::kPad) {
      Returning();
      Start({}, 150, 1);
    } else {
      WriteOptions("first_boot_done=1\nwindow_scale=2\nfullscreen=0\ngamepad_mode=1\n");
      Start();
    }
    if (HasFatalFailure()) return;
    cursor = std::make_unique<CursorPlayer>(*run, device);
  }
  game_test::GameRun& G() const { return run ? *run : *fighter.run; }
  // Called on each screen of the road once it stands, before the road acts on it: a road that
  // looks further at a screen does it here, and leaves the screen as it found it.
  virtual void AtRest(const char* screen) { (void)screen; }
  // The map's cross cursor as the last frame drew it: a wide and a tall bar of the fill sprite,
  // drawn one after the other about one point (its outline's pair, then its colour's); false
  // while it does not show.
  bool CrossSeen(double* x, double* y) const {
    constexpr int32_t kSprFill = 1074;
    const double w = game_test::CallBuiltin("sprite_get_width", {kSprFill}).Real();
    const double h = game_test::CallBuiltin("sprite_get_height", {kSprFill}).Real();
    const std::span<const game_test::RecordedDraw> draws = player->LastFrameDraws();
    for (size_t i = 0; i + 1 < draws.size(); ++i) {
      const DrawRecord &a = draws[i].record, &b = draws[i + 1].record;
      if (a.sprite != kSprFill || b.sprite != kSprFill) continue;
      const double aw = a.xScale * w, ah = a.yScale * h, bw = b.xScale * w, bh = b.yScale * h;
      const double ax = a.x + aw / 2, ay = a.y + ah / 2, bx = b.x + bw / 2, by = b.y + bh / 2;
      if (aw > ah && bh > bw && std::abs(ax - bx) < 0.01 && std::abs(ay - by) < 0.01) {
        *x = ax, *y = ay;
        return true;
      }
    }
    return false;
  }
  // The last frame drew a text whose words, as a player reads them, hold `part`.
  bool SeesWords(std::string_view part) const {
    for (const game_test::RecordedDraw& d : player->LastFrameDraws()) {
      if (TextWords(d.text).find(part) != std::string::npos) return true;
    }
    return false;
  }
  // The last frame drew the plate's words over the title's logo (its picture at rest or playing in,
  // or its glow, as more than a faint tenth).
  bool PlateOverTheLogo(std::string_view words) const {
    constexpr int32_t kSprLogoIntro = 314, kSprTitleLogo = 719;
    constexpr float kFaint = 0.1f;
    const std::span<const game_test::RecordedDraw> draws = player->LastFrameDraws();
    for (const game_test::RecordedDraw& t : draws) {
      if (!t.record.boxed || TextWords(t.text) != words) continue;
      for (const game_test::RecordedDraw& d : draws) {
        const DrawRecord& r = d.record;
        if ((r.sprite != kSprLogoIntro && r.sprite != kSprTitleLogo) || r.alpha < kFaint) continue;
        const double left = r.x - game_test::CallBuiltin("sprite_get_xoffset", {r.sprite}).Real();
        const double top = r.y - game_test::CallBuiltin("sprite_get_yoffset", {r.sprite}).Real();
        const double right = left + game_test::CallBuiltin("sprite_get_width", {r.sprite}).Real();
        const double bottom = top + game_test::CallBuiltin("sprite_get_height", {r.sprite}).Real();
        if (t.record.left < right && t.record.right > left && t.record.top < bottom && t.record.bottom > top) return true;
      }
    }
    return false;
  }
  // The width of the narrowest line the last frame drew of the text whose words hold `words`, as
  // the layout broke it; 0: none drawn.
  float NarrowestLineOf(std::string_view words) const {
    float narrowest = 0;
    for (const game_test::RecordedDraw& d : player->LastFrameDraws()) {
      if (!d.record.boxed || TextWords(d.text).find(words) == std::string::npos) continue;
      const float w = d.record.right - d.record.left;
      if (narrowest == 0 || w < narrowest) narrowest = w;
    }
    return narrowest;
  }
  std::string DrawnWords() const {
    std::string all;
    for (const game_test::RecordedDraw& d : player->LastFrameDraws()) {
      if (!d.text.empty()) all += "\n  \"" + TextWords(d.text) + "\"";
    }
    return all;
  }
  std::string Pressed() const {
    std::string all;
    for (const std::string& p : cursor->Pressed()) all += "\n  " + p;
    return all;
  }
  // Presses the seen button with the caption by the cursor.
  bool PressCaption(const char* caption) {
    SeenButton b;
    if (!player->Until(caption, [&] { return player->FindButton(caption, &b); }, 120)) return false;
    if (cursor->Press(b.instance, player->ScreenName())) return true;
    ADD_FAILURE() << NameOf(cursor->Using()) << " did not bring the cursor onto \"" << caption << "\" on "
                  << player->ScreenName() << "; it stands on " << cursor->Standing() << Pressed();
    return false;
  }
  bool PressTarget(CInstance* target, const char* what) {
    if (cursor->Press(target, player->ScreenName() + " (" + what + ")")) return true;
    ADD_FAILURE() << NameOf(cursor->Using()) << " did not bring the cursor onto " << what << " on "
                  << player->ScreenName() << "; it stands on " << cursor->Standing() << Pressed();
    return false;
  }
  CInstance* LiveButton(int32_t type) const {
    for (CInstance* b : G().Instances(kObjBtn)) {
      if (G().Variable(b, "type").Real() == type && G().Variable(b, "visible").Truth() && G().Variable(b, "active").Truth()) {
        return b;
      }
    }
    return nullptr;
  }
  // One step of an open conversation: its advance button pressed by the cursor once it takes
  // a press; false when there is none to press yet.
  bool ReadOn() {
    CInstance* next = LiveButton(kBtnDialogueAdvance);
    if (next == nullptr) {
      G().Frames(1);
      return false;
    }
    if (!cursor->Reach(next, 12)) {
      G().Frames(1);
      return false;
    }
    cursor->ConfirmHere(player->ScreenName() + " (the dialogue's advance)");
    G().Frames(4);
    return true;
  }
  // Reads on until `done`, at most `limit` frames.
  bool ReadUntil(const char* what, const std::function<bool()>& done, int32_t limit = 6000) {
    const int32_t end = G().FrameCount() + limit;
    while (!done() && G().FrameCount() < end && G().Running()) ReadOn();
    if (done()) return true;
    ADD_FAILURE() << what << " never came on " << player->ScreenName() << "; the cursor on " << cursor->Standing();
    return false;
  }

  // --- The battle by the cursor ---
  // A field of the instance; NaN when it has none (a target of another kind).
  double Field(CInstance* i, const char* name) const {
    const ksl::Value v = G().Variable(i, name);
    return v.IsUndefined() ? std::nan("") : v.Real();
  }
  // The die carried by the cursor to the hero's nest of its colour (or of `type`), dropped there.
  bool DropOnItsNest(int32_t type = -1) {
    CInstance* die = game_test::screen::DieCarried(G());
    if (die == nullptr) return false;
    const int32_t colour = G().Variable(die, "color").Int();
    CInstance* nest = fighter.HeroNest(type >= 0 ? type : std::min(3, colour));
    if (nest == nullptr) return false;
    const double row = Field(nest, "type");
    auto onRow = [&] { return cursor->Current() != nullptr && Field(cursor->Current(), "nest") == row; };
    for (int32_t i = 0; i < 12 && !onRow(); ++i) cursor->Tap(i < 6 ? Act::kDown : Act::kUp);
    const bool there = onRow();
    cursor->ConfirmHere(player->ScreenName() + " (a nest)");
    return there;
  }
  // A die the hero may take from the tray, picked up by the cursor and dropped on its nest.
  // For a nest of the type, a die from another nest will do when the tray has none.
  bool CarryADie(int32_t type = -1) {
    if (game_test::screen::DieCarried(G()) != nullptr) return DropOnItsNest(type);
    CInstance* die = fighter.TakeableDie();
    for (CInstance* d : G().Instances(battle::kObjDie)) {
      if (die != nullptr || type < 0) break;
      if (!G().Variable(d, "from_draft").Truth() || Field(d, "alignment") != battle::kHero) continue;
      if (G().Variable(d, "active").Truth() && Field(d, "spawn_delay") == 0 && Field(d, "nest") != type) die = d;
    }
    if (die == nullptr || !cursor->Reach(die, 20)) return false;
    cursor->ConfirmHere(player->ScreenName() + " (a die)");
    if (game_test::screen::DieCarried(G()) == nullptr) return false;
    return DropOnItsNest(type);
  }
  // The hero's attack of the slot chosen on its wound button.
  bool Attack(int32_t slot = 1, int32_t limit = 40) {
    CInstance* wound = fighter.HeroWoundButton(slot);
    return wound != nullptr && G().Variable(wound, "active").Truth() &&
           cursor->Press(wound, player->ScreenName() + " (an attack)", limit);
  }
  // One move of the fight: a line read, a die carried, or the attack.
  void CursorFightMove() {
    game_test::GameRun& game = G();
    if (Talking(game)) {
      if (!ReadOn()) fighter.Watch(1);
      return;
    }
    if (game_test::screen::DieCarried(game) != nullptr) {
      DropOnItsNest();
      return;
    }
    if (fighter.TakeableDie() != nullptr) {
      if (!CarryADie()) fighter.Watch(1);
      return;
    }
    if (fighter.StandsStill() || !fighter.TrayDrafted() || !Attack()) fighter.Watch(1);
  }

  // --- The road ---
  void PlayToTheTown(Device device) {
    PlayToTheOpeningStory(device);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(ReadUntil("the story's end", [&] { return Conversation(*run) == -1; }));
    player->Screen("the fade into the lesson", shows::Fight(*run));
    ASSERT_TRUE(player->Until("the lesson", [&] { return game_test::screen::TutorialStage(*run) == 2; }, 700));

    fighter.run = std::move(run);
    PlayTheLesson();
    ASSERT_FALSE(HasFatalFailure());
    PlayTheTutorialFight();
    ASSERT_FALSE(HasFatalFailure());
    run = std::move(fighter.run);
    TakeTheLessonsSpoils();
  }

  // From the start to the tutorial fight's opening story, open.
  void PlayToTheOpeningStory(Device device) {
    StartWith(device);
    ASSERT_FALSE(HasFatalFailure());
    player->Screen("title", shows::TitleFilm(*run));
    ASSERT_TRUE(player->Until("the film", [&] { return game_test::screen::TitleFilmDrawn(*run); }, 120));
    player->Wait(60);
    player->Keep("title");
    cursor->Tap(Act::kStart);
    ASSERT_TRUE(player->UntilRoom(kRoomMenu, 120));
    // The menu opens in its fade from black through white while the camera comes down onto the
    // scene: the player waits for the logo at rest before acting, as on the mouse roads.
    player->Screen("the descent onto the main menu", ShowsText(kStory));
    ASSERT_TRUE(player->Until("the cursor on a button", [&] { return cursor->Current() != nullptr && player->Sees(kStory); }, 300));
    ASSERT_TRUE(player->Until("the logo at rest", [&] { return game_test::screen::MenuLogoAtRest(*run); }, 480));
    player->Screen("main menu", shows::MainMenu(*run));
    ASSERT_TRUE(run->Global("g_gamepad_mode_enabled").Truth()) << "the cursor layout";
    for (const char* caption : {kStory, "Challenge", kOptions, "Credits", kQuit}) EXPECT_TRUE(player->Sees(caption)) << caption;
    const Picture menu = player->Keep("main_menu");
    // The logo over the sky, not the uniform colour of the opening fade.
    EXPECT_GT(menu.Colours(120, 10, 360, 70), 2u) << "the logo over the scene";
    AtRest("main menu");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(PressCaption(kStory));
    player->Screen("slot page", ShowsText("Slot 3: Empty"));
    // The page comes in as the scene scrolls the title's logo away: its plate comes down where the
    // logo stood once the logo has gone, never over it.
    int32_t overTheLogo = 0;
    for (int32_t f = 0; f < 60; ++f) {
      player->Wait(1);
      overTheLogo += PlateOverTheLogo("STORY");
    }
    EXPECT_EQ(overTheLogo, 0) << "frames of the slot page whose STORY plate stood over the title's logo";
    ASSERT_TRUE(player->Until("the slots", [&] { return player->Sees("Slot 3: Empty"); }));
    EXPECT_TRUE(player->Sees("STORY"));
    player->Keep("slot_page");
    AtRest("slot page");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(PressCaption("Slot 1"));
    player->Screen("new-game page", ShowsText(kStart));
    ASSERT_TRUE(player->Until("the start button", [&] { return player->Sees(kStart) && player->Sees("Difficulty"); }));
    player->Keep("new_game_page");
    AtRest("new-game page");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(PressCaption(kStart));
    player->Screen("tutorial fight", shows::Talk(*run, "the opening story's box"));
    ASSERT_TRUE(player->UntilRoom(kRoomBattle, 240));
    ASSERT_TRUE(player->Until("the opening story", [&] { return Conversation(*run) == 0; }, 400));
    player->Keep("opening_story");
  }

  void PlayTheLesson() {
    game_test::GameRun& game = G();
    player->Screen("the battle lesson", shows::Talk(game, "the lesson's box"));
    player->Keep("battle_lesson");
    bool triedEarly = false, refused = false, chosen = false;
    int32_t dice = 0;
    std::string mixedLine;
    bool firstAttackKept = false;
    for (int32_t step = 0; step < 3000 && game.Running() && Conversation(game) == 1 && Line(game) < kLessonLines; ++step) {
      const double line = Line(game);
      if (Pointer() == nullptr) {
        if (!ReadOn()) fighter.Watch(1);
      } else if (line == 8 && !triedEarly) {  // the attacks: an attack pressed before the dice
        player->Keep("lesson_line_8");
        triedEarly = true;
        refused = Attack(1, 8);
        fighter.Watch(30);
      } else if (PointerHasAButton()) {
        CInstance* button = nullptr;
        const double id = game.Variable(Pointer(), "button").Real();
        for (CInstance* b : game.Instances(kObjBtn)) button = b->id == id ? b : button;
        if (!PressTarget(button, "the pointer box's button")) return;
        fighter.Watch(30);
      } else if (line == 12) {  // the attack chosen, the turn goes on to its roll
        chosen = Attack() || chosen;
        fighter.Watch(10);
      } else if (line == 23 || line == 27 || line == 31) {
        if (CarryADie(line == 23 ? battle::kAtk : line == 27 ? battle::kDef : -1)) ++dice;
        fighter.Watch(10);
      } else {
        fighter.Watch(1);
      }
      ASSERT_TRUE(game.ScriptErrors().empty()) << game.ScriptErrors().front();
      // A line tells the cursor's player what to press, in the words of the device in hand.
      if (mixedLine.empty() && SeesWords("Click") && SeesWords("Press")) mixedLine = DrawnWords();
      if (!firstAttackKept && SeesWords("Slash, your first attack")) firstAttackKept = (player->Keep("lesson_first_attack"), true);
    }
    EXPECT_TRUE(mixedLine.empty()) << "a lesson line that says both click and press:" << mixedLine;
    ASSERT_EQ(Line(game), kLessonLines) << "stuck at this line of the lesson; the cursor on " << cursor->Standing() << Pressed();
    // While the pointer box shows its button the cursor keeps to it: the attack the mouse presses
    // early is out of its reach, and the box's button passes the line.
    EXPECT_FALSE(refused) << "the cursor left the pointer box's button for an attack";
    EXPECT_TRUE(chosen) << "the attack chosen";
    EXPECT_GE(dice, 3) << "the dice the lesson names";
  }

  void PlayTheTutorialFight() {
    game_test::GameRun& game = G();
    player->Screen("the tutorial fight", shows::Fight(game));
    AtRest("the tutorial fight");
    ASSERT_FALSE(HasFatalFailure());
    for (int32_t step = 0; step < 6000 && game.Running() && game.Room() == battle::kBattleRoom; ++step) {
      CursorFightMove();
      ASSERT_TRUE(game.ScriptErrors().empty()) << game.ScriptErrors().front();
    }
    ASSERT_EQ(game.Room(), kRoomSpoils) << "the dummy beaten, the spoils; the cursor on " << cursor->Standing() << Pressed();
  }

  void TakeTheLessonsSpoils() {
    player->Screen("the spoils", shows::Room(*run, shows::kRoomSpoils, "the spoils"));
    ASSERT_TRUE(player->Until("the spoils' line", [&] { return Conversation(*run) == 68 && Pointer() != nullptr; }));
    player->Keep("spoils");
    for (int32_t take = 0; take < 10 && game_test::screen::TutorialStage(*run) == 2; ++take) {
      CInstance* first = nullptr;
      for (CInstance* slot : run->Instances(kObjInvBtn)) {
        if (run->Variable(slot, "alignment").Real() == kSpoilsContainer && run->Variable(slot, "type").Real() == 0) first = slot;
      }
      ASSERT_TRUE(PressTarget(first, "the first spoil"));
      player->Wait(20);
    }
    EXPECT_EQ(Stage(), 3) << "taking the spoils ends the lesson";
    player->Screen("the closing words", shows::Talk(*run, "the closing words' box"));
    ASSERT_TRUE(player->Until("the closing words", [&] { return Conversation(*run) == 2; }, 120));
    player->Keep("closing_words");
    ASSERT_TRUE(ReadUntil("the closing words' end", [&] { return Conversation(*run) != 2; }));
    player->Screen("the fade into the town", shows::Room(*run, shows::kRoomTown, "the town"));
    ASSERT_TRUE(player->UntilRoom(kRoomTown, 600));
    player->Wait(30);
    const Picture town = player->Keep("town_after_the_lesson");
    EXPECT_GT(town.Colours(0, 0, 479, 269), 8u);
  }

  // The town to the first floor: the talk button, the inn and its Close, the elevator, Embark.
  void PlayTheTownByTheCursor() {
    player->Screen("town", shows::Town(*run));
    ASSERT_TRUE(player->Until("the houses", [&] { return House(kHouseRest) != nullptr; }, 120));
    player->Wait(30);
    AtRest("town");
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<CInstance*> talk = run->Instances(kObjStartTalk);
    ASSERT_EQ(talk.size(), 1u);
    player->Screen("the story's talk", shows::Talk(*run, "the story's talk"));
    ASSERT_TRUE(PressTarget(talk.front(), "the story's talk button"));
    ASSERT_TRUE(player->Until("the story's talk", [&] { return Talking(); }, 600));
    ASSERT_TRUE(ReadUntil("the talk's end", [&] { return !Talking(); }));
    EXPECT_EQ(run->Global("g_quest_progression").Real(), 1);
    player->Screen("the inn", shows::TownWindow(*run, kHouseRest, "the inn's window"));
    player->Wait(20);
    ASSERT_TRUE(PressTarget(House(kHouseRest), "the inn"));
    ASSERT_TRUE(player->Until("the inn's window", [&] { return game_test::screen::TownWindowShown(*run) == kHouseRest; }, 60));
    EXPECT_EQ(run->Global("g_town_window").Real(), kHouseRest);
    player->Wait(30);
    player->Keep("inn");
    AtRest("the inn");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(PressCaption("Close"));
    ASSERT_TRUE(player->Until("the story's next step", [&] { return run->Global("g_quest_progression").Real() == 2; }, 60));
    player->Wait(20);
    EXPECT_FALSE(Talking()) << "the talk heard at the talk button is not played again";
    player->Screen("the elevator", shows::TownWindow(*run, kHouseElevator, "the quest board"));
    player->Wait(20);
    ASSERT_TRUE(PressTarget(House(kHouseElevator), "the elevator"));
    ASSERT_TRUE(player->Until("the quest board", [&] { return player->Sees("Embark"); }, 120));
    player->Wait(40);
    player->Keep("quest_board");
    AtRest("the quest board");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(player->Sees("Close"));
    ASSERT_TRUE(PressCaption("Embark"));
    player->Screen("the way down", shows::Room(*run, shows::kRoomMap, "the floor's room"));
    ASSERT_TRUE(player->UntilRoom(kRoomMap, 600));
  }

  // On the first floor: the reticle flown by the held directions onto a tile of the lit room
  // beside the hero, the confirm walks the hero in.
  void WalkIntoTheFirstRoom() {
    player->Screen("floor 1", shows::Floor(*run));
    ASSERT_TRUE(player->Until("the floor", [&] { return FloorBuilt(); }, 900));
    player->Wait(90);
    player->Keep("floor_1");
    // The floor's hint names the keys that move the cross and open the map: on the keyboard the
    // arrows and Backspace (A pans the view there).
    // Each key stands on the line of the word it does: no word is broken off onto a line of its
    // own, narrower than a key and a word (two pad buttons).
    if (cursor->Using() == Device::kKeyboard) {
      for (const char* key : {"[Arrows] move", "[Z] choose", "[Bksp] map"}) {
        EXPECT_TRUE(SeesWords(key)) << "the map's hint, drawn: " << DrawnWords();
      }
      EXPECT_FALSE(SeesWords("[No key]") || SeesWords("[(?)]")) << DrawnWords();
    } else {
      constexpr int32_t kSprPadPrompts = 171;
      const double button = game_test::CallBuiltin("sprite_get_width", {kSprPadPrompts}).Real();
      EXPECT_GE(NarrowestLineOf("move"), 2 * button) << "the map's hint has a word on a line without its key: " << DrawnWords();
    }
    // The button the hint names for the map opens the overview, and closes it again.
    constexpr int32_t kObjMapOverview = 75;
    cursor->Tap(Act::kView);
    ASSERT_TRUE(player->Until("the overview", [&] { return !run->Instances(kObjMapOverview).empty(); }, 60))
        << "the map's hint names the button that opens the map";
    player->Wait(40);
    player->Keep("floor_1_overview");
    cursor->Tap(Act::kView);
    ASSERT_TRUE(player->Until("the overview closed", [&] { return run->Instances(kObjMapOverview).empty(); }, 120));
    player->Wait(30);
    AtRest("floor 1");
    ASSERT_FALSE(HasFatalFailure());
    const Cell hero = HeroCell();
    CInstance* next = nullptr;
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      CInstance* r = RoomAt({hero.x + dx, hero.y + dy});
      if (next == nullptr && r != nullptr && run->Variable(r, "lit").Truth()) next = r;
    }
    ASSERT_NE(next, nullptr) << "a lit room beside the hero";
    CInstance* tile = nullptr;
    for (CInstance* t : run->Instances(kObjFloorTile)) {
      if (tile == nullptr && t->object_index == kObjFloorTile && run->Variable(t, "parent_room").Real() == next->id &&
          run->Variable(t, "can_hover").Truth()) {
        tile = t;
      }
    }
    ASSERT_NE(tile, nullptr);
    const ksl::Value room = next->id;
    // The cross cursor as drawn, steered by the held directions into the middle of the 24-pixel
    // tile. The cross steps 5 or 6 pixels a frame and goes on a step after a direction is let go,
    // so the aim is wider than a step and that step: a narrower one is stepped over each way, round
    // and round, whenever the tile lies out of the cross's stride.
    constexpr double kAim = 8;
    bool over = false;
    for (int32_t f = 0; f < 400 && !over; ++f) {
      double x = 0, y = 0;
      const bool seen = CrossSeen(&x, &y);
      const double dx = seen ? tile->x + 12 - x : 0, dy = seen ? tile->y + 12 - y : 0;
      over = seen && std::abs(dx) <= kAim && std::abs(dy) <= kAim;
      cursor->Hold(Act::kLeft, dx < -kAim);
      cursor->Hold(Act::kRight, dx > kAim);
      cursor->Hold(Act::kUp, dy < -kAim);
      cursor->Hold(Act::kDown, dy > kAim);
      run->Frames(1);
    }
    for (Act a : {Act::kLeft, Act::kRight, Act::kUp, Act::kDown}) cursor->Hold(a, false);
    run->Frames(2);
    ASSERT_TRUE(over) << NameOf(cursor->Using()) << " never brought the cross onto the room's tile";
    ASSERT_EQ(run->Global("room_hover"), room) << "the cross on the tile hovers its room";
    player->Keep("floor_1_reticle_on_the_room");
    cursor->ConfirmHere("floor 1 (the room beside the hero)");
    const Cell there{run->Variable(next, "xpos").Int(), run->Variable(next, "ypos").Int()};
    ASSERT_TRUE(player->Until("the hero in the room", [&] { return run->Room() != kRoomMap || HeroCell() == there; }, 300));
  }

  // Every button the mouse road presses, pressed here by the cursor: the screen and the target
  // as the cursor player lists them.
  void ExpectEveryButtonOfTheMouseRoadPressed() {
    const std::pair<const char*, const char*> road[] = {
        {"Story", "main menu: object 84 type 102"},
        {"Slot 1", "slot page: object 84 type 108"},
        {"Start", "new-game page: object 84 type 157"},
        {"the lesson's pointer box", "(the pointer box's button): object 84"},
        {"a die", "(a die): object 81"},
        {"an attack", "(an attack): object 88"},
        {"the first spoil", "(the first spoil): object 90"},
        {"the story's talk button", "(the story's talk button): object 107"},
        {"the inn", "(the inn): object 79 type 0"},
        {"the inn's Close", "the inn: object 84"},
        {"the elevator", "(the elevator): object 79 type 5"},
        {"Embark", "the elevator: object 84"},
        {"the room beside the hero", "floor 1 (the room beside the hero)"},
    };
    for (const auto& [what, wanted] : road) {
      const char* label = wanted;  // a variable: clang 14 cannot capture a structured binding
      const auto& pressed = cursor->Pressed();
      EXPECT_TRUE(std::any_of(pressed.begin(), pressed.end(), [&](const std::string& p) { return p.find(label) != std::string::npos; }))
          << what << " was not pressed with " << NameOf(cursor->Using()) << Pressed();
    }
  }

  std::unique_ptr<CursorPlayer> cursor;
};

}  // namespace playthrough
