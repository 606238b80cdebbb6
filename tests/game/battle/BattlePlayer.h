// A player of the battle screen by the mouse alone: each die the hero may take dragged from the
// tray onto the hero's nest of its colour, a stamina die put on attack once in the fight, and each
// turn's attack chosen on a wound button (the first slot's, or, for a player who means to lose,
// one beyond the hero's reach once the hero has hit). The tally counts what the fight showed.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "game/battle/BattleState.h"
#include "tests/game/harness/FightReading.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/PanelReading.h"
#include "tests/game/harness/ScreenReading.h"
#include "tests/game/setup/SetupTestSupport.h"

namespace battle_test {
namespace player {

using ksl::Value;
using namespace battle;

// What the fight showed, counted frame by frame.
struct Tally {
  int32_t heroHits = 0, enemyHits = 0;  // wounds dealt by the hero and by the enemy
  int32_t turns = 0;                   // attacks the hero chose
  bool staminaChanged = false;
};

class BattlePlayer {
 public:
  virtual ~BattlePlayer() = default;

 protected:
  static constexpr int32_t kObjNest = 82;
  static constexpr int32_t kObjWoundBtn = 88;
  static constexpr int32_t kObjStaminaBtn = 85;

  static double Cell(const ksl::Value& table, int32_t i) { return battle::At(table, i).Real(); }
  static double Cell(const ksl::Value& table, int32_t i, int32_t j) { return battle::At(table, i, j).Real(); }

  // The middle of an instance's collision box, in room coordinates.
  struct Point {
    int32_t x, y;
  };
  Point Middle(CInstance* instance) const {
    const double l = run->Variable(instance, "bbox_left").Real(), r = run->Variable(instance, "bbox_right").Real();
    const double t = run->Variable(instance, "bbox_top").Real(), b = run->Variable(instance, "bbox_bottom").Real();
    return {int32_t(std::lround((l + r) / 2)), int32_t(std::lround((t + b) / 2))};
  }
  bool Flag(const char* global) const { return run->Global(global).Truth(); }
  // What the board shows (the tests' checks read the globals behind it): the fight standing
  // still, the draft on (no attack chosen yet), the tray drafted, the hero's attack slots.
  bool StandsStill() const { return game_test::screen::FightStandsStill(*run); }
  bool Drafting() const { return game_test::screen::DraftOn(*run); }
  bool TrayDrafted() const { return game_test::screen::TrayDrafted(*run); }
  int32_t HeroSlots() const { return game_test::screen::AttackSlots(*run, kHero); }

  // A tray die the hero may take now: its arrival played out, not held by a pause.
  CInstance* TakeableDie() const {
    if (!Drafting() || StandsStill()) return nullptr;
    CInstance* best = nullptr;
    for (CInstance* die : run->Instances(kObjDie)) {
      if (!OnTheTray(die)) continue;
      if (!aimAwayAfterAHit) return die;
      // A player who means to lose takes speed and attack first, accuracy and defence last.
      if (best == nullptr || Preference(die) < Preference(best)) best = die;
    }
    return best;
  }
  // A drafted die still on the tray, its arrival played out, that answers the pointer.
  bool OnTheTray(CInstance* die) const { return game_test::screen::DieOnTheTray(*run, die); }
  int32_t Preference(CInstance* die) const {
    static constexpr int32_t kOrder[] = {1, 3, 2, 0};  // by colour ATK, DEF, ACC, SPD
    const int32_t colour = run->Variable(die, "color").Int();
    return colour >= 0 && colour < 4 ? kOrder[colour] : 4;
  }
  CInstance* HeroNest(int32_t type) const {
    for (CInstance* n : run->Instances(kObjNest)) {
      if (run->Variable(n, "alignment").Real() == kHero && run->Variable(n, "type").Real() == type) return n;
    }
    return nullptr;
  }
  CInstance* HeroWoundButton(int32_t type) const {
    for (CInstance* b : run->Instances(kObjWoundBtn)) {
      if (run->Variable(b, "alignment").Real() == kHero && run->Variable(b, "type").Real() == type) return b;
    }
    return nullptr;
  }
  // Frames while the tally watches, counting what the panels show from one frame to the next:
  // the hearts a side has lost, the stat panel's stamina numbers, and the hero's stats that show
  // stamina spent on them (a fight set up past the game's start draws no stat panel). A test
  // that watches for something else in each frame the player waits takes this over.
  virtual void Watch(int32_t frames) {
    for (int32_t i = 0; i < frames && run->Running(); ++i) {
      const Numbers before = Shown();
      run->Frames(1);
      if (run->Room() != kBattleRoom) continue;
      const Numbers after = Shown();
      tally.heroHits += int32_t(std::max(0.0, after.wounds[kEnemy] - before.wounds[kEnemy]));
      tally.enemyHits += int32_t(std::max(0.0, after.wounds[kHero] - before.wounds[kHero]));
      if (after.stamina[kHero] != before.stamina[kHero] || after.stamina[kEnemy] != before.stamina[kEnemy] ||
          after.staminaSpentOn != before.staminaSpentOn) {
        tally.staminaChanged = true;
      }
      if (endFrame < 0 && (Fallen(after, kHero) || Fallen(after, kEnemy))) endFrame = run->FrameCount();
    }
  }
  struct Numbers {
    double wounds[2], life[2], stamina[2];
    int32_t staminaSpentOn;
  };
  // A side's row of hearts drawn, all of them broken.
  static bool Fallen(const Numbers& n, int32_t side) { return n.life[side] > 0 && n.wounds[side] >= n.life[side]; }
  // What the last frame's panels show.
  Numbers Shown() const {
    Numbers n{};
    for (int32_t side : {kHero, kEnemy}) {
      n.wounds[side] = panels.Wounds(*run, side);
      n.life[side] = panels.Lives(*run, side);
      n.stamina[side] = panels.Stat(*run, kSta, side);
    }
    n.staminaSpentOn = panels.StaminaSpentOn(*run);
    return n;
  }
  // The game's own numbers behind the panels, for the tests' checks.
  Numbers Read() const {
    const Value wounds = run->Global("g_wounds"), life = run->Global("g_life"), stats = run->Global("g_stat_value");
    Numbers n{};
    for (int32_t side : {kHero, kEnemy}) {
      n.wounds[side] = Cell(wounds, side);
      n.life[side] = Cell(life, side);
      n.stamina[side] = Cell(stats, kSta, side);
    }
    return n;
  }
  // Presses the left button over one room point and lets it go over another.
  void Drag(Point from, Point to) {
    run->MouseMove(from.x, from.y);
    Watch(2);
    run->MousePress();
    Watch(2);
    run->MouseMove(to.x, to.y);
    Watch(2);
    run->MouseRelease();
    Watch(2);
  }
  // One move of the player, when one is open: a stamina die on ATK once, a die onto the nest of
  // its colour, or, once the draft is complete, the attack of the hero's first slot (for a player
  // who means to lose, beyond the hero's reach once the hero has hit).
  bool PlayOneMove() {
    if (SpendStaminaOnce()) return true;
    if (CInstance* die = TakeableDie()) return PlaceOnItsNest(die);
    return Attack({aimAwayAfterAHit && tally.heroHits > 0 ? HeroSlots() : 1});
  }
  // One stamina die on ATK in the fight, once the button has slid into place in a draft.
  bool SpendStaminaOnce() {
    if (tally.staminaChanged || staminaTries >= 5 || !Drafting() || StandsStill()) return false;
    for (CInstance* b : run->Instances(kObjStaminaBtn)) {
      if (!run->Variable(b, "plus").Truth() || run->Variable(b, "type").Real() != kAtk) continue;
      const Point at = Middle(b);
      if (!run->Variable(b, "active").Truth() || at.y < 0) return false;
      Drag(at, at);
      ++staminaTries;
      return true;
    }
    return false;
  }
  // A tray die dragged onto the hero's nest of its colour.
  bool PlaceOnItsNest(CInstance* die) {
    CInstance* nest = HeroNest(std::min(3, run->Variable(die, "color").Int()));
    if (nest == nullptr) return false;
    Drag(Middle(die), Middle(nest));
    return true;
  }
  // Once the draft is complete, a click on the first of the slots whose attack button answers the
  // pointer.
  bool Attack(std::initializer_list<int32_t> slots) {
    if (StandsStill() || !TrayDrafted()) return false;
    for (int32_t slot : slots) {
      CInstance* button = HeroWoundButton(slot);
      if (button == nullptr || !run->Variable(button, "active").Truth()) continue;
      const Point at = Middle(button);
      Drag(at, at);
      if (StandsStill()) ++tally.turns;
      return true;
    }
    return false;
  }

  std::unique_ptr<game_test::GameRun> run;
  mutable game_test::screen::PanelReader panels;  // the last frame's panels, as last seen
  Tally tally;
  int32_t endFrame = -1;  // the frame in which a side's wounds reached its lives
  int32_t staminaTries = 0;
  bool aimAwayAfterAHit = false;
};

// A run test that plays a fight: the default data's run, with no script error and no ERROR on the
// console at its end, and a folder of its own for the frames it keeps (left behind on a failure).
class PlayedFight : public ::testing::Test, protected BattlePlayer {
 protected:
  static constexpr int32_t kStatsLife = 5;  // the entry of an enemy's stats that holds its lives

  explicit PlayedFight(const char* folder) : folder_(folder) {}
  int32_t drawFramesKept = 0;  // the run's RunOptions.drawFramesKept
  void SetUp() override {
    if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
    dir = std::filesystem::temp_directory_path() / (folder_ + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    if (run) {
      EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
      EXPECT_EQ(run->ConsoleText().find("ERROR"), std::string::npos) << run->ConsoleText();
    }
    run.reset();
    std::error_code ignored;
    // The frames stay for a look after a failure, or when KV_KEEP_FRAMES is set.
    if (!HasFailure() && std::getenv("KV_KEEP_FRAMES") == nullptr) std::filesystem::remove_all(dir, ignored);
  }
  // The game started, with a new game's hero: the first class and its attack set, the class's
  // starting stamina as a run begins it, and the empty purse of a new game.
  void StartWithANewHero(uint32_t seed, int32_t pads = 0) {
    StartTheGame(seed, pads);
    ASSERT_FALSE(HasFatalFailure());
    TakeANewHero();
  }
  void StartTheGame(uint32_t seed, int32_t pads = 0) {
    run = std::make_unique<game_test::GameRun>(game_test::RunOptions{.padsAtStart = pads, .drawFramesKept = drawFramesKept});
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
    run->Seed(seed);
    run->Frames(1);
  }
  void TakeANewHero() {
    game_test::CallScript(game_test::ScriptNamed("define_globals"), {});
    game_test::SetStartStatTable();
    run->SetGlobal("g_character_class", 0);
    run->SetGlobal("g_current_quest", 2);
    run->SetGlobal("g_tutorial_progression", 0);
    game_test::CallScript(game_test::ScriptNamed("select_character"), {0, false});
    game_test::CallBuiltin("array_set", {battle::At(run->Global("g_stat_value"), kSta), kHero,
                                         battle::At(run->Global("g_starting_stamina"), 0)});
    run->SetGlobal("g_gold", 0);
    run->SetGlobal("g_key_count", 0);  // as a new game's start leaves it
  }

  // The game's start, then the state a map encounter leaves for the fight against `enemy`;
  // `campaign` sets the run's place in the story before the fight begins.
  void StartFight(const char* enemy, uint32_t seed, int32_t pads = 0, const std::function<void()>& campaign = {}) {
    StartWithANewHero(seed, pads);
    ASSERT_FALSE(HasFatalFailure());
    MeetTheEnemy(enemy, campaign);
  }
  // The hero meets the enemy on the map: the stats and attacks the enemy took when it was placed
  // become the opponent's base values, stamina and lives (unwounded) and fill its slots 1 to 7,
  // and the fight begins.
  void MeetTheEnemy(const char* enemy, const std::function<void()>& campaign = {}) {
    game_test::CallBuiltin("array_set", {run->Global("g_attack_number"), kEnemy, 0});  // a boss's loader counts on
    const Value placed = ksl::NewStruct();
    const Value stats = game_test::CallScript(game_test::ScriptNamed("set_enemy_stats"), {enemy});
    game_test::CallScript(game_test::ScriptNamed("set_enemy_attacks"), {enemy}, placed.Object());
    const Value attacks = game_test::CallBuiltin("variable_struct_get", {placed, "attacks"});
    for (int32_t stat = kAtk; stat <= kSpd; ++stat) {
      game_test::CallBuiltin("array_set", {battle::At(run->Global("g_base_value"), stat), kEnemy, battle::At(stats, stat)});
    }
    game_test::CallBuiltin("array_set", {battle::At(run->Global("g_stat_value"), kSta), kEnemy, battle::At(stats, kSta)});
    game_test::CallBuiltin("array_set", {run->Global("g_life"), kEnemy, battle::At(stats, kStatsLife)});
    game_test::CallBuiltin("array_set", {run->Global("g_wounds"), kEnemy, 0});
    // A boss's fixed attacks are loaded by the script itself, each counted (so the count stays as
    // it leaves it); the others come back as a list, loaded here from the count of 0 set above.
    const double count = attacks.IsUndefined() ? 0 : game_test::ArrayLength(attacks);
    for (int32_t i = 0; i < 7 && !attacks.IsUndefined(); ++i) {
      if (i < count) {
        game_test::CallScript(game_test::ScriptNamed("scr_load_attacks_boilerplate"),
                              {kEnemy, i + 1, battle::At(attacks, i)});
      } else {
        game_test::CallScript(game_test::ScriptNamed("set_attack_to_noone"), {kEnemy, i + 1});
      }
    }
    run->SetGlobal("g_character_name", Names("fleet", enemy));
    run->SetGlobal("boss", false);
    run->SetGlobal("challenge", false);
    if (campaign) campaign();
    run->EnterRoom(kBattleRoom);
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
  }
  static Value Names(const char* hero, const char* enemy) {
    Value names = game_test::CallBuiltin("array_create", {2, 0});
    game_test::CallBuiltin("array_set", {names, 0, hero});
    game_test::CallBuiltin("array_set", {names, 1, enemy});
    return names;
  }

  std::filesystem::path dir;

 private:
  std::string folder_;
};

}  // namespace player

using player::BattlePlayer;
using player::PlayedFight;
using player::Tally;

}  // namespace battle_test
