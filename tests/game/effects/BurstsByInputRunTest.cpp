// The bursts in real fights on the default data, played by the mouse alone as a player plays
// them: each die onto the nest of its colour, then an attack on a wound button, turn after turn.
// Every attack that connects from wound slots 2 to 7 sets off that slot's burst on the struck
// figure: it exists, the shared system holds its particles while it lives and none of its types
// outlive it. The weasel falls; a second fight leaves no more live systems than the first; a frame
// with a burst in flight shows the hit effect's squares on the enemy. The heavy blow of slot 7
// dims the scene: a frame with its knock-out burst in flight shows the dimmed scene, the squares
// and the layer's streaks.
// Against the fleet the shards circle the boss, drawn in both of the scene's passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "game/battle/BattleState.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Particle/Particle.h"
#include "tests/game/battle/BattlePlayer.h"
#include "tests/game/harness/FightReading.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/ScreenShows.h"
#include "tests/game/harness/ScriptedPlayer.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestPng.h"

namespace {

namespace fs = std::filesystem;
using ksl::Value;
using namespace battle;

constexpr int32_t kObjFxController = 30;
constexpr int32_t kClosingConversation = 82;  // Greed's, once the finale starts
constexpr uint32_t kWeaselSeed = 2;
constexpr int32_t kSprShards = 363;
constexpr int32_t kSprSquare = 1074;
constexpr int32_t kSprStreak = 1020;
constexpr int32_t kKnockOut = 74;
constexpr int32_t kObjPixelPart = 59;
constexpr int32_t kPictureCells = 3766;  // the coloured cells of the necromancer's death picture
constexpr int32_t kBurstsRunFor = 20;
constexpr int32_t kClimaxBeforeTheWound = 120;  // frames: the climax comes before the wound is counted
// The bursts by wound slot 2 to 7.
const std::map<int32_t, int32_t> kBurstOfSlot = {{2, 23}, {3, 52}, {4, 53}, {5, 45}, {6, 19}, {7, kKnockOut}};
constexpr int32_t kSlotsPlayed[] = {2, 3, 4, 5, 6};  // the hero's attacks, in turn
constexpr int32_t kHeavyBlow = 7;                     // the slot whose blow dims the scene

Value Array(std::initializer_list<Value> values) {
  Value array = game_test::CallBuiltin("array_create", {int32_t(values.size()), 0});
  int32_t i = 0;
  for (const Value& v : values) game_test::CallBuiltin("array_set", {array, i++, v});
  return array;
}

int32_t LiveSystems() {
  int32_t highest = 0, length = 0;
  return ParticleSystem_CountLive(&highest, &length);
}

// A burst seen in the fight: its object, the slot of the attack that set it off, its types.
struct SeenBurst {
  int32_t object = -1, slot = -1;
  std::vector<int32_t> types;
  bool particlesWhileAlive = true;  // system 0 held particles through its bursts
  bool typesOutlived = false;
  int32_t framesAlive = 0, since = 0;
};

// The burst's frame: around the picture's box, the picture's own colours (drawn opaque below
// y = 155) in many screen pixels.
void ExpectThePictureShown(const playthrough::Picture& frame) {
  static constexpr uint32_t kPalette[] = {0x080A0C, 0x586074, 0x3C4A60, 0xB8D4E0, 0xC4DCE4, 0xCCF4F8, 0x7C8E9C,
                                          0x9CB6C4, 0x344250, 0x647084, 0x9CACBC, 0x8CA6B4, 0x74829C, 0x788898,
                                          0x445268, 0x3C425C, 0xC8E8F0, 0x687A8C, 0x9CBCC8};
  const double scale = frame.width / 480.0;
  int32_t shown = 0;
  for (int32_t py = int32_t(155 * scale); py < int32_t(230 * scale) && py < frame.height; ++py) {
    for (int32_t px = int32_t(230 * scale); px < int32_t(380 * scale) && px < frame.width; ++px) {
      const uint8_t* p = &frame.rgba[(size_t(py) * frame.width + px) * 4];
      for (uint32_t c : kPalette) {
        if (std::abs(p[0] - int32_t(c & 0xFF)) <= 2 && std::abs(p[1] - int32_t((c >> 8) & 0xFF)) <= 2 &&
            std::abs(p[2] - int32_t(c >> 16)) <= 2) {
          ++shown;
          break;
        }
      }
    }
  }
  EXPECT_GT(shown, 500 * scale * scale) << "screen pixels in the picture's colours (500 of the game's)";
}

class BurstsByInput : public battle_test::PlayedFight {
 protected:
  // The fights read only the last frame's draws.
  BurstsByInput() : PlayedFight("kv_bursts_by_input") { drawFramesKept = 1; }

  // The game's start, then what a map encounter with `enemy` leaves for the fight.
  void StartRun(uint32_t seed) { StartTheGame(seed); }
  // `shownAs` names the opponent the battle shows (the enemy's stats and attacks are `enemy`'s).
  // `campaign` sets the run's place in the story before the fight begins.
  void EnterFight(const char* enemy, const char* shownAs = nullptr, const std::function<void()>& campaign = {}) {
    TakeANewHero();
    game_test::CallBuiltin("array_set", {run->Global("g_attack_number"), kEnemy, 0});
    const Value placed = ksl::NewStruct();
    const Value stats = game_test::CallScript(game_test::ScriptNamed("set_enemy_stats"), {enemy});
    // A boss's fixed attacks are loaded by the script itself; the others come back as a list.
    game_test::CallScript(game_test::ScriptNamed("set_enemy_attacks"), {enemy}, placed.Object());
    const Value attacks = game_test::CallBuiltin("variable_struct_get", {placed, "attacks"});
    for (int32_t stat = kAtk; stat <= kSpd; ++stat) {
      game_test::CallBuiltin("array_set", {battle::At(run->Global("g_base_value"), stat), kEnemy, battle::At(stats, stat)});
    }
    game_test::CallBuiltin("array_set", {battle::At(run->Global("g_stat_value"), kSta), kEnemy, battle::At(stats, kSta)});
    game_test::CallBuiltin("array_set", {run->Global("g_life"), kEnemy, battle::At(stats, kStatsLife)});
    game_test::CallBuiltin("array_set", {run->Global("g_wounds"), kEnemy, 0});
    const double count = attacks.IsUndefined() ? 0 : game_test::ArrayLength(attacks);
    for (int32_t i = 0; i < 7 && !attacks.IsUndefined(); ++i) {
      if (i < count) {
        game_test::CallScript(game_test::ScriptNamed("scr_load_attacks_boilerplate"), {kEnemy, i + 1, battle::At(attacks, i)});
      } else {
        game_test::CallScript(game_test::ScriptNamed("set_attack_to_noone"), {kEnemy, i + 1});
      }
    }
    run->SetGlobal("g_character_name", Array({"fleet", shownAs != nullptr ? shownAs : enemy}));
    run->SetGlobal("boss", false);
    run->SetGlobal("challenge", false);
    if (campaign) campaign();
    run->EnterRoom(kBattleRoom);
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
  }

  // A die onto the nest of its colour, or, the draft complete, the hero's attack of `slot` (of
  // the first slot while that one does not answer).
  bool PlayOneMove(int32_t slot) {
    if (CInstance* die = TakeableDie()) return PlaceOnItsNest(die);
    return Attack({slot, 1});
  }

  // Frames while the bursts are watched: a new burst is noted with the slot of the attack that
  // set it off; while it lives, system 0 must hold particles (after its first bursts).
  void Watch(int32_t frames) override {
    for (int32_t i = 0; i < frames && run->Running(); ++i) {
      const bool before = run->Room() == kBattleRoom;
      const double wounds[2] = {before ? Cell(run->Global("g_wounds"), kHero) : 0,
                                before ? Cell(run->Global("g_wounds"), kEnemy) : 0};
      run->Frames(1);
      if (before && run->Room() == kBattleRoom) NoteWounds(wounds);
      if (run->Room() != kBattleRoom) {
        FinishLiving();
        continue;
      }
      std::set<int32_t> alive;
      for (const auto& [slot, object] : kBurstOfSlot) {
        for (CInstance* b : run->Instances(object)) {
          alive.insert(b->id);
          Note(b, object);
        }
      }
      if (knockOut.rgba.empty() && !run->Instances(kKnockOut).empty()) KeepTheKnockOutsFrame();
      for (auto it = living.begin(); it != living.end();) {
        if (alive.count(it->first) == 0) {
          for (int32_t type : it->second.types) {
            if (game_test::CallBuiltin("part_type_exists", {type}).Truth()) it->second.typesOutlived = true;
          }
          done.push_back(it->second);
          it = living.erase(it);
        } else {
          ++it;
        }
      }
    }
  }
  void Note(CInstance* burst, int32_t object) {
    SeenBurst& seen = living[burst->id];
    if (seen.object < 0) {
      seen.object = object;
      CInstance* controller = run->Instances(kObjFxController).at(0);
      const int32_t attacker = run->Variable(controller, "attacker").Int();
      seen.slot = int32_t(Cell(run->Global("g_pointer"), attacker));
      seen.since = run->FrameCount();
      const Value types = run->Variable(burst, "partType");
      for (int32_t k = 0; k < game_test::ArrayLength(types); ++k) seen.types.push_back(battle::At(types, k).Int());
    }
    ++seen.framesAlive;
    // Its bursts run from its first step to its twentieth at least; the particles outlast them.
    if (seen.framesAlive > 1 && seen.framesAlive <= kBurstsRunFor) {
      const int32_t system = int32_t(Cell(run->Global("partSystem"), 0));
      if (game_test::CallBuiltin("part_particles_count", {system}).Real() <= 0) seen.particlesWhileAlive = false;
    }
  }
  // A wound dealt by an attack from slots 2 to 7 must have had its slot's burst go off just before.
  void NoteWounds(const double before[2]) {
    for (int32_t defender : {kHero, kEnemy}) {
      if (Cell(run->Global("g_wounds"), defender) <= before[defender]) continue;
      const int32_t slot = int32_t(Cell(run->Global("g_pointer"), 1 - defender));
      if (kBurstOfSlot.count(slot) == 0) continue;
      ++connecting;
      bool found = false;
      for (const SeenBurst& b : done) found |= b.object == kBurstOfSlot.at(slot) && run->FrameCount() - b.since < kClimaxBeforeTheWound;
      for (const auto& [id, b] : living) found |= b.object == kBurstOfSlot.at(slot) && run->FrameCount() - b.since < kClimaxBeforeTheWound;
      EXPECT_TRUE(found) << "no burst " << kBurstOfSlot.at(slot) << " for the blow from slot " << slot << " at frame " << run->FrameCount();
    }
    if (defenderHit < 0 && !living.empty() && Cell(run->Global("g_wounds"), kEnemy) > before[kEnemy]) defenderHit = run->FrameCount();
    if (defenderHit >= 0 && inFlight.rgba.empty() && !living.empty() && SquaresDrawn() > 0) {
      inFlight = KeepFrame("burst_in_flight.png");
      squares = SquareDraws();
    }
    if (living.size() == 1 && beforeTheBlow.rgba.empty()) beforeTheBlow = KeepFrame("before_the_blow.png");
  }
  // The frame of a knock-out in flight once the scene has dimmed and both the squares and the
  // streaks are drawn.
  void KeepTheKnockOutsFrame() {
    const double bright = run->Variable(run->Instances(kObjBg).at(0), "atk_bright").Real();
    if (bright > 0.75 || SquaresDrawn() == 0 || StreakDraws().empty()) return;
    knockOut = KeepFrame("knock_out_in_flight.png");
    knockOutSquares = SquareDraws();
    streaks = StreakDraws();
  }
  std::vector<DrawRecord> StreakDraws() const {
    std::vector<DrawRecord> out;
    for (const game_test::RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
      if (d.record.sprite == kSprStreak && d.record.alpha > 0.1) out.push_back(d.record);
    }
    return out;
  }
  std::vector<DrawRecord> SquareDraws() const {
    std::vector<DrawRecord> out;
    for (const game_test::RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
      if (d.record.sprite == kSprSquare && d.record.blend == 1 && d.record.alpha > 0.5 && d.record.xScale >= 2) out.push_back(d.record);
    }
    return out;
  }
  int32_t SquaresDrawn() const { return int32_t(SquareDraws().size()); }
  struct Frame {
    std::vector<uint8_t> rgba;
    int32_t width = 0, height = 0;
    int32_t Brightness(double x, double y) const {
      const double scale = width / 480.0;
      const int32_t px = int32_t(x * scale), py = int32_t(y * scale);
      if (px < 0 || py < 0 || px >= width || py >= height) return -1;
      const size_t at = (size_t(py) * width + px) * 4;
      return rgba[at] + rgba[at + 1] + rgba[at + 2];
    }
  };
  Frame KeepFrame(const char* name) const {
    const fs::path path = dir / name;
    Frame frame;
    EXPECT_TRUE(run->WriteFramePng(path.string())) << name;
    frame.rgba = test_png::Read(path, &frame.width, &frame.height);
    return frame;
  }
  // The squares of the hit effect show on the enemy's half, brighter than the scene was there.
  void ExpectSquaresShown() const {
    ASSERT_FALSE(inFlight.rgba.empty()) << "no frame with a burst in flight and the hit effect's squares";
    ASSERT_FALSE(beforeTheBlow.rgba.empty());
    int32_t onTheEnemy = 0, brighter = 0;
    for (const DrawRecord& sq : squares) {
      if (sq.x < 240) continue;
      ++onTheEnemy;
      const int32_t now = inFlight.Brightness(sq.x + 0.5, sq.y + 0.5), then = beforeTheBlow.Brightness(sq.x + 0.5, sq.y + 0.5);
      if (now > then) ++brighter;
    }
    EXPECT_GT(onTheEnemy, 0) << "the squares fly from the enemy";
    EXPECT_GE(brighter * 2, onTheEnemy) << brighter << " of " << onTheEnemy << " squares show";
  }

  // The knock-out's frame: the sky under the name plates darker than in the calm frame; the
  // squares on the enemy's half, brighter than the calm scene was there; most streaks brighter
  // than the dimmed scene just above them.
  void ExpectTheKnockOutsFrameShown(const Frame& calm) const {
    ASSERT_FALSE(knockOut.rgba.empty()) << "no frame with the knock-out in flight over the dimmed scene";
    int64_t now = 0, then = 0;
    for (int32_t y = 25; y < 100; y += 4) {
      for (int32_t x = 4; x < 476; x += 4) {
        if (x >= 200 && x < 280) continue;  // the stat panel at the top centre stays over the dimming
        now += knockOut.Brightness(x, y);
        then += calm.Brightness(x, y);
      }
    }
    EXPECT_LT(now * 4, then * 3) << "the scene dims: " << now << " against " << then;
    int32_t onTheEnemy = 0, brighter = 0;
    for (const DrawRecord& sq : knockOutSquares) {
      if (sq.x < 240) continue;
      ++onTheEnemy;
      brighter += knockOut.Brightness(sq.x + 0.5, sq.y + 0.5) > calm.Brightness(sq.x + 0.5, sq.y + 0.5);
    }
    EXPECT_GT(onTheEnemy, 0) << "the squares fly from the enemy";
    EXPECT_GE(brighter * 2, onTheEnemy) << brighter << " of " << onTheEnemy << " squares show";
    int32_t shown = 0, seen = 0;
    for (const DrawRecord& st : streaks) {
      const double x = st.x + 8, y = st.y + 8;  // inside the streak's first frame
      if (x < 0 || x >= 480 || y < 20 || y >= 270) continue;
      ++seen;
      if (knockOut.Brightness(x, y) > knockOut.Brightness(x, y - 12)) ++shown;
    }
    ASSERT_GT(seen, 0);
    EXPECT_GE(shown * 2, seen) << shown << " of " << seen << " streaks show";
  }

  // Greed's last fight into the necromancer's burst and until its pixels are gone (the finale's
  // tests below).
  void PlayTheFinalesBurst() {
    StartRun(kWeaselSeed);
    EnterFight("greed", nullptr, [&] {
      run->SetGlobal("boss", true);
      run->SetGlobal("finale_progression", 1);  // Greed's fight, as the boss's way in leaves it
    });
    // The fight's opening words first, read on by Space, then the dice and an attack.
    playthrough::ScriptedPlayer player(*run, dir);
    player.Screen("finale", playthrough::shows::Fight(*run));
    for (int32_t frame = 0; frame < 4000 && !game_test::screen::ConversationShown(*run, kClosingConversation); ++frame) {
      if (!run->Instances(kObjDialog).empty()) {
        player.Press(playthrough::kKeySpace);
        Watch(19);
      } else if (!PlayOneMove(kSlotsPlayed[0])) {
        Watch(1);
      }
    }
    ASSERT_EQ(run->Global("finale_progression").Real(), 2) << "the first attack opens the closing conversation";
    run->Frames(1);
    CInstance* battle = run->Instances(kObjBattle).at(0);
    const Value picture = run->Variable(battle, "arr_necrodeath");
    ASSERT_EQ(game_test::ArrayLength(picture), 80) << "the finale's picture";

    ASSERT_TRUE(player.PressUntil(playthrough::kKeySpace, "the necromancer's burst",
                                  [&] { return !run->Instances(kObjPixelPart).empty(); }, 20, 6000));
    const int32_t burst = run->FrameCount();
    EXPECT_EQ(run->Variable(battle, "arr_necrodeath").Raw()->arr, picture.Raw()->arr) << "built once";
    std::vector<CInstance*> pixels = run->Instances(kObjPixelPart);
    EXPECT_EQ(int32_t(pixels.size()), kPictureCells);
    int32_t outside = 0;
    for (CInstance* p : pixels) {
      const double x = run->Variable(p, "xstart").Real(), y = run->Variable(p, "ystart").Real();
      outside += x < 254 || x > 335 || y < 137 || y > 215;
    }
    EXPECT_EQ(outside, 0) << "pixels born outside (254..335, 137..215)";

    run->Frames(10);
    ExpectThePictureShown(player.Keep("necromancer_bursts"));
    run->Frames(20);
    double dx = 0, dy = 0;
    pixels = run->Instances(kObjPixelPart);
    ASSERT_FALSE(pixels.empty());
    for (CInstance* p : pixels) {
      dx += run->Variable(p, "x").Real() - run->Variable(p, "xstart").Real();
      dy += run->Variable(p, "y").Real() - run->Variable(p, "ystart").Real();
    }
    EXPECT_GT(dx / pixels.size(), 10) << "they drift to the right";
    EXPECT_LT(dy / pixels.size(), -5) << "and up";
    EXPECT_TRUE(player.Until("the pixels gone", [&] { return run->Instances(kObjPixelPart).empty(); },
                             burst + 300 - run->FrameCount()));
  }

  void FinishLiving() {
    for (auto& [id, seen] : living) done.push_back(seen);
    living.clear();
  }

  // Plays until the battle room is left (or `limit` frames pass, or `until` holds), choosing the
  // hero's attack slots in turn.
  bool PlayToTheEnd(int32_t limit, std::span<const int32_t> slots = kSlotsPlayed,
                    const std::function<bool()>& until = {}) {
    int32_t turn = 0;
    for (int32_t frame = 0; frame < limit && run->Running(); ++frame) {
      if (run->Room() != kBattleRoom || (until && until())) return true;
      const bool attacked = !StandsStill();
      if (PlayOneMove(slots[turn % slots.size()])) {
        if (attacked && StandsStill()) ++turn;
      } else {
        Watch(1);
      }
    }
    return run->Room() != kBattleRoom;
  }

  std::map<int32_t, SeenBurst> living;
  std::vector<SeenBurst> done;
  Frame inFlight, beforeTheBlow, knockOut;
  std::vector<DrawRecord> squares, knockOutSquares, streaks;
  int32_t connecting = 0, defenderHit = -1;
};

void ExpectEachBurstSound(const std::vector<SeenBurst>& bursts) {
  for (const SeenBurst& b : bursts) {
    ASSERT_EQ(kBurstOfSlot.count(b.slot), 1u) << "burst " << b.object << " from slot " << b.slot;
    EXPECT_EQ(b.object, kBurstOfSlot.at(b.slot)) << "slot " << b.slot;
    EXPECT_TRUE(b.particlesWhileAlive) << "burst " << b.object << ": system 0 empty during its bursts";
    EXPECT_FALSE(b.typesOutlived) << "burst " << b.object << ": a type outlived it";
    const bool four = b.object == 16 || b.object == 23 || b.object == 65 || b.object == kKnockOut;
    EXPECT_EQ(b.types.size(), four ? 4u : 5u) << b.object;
  }
}

TEST_F(BurstsByInput, EachConnectingAttackSetsOffItsSlotsBurstAndTheWeaselFalls) {
  StartRun(kWeaselSeed);
  EnterFight("weasel");
  const int32_t systemsInTheFight = LiveSystems();
  ASSERT_TRUE(PlayToTheEnd(5000));
  EXPECT_EQ(run->Room(), kVictoryRoom);
  EXPECT_GT(connecting, 0) << "no attack from slots 2 to 6 connected";
  EXPECT_FALSE(done.empty());
  ExpectEachBurstSound(done);
  ExpectSquaresShown();
  EXPECT_EQ(LiveSystems(), 0) << "the battle's systems outlive its room";

  // The next fight starts with the same systems as the first, not two more.
  EnterFight("weasel");
  EXPECT_EQ(LiveSystems(), systemsInTheFight);
  Watch(60);
  EXPECT_EQ(LiveSystems(), systemsInTheFight);
}

// The hero's heavy blow, played by the mouse until one connects: the knock-out burst flies on the
// weasel while the scene is dimmed, the squares leave the weasel and the streaks cross the scene.
TEST_F(BurstsByInput, TheHeavyBlowsKnockOutFliesOverTheDimmedSceneWithTheSquaresAndStreaks) {
  StartRun(kWeaselSeed);
  EnterFight("weasel");
  Watch(30);
  ASSERT_EQ(run->Variable(run->Instances(kObjBg).at(0), "atk_bright").Real(), 1) << "the fight's calm start";
  const Frame calm = KeepFrame("calm.png");
  const int32_t heavy[] = {kHeavyBlow};
  PlayToTheEnd(5000, heavy, [&] { return !knockOut.rgba.empty(); });
  ExpectTheKnockOutsFrameShown(calm);
  ExpectEachBurstSound(done);
}

// The last fight, against Greed, by the mouse and Space alone: the first attack picked opens the
// closing conversation (the finale starts: its picture is built once), read on by Space, and
// the necromancer's last words; at the height of his death the picture bursts into one pixel
// per coloured cell, all inside its box, which drift up and to the right and are all gone
// within 300 frames.
TEST_F(BurstsByInput, InTheFinaleTheNecromancersPictureBurstsIntoPixelsThatDriftOff) { PlayTheFinalesBurst(); }

// The same finale in a real window: the burst's frame shows the picture's colours.
TEST_F(BurstsByInput, TheNecromancersBurstShowsInAWindowOnADisplay) {
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  PlayTheFinalesBurst();
}

// Late in the third chapter, with every quest's introduction seen, the fleet as the enemy holds
// the three shards: they circle it, drawn behind the figure in the scene's back pass (in grey)
// and in front of it in the front pass (in white).
TEST_F(BurstsByInput, TheFleetsShardsCircleItInBothPasses) {
  StartRun(kWeaselSeed);
  EnterFight("weasel", "fleet", [&] {
    run->SetGlobal("g_quest_progression", 2000);
    run->SetGlobal("g_dungeon_floor", 4);
    run->SetGlobal("g_quest_intro", Array({5, 5, 5}));
    run->SetGlobal("g_current_zone", 0);  // a zone whose battles have a scene
  });
  for (const char* shard : {"drop_of_nourishment", "ember_of_destruction", "shield_of_courage"}) {
    ASSERT_TRUE(battle::At(run->Global(shard), kEnemy).Truth()) << shard;
  }
  Watch(30);
  std::set<uint32_t> colours;
  std::set<int32_t> frames;
  for (const game_test::RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
    if (d.record.sprite != kSprShards || d.record.colour == 0 || d.record.blend != 0) continue;
    colours.insert(d.record.colour);
    frames.insert(d.record.frame);
  }
  EXPECT_EQ(colours, (std::set<uint32_t>{0xDDDDDD, 0xFFFFFF})) << "the shards in both passes";
  EXPECT_EQ(frames, (std::set<int32_t>{0, 1, 2}));
}

// The same fight in a real window: the first burst's frame shows the hit effect's squares on the
// enemy.
TEST_F(BurstsByInput, ABurstAndTheHitEffectShowInAWindowOnADisplay) {
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  StartRun(kWeaselSeed);
  EnterFight("weasel");
  for (int32_t frame = 0; frame < 3000 && run->Running() && run->Room() == kBattleRoom && inFlight.rgba.empty(); ++frame) {
    if (!PlayOneMove(2 + frame % 5)) Watch(1);
  }
  ExpectSquaresShown();
  ExpectEachBurstSound(done);
}

}  // namespace
