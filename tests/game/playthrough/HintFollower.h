// A player who does what a lesson's hint box says. The box's words are read from the texts it
// draws (its headline and text as the draw recorder sees them), not from its fields; the player
// then does the one action they name, or presses the box's Next button when it shows one: click
// an attack by its place in the column or by its name, click a stat's stamina plus, click the
// food in the bag (a click opens it, a second uses it), drag a die of the colour and value named
// onto the nest named, drag the STA die onto a nest, or drag the remaining dice onto the nests of
// their colours. The tutorial fight and the first quest's lessons are played by it alike.
//
//   HintFollower hints(player, fighter);
//   HintFollower::Reading reading(hints, game);       // the box's words read while it lives
//   if (hints.BoxSettled()) ASSERT_TRUE(hints.Follow()) << hints.Words();
#pragma once
#include <algorithm>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "game/battle/BattleState.h"
#include "runtime/Files/Graphics/DrawRecorder.h"
#include "runtime/Files/Object/Event.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/ScriptedPlayer.h"
#include "tests/game/harness/TextOverlap.h"
#include "tests/game/playthrough/Fighter.h"

namespace playthrough {

constexpr int32_t kObjPointer = 12, kObjInvBtn = 90;

// The texts the hint box drew in the last frame it drew (its own Draw events' text draws).
class HintBoxTexts : public DrawRecordSink {
 public:
  explicit HintBoxTexts(const game_test::GameRun& run) : run_(run) {}
  void Drew(const DrawRecord& r) override {
    if (r.text == nullptr || !r.boxed || g_EventState.object != kObjPointer) return;
    if (run_.FrameCount() != frame_) {
      frame_ = run_.FrameCount();
      drawn_.clear();
    }
    // A wrapped text is told a box a line, each with the whole text: it is read once.
    std::string words = TextWords(r.text);
    if (drawn_.empty() || drawn_.back() != words) drawn_.push_back(std::move(words));
  }
  // The headline and the text, " / " between them, as the box drew them in its last frame.
  std::string Words() const {
    std::string out;
    for (const std::string& t : drawn_) {
      if (t.empty()) continue;
      if (!out.empty()) out += " / ";
      out += t;
    }
    return out;
  }

 private:
  const game_test::GameRun& run_;
  int32_t frame_ = -1;
  std::vector<std::string> drawn_;
};

class HintFollower {
 public:
  HintFollower(const std::unique_ptr<ScriptedPlayer>& player, Fighter& fighter) : player_(player), fighter_(fighter) {}

  // The box's words are read from the game's draws while a Reading lives.
  class Reading {
   public:
    Reading(HintFollower& follower, game_test::GameRun& game) : follower_(follower), game_(game) {
      follower_.texts_ = std::make_unique<HintBoxTexts>(game);
      game.AddDrawWatcher(follower_.texts_.get());
    }
    ~Reading() {
      if (game_test::GameRun::Active() == &game_) game_.RemoveDrawWatcher(follower_.texts_.get());
      follower_.texts_.reset();
    }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

   private:
    HintFollower& follower_;
    game_test::GameRun& game_;
  };

  CInstance* Box() const {
    const std::vector<CInstance*> boxes = Game().Instances(kObjPointer);
    return boxes.empty() ? nullptr : boxes.front();
  }
  bool BoxHasAButton() const {
    CInstance* box = Box();
    return box != nullptr && Game().Variable(box, "button").Real() >= 0;
  }
  // The box has slid in and stays: its words can be read.
  bool BoxSettled() const {
    CInstance* box = Box();
    return box != nullptr && Game().Variable(box, "time").Real() > 1 && Game().Variable(box, "inc").Real() > 0;
  }
  // The words of the open hint box, as it draws them: its headline, then its text.
  std::string Words() const { return Box() != nullptr && texts_ ? texts_->Words() : ""; }

  // The box's words ask what the player did before they showed: the STA die of the stamina dice's
  // lesson already down in a nest (the lesson's box then stays up till the next draft's STA die is
  // placed, and the fight goes on under it).
  bool AlreadyDone() const {
    if (!BoxSettled() || !std::regex_search(Words(), StaminaDieWords())) return false;
    bool down = false;
    for (CInstance* die : Game().Instances(battle::kObjDie)) {
      if (Game().Variable(die, "alignment").Real() != battle::kHero || !Game().Variable(die, "from_draft").Truth() ||
          Game().Variable(die, "color").Real() != battle::kSta) {
        continue;
      }
      if (Game().Variable(die, "nest").Real() < 0) return false;  // on the tray, or on its way there
      down = true;
    }
    return down;
  }

  // Does what the settled box's words ask (or waits a frame for what they name to be there);
  // false when the words name no action the player knows.
  bool Follow() {
    static const std::regex kAttack(R"((?:Click|Choose) (?:\w+, )?your (first|second|third) attack\.)");
    static const std::regex kAttackNamed(R"((?:Now )?attack with (\w+)\.)");
    static const std::regex kStamina(R"(Click (ATK|DEF|ACC|SPD)'s \+ (?:once|twice|three times)\.)");
    static const std::regex kFood(R"(Click the food in your bag\.)");
    static const std::regex kDrag(R"(Drag the (red|blue|green|yellow) (\d) (?:from (ATK|DEF|ACC|SPD) )?to (ATK|DEF|ACC|SPD)\.)");
    static const std::regex kOthers(R"(Drag the other dice to their colours\.)");
    const std::string words = Words();
    std::smatch m;
    if (BoxHasAButton()) return player_->Click("Next");  // the box's own button: read on
    if (words.empty()) return player_->Wait(1), true;   // not drawn since it was first read
    if (std::regex_search(words, m, kAttack)) return ClickAttack(Ordinal(m[1]));
    if (std::regex_search(words, m, kAttackNamed)) {
      // The lessons taught that an attack hurts only with ATK above the foe's DEF: while the
      // panel shows it is not, the player spends one more stamina on ATK first.
      // The panel's numbers are read before the click: the frames it runs may give the stats a new
      // array, and a value held across them would outlive the one it names.
      const bool weak = [&] {
        const ksl::Value stats = Game().Global("g_stat_value");
        return battle::At(stats, battle::kAtk, battle::kHero).Real() <= battle::At(stats, battle::kDef, battle::kEnemy).Real() &&
               battle::At(stats, battle::kSta, battle::kHero).Real() > 0;
      }();
      if (weak) return ClickStaminaPlus(battle::kAtk);
      return ClickAttack(AttackNamed(m[1]));
    }
    if (std::regex_search(words, m, kStamina)) return ClickStaminaPlus(NestNamed(m[1]));
    if (std::regex_search(words, kFood)) return ClickFood();
    if (std::regex_search(words, m, kDrag)) {
      CInstance* die = HeroDie(ColourNamed(m[1]), std::stoi(m[2]));
      const int32_t from = m[3].matched ? NestNamed(m[3]) : -1, to = NestNamed(m[4]);
      if (die == nullptr || Game().Variable(die, "nest").Real() != from) return false;
      if (!Ready(die)) return player_->Wait(1), true;  // still landing on the tray
      return DragOnto(die, to);
    }
    if (std::regex_search(words, StaminaDieWords())) {
      for (CInstance* die : Game().Instances(battle::kObjDie)) {
        if (Game().Variable(die, "alignment").Real() == battle::kHero && Game().Variable(die, "color").Real() == battle::kSta &&
            fighter_.OnTheTray(die)) {
          return DragOnto(die, battle::kAtk);
        }
      }
      return player_->Wait(1), true;  // the die is still on its way to the tray
    }
    if (std::regex_search(words, kOthers)) {
      for (CInstance* die : Game().Instances(battle::kObjDie)) {
        if (Game().Variable(die, "alignment").Real() != battle::kHero) continue;
        if (Game().Variable(die, "nest").Real() != -1 || !Ready(die)) continue;
        return DragOnto(die, std::min(3, Game().Variable(die, "color").Int()));
      }
      return player_->Wait(1), true;
    }
    return false;
  }

 private:
  static const std::regex& StaminaDieWords() {
    static const std::regex kStaminaDie(R"(STA dice .*Drag it to a nest\.)");
    return kStaminaDie;
  }
  static int32_t ColourNamed(const std::string& word) {
    static const char* const kColours[] = {"red", "blue", "green", "yellow"};  // ATK, DEF, ACC, SPD
    for (int32_t c = 0; c < 4; ++c) {
      if (word == kColours[c]) return c;
    }
    return -1;
  }
  static int32_t NestNamed(const std::string& word) {
    static const char* const kNests[] = {"ATK", "DEF", "ACC", "SPD"};
    for (int32_t n = 0; n < 4; ++n) {
      if (word == kNests[n]) return n;
    }
    return -1;
  }
  static int32_t Ordinal(const std::string& word) {
    return word == "first" ? 1 : word == "second" ? 2 : word == "third" ? 3 : -1;
  }
  // The attack the lessons named: Slash, which the tutorial's lesson called the first.
  static int32_t AttackNamed(const std::string& name) { return name == "Slash" ? 1 : -1; }

  game_test::GameRun& Game() const { return *fighter_.run; }
  // The hero's die showing the colour and value, wherever it lies now.
  CInstance* HeroDie(int32_t colour, int32_t value) const {
    for (CInstance* die : Game().Instances(battle::kObjDie)) {
      if (Game().Variable(die, "alignment").Real() != battle::kHero || !Game().Variable(die, "from_draft").Truth()) continue;
      if (Game().Variable(die, "color").Real() == colour && Game().Variable(die, "value").Real() == value) return die;
    }
    return nullptr;
  }
  bool Ready(CInstance* die) const {
    return Game().Variable(die, "active").Truth() && Game().Variable(die, "spawn_delay").Real() == 0;
  }
  bool DragOnto(CInstance* die, int32_t nest) {
    CInstance* target = fighter_.HeroNest(nest);
    if (target == nullptr) return false;
    const auto from = fighter_.Middle(die), to = fighter_.Middle(target);
    player_->Drag(from.x, from.y, to.x, to.y);
    player_->Wait(10);
    return true;
  }
  bool ClickOn(CInstance* target, int32_t wait) {
    const auto at = fighter_.Middle(target);
    player_->ClickAt(at.x, at.y);
    player_->Wait(wait);
    return true;
  }
  bool ClickAttack(int32_t slot) {
    CInstance* button = fighter_.HeroWoundButton(slot);
    if (button == nullptr) return false;
    return ClickOn(button, 30);
  }
  // The stat's plus in the stamina row, once it has slid into place and answers the pointer.
  bool ClickStaminaPlus(int32_t stat) {
    for (CInstance* b : Game().Instances(Fighter::kObjStaminaBtn)) {
      if (!Game().Variable(b, "plus").Truth() || Game().Variable(b, "type").Real() != stat) continue;
      if (!Game().Variable(b, "active").Truth() || fighter_.Middle(b).y < 0) return player_->Wait(1), true;
      return ClickOn(b, 20);
    }
    return false;
  }
  // Food in the hero's bag (item 12): a click opens its menu, a second eats it.
  bool ClickFood() {
    constexpr int32_t kItemFood = 12;
    for (CInstance* slot : Game().Instances(kObjInvBtn)) {
      if (Game().Variable(slot, "player").Truth() && Game().Variable(slot, "visible").Truth() &&
          Game().Variable(slot, "draw").Truth() && Game().Variable(slot, "ind").Real() == kItemFood) {
        ClickOn(slot, 20);
        return ClickOn(slot, 20);
      }
    }
    return false;
  }

  const std::unique_ptr<ScriptedPlayer>& player_;
  Fighter& fighter_;
  std::unique_ptr<HintBoxTexts> texts_;
};

}  // namespace playthrough
