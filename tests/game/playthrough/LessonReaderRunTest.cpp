// The tutorial fight played by a player who does only what the lesson's hint boxes say. Lines of
// the conversation box are read on with Space; at a hint box the player reads its words (the
// headline and text the box draws) and does the one action they name, or presses the box's Next
// button when it shows one: click an attack by its place in the column, drag a die of the colour
// and value named onto the nest named, or drag the remaining dice onto the nests of their colours.
// Words the player cannot act on fail the run with those words, as a stuck player would report
// them. The fight is then played to the dummy's fall and the spoils taken as their box says, which
// ends the tutorial fight. The box's words are read from the texts it draws (its panel's headline
// and text as the draw recorder sees them), not from its fields.
#include <algorithm>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Files/Graphics/DrawRecorder.h"
#include "runtime/Files/Object/Event.h"
#include "tests/game/harness/TextOverlap.h"
#include "tests/game/playthrough/TutorialRoad.h"

namespace playthrough {
namespace {

constexpr int32_t kColourRed = 0, kColourBlue = 1, kColourGreen = 2, kColourYellow = 3;

int32_t ColourNamed(const std::string& word) {
  if (word == "red") return kColourRed;
  if (word == "blue") return kColourBlue;
  if (word == "green") return kColourGreen;
  if (word == "yellow") return kColourYellow;
  return -1;
}
int32_t NestNamed(const std::string& word) {
  if (word == "ATK") return battle::kAtk;
  if (word == "DEF") return battle::kDef;
  if (word == "ACC") return 2;
  if (word == "SPD") return 3;
  return -1;
}
int32_t Ordinal(const std::string& word) {
  if (word == "first") return 1;
  if (word == "second") return 2;
  if (word == "third") return 3;
  return -1;
}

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

class LessonReader : public TutorialRoad {
 protected:
  // The words of the open hint box, as it draws them: its headline, then its text.
  std::string HintWords() const {
    if (Pointer() == nullptr || !hints) return "";
    return hints->Words();
  }
  void WatchTheHintBox() {
    hints = std::make_unique<HintBoxTexts>(Game());
    Game().AddDrawWatcher(hints.get());
  }
  void TearDown() override {
    if (hints && game_test::GameRun::Active() == &Game()) Game().RemoveDrawWatcher(hints.get());
    TutorialRoad::TearDown();
  }
  std::unique_ptr<HintBoxTexts> hints;
  bool BoxSettled() const {
    CInstance* box = Pointer();
    return box != nullptr && Game().Variable(box, "time").Real() > 1 && Game().Variable(box, "inc").Real() > 0;
  }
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
    CInstance* target = fighter.HeroNest(nest);
    if (target == nullptr) return false;
    const auto from = fighter.Middle(die), to = fighter.Middle(target);
    player->Drag(from.x, from.y, to.x, to.y);
    player->Wait(10);
    return true;
  }

  // Does what the hint box's words ask; false when the words name no action the player knows.
  bool Follow(const std::string& words) {
    static const std::regex kAttack(R"((?:Click|Choose) (?:\w+, )?your (first|second|third) attack\.)");
    static const std::regex kDrag(R"(Drag the (red|blue|green|yellow) (\d) (?:from (ATK|DEF|ACC|SPD) )?to (ATK|DEF|ACC|SPD)\.)");
    static const std::regex kOthers(R"(Drag the other dice to their colours\.)");
    std::smatch m;
    if (PointerHasAButton()) return player->Click("Next");  // the box's own button: read on
    if (std::regex_search(words, m, kAttack)) {
      CInstance* button = fighter.HeroWoundButton(Ordinal(m[1]));
      if (button == nullptr) return false;
      const auto at = fighter.Middle(button);
      player->ClickAt(at.x, at.y);
      player->Wait(30);
      return true;
    }
    if (std::regex_search(words, m, kDrag)) {
      CInstance* die = HeroDie(ColourNamed(m[1]), std::stoi(m[2]));
      const int32_t from = m[3].matched ? NestNamed(m[3]) : -1, to = NestNamed(m[4]);
      if (die == nullptr || Game().Variable(die, "nest").Real() != from) return false;
      if (!Ready(die)) return player->Wait(1), true;  // still landing on the tray
      return DragOnto(die, to);
    }
    if (std::regex_search(words, kOthers)) {
      for (CInstance* die : Game().Instances(battle::kObjDie)) {
        if (Game().Variable(die, "alignment").Real() != battle::kHero) continue;
        if (Game().Variable(die, "nest").Real() != -1 || !Ready(die)) continue;
        return DragOnto(die, std::min(3, Game().Variable(die, "color").Int()));
      }
      player->Wait(1);
      return true;
    }
    return false;
  }
};

TEST_F(LessonReader, TheTutorialFightIsPassedByDoingWhatItsHintBoxesSay) {
  ReachTheLessonAsTheFighter();
  ASSERT_FALSE(HasFatalFailure());
  game_test::GameRun& game = Game();
  WatchTheHintBox();
  player->Screen("the battle lesson read by its hint boxes", shows::Talk(game, "the lesson's box"));

  std::vector<double> followed;  // the lines whose hint box the player acted on
  // The box stays open past its last line (the lesson has no end of its own) while the fight goes on.
  for (int32_t step = 0; step < 3000 && game.Running() && Conversation(game) == 1 && Line(game) < kLessonLines; ++step) {
    const double line = Line(game);
    if (Pointer() == nullptr) {
      player->Press(kKeySpace);
      player->Wait(8);
    } else if (!BoxSettled()) {
      player->Wait(1);
    } else {
      const std::string words = HintWords();
      if (followed.empty() || followed.back() != line) {
        followed.push_back(line);
        player->Keep("lesson_" + std::to_string(int32_t(line)));
      }
      ASSERT_TRUE(Follow(words)) << "at lesson line " << line << " the hint box says \"" << words << "\"";
    }
    ASSERT_TRUE(game.ScriptErrors().empty()) << game.ScriptErrors().front();
  }
  EXPECT_EQ(followed, (std::vector<double>{8, 10, 12, 23, 27, 31})) << "every waiting line passed by its own words";
  EXPECT_EQ(Stage(), 2) << "the lesson's stage";

  // The fight, played on by the battle's own player, to the dummy's fall.
  player->Screen("the tutorial fight after the lesson", shows::Fight(game));
  for (int32_t step = 0; step < 20000 && game.Running() && game.Room() == battle::kBattleRoom; ++step) {
    if (!fighter.Move()) fighter.Watch(1);
    ASSERT_TRUE(game.ScriptErrors().empty()) << game.ScriptErrors().front();
  }
  ASSERT_EQ(game.Room(), kRoomSpoils) << "the dummy beaten";

  // The spoils' hint box says to click each item: the first slot of the spoils, until it passes.
  player->Screen("the spoils", shows::Room(game, shows::kRoomSpoils, "the spoils"));
  ASSERT_TRUE(player->Until("the spoils' hint box", [&] { return Conversation(game) == 68 && BoxSettled(); }));
  EXPECT_EQ(HintWords(), "Spoils / Click each item to take it.");
  player->Keep("spoils_hint");
  {
    // The spoils panel is drawn at the view's corner: it has to reach the row of spoils it holds
    // (its first slot at 160, 136), or it is a stray box up there.
    constexpr int32_t kSprSpoilsPanel = 374;
    const std::vector<game_test::RecordedDraw> draws = game.DrawsOfFrame(game.FrameCount());
    const auto panel = std::find_if(draws.begin(), draws.end(), [](const game_test::RecordedDraw& d) { return d.record.sprite == kSprSpoilsPanel; });
    ASSERT_NE(panel, draws.end()) << "the spoils panel drawn";
    EXPECT_GT(panel->record.x + game_test::CallBuiltin("sprite_get_width", {kSprSpoilsPanel}).Real(), 160);
    EXPECT_GT(panel->record.y + game_test::CallBuiltin("sprite_get_height", {kSprSpoilsPanel}).Real(), 136);
  }
  TakeTheSpoilsByTheirFirstSlot();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(Stage(), 3) << "the spoils taken end the tutorial fight";
  ASSERT_TRUE(player->Until("the closing words", [&] { return Conversation(game) == 2; }, 120));
  EXPECT_TRUE(game.ScriptErrors().empty()) << game.ScriptErrors().front();
  run = std::move(fighter.run);
}

}  // namespace
}  // namespace playthrough
