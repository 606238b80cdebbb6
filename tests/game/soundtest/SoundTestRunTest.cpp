// The sound test as a player reaches and plays it on the default data through the real start-up:
// the main menu's Options, its Sound test button, then clicks and keys only, heard in the mix of
// the null audio device (each track told apart by its pilot tone).
#include <set>
#include <vector>

#include "tests/game/music/MusicTestSupport.h"
#include "tests/game/playthrough/PlaythroughSupport.h"
#include "tests/game/soundtest/SoundTestSupport.h"

namespace soundtest_test {
namespace {

using playthrough::ScriptedPlayer;
using playthrough::SeenButton;

constexpr int32_t kRowFrames = 30;  // what the mix is listened to for
constexpr const char* kSoundTest = "Sound test";

class SoundTestRoad : public playthrough::PlaythroughRun {
 protected:
  void StartHeard(int32_t pads = 0) {
    Returning();
    run = std::make_unique<game_test::GameRun>(
        game_test::RunOptions{.dataHome = (folder / home).string(), .mix = true, .title = true, .padsAtStart = pads});
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
    player = std::make_unique<ScriptedPlayer>(*run, folder);
  }
  double Heard(int32_t track, int32_t frames = kRowFrames) {
    run->Mix();
    run->Frames(frames);
    return run->Mix().ToneLevel(music_test::PilotHz(track));
  }
  Value Screen(const char* name) const {
    return Builtin("variable_instance_get", {Builtin("instance_find", {kObjSoundtest, 0}), name});
  }
  // The centre of a mouse target of the screen (its sprite's size, as its hit box reads it).
  // The point is read before the click: the frames it runs may collect the screen's arrays, so no
  // value of theirs is held across them.
  void ClickTarget(int32_t row) {
    double x = 0, y = 0;
    {
      const Value target = Element(Screen("st_mouse_btn"), row);
      const Value sprite = Element(target, 0);
      const double w = Builtin("sprite_get_width", {sprite}).Real(), h = Builtin("sprite_get_height", {sprite}).Real();
      x = Element(target, 1).Real() + (w - 5) / 2;
      y = Element(target, 2).Real() + (h - 5) / 2;
    }
    player->ClickAt(x, y);
  }

  // The main menu's Options, their pages turned with their arrow until the one with the sound
  // test's button, and that button clicked.
  void OpenTheSoundTest(int32_t pads = 0) {
    StartHeard(pads);
    ToTheMainMenu();
    ASSERT_TRUE(player->Until("the menu's track", [&] { return Heard(47, 10) > 0.01; }, 300));
    ASSERT_TRUE(player->Click(playthrough::kOptions));
    player->Screen("options menu", playthrough::ShowsThat("the pause menu", [&] { return game_test::screen::PauseMenuPage(*run) != 0; }));
    SeenButton button;
    for (int32_t page = 0; page < 3 && !player->FindButton(kSoundTest, &button); ++page) {
      ASSERT_TRUE(player->Click(" > "));
      player->Wait(10);
    }
    ASSERT_TRUE(player->Click(kSoundTest));
    player->Screen("sound test", playthrough::ShowsThat("the sound test", [&] { return !run->Instances(kObjSoundtest).empty(); }));
    ASSERT_TRUE(player->Until("the sound test", [&] { return !run->Instances(kObjSoundtest).empty(); }, 30));
    player->Wait(100);
  }
};

TEST_F(SoundTestRoad, OpenedFromTheMenuItPlaysRowsByClickAndKeysAndGivesTheMenusTrackBack) {
  OpenTheSoundTest();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_LT(Heard(47), 0.002) << "the menu's track faded out";

  ClickTarget(3);
  ASSERT_TRUE(player->Until("row 0 playing", [&] { return Screen("mus_is_playing").Truth(); }, 10));
  EXPECT_GT(Heard(21), 0.01) << "row 0's pilot";
  const playthrough::Picture screen = player->Keep("sound_test");
  EXPECT_GE(screen.Colours(9, 9, 120, 31), 3u) << "the caption panel and its text";
  EXPECT_GE(screen.Colours(264, 20, 480, 34), 2u) << "the list's heading";
  EXPECT_GE(screen.Colours(48, 190, 224, 198), 2u) << "the progress bar";
  EXPECT_GE(screen.Colours(36, 62, 236, 138), 4u) << "the channels' bars";
  EXPECT_GT(Screen("polyphony_cur").Real(), 0) << "channels sound";
  std::set<double> heights;
  for (int32_t ch = 0; ch < 9; ++ch) heights.insert(Element(Screen("arr_vis_main"), ch).Real());
  EXPECT_GT(heights.size(), 2u) << "the bars differ in height";
  player->Press(kKeyS);
  player->Wait(2);
  EXPECT_GT(Heard(86), 0.01) << "row 1's pilot";
  EXPECT_LT(Heard(21), 0.002);

  // A fresh save: row 31 is locked until ten presses of Z; the eleventh plays it.
  // (The pointer passed over the list on its way, so the selection is where it hovered.)
  ASSERT_TRUE(player->PressUntil(kKeyLeft, "the list's top", [&] { return Screen("track_select").Real() == 0; }, 2, 40));
  for (int32_t key : {kKeyRight, kKeyRight, kKeyRight, kKeyDown}) player->Press(key);
  ASSERT_EQ(Screen("track_select").Real(), 31);
  player->Wait(20);
  const playthrough::Picture locks = player->Keep("locked_rows");
  EXPECT_GE(locks.Colours(264, 40, 460, 254), 4u) << "the list's rows, its highlight and the locked rows";
  for (int32_t hit = 1; hit <= 10; ++hit) {
    EXPECT_GT(Element(Screen("unlock_hp"), 31).Real(), 0) << "still locked before hit " << hit;
    player->Press(kKeyZ);
  }
  EXPECT_EQ(Element(Screen("unlock_hp"), 31).Real(), 0);
  player->Press(kKeyZ);
  player->Wait(2);
  EXPECT_GT(Heard(48), 0.01) << "row 31 plays once its lock is broken";

  // Hidden, a press of Z fades the track out over 100 frames.
  player->Press(kKeyBackspace);
  player->Press(kKeyZ);
  run->Mix();
  run->Frames(104);
  const game_test::MixSamples fade = run->Mix();
  constexpr size_t kWindow = 20 * music_test::kFrameSamples;
  EXPECT_GT(fade.ToneLevel(music_test::PilotHz(48), 0, kWindow), 0.005) << "still heard as the fade starts";
  EXPECT_LT(fade.ToneLevel(music_test::PilotHz(48), fade.left.size() - kWindow / 4, kWindow / 4), 0.002)
      << "silent after 100 frames";
  EXPECT_FALSE(Screen("mus_is_playing").Truth());
  player->Keep("miniplayer");

  // X wakes the full view, X again leaves it: the menu's track comes back.
  player->Press(kKeyX);
  ASSERT_TRUE(Screen("ui_is_shown").Truth());
  player->Press(kKeyX);
  ASSERT_TRUE(player->Until("the sound test gone", [&] { return run->Instances(kObjSoundtest).empty(); }, 60));
  ASSERT_TRUE(player->Until("the menu's track again", [&] { return Heard(47, 10) > 0.01; }, 300));
}

// The rows the keys or the pad select are the ones that play, not the row under the resting
// pointer (which selects only once it moves); a click on a row plays that row. The pad is taken
// up once the sound test is open.
struct Steering {
  const char* name;
  bool pad;
  int32_t down, up, right, play;
  friend void PrintTo(const Steering& s, std::ostream* out) { *out << s.name; }
};
class SoundTestSelection : public SoundTestRoad, public ::testing::WithParamInterface<Steering> {
 protected:
  void Push(int32_t button) {
    if (!GetParam().pad) return player->Press(button);
    run->PadButton(0, button, true);
    run->Frames(2);
    run->PadButton(0, button, false);
    run->Frames(2);
  }
};

TEST_P(SoundTestSelection, TheSelectedRowPlaysAndTheMouseTheRowItClicks) {
  const Steering& how = GetParam();
  OpenTheSoundTest();
  ASSERT_FALSE(HasFatalFailure());
  if (how.pad) run->PadConnect(0, "Test pad");
  // The pointer rests over the list where the options' button left it: it selects nothing, so the
  // first row, selected as the screen opens, is the one that plays and that the keys move from.
  EXPECT_EQ(Screen("track_select").Real(), 0) << "the resting pointer took the selection";
  Push(how.down);
  player->Wait(30);
  Push(how.play);
  player->Wait(5);
  EXPECT_EQ(Screen("track_cur").Real(), 1) << "the row below the first plays";
  run->MouseMove(350, 40 + 16 * 5 + 8);  // now moved over the list's sixth row: it selects that row
  player->Wait(20);
  EXPECT_EQ(Screen("track_select").Real(), Screen("playlist_start_pos").Real() + 5);
  const struct {
    const char* what;
    std::vector<int32_t> buttons;
    double moves;  // rows the buttons move the selection by
  } kCases[] = {{"down twice", {how.down, how.down}, 2}, {"up once", {how.up}, -1}, {"right", {how.right}, 10}};
  double selected = Screen("track_select").Real();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    for (int32_t button : c.buttons) Push(button);
    selected += c.moves;
    player->Wait(30);  // the pointer rests
    EXPECT_EQ(Screen("track_select").Real(), selected) << "the selection kept";
    Push(how.play);
    player->Wait(5);
    EXPECT_EQ(Screen("track_cur").Real(), selected) << "the selected row plays";
  }
  player->Keep(std::string("sound_test_selection_") + how.name);
  // The mouse plays what it clicks: a row other than the selected one, clicked twice.
  player->ClickAt(350, 40 + 16 * 2 + 8);
  player->ClickAt(350, 40 + 16 * 2 + 8);
  player->Wait(5);
  EXPECT_EQ(Screen("track_cur").Real(), Screen("playlist_start_pos").Real() + 2) << "the clicked row plays";
}
INSTANTIATE_TEST_SUITE_P(Steerings, SoundTestSelection,
                         ::testing::Values(Steering{"keys", false, kKeyDown, kKeyUp, kKeyRight, kKeyZ},
                                           Steering{"pad", true, 0x800E, 0x800D, 0x8010, 0x8001}));

}  // namespace
}  // namespace soundtest_test
