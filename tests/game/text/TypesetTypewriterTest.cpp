// The typewriter's advance and page refresh, frame by frame on a fake clock: the head's speed, the
// windows, pauses and delays that stop the head exactly at their character, skipping, the events'
// effects and handlers, typing sounds (per character or by interval) and the per-character
// callback, the fade-out that runs none of them, and the draws that drive it at any display pace.
#include <cmath>

#include "tests/game/text/TypesetTypewriterSupport.h"

namespace game_test {
namespace {

using TypewriterAdvance = TypewriterTest;

TEST_F(TypewriterAdvance, OneCharacterPerFrameAtSpeedOneAndTheRefreshSetsTheWindows) {
  const ksl::Value e = InFont("abcdefghij");
  On(e, "typewriter_in", {1, 0});
  EXPECT_EQ(Windows(e), std::vector<double>(8, 0));
  EXPECT_EQ(Get(e, "tw_event_previous").Real(), -1) << "the page's first event is next";
  EXPECT_EQ(Get(e, "tw_event_char_previous").Real(), -1);
  const double end = PageEnd(e);
  EXPECT_EQ(end, 11);
  for (int32_t frame = 1; frame <= 3; ++frame) {
    Advance(e);
    EXPECT_DOUBLE_EQ(Head(e), frame);
  }
  EXPECT_LT(On(e, "get_typewriter_state").Real(), 1);
  Advance(e, 20);
  EXPECT_EQ(Head(e), end) << "the head stops at the page end";
  EXPECT_EQ(On(e, "get_typewriter_state").Real(), 1);

  // With smoothness, every entry but window 0's head starts that far behind the page start.
  Set(e, "tw_anim_smoothness", 2);
  On(e, "typewriter_reset");
  EXPECT_EQ(Windows(e), (std::vector<double>{0, -2, -2, -2, -2, -2, -2, -2}));
  Advance(e);
  EXPECT_DOUBLE_EQ(Head(e), 1);
  EXPECT_DOUBLE_EQ(At(Get(e, "tw_window_array"), 1).Real(), -1) << "the tail follows at the base speed";
}

TEST_F(TypewriterAdvance, APauseStopsTheHeadAtItsCharacterAndLaterEventsWaitForUnpause) {
  AddEvent("mark", Method(RecordHandler));
  const ksl::Value e = InFont("0123456789[pause][mark,x]abc");
  On(e, "typewriter_in", {3, 0});
  Advance(e, 3);
  EXPECT_DOUBLE_EQ(Head(e), 9);
  Advance(e);
  EXPECT_DOUBLE_EQ(Head(e), 10) << "stopped exactly at the pause";
  EXPECT_TRUE(Get(e, "tw_paused").Truth());
  EXPECT_TRUE(On(e, "get_typewriter_paused").Truth());
  EXPECT_TRUE(record.handlerCalls.empty()) << "the event after the pause waits";
  Advance(e, 5);
  EXPECT_DOUBLE_EQ(Head(e), 10);
  EXPECT_TRUE(record.handlerCalls.empty());

  On(e, "typewriter_unpause");
  EXPECT_EQ(Get(e, "tw_window").Real(), 2) << "a new window opens where the reveal stopped";
  EXPECT_EQ(Windows(e), (std::vector<double>{10, 10, 10, 10, 0, 0, 0, 0}));
  Advance(e);
  ASSERT_EQ(record.handlerCalls.size(), 1u);
  const HandlerCall& call = record.handlerCalls[0];
  EXPECT_EQ(call.self, other.Object()) << "the handler runs with the drawing instance as self";
  ASSERT_EQ(call.args.size(), 3u);
  EXPECT_EQ(call.args[0].Object(), other.Object());
  EXPECT_EQ(std::string(At(call.args[1], 0).Text()), "x");
  EXPECT_EQ(call.args[2].Real(), 10);
  EXPECT_DOUBLE_EQ(Head(e), 13);
  EXPECT_DOUBLE_EQ(At(Get(e, "tw_window_array"), 0).Real(), 10) << "the old window's head stays";
  Advance(e, 3);
  EXPECT_EQ(record.handlerCalls.size(), 1u) << "each event runs once per reveal";
  EXPECT_EQ(On(e, "get_typewriter_state").Real(), 1);
}

TEST_F(TypewriterAdvance, ADelayEndsInTheFirstFrameStrictlyAfterItsEnd) {
  struct Case {
    const char* text;
    double millis;
  };
  for (const Case& c : {Case{"ab[delay]cd", 450}, Case{"ab[delay,1000]cd", 1000}}) {
    const ksl::Value e = InFont(c.text, c.text);
    On(e, "typewriter_in", {1, 0});
    Set(e, "tw_window", 6);  // the next window wraps round to entry 0
    Advance(e, 3);
    EXPECT_DOUBLE_EQ(Head(e), 2) << c.text;
    ASSERT_TRUE(Get(e, "tw_delay_paused").Truth()) << c.text;
    const double end = Get(e, "tw_delay_end").Real();
    EXPECT_DOUBLE_EQ(end, record.now + c.millis) << c.text;
    record.now = end - record.delta / 1000;  // the next frame lands on the end itself
    Advance(e);
    EXPECT_TRUE(Get(e, "tw_delay_paused").Truth()) << c.text << ": not yet at the end";
    EXPECT_DOUBLE_EQ(Head(e), 2);
    Advance(e);
    EXPECT_FALSE(Get(e, "tw_delay_paused").Truth()) << c.text;
    EXPECT_EQ(Get(e, "tw_window").Real(), 0) << c.text;
    EXPECT_DOUBLE_EQ(Head(e), 3) << c.text << ": the frame that ends the delay moves on";
    EXPECT_DOUBLE_EQ(At(Get(e, "tw_window_array"), 6).Real(), 2) << "the old window stays at the delay";
  }
}

TEST_F(TypewriterAdvance, SkippingIgnoresPausesAndDelaysButKeepsSpeedSoundsAndOneCallback) {
  const ksl::Value e = InFont("ab[pause]c[delay]d[speed,2]e[sound_4]f");
  On(e, "typewriter_in", {1, 0});
  On(e, "typewriter_sound", {4, 0, 1, 1});
  On(e, "typewriter_function", {Method(RecordCallback)});
  On(e, "typewriter_skip");
  Advance(e);
  EXPECT_EQ(Head(e), PageEnd(e));
  EXPECT_FALSE(Get(e, "tw_paused").Truth());
  EXPECT_FALSE(Get(e, "tw_delay_paused").Truth());
  EXPECT_EQ(Get(e, "tw_inline_speed").Real(), 2);
  ASSERT_EQ(record.sounds.size(), 1u) << "the playback event, and no typing sound at the page end";
  EXPECT_EQ(record.sounds[0].sound, 4);
  ASSERT_EQ(record.callbackCalls.size(), 1u);
  EXPECT_EQ(record.callbackCalls[0].args[1].Real(), PageEnd(e) - 1);
  EXPECT_EQ(Windows(e)[1], PageEnd(e)) << "every tail reaches its head";

  // The in-line speed outlives a reset, until "/speed".
  On(e, "typewriter_reset");
  EXPECT_FALSE(Get(e, "tw_skip").Truth());
  EXPECT_EQ(Get(e, "tw_inline_speed").Real(), 2);
}

TEST_F(TypewriterAdvance, SpeedEventsScaleTheRevealAndBadParametersAreIgnored) {
  // A bad delay or speed parameter is traced and changes nothing; speed 0 reads as the base speed.
  const ksl::Value e = InFont("a[speed,3]bcdefg[/speed]hi[delay,soon]j[speed,0]klm[speed,fast]n");
  On(e, "typewriter_in", {1, 0});
  Advance(e, 2);
  EXPECT_DOUBLE_EQ(Head(e), 2);
  EXPECT_EQ(Get(e, "tw_inline_speed").Real(), 3);
  Advance(e);
  EXPECT_DOUBLE_EQ(Head(e), 5);
  Advance(e);
  EXPECT_DOUBLE_EQ(Head(e), 8) << "/speed at 7 brings the base speed back";
  EXPECT_EQ(Get(e, "tw_inline_speed").Real(), 1);
  Advance(e, 30);
  EXPECT_EQ(Head(e), PageEnd(e)) << "no halt on speed 0, no delay on a word";
  EXPECT_FALSE(Get(e, "tw_delay_paused").Truth());
  EXPECT_EQ(Get(e, "tw_inline_speed").Real(), 1);
  int32_t warnings = 0;
  for (const std::string& t : Traces()) warnings += t.find("is not a number") != std::string::npos;
  EXPECT_EQ(warnings, 2) << "one trace line per ignored event";
}

TEST_F(TypewriterAdvance, TypingSoundsPlayPerFrameOrAfterTheLastOneEnded) {
  // Per character at speed 3: one sound a frame, picked at random, at a random pitch.
  const ksl::Value e = InFont("abcdefghijklmnop", "per char");
  On(e, "typewriter_in", {3, 0});
  const ksl::Value sounds = CallBuiltin("array_create", {2, 7});
  typeset::SetElement(sounds, 1, 9);
  On(e, "typewriter_sound_per_char", {sounds, 0.8, 1.2});
  record.randoms = {0.6, 0.25, 0.1, 1};
  Advance(e, 3);
  ASSERT_EQ(record.sounds.size(), 3u);
  EXPECT_EQ(record.sounds[0].sound, 9);
  EXPECT_EQ(record.sounds[1].sound, 7);
  ASSERT_GE(record.pitches.size(), 2u);
  EXPECT_EQ(record.pitches[0].first, record.sounds[0].voice);
  EXPECT_NEAR(record.pitches[0].second, 0.9, 1e-9);
  EXPECT_NEAR(record.pitches[1].second, 1.2, 1e-9);

  // By interval: a 0.5 s sound with 100 ms of overlap started at 2000 lets the next start at 2400.
  const ksl::Value i = InFont("abcdefghijklmnop", "interval");
  On(i, "typewriter_in", {1, 0});
  On(i, "typewriter_sound", {4, 100, 1, 1});
  record.sounds.clear();
  for (double at : {2000.0, 2100.0, 2200.0, 2300.0, 2399.0, 2400.0, 2410.0}) {
    record.now = at - record.delta / 1000;
    Advance(i);
  }
  ASSERT_EQ(record.sounds.size(), 2u);
  EXPECT_DOUBLE_EQ(record.sounds[0].at, 2000);
  EXPECT_DOUBLE_EQ(record.sounds[1].at, 2400);
  EXPECT_DOUBLE_EQ(Get(i, "tw_sound_finish_time").Real(), 2800);

  // With audio off the length is unknown: the next interval sound may start at once.
  record.soundLength = -1;
  record.now = 2800 - record.delta / 1000;
  Advance(i, 2);
  EXPECT_EQ(record.sounds.size(), 4u);
}

TEST_F(TypewriterAdvance, TheCallbackRunsOncePerFrameThatPassesACharacter) {
  const ksl::Value e = InFont("abcdef");
  On(e, "typewriter_in", {0.5, 0});
  On(e, "typewriter_function", {Method(RecordCallback)});
  Advance(e, 4);
  ASSERT_EQ(record.callbackCalls.size(), 2u) << "half a character a frame: every other frame";
  EXPECT_EQ(record.callbackCalls[0].args[0].Object(), e.Object());
  EXPECT_DOUBLE_EQ(record.callbackCalls[0].args[1].Real(), -0.5) << "the head after the frame, less one";
  EXPECT_DOUBLE_EQ(record.callbackCalls[1].args[1].Real(), 0.5);
  On(e, "typewriter_function", {123456});  // a number that names no script: nothing is called
  Advance(e, 4);
  EXPECT_EQ(record.callbackCalls.size(), 2u);
}

TEST_F(TypewriterAdvance, FadingOutRunsNoEventsSoundsOrCallbacks) {
  AddEvent("mark", Method(RecordHandler));
  const ksl::Value e = InFont("ab[pause][mark][sound_4]cdef");
  On(e, "typewriter_sound_per_char", {4, 1, 1});
  On(e, "typewriter_function", {Method(RecordCallback)});
  On(e, "typewriter_out", {1, 0});
  Advance(e, 10);
  EXPECT_EQ(Head(e), PageEnd(e));
  EXPECT_FALSE(Get(e, "tw_paused").Truth());
  EXPECT_TRUE(record.handlerCalls.empty());
  EXPECT_TRUE(record.sounds.empty());
  EXPECT_TRUE(record.callbackCalls.empty());
  EXPECT_EQ(On(e, "get_typewriter_state").Real(), 2);
}

// Draws come at the display's pace: one within a frame's time of the last advance leaves the
// reveal where it is, and draws closer together than that (a fast display) still type the line
// out, a step each time a frame's time has passed since the last advance.
TEST_F(TypewriterAdvance, DrawsFasterThanAFrameStillTypeTheLineOut) {
  const ksl::Value e = InFont("abcdefghij");
  On(e, "typewriter_in", {1, 0});
  const double end = PageEnd(e);
  record.now += 100;
  On(e, "draw", {0, 0});
  EXPECT_DOUBLE_EQ(Head(e), 1) << "the first draw a frame's time after the last advances";
  On(e, "draw", {0, 0});
  EXPECT_DOUBLE_EQ(Head(e), 1) << "a second draw in the same frame does not";
  for (const double apart : {6.0, 8.0, 12.0}) {
    SCOPED_TRACE(apart);
    On(e, "typewriter_reset");
    for (int32_t draw = 0; draw < 200 && On(e, "get_typewriter_state").Real() < 1; ++draw) {
      record.now += apart;
      On(e, "draw", {0, 0});
    }
    EXPECT_EQ(Head(e), end);
    EXPECT_EQ(On(e, "get_typewriter_state").Real(), 1);
  }
}

}  // namespace
}  // namespace game_test
