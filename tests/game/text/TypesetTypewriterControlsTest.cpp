// The typewriter's controls (switching on and off in either direction, skip, pause and unpause,
// the stored sound and ease settings) and the library's two scripts that register event handlers
// and per-character delays.
#include "tests/game/text/TypesetTypewriterSupport.h"

namespace game_test {
namespace {

using TypewriterControls = TypewriterTest;

TEST_F(TypewriterControls, TypewriterInSkipsAboveSpeed99AndGoesOnWhenCalledAgain) {
  for (const auto& [speed, skips] : std::vector<std::pair<double, bool>>{{100, true}, {99, false}}) {
    // The speed is passed along as well, so that the two rounds do not use the same element name.
    const ksl::Value e = InFont("abcdefghij", std::to_string(speed).c_str());
    EXPECT_EQ(On(e, "typewriter_in", {speed, 0}), e);
    EXPECT_EQ(Get(e, "tw_skip").Truth(), skips) << speed;
    Set(e, "tw_anim_speed", 1);  // so that a frame without skipping moves one character
    Advance(e);
    // Above 99 one frame jumps to the end of the page. At exactly 99 nothing is skipped, and the
    // speed of 1 set above moves the head by one.
    EXPECT_EQ(Head(e), skips ? PageEnd(e) : 1) << speed;
  }
  // The same call every frame while fading in changes nothing but the speed.
  const ksl::Value e = InFont("abcdefghij");
  for (int32_t frame = 1; frame <= 4; ++frame) {
    On(e, "typewriter_in", {1, 0});
    Advance(e);
  }
  // Had each call restarted the fade, the head would stand at 1 after four frames.
  EXPECT_DOUBLE_EQ(Head(e), 4);
  // Fading in after fading out restarts the page and its event scan.
  On(e, "typewriter_out", {1, 0});
  EXPECT_EQ(Head(e), 0);
  // 7 is a marker that no scan of this text has set, so finding -1 afterwards proves that the scan
  // was restarted.
  Set(e, "tw_event_previous", 7);
  On(e, "typewriter_in", {1, 0});
  EXPECT_EQ(Get(e, "tw_event_previous").Real(), -1);
  EXPECT_TRUE(Get(e, "tw_in").Truth());
  // Off refreshes the page it leaves.
  Advance(e, 3);
  On(e, "typewriter_off");
  EXPECT_FALSE(Get(e, "tw_do").Truth());
  // The three frames before had moved the head on, so 0 shows that the page was started over.
  EXPECT_EQ(Head(e), 0);
  EXPECT_EQ(On(e, "get_typewriter_state").Real(), 1) << "no typewriter: the text shows whole";
}

TEST_F(TypewriterControls, TypewriterOutTakesBackwardsOnlyFromADefinedThirdArgument) {
  const ksl::Value e = InFont("abc");
  struct Case {
    std::vector<ksl::Value> args;
    bool backwards;
  };
  // The third argument is left out, passed as undefined, and passed as true; the first two must
  // behave alike.
  for (const Case& c : {Case{{1, 0}, false}, Case{{1, 0, ksl::Value()}, false}, Case{{1, 0, true}, true}}) {
    // Starts from the opposite value, so that the call has to write the member in every case and
    // cannot pass by leaving it alone.
    Set(e, "tw_backwards", !c.backwards);
    EXPECT_EQ(On(e, "typewriter_out", c.args), e);
    EXPECT_EQ(Get(e, "tw_backwards").Truth(), c.backwards) << c.args.size();
    EXPECT_FALSE(Get(e, "tw_in").Truth());
  }
  // Fading out again goes on where it is.
  Advance(e, 2);
  On(e, "typewriter_out", {1, 0});
  EXPECT_DOUBLE_EQ(Head(e), 2);
}

TEST_F(TypewriterControls, PauseOutlivesTheModeChangesAndUnpauseWithoutAPauseChangesNothing) {
  const ksl::Value e = InFont("abcdefghij");
  On(e, "typewriter_in", {1, 0});
  Advance(e, 2);
  // Compared after the unpause below, which must leave every window as it was.
  const std::vector<double> before = Windows(e);
  EXPECT_EQ(On(e, "typewriter_unpause"), e);
  EXPECT_EQ(Windows(e), before);
  EXPECT_EQ(Get(e, "tw_window").Real(), 0);

  On(e, "typewriter_pause");
  // Neither the reset nor a change of direction may lift the pause. They do put the head back,
  // which is why it stands at 0 below in spite of the two frames run before.
  On(e, "typewriter_reset");
  On(e, "typewriter_out", {1, 0});
  On(e, "typewriter_in", {1, 0});
  EXPECT_TRUE(Get(e, "tw_paused").Truth());
  Advance(e, 3);
  EXPECT_EQ(Head(e), 0) << "still paused";
  On(e, "typewriter_unpause");
  // Lifting a real pause moves on to window 2, whereas the unpause without a pause above left the
  // number at 0. The head then goes on from 0 by one character a frame.
  EXPECT_EQ(Get(e, "tw_window").Real(), 2);
  Advance(e);
  EXPECT_DOUBLE_EQ(Head(e), 1);
}

TEST_F(TypewriterControls, SoundAndEaseSettingsAreStoredAsGiven) {
  const ksl::Value e = InFont("abc");
  On(e, "typewriter_sound", {4, 50, 0.9, 1.1});
  const ksl::Value one = Get(e, "tw_sound_array");
  // A single sound index is wrapped into an array of one.
  ASSERT_EQ(typeset::Length(one), 1);
  EXPECT_EQ(At(one, 0).Real(), 4);
  EXPECT_EQ(Get(e, "tw_sound_overlap").Real(), 50);
  EXPECT_EQ(Get(e, "tw_sound_pitch_min").Real(), 0.9);
  EXPECT_EQ(Get(e, "tw_sound_pitch_max").Real(), 1.1);
  EXPECT_FALSE(Get(e, "tw_sound_per_char").Truth());

  // An array is stored as it is given. The per-character call takes no overlap, so the 50 from the
  // call before must survive it.
  const ksl::Value two = CallBuiltin("array_create", {2, 4});
  On(e, "typewriter_sound_per_char", {two, 1, 2});
  EXPECT_EQ(Get(e, "tw_sound_array"), two);
  EXPECT_EQ(Get(e, "tw_sound_overlap").Real(), 50) << "the overlap set before stays";
  EXPECT_TRUE(Get(e, "tw_sound_per_char").Truth());

  EXPECT_EQ(On(e, "typewriter_ease", {3, 4, 5, 6, 7, 8, 9}), e);
  // Listed in the order of the arguments. The values 3 to 9 all differ, so two members mixed up
  // would show.
  const char* members[] = {"tw_anim_ease_method", "tw_anim_dx",       "tw_anim_dy",           "tw_anim_xscale",
                           "tw_anim_yscale",      "tw_anim_rotation", "tw_anim_alpha_duration"};
  for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(Get(e, members[i]).Real(), 3 + i) << members[i];
}

TEST_F(TypewriterControls, CharacterDelaysGoIntoModelsMadeAfterwards) {
  // Registered before the element is laid out, because the delay has to be there when the model is
  // made.
  Typeset(ksl_Script_typeset_typewriter_add_character_delay, {"a", 100});
  EXPECT_TRUE(run->Global("__typeset_character_delay").Truth());
  // The map is keyed by the character's code, 97 for "a", not by the text.
  EXPECT_EQ(CallBuiltin("ds_map_find_value", {run->Global("__typeset_character_delay_map"), 97}).Real(), 100);
  const ksl::Value e = InFont("bab");
  On(e, "typewriter_in", {1, 0});
  Advance(e, 3);
  // Three frames at speed 1 would reach the end of "bab", but the head stops at 2, behind the a.
  EXPECT_DOUBLE_EQ(Head(e), 2) << "the delay stands after the a";
  EXPECT_TRUE(Get(e, "tw_delay_paused").Truth());
  // The wait ends 100 after the time held in the test's record.
  EXPECT_DOUBLE_EQ(Get(e, "tw_delay_end").Real(), record.now + 100);
}

TEST_F(TypewriterControls, AddEventRefusesColourAndEffectNamesAndWarnsWhenReplacing) {
  const ksl::Value events = run->Global("__typeset_typewriter_events");
  auto handler = [&](const char* name) { return CallBuiltin("ds_map_find_value", {events, name}); };
  // The first two names belong to an effect and a colour, so they are turned down with a warning
  // and nothing is stored.
  AddEvent("wave", Method(RecordHandler));
  AddEvent("c_aqua", Method(RecordHandler));
  EXPECT_TRUE(handler("wave").IsUndefined());
  EXPECT_TRUE(handler("c_aqua").IsUndefined());
  // Two different functions, so that the lookup can tell which of them is registered in the end.
  const ksl::Value first = Method(RecordHandler), second = Method(RecordCallback);
  AddEvent("ding", first);
  AddEvent("ding", second);
  EXPECT_EQ(handler("ding"), second);
  // Picks out the warnings, as other trace lines would upset the counts.
  auto warnings = [&] {
    std::vector<std::string> out;
    for (const std::string& t : Traces()) {
      if (t.find("WARNING") != std::string::npos) out.push_back(t);
    }
    return out;
  };
  const std::vector<std::string> traces = warnings();
  ASSERT_EQ(traces.size(), 3u);
  EXPECT_EQ(traces[0], "Typeset: WARNING! Event name \"wave\" has already been defined as an effect");
  EXPECT_EQ(traces[1], "Typeset: WARNING! Event name \"c_aqua\" has already been defined as a colour");
  // Only the beginning is compared; what follows the quote depends on the function being replaced.
  EXPECT_EQ(traces[2].rfind("Typeset: WARNING! Overwriting event [ding] tied to \"", 0), 0u) << traces[2];

  // A handler under a built-in name is taken silently and never called.
  AddEvent("pause", Method(RecordHandler));
  EXPECT_EQ(warnings().size(), 3u);
  const ksl::Value e = InFont("a[pause]b");
  On(e, "typewriter_in", {1, 0});
  Advance(e, 3);
  // The built-in pause took effect although a handler is registered under its name, and the record
  // shows no call to that handler.
  EXPECT_TRUE(Get(e, "tw_paused").Truth());
  EXPECT_TRUE(record.handlerCalls.empty());

  // Bad names and functions are errors and register nothing.
  AddEvent(5, Method(RecordHandler));
  AddEvent("bad", "text");
  AddEvent("none", 99999);
  // The list has not been emptied since the set-up, so three messages also mean that the refused
  // names and the replacement above were warnings and not errors.
  ASSERT_EQ(TypesetErrors().size(), 3u);
  EXPECT_EQ(TypesetErrors()[0], "Event names should be strings.\n(Input to script was \"5\")");
  EXPECT_EQ(TypesetErrors()[1], "Invalid function provided\n(Input datatype was \"string\")");
  EXPECT_EQ(TypesetErrors()[2], "Script with asset index 99999 doesn't exist\n 0");
  EXPECT_TRUE(handler("bad").IsUndefined());
  EXPECT_TRUE(handler("none").IsUndefined());
}

}  // namespace
}  // namespace game_test
