// The town screen on the default data through the real start-up, played with the mouse: a new
// game (the menu's start, the set-up) comes to the town, whose room builds its six houses; the
// story decides which can be used. At the shop's step (progression 4) a click on the shop opens
// its window and its story conversation, and the frame shows the window, its keeper, the list
// with its slider, and the locked houses grey. Later in the chapter a click buys from the list,
// and the shop, closed and opened again, keeps its stock, the purse and its number of list slots.
// After the first quest the shop's lesson ends with a buy, and the town leads on to the next quest's board.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/game/harness/FightReading.h"
#include "tests/game/town/TownTestSupport.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestPng.h"


namespace town_test {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kObjTown = 1, kObjTownBuilding = 79, kObjMenuSlider = 87, kObjBtn = 84;
constexpr int32_t kBtnClose = 129, kBtnUpgrade = 132;
constexpr int32_t kSprWindowFrame = 546, kSprKeeper = 605;
constexpr uint32_t kLockedGrey = 0x808080, kLockedSideGrey = 0xB0B0B0;
constexpr int32_t kSprShop = 850, kSprRipple = 484;

struct Frame {
  std::vector<uint8_t> rgba;
  int32_t width = 0, height = 0;
};

// The share of the pixels of a room rectangle that differ between two frames.
double ChangedShare(const Frame& before, const Frame& after, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const double scale = after.width / 480.0;
  if (before.width != after.width || before.height != after.height || after.rgba.empty()) return 0;
  int32_t changed = 0, all = 0;
  for (int32_t y = int32_t(top * scale); y < int32_t(bottom * scale); ++y) {
    for (int32_t x = int32_t(left * scale); x < int32_t(right * scale); ++x) {
      const size_t at = (size_t(y) * after.width + x) * 4;
      int32_t distance = 0;
      for (int32_t c = 0; c < 3; ++c) distance += std::abs(int32_t(after.rgba[at + c]) - int32_t(before.rgba[at + c]));
      changed += distance > 24 ? 1 : 0;
      ++all;
    }
  }
  return all > 0 ? double(changed) / all : 0;
}

class TownScreenRun : public ::testing::Test {
 protected:
  // The set-up: the main menu's new game in the menu room, at the story step given.
  void StartAt(double progression, const std::vector<double>& stages = {}) {
    if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
    dir = test_folder::Fresh("kv_town_screen");
    run = std::make_unique<game_test::GameRun>();
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
    run->Frames(1);
    if (run->Global("g_data").IsUndefined()) Call("build_data", {});
    run->EnterRoom(1);
    Call("game_start", {true});
    run->SetGlobal("g_quest_progression", progression);
    if (stages.size() == 3) run->SetGlobal("g_quest_intro", Array({stages[0], stages[1], stages[2]}));
    run->SetGlobal("g_gold", 500);
    run->Frames(1);
    ASSERT_EQ(run->Room(), kRoomTown);
    // The arrival: the fade from black lifts and the houses take the pointer.
    for (int32_t frame = 0; frame < 240 && !Arrived(); ++frame) run->Frames(1);
    ASSERT_TRUE(Arrived()) << "the town never took the pointer";
    run->Frames(2);
  }
  void TearDown() override {
    if (run) {
      EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
    }
    if (!dir.empty() && !HasFailure()) fs::remove_all(dir);
  }
  static Value Call(const char* script, std::initializer_list<Value> arguments) {
    return game_test::CallScript(game_test::ScriptNamed(script), arguments, nullptr);
  }

  CInstance* Building(int32_t type) const {
    for (CInstance* b : run->Instances(kObjTownBuilding)) {
      if (run->Variable(b, "type").Real() == type) return b;
    }
    return nullptr;
  }
  // The fade from black over and no story conversation due: the houses take the pointer.
  bool Arrived() const {
    CInstance* control = run->Instances(kObjControl).at(0);
    if (run->Variable(control, "fade_time").Real() > 0 || run->Alarm(control, 5) > 0) return false;
    for (CInstance* town : run->Instances(kObjTown)) {
      if (run->Variable(town, "town_fade").Real() > 0) return false;  // the town's own veil lifts
    }
    return true;
  }
  // A click of the mouse on a room point: the pointer comes, stays, presses and lets go.
  void ClickAt(int32_t x, int32_t y) {
    run->MouseMove(x, y);
    run->Frames(3);
    run->MousePress();
    run->Frames(1);
    run->MouseRelease();
    run->Frames(2);
  }
  // A click on the button of the type, at the middle of its box.
  void ClickButton(int32_t type) {
    CInstance* button = nullptr;
    for (CInstance* b : run->Instances(kObjBtn)) {
      if (run->Variable(b, "type").Real() == type) button = b;
    }
    ASSERT_NE(button, nullptr) << "no button of type " << type;
    ClickAt((run->Variable(button, "bbox_left").Int() + run->Variable(button, "bbox_right").Int()) / 2,
            (run->Variable(button, "bbox_top").Int() + run->Variable(button, "bbox_bottom").Int()) / 2);
  }
  size_t ButtonsOfType(int32_t type) const {
    size_t n = 0;
    for (CInstance* b : run->Instances(kObjBtn)) n += run->Variable(b, "type").Real() == type ? 1 : 0;
    return n;
  }
  // A click on a house, at a point inside its picture wherever the camera has put it.
  void ClickBuilding(int32_t type) {
    CInstance* b = Building(type);
    ASSERT_NE(b, nullptr);
    const int32_t sprite = run->Variable(b, "sprite_index").Int();
    const int32_t w = game_test::CallBuiltin("sprite_get_width", {sprite}).Int();
    const int32_t h = game_test::CallBuiltin("sprite_get_height", {sprite}).Int();
    ClickAt(run->Variable(b, "x").Int() + w / 2, run->Variable(b, "y").Int() + h * 3 / 4);
  }
  Frame KeepFrame(const char* name) const {
    Frame frame;
    EXPECT_TRUE(run->WriteFramePng((dir / name).string())) << name;
    if (const char* screens = std::getenv("KV_SCREENS")) run->WriteFramePng((fs::path(screens) / name).string());
    frame.rgba = test_png::Read(dir / name, &frame.width, &frame.height);
    return frame;
  }
  // The mean brightness of a patch of a house's wall in the frame, left of its name.
  double WallBrightness(const Frame& frame, int32_t type) const {
    CInstance* b = Building(type);
    const int32_t sprite = run->Variable(b, "sprite_index").Int();
    const double w = game_test::CallBuiltin("sprite_get_width", {sprite}).Real();
    const double h = game_test::CallBuiltin("sprite_get_height", {sprite}).Real();
    const double x = run->Variable(b, "x").Real() - game_test::CallBuiltin("sprite_get_xoffset", {sprite}).Real();
    const double y = run->Variable(b, "y").Real() - game_test::CallBuiltin("sprite_get_yoffset", {sprite}).Real();
    const double scale = frame.width / 480.0;
    double sum = 0;
    int32_t n = 0;
    for (double py = y + 0.45 * h; py < y + 0.55 * h; py += 1) {
      for (double px = x + 0.12 * w; px < x + 0.22 * w; px += 1) {
        const size_t at = (size_t(py * scale) * frame.width + size_t(px * scale)) * 4;
        sum += (frame.rgba[at] + frame.rgba[at + 1] + frame.rgba[at + 2]) / 3.0;
        ++n;
      }
    }
    return n > 0 ? sum / n : 0;
  }
  // The last frame's draws of a sprite.
  std::vector<DrawRecord> DrawsOf(int32_t sprite) const {
    std::vector<DrawRecord> out;
    for (const game_test::RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
      if (d.record.sprite == sprite) out.push_back(d.record);
    }
    return out;
  }
  size_t CallsOf(const char* name, size_t from) const {
    size_t n = 0;
    for (size_t i = from; i < run->Calls().size(); ++i) n += run->Calls()[i].name == name ? 1 : 0;
    return n;
  }
  std::vector<double> Stock() const {
    std::vector<double> out;
    const Value container = Call("get_inv", {kTradeContainer});
    for (int32_t i = 0; i < At(run->Global("g_inv_size"), kTradeContainer).Int(); ++i) out.push_back(At(At(container, i), 0).Real());
    return out;
  }

  std::unique_ptr<game_test::GameRun> run;
  fs::path dir;  // the frames written, kept when the test fails
};

TEST_F(TownScreenRun, AtTheShopsStepAClickOnTheShopOpensItsWindowOverTheGreyedTown) {
  StartAt(4);
  // The shop's story conversation is only asked for here: its box would fade the keeper out.
  run->LogInsteadOf<"dialog_create">();
  // The six houses, each made with its type at its place; at this step only the shop is usable.
  ASSERT_EQ(run->Instances(kObjTownBuilding).size(), 6u);
  for (int32_t type = 0; type <= 5; ++type) {
    CInstance* b = Building(type);
    ASSERT_NE(b, nullptr) << type;
    EXPECT_EQ(run->Variable(b, "image_blend").Real(), type == kShop ? 0xFFFFFF : kLockedGrey) << type;
  }
  // The pointer over the shop lights it (its hovered picture).
  CInstance* shop = Building(kShop);
  run->MouseMove(run->Variable(shop, "x").Int() + 65, run->Variable(shop, "y").Int() + 80);
  run->Frames(3);
  EXPECT_TRUE(run->Variable(shop, "mouseover").Truth());
  bool lit = false;
  for (const DrawRecord& r : DrawsOf(kSprShop)) lit = lit || r.frame == 1;
  EXPECT_TRUE(lit) << "the hovered shop draws its hovered frame";

  const Frame town = KeepFrame("town.png");
  const size_t from = run->Calls().size();
  ClickBuilding(kShop);
  EXPECT_EQ(run->Global("g_town_window").Real(), kShop);
  EXPECT_EQ(game_test::CallSequence(*run, from, std::vector<const char*>{"dialog_create"}),
            std::vector<std::string>{"dialog_create(8)"})
      << "the shop's story conversation starts";
  EXPECT_EQ(Stock().size(), 4u) << "the hero's stock fills the list";
  ASSERT_EQ(run->Instances(kObjMenuSlider).size(), 1u);
  CInstance* slider = run->Instances(kObjMenuSlider).at(0);
  EXPECT_EQ(run->Variable(slider, "x").Real(), 280);
  run->Frames(12);  // the frame's drop and the keeper's slide settle

  const Frame frame = KeepFrame("shop.png");
  ASSERT_GT(frame.width, 0);
  // The window's frame (top, stretched middle, bottom) where the controller puts it.
  const std::vector<DrawRecord> frames = DrawsOf(kSprWindowFrame);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].x, 126);
  EXPECT_EQ(frames[0].y, 68);
  EXPECT_EQ(frames[2].y, 68 + 89);
  // The window shows over the town: where the list lies in its frame, and where its keeper stands.
  EXPECT_GT(ChangedShare(town, frame, 132, 74, 270, 150), 0.5) << "the list in its frame";
  EXPECT_GT(ChangedShare(town, frame, 300, 20, 450, 200), 0.5) << "the keeper";
  // The shop's keeper, standing at x 275 in full.
  const std::vector<DrawRecord> keeper = DrawsOf(kSprKeeper);
  ASSERT_FALSE(keeper.empty());
  EXPECT_EQ(keeper[0].frame, kShop);
  EXPECT_NEAR(keeper[0].x, 275, 1);
  // The list: the stock's slots at the list's rows, the slider beside them.
  for (int32_t row = 0; row < 4; ++row) {
    CInstance* slot = nullptr;
    for (CInstance* b : run->Instances(kObjInvBtn)) {
      if (run->Variable(b, "alignment").Real() == 1 && run->Variable(b, "type").Real() == row) slot = b;
    }
    ASSERT_NE(slot, nullptr) << row;
    EXPECT_EQ(run->Variable(slot, "x").Real(), 132) << row;
    EXPECT_EQ(run->Variable(slot, "y").Real(), 68 + 6 + 19 * row) << row;
  }
  // The houses outside the window show, the locked ones grey beside the usable shop: a patch of
  // wall left of the name (the smith and the witch stand behind the keeper, drawn lighter).
  const double shopWall = WallBrightness(frame, kShop);
  EXPECT_GT(shopWall, 120) << "the usable shop shows in its colours";
  for (int32_t type : {0, 1, 5}) EXPECT_LT(WallBrightness(frame, type), 0.7 * shopWall) << "house " << type << " is grey";
  for (int32_t type : {2, 4}) {
    bool grey = false;
    for (const DrawRecord& r : DrawsOf(run->Variable(Building(type), "sprite_index").Int())) grey = grey || r.colour == kLockedSideGrey;
    EXPECT_TRUE(grey) << "house " << type << " is drawn in its locked grey";
  }
  // The locked rest house's water ripples: its 60 rows, each a row of the picture one texel tall
  // under the house's grey, and again as they fade to the desaturated picture.
  const double restY = run->Variable(Building(0), "y").Real();
  int32_t rows = 0, faded = 0;
  for (const DrawRecord& r : DrawsOf(kSprRipple)) {
    EXPECT_STREQ(r.call, "draw_sprite_part_ext");
    EXPECT_EQ(r.colour, kLockedGrey);
    EXPECT_GE(r.y, restY);
    EXPECT_LT(r.y, restY + 60);
    (r.frame == 4 ? faded : rows) += 1;
  }
  EXPECT_EQ(rows, 60);
  EXPECT_EQ(faded, 60);
}

TEST_F(TownScreenRun, ABuyFromTheShopStaysAcrossItsClosingAndOpening) {
  // Later in the first chapter (past the step whose purchase is the selling lesson): the shop is
  // usable and opening it starts no conversation.
  StartAt(9);
  ClickBuilding(kShop);
  ASSERT_EQ(run->Global("g_town_window").Real(), kShop);
  ASSERT_FALSE(run->Global("g_paused").Truth());
  const std::vector<double> stock = Stock();
  ASSERT_EQ(stock.size(), 4u);
  const double price = At(At(Call("get_inv", {kTradeContainer}), 0), 8).Real();
  run->Frames(12);
  ClickAt(140, 68 + 6 + 8);  // the list's first row
  const double gold = run->Global("g_gold").Real();
  EXPECT_EQ(gold, 500 - price) << "the first row was bought";
  const std::vector<double> left(stock.begin() + 1, stock.end());
  EXPECT_EQ(Stock(), left);

  size_t slots = 0;
  for (int32_t opening = 0; opening < 3; ++opening) {
    // The window's close button, clicked.
    ClickButton(kBtnClose);
    run->Frames(2);
    ASSERT_EQ(run->Global("g_town_window").Real(), -1);
    ClickBuilding(kShop);
    ASSERT_EQ(run->Global("g_town_window").Real(), kShop) << opening;
    EXPECT_EQ(Stock(), left) << opening;
    EXPECT_EQ(run->Global("g_gold").Real(), gold) << opening;
    const size_t now = run->Instances(kObjInvBtn).size();
    if (opening > 0) { EXPECT_EQ(now, slots) << "the list's slots do not pile up"; }
    slots = now;
  }
}

}  // namespace
}  // namespace town_test

namespace town_test {
namespace {

// The keeper, talked to by a click, offers the upgrade; the yes answer spends one amsidian and
// raises the shop a level, the talk button greys with none left and the keeper's line shows.
TEST_F(TownScreenRun, TheKeeperUpgradesTheShopForAnAmsidianByClicks) {
  StartAt(9);
  run->SetGlobal("g_building_level", Array({1, 1, 1, 1, 1}));
  // An amsidian with the hero, where taking it from a fight's spoils puts it.
  Call("inv_push", {run->Global("g_character_class").Real() + 6, 72});
  ClickBuilding(kShop);
  ASSERT_EQ(run->Global("g_town_window").Real(), kShop);
  run->Frames(12);
  ClickButton(kBtnUpgrade);
  ASSERT_EQ(ButtonsOfType(163), 1u) << "the keeper's prompt offers the upgrade";
  run->Frames(20);
  const Frame asked = KeepFrame("asked.png");
  ClickButton(163);
  EXPECT_EQ(At(run->Global("g_building_level"), kShop).Real(), 2);
  EXPECT_EQ(Call("inv_count", {72}).Real(), 0) << "the amsidian is spent";
  for (CInstance* b : run->Instances(kObjBtn)) {
    if (run->Variable(b, "type").Real() == kBtnUpgrade) { EXPECT_EQ(run->Variable(b, "color").Real(), 0x999999); }
  }
  const Value line = At(At(run->Global("shopkeep_dialog"), kShop), 2);
  CInstance* control = run->Instances(kObjControl).at(0);
  EXPECT_NE(std::string(run->Variable(control, "speech_bubble_text").Text()).find(line.Text()), std::string::npos)
      << "the keeper's thanks";
  run->Frames(20);
  const Frame upgraded = KeepFrame("upgraded.png");
  // The keeper's bubble above the window shows the new line where the question stood.
  EXPECT_GT(ChangedShare(asked, upgraded, 320, 22, 430, 60), 0.05) << "the keeper's line changes in the frame";
}

}  // namespace
}  // namespace town_test

namespace town_test {
namespace {

constexpr int32_t kObjDialog = 46, kObjHintBox = 12, kBtnStart = 145, kElevator = 5;
constexpr int32_t kKeySpace = 32;

// A button of the type that shows.
bool Shows(const game_test::GameRun& run, int32_t type) {
  for (CInstance* b : run.Instances(kObjBtn)) {
    if (run.Variable(b, "type").Real() == type && run.Variable(b, "visible").Truth()) return true;
  }
  return false;
}

// The shop's lesson after the first quest, by clicks and Space alone: the shop's conversation asks
// for a buy and its window has no close button until then; the buy moves the story on, the window
// closes, the next talk gives the second quest and the lit elevator's board offers its start.
class ShopsLesson : public TownScreenRun {
 protected:
  void PlayToTheBoard();
  void PressSpace() {
    run->KeyPress(kKeySpace);
    run->Frames(1);
    run->KeyRelease(kKeySpace);
    run->Frames(8);
  }
  // The shop's conversation read to the line that asks for the buy.
  void ReadToTheHint() {
    for (int32_t i = 0; i < 60 && run->Instances(kObjHintBox).empty(); ++i) PressSpace();
    ASSERT_FALSE(run->Instances(kObjHintBox).empty()) << "the lesson's hint";
    run->Frames(30);
  }
};

TEST_F(ShopsLesson, WithNothingToSellABuyLeadsToTheNextQuestsBoard) {
  StartAt(4);
  PlayToTheBoard();
}

// With the tutorial's item to sell the conversation begins earlier; a buy alone still ends the lesson.
TEST_F(ShopsLesson, WithTheTutorialsItemCarriedABuyLeadsToTheNextQuestsBoard) {
  StartAt(4);
  Call("inv_push", {run->Global("g_character_class").Real() + 6, 83});
  PlayToTheBoard();
}

// With the bag full the lesson's buy is refused in words, the window's Close still hidden; an
// item thrown away from the bag (its menu by a right click, then a click) makes the room, and the
// buy passes the lesson.
TEST_F(ShopsLesson, WithAFullBagTheBuyIsRefusedInWordsAndPassesOnceRoomIsMade) {
  StartAt(4);
  ASSERT_FALSE(HasFatalFailure());
  const int32_t bag = run->Global("g_character_class").Int() + 2;
  const double room = game_test::ArrayAt(run->Global("g_inv_max_size"), bag).Real();
  while (game_test::ArrayAt(run->Global("g_inv_size"), bag).Real() < room) Call("inv_push", {double(bag), 12});
  run->Frames(10);
  ClickBuilding(kShop);
  ASSERT_EQ(run->Global("g_town_window").Real(), kShop);
  ReadToTheHint();
  ASSERT_FALSE(HasFatalFailure());
  const double gold = run->Global("g_gold").Real();
  ClickAt(140, 68 + 6 + 8);  // the list's first row
  run->Frames(30);
  EXPECT_EQ(run->Global("g_gold").Real(), gold) << "nothing bought";
  EXPECT_EQ(run->Variable(run->Instances(kObjControl).at(0), "speech_bubble_text"), Call("gtxt", {952})) << "the refusal said";
  EXPECT_EQ(run->Global("g_quest_progression").Real(), 5) << "the lesson waits";
  EXPECT_FALSE(Shows(*run, kBtnClose));
  KeepFrame("full_bag_refused.png");
  // An item thrown away by its menu: a right click on its bag slot, then a click.
  CInstance* last = nullptr;
  for (CInstance* b : run->Instances(kObjInvBtn)) {
    if (run->Variable(b, "alignment").Real() == bag && run->Variable(b, "type").Real() == room - 1) last = b;
  }
  ASSERT_NE(last, nullptr);
  const int32_t x = (run->Variable(last, "bbox_left").Int() + run->Variable(last, "bbox_right").Int()) / 2;
  const int32_t y = (run->Variable(last, "bbox_top").Int() + run->Variable(last, "bbox_bottom").Int()) / 2;
  run->MouseMove(x, y);
  run->Frames(3);
  run->MousePress(2);
  run->Frames(2);
  run->MouseRelease(2);
  run->Frames(6);
  ClickAt(x, y);
  run->Frames(20);
  ASSERT_LT(game_test::ArrayAt(run->Global("g_inv_size"), bag).Real(), room) << "an item thrown away";
  ClickAt(140, 68 + 6 + 8);
  run->Frames(30);
  EXPECT_LT(run->Global("g_gold").Real(), gold) << "the first row bought";
  EXPECT_EQ(run->Global("g_quest_progression").Real(), 6) << "the buy passes the lesson";
}

void ShopsLesson::PlayToTheBoard() {
  ASSERT_FALSE(HasFatalFailure());
  const Frame town = KeepFrame("town.png");
  ClickBuilding(kShop);
  ASSERT_EQ(run->Global("g_town_window").Real(), kShop);
  EXPECT_EQ(run->Global("g_quest_progression").Real(), 5) << "the lesson's step";
  ReadToTheHint();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(Shows(*run, kBtnClose)) << "the lesson's window stays until the buy";
  const double gold = run->Global("g_gold").Real();
  ClickAt(140, 68 + 6 + 8);  // the list's first row
  run->Frames(30);
  EXPECT_LT(run->Global("g_gold").Real(), gold) << "the first row was bought";
  ASSERT_EQ(run->Global("g_quest_progression").Real(), 6) << "the buy passes the lesson";
  // The conversation's last line, read: its box closed and the window's close button shown.
  for (int32_t i = 0; i < 40 && !(Shows(*run, kBtnClose) && !game_test::screen::ConversationOpen(*run)); ++i) PressSpace();
  ASSERT_TRUE(Shows(*run, kBtnClose)) << "the window can be closed; paused " << run->Global("g_paused").Truth()
                                      << ", boxes " << run->Instances(kObjDialog).size();
  EXPECT_FALSE(run->Global("g_paused").Truth());
  ClickButton(kBtnClose);
  run->Frames(10);
  ASSERT_EQ(run->Global("g_town_window").Real(), -1);
  // The next talk, read to its end: the second quest is given.
  for (int32_t i = 0; i < 300 && run->Instances(kObjDialog).empty(); ++i) run->Frames(1);
  ASSERT_FALSE(run->Instances(kObjDialog).empty()) << "the next talk";
  for (int32_t i = 0; i < 80 && !run->Instances(kObjDialog).empty(); ++i) PressSpace();
  run->Frames(60);
  EXPECT_EQ(run->Global("g_current_quest").Real(), 2);
  EXPECT_EQ(run->Global("g_quest_progression").Real(), 8);
  for (int32_t i = 0; i < 240 && !Arrived(); ++i) run->Frames(1);
  EXPECT_EQ(run->Variable(Building(kElevator), "image_blend").Real(), 0xFFFFFF) << "the elevator is lit";
  CInstance* elevator = Building(kElevator);
  ClickAt((run->Variable(elevator, "bbox_left").Int() + run->Variable(elevator, "bbox_right").Int()) / 2,
          std::max(40, (run->Variable(elevator, "bbox_top").Int() + run->Variable(elevator, "bbox_bottom").Int()) / 2));
  for (int32_t i = 0; i < 120 && !Shows(*run, kBtnStart); ++i) run->Frames(1);
  EXPECT_TRUE(Shows(*run, kBtnStart)) << "the quest board offers the start";
  const Frame board = KeepFrame("board.png");
  EXPECT_GT(ChangedShare(town, board, 150, 40, 330, 120), 0.3) << "the board shows over the town";
}

// After the first, second and third quest of chapter 2 the one house the town lets the hero
// into is the smithy, then the bank, then the witch's hut: clicked, each opens its window and its
// keeper's introduction, read by Space; the keeper speaks under their own name plate in their
// own house's window.
TEST_F(TownScreenRun, EachKeeperIntroducesTheirHouseInItsOwnWindow) {
  const struct {
    const char* house;
    std::vector<double> stages;  // of the chapter's three quests: 4 done, 5 done and handed in
    double progression;
    int32_t building, conversation, keeperName;
  } kKeepers[] = {
      {"smithy", {4, 0, 0}, 1004, kSmith, 27, 890},
      {"bank", {5, 4, 0}, 1045, kBank, 28, 891},
      {"witch", {5, 5, 4}, 1455, kWitch, 29, 892},
  };
  for (const auto& k : kKeepers) {
    SCOPED_TRACE(k.house);
    run.reset();  // one game at a time: each house from a start of its own
    StartAt(k.progression, k.stages);
    ASSERT_FALSE(HasFatalFailure());
    ClickBuilding(k.building);
    EXPECT_EQ(run->Global("g_town_window").Real(), k.building);
    const std::string keeper = game_test::CallScript(game_test::ScriptNamed("gtxt"), {k.keeperName}, nullptr).Text();
    bool spoke = false;
    for (int32_t frame = 0; frame < 2400 && !spoke; ++frame) {
      const std::vector<CInstance*> boxes = run->Instances(kObjDialog);
      if (boxes.empty()) {
        run->Frames(1);
        continue;
      }
      ASSERT_EQ(run->Variable(boxes.front(), "type").Real(), k.conversation);
      for (const game_test::RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) spoke = spoke || d.text == keeper;
      if (spoke) break;
      run->KeyPress(' ');
      run->Frames(20);
    }
    EXPECT_TRUE(spoke) << "the keeper's plate \"" << keeper << "\" never shown";
    run->Frames(150);  // the line typed out
    KeepFrame((std::string("keeper_") + k.house + ".png").c_str());
    EXPECT_EQ(run->Global("g_town_window").Real(), k.building) << "in the keeper's own window";
  }
}

}  // namespace
}  // namespace town_test
