// The element's settings (which make its model key dirty and which do not), its draw (the text
// shader's uniforms, the frame gate, the shared model), its queries and the null element.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Files/Graphics/DrawRecorder.h"
#include "tests/game/text/TypesetElementSupport.h"

KV_VARIABLE(current_time);
KV_DECLARE_SCRIPT(__typeset_model_get_bbox);
KV_DECLARE_SCRIPT(__typeset_model_flush);
KV_DECLARE_SCRIPT(typeset_flush_everything);

namespace game_test {
namespace {

using TypesetElementDraw = TypesetElementTest;

TEST_F(TypesetElementDraw, OnlyChangedLayoutSettingsMakeTheModelKeyDirty) {
  const ksl::Value e = InFont("Hi");
  auto dirtyAfter = [&](const char* method, std::vector<ksl::Value> arguments) {
    Set(e, "model_cache_name_dirty", false);
    EXPECT_EQ(On(e, method, arguments), e) << method;
    return Get(e, "model_cache_name_dirty").Truth();
  };
  EXPECT_FALSE(dirtyAfter("starting_format", {"fnt_c", 0xFFFFFF}));
  EXPECT_TRUE(dirtyAfter("wrap", {300, 100}));
  EXPECT_FALSE(dirtyAfter("wrap", {300, 100, false}));
  EXPECT_TRUE(dirtyAfter("fit_to_box", {300, 100}));
  EXPECT_TRUE(dirtyAfter("bezier", {0, 0, 10, 0, 20, 0, 30, 0}));
  EXPECT_FALSE(dirtyAfter("bezier", {0, 0, 10, 0, 20, 0, 30, 0}));
  EXPECT_EQ(At(Get(e, "bezier_array"), 4).Real(), 30);
  EXPECT_FALSE(dirtyAfter("blend", {0x00FF00, 0.5}));
  EXPECT_FALSE(dirtyAfter("starting_format", {ksl::Value(), -1}));
  EXPECT_TRUE(dirtyAfter("align", {"pin_center", 0}));
  EXPECT_EQ(Get(e, "starting_halign").Real(), 4);
  EXPECT_FALSE(dirtyAfter("align", {"pin_centre", 0}));
  EXPECT_FALSE(dirtyAfter("animation_wave", {5}));
  EXPECT_EQ(At(Get(e, "animation_array"), 0).Real(), 5);
  EXPECT_TRUE(At(Get(e, "animation_array"), 1).IsUndefined());

  On(e, "bezier", {1, 2});
  ASSERT_FALSE(TypesetErrors().empty());
  EXPECT_EQ(TypesetErrors().back(), "Wrong number of arguments (2) provided\nExpecting 0 or 8");

  // The Japanese font names are given once, however often the setter runs.
  run->SetGlobal("g_language", 1);
  On(e, "starting_format", {"fnt_main", ksl::Value()});
  EXPECT_EQ(Get(e, "starting_font").Text(), std::string("fnt_main_jp"));
  Set(e, "model_cache_name_dirty", false);
  On(e, "starting_format", {"fnt_main_jp", ksl::Value()});
  EXPECT_EQ(Get(e, "starting_font").Text(), std::string("fnt_main_jp"));
  EXPECT_FALSE(Get(e, "model_cache_name_dirty").Truth());
  On(e, "starting_format", {"fnt_cutscene", ksl::Value()});
  EXPECT_EQ(Get(e, "starting_font").Text(), std::string("fnt_dialog_jp"));
  run->SetGlobal("g_language", 0);
}

TEST_F(TypesetElementDraw, DrawSendsTheElementsUniformsInOrder) {
  NameUniforms();
  const ksl::Value e = InFont("[blink]Hi");
  On(e, "blend", {0x0000FF, 0.5});
  On(e, "g_fog", {0xFF0000, 0.25});
  Set(e, "animation_time", 3);
  On(e, "draw", {10, 10});
  std::vector<std::string> names;
  for (const UniformCall& c : uniforms->calls) names.push_back(c.name);
  const std::vector<std::string> expected = {"fTime", "vColourBlend", "vFog", "aDataFields", "aBezier", "fBlinkState",
                                             "iTypewriterMethod"};
  ASSERT_EQ(names, expected);
  EXPECT_EQ(uniforms->calls[1].values, (std::vector<double>{1, 0, 0, 0.5}));
  EXPECT_EQ(uniforms->calls[2].values, (std::vector<double>{0, 0, 1, 0.25}));
  EXPECT_EQ(uniforms->calls[3].values.size(), 20u);
  EXPECT_EQ(uniforms->calls[5].values, std::vector<double>{1});  // 3 of the 8 visible ticks
  EXPECT_EQ(uniforms->calls[6].values, std::vector<double>{0});  // no typewriter

  // Blink: visible for 8 ticks, hidden for the next 8. The game's clock moves a frame between
  // draws, which would move the animation on by a tick: held still, each time is read as set.
  Set(e, "animation_tick_speed__", 0);
  for (const auto& [time, state] : std::vector<std::pair<double, double>>{{7.5, 1}, {8, 0}, {15.9, 0}, {16, 1}}) {
    uniforms->calls.clear();
    Set(e, "animation_time", time);
    On(e, "draw", {10, 10});
    EXPECT_EQ(uniforms->calls[5].values, std::vector<double>{state}) << time;
  }

  // A typewriter fading out sends the second set of method numbers and its other uniforms.
  uniforms->calls.clear();
  Set(e, "tw_do", true);
  Set(e, "tw_in", false);
  On(e, "draw", {10, 10});
  ASSERT_GE(uniforms->calls.size(), 14u);
  EXPECT_EQ(uniforms->calls[6].values, std::vector<double>{16});
  EXPECT_EQ(uniforms->calls[13].name, "fTypewriterWindowArray");
}

// The text program the uniforms went to is the one in force at the page's submit, with no
// switch between (the submit's own set finds it set); after the draw none is in force, whether
// the element drew a page or nothing at all.
TEST_F(TypesetElementDraw, TheTextProgramHoldsFromItsUniformsToTheSubmitAndIsResetAfter) {
  for (const char* text : {"Hi", "[blink]Hi", ""}) {
    const ksl::Value e = InFont(text, text);
    recorder->calls.clear();
    On(e, "draw", {10, 10});
    EXPECT_EQ(CallBuiltin("shader_current", {}).Real(), -1) << "after drawing \"" << text << "\"";
    const std::vector<std::string> names = recorder->Names();
    const auto submit = std::find(names.begin(), names.end(), "vertex_submit");
    if (*text == '\0') {
      EXPECT_TRUE(names.empty()) << "an empty text sets no program";
      continue;
    }
    ASSERT_NE(submit, names.end()) << text;
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "shader_set") << text;
    EXPECT_EQ(recorder->calls.front().numbers, std::vector<double>{1}) << text;
    EXPECT_EQ(std::find(names.begin(), submit, "shader_reset"), submit) << text;
    EXPECT_NE(std::find(submit, names.end(), "shader_reset"), names.end()) << text;
  }
  EXPECT_TRUE(TypesetErrors().empty());
}

// The text clock and the blink state reach the vertex program only for a model with a quad that
// moves, changes colour or blinks by them; others get the clock at 0 and the text shown, whatever
// the element's clock reads, so that their draws stay the same from frame to frame (a still
// screen is then not drawn again).
TEST_F(TypesetElementDraw, TheClockAndTheBlinkReachTheShaderOnlyForTextThatFollowsThem) {
  NameUniforms();
  struct Case {
    const char* text;
    double time, blink;  // sent at the clock's 12: 4 ticks into the blink's hidden half
  };
  for (const Case& c : {Case{"Hi", 0, 1}, Case{"[wave]Hi", 12, 1}, Case{"[wave][/wave]Hi", 0, 1},
                        Case{"H[jitter]i[/jitter]", 12, 1}, Case{"[cycle,9]Hi", 12, 1}, Case{"[blink]Hi", 0, 0},
                        Case{"[blink]H[shake]i", 12, 0}}) {
    const ksl::Value e = InFont(c.text, c.text);
    Set(e, "animation_tick_speed__", 0);
    Set(e, "animation_time", 12);
    uniforms->calls.clear();
    On(e, "draw", {10, 10});
    ASSERT_GE(uniforms->calls.size(), 6u) << c.text;
    EXPECT_EQ(uniforms->calls[0].name, "fTime") << c.text;
    EXPECT_EQ(uniforms->calls[0].values, std::vector<double>{c.time}) << c.text;
    EXPECT_EQ(uniforms->calls[5].name, "fBlinkState") << c.text;
    EXPECT_EQ(uniforms->calls[5].values, std::vector<double>{c.blink}) << c.text;
  }
  EXPECT_TRUE(TypesetErrors().empty());
}

TEST_F(TypesetElementDraw, TheClockAdvancesOncePerFrameAndEqualShapingSharesAModel) {
  const ksl::Value a = InFont("Same", "a"), b = InFont("Same", "b");
  On(b, "blend", {0x00FF00, 1});
  On(b, "transform", {2, 2, 0});
  On(a, "draw", {0, 0});
  On(b, "draw", {0, 0});
  EXPECT_EQ(Get(a, "model"), Get(b, "model"));
  On(b, "wrap", {10});
  On(b, "draw", {0, 0});
  EXPECT_NE(Get(a, "model"), Get(b, "model"));

  const double now = ksl::BuiltInVariable(v_current_time).Real();
  Set(a, "animation_time", 16382.5);
  Set(a, "last_drawn", now - 1000);
  On(a, "draw", {0, 0});
  const double once = Get(a, "animation_time").Real();
  const double firstDraw = Get(a, "last_drawn").Real();
  EXPECT_LT(once, 16383);
  // A second draw within the same frame's time does not advance the clock again; on a machine
  // slow enough that a frame's time has passed by then, it advances once more.
  On(a, "draw", {0, 0});
  const double gate = 0.95 * CallBuiltin("game_get_speed", {1}).Real() / 1000;
  if (Get(a, "last_drawn").Real() - firstDraw > gate) {
    EXPECT_NE(Get(a, "animation_time").Real(), once);
  } else {
    EXPECT_EQ(Get(a, "animation_time").Real(), once);
  }

  // Text "" draws the null model.
  const ksl::Value empty = InFont("");
  On(empty, "draw", {0, 0});
  EXPECT_EQ(Get(empty, "model"), run->Global("__typeset_null_model"));
}

// The model an element draws is the one the model cache gives for the element's name at every
// change: after the model is flushed, rebuilt by another element, the caches are emptied, or
// the text or the width changes, the next look-up answers what the cache answers, and the draw
// submits that model's buffers.
TEST_F(TypesetElementDraw, TheModelDrawnIsTheOneTheCacheGivesAtEveryChange) {
  const ksl::Value e = InFont("Held");
  const auto cached = [&] {
    const ksl::Value weak =
        CallBuiltin("ds_map_find_value", {run->Global("__typeset_mcache_dict"), Get(e, "model_cache_name")});
    return weak.IsUndefined() ? ksl::Value() : Get(weak, "ref");
  };
  const auto expectServed = [&](const char* after) {
    const ksl::Value model = On(e, "__get_model", {true});
    EXPECT_TRUE(model.Object() == cached().Object()) << after;
    EXPECT_FALSE(Get(model, "flushed").Truth()) << after;
    recorder->calls.clear();
    On(e, "draw", {0, 0});
    size_t submits = 0;
    for (const DrawCall& c : recorder->calls) submits += c.name == "vertex_submit";
    EXPECT_GT(submits, 0u) << after << ": the model's page is drawn";
    return model;
  };
  const ksl::Value first = expectServed("first look-up");
  EXPECT_EQ(On(e, "__get_model", {true}), first) << "found again";

  typeset::On(first, ksl_Script___typeset_model_flush);
  const ksl::Value second = expectServed("its model flushed");
  EXPECT_NE(second, first);

  // Another element of the same shaping rebuilds the model under the name, flushing the held one.
  const std::string name = Get(e, "model_cache_name").Text();
  Model(InFont("Held", "other"), name.c_str());
  const ksl::Value third = expectServed("rebuilt under its name");
  EXPECT_NE(third, second);

  // The caches emptied: an element the collector had let go of is not marked flushed, and does
  // not keep the model the caches no longer know.
  Typeset(ksl_Script_typeset_flush_everything, {});
  Set(e, "flushed", false);
  const ksl::Value fourth = expectServed("the caches emptied");
  EXPECT_NE(fourth, third);

  On(e, "overwrite", {"Held again"});
  Set(e, "flushed", false);
  const ksl::Value fifth = expectServed("the text changed");
  EXPECT_NE(fifth, fourth);
  On(e, "wrap", {5});
  const ksl::Value sixth = expectServed("the width changed");
  EXPECT_NE(sixth, fifth);

  // The text emptied and given back in place, no setter marking the name dirty: the null model,
  // then the cache's model of the name again, not the null model the element held last.
  Set(e, "text", "");
  EXPECT_EQ(On(e, "__get_model", {true}), run->Global("__typeset_null_model"));
  Set(e, "text", "Held again");
  EXPECT_EQ(expectServed("the text given back"), sixth);
}

TEST_F(TypesetElementDraw, TheBoxFollowsMarginsAlignmentScaleAndRotation) {
  const ksl::Value e = InFont("AB");
  const ksl::Value model = On(e, "__get_model", {true});
  const ksl::Value mbox = typeset::On(model, ksl_Script___typeset_model_get_bbox, ksl::Value());
  const double left = Get(mbox, "left").Real(), right = Get(mbox, "right").Real(), height = Get(mbox, "height").Real();

  const ksl::Value plain = On(e, "get_bbox");
  EXPECT_EQ(Get(plain, "left").Real(), left);
  EXPECT_EQ(Get(plain, "top").Real(), 0);
  EXPECT_EQ(Get(plain, "right").Real(), right);
  EXPECT_EQ(Get(plain, "bottom").Real(), height);
  EXPECT_EQ(Get(plain, "width").Real(), right - left + 1);
  EXPECT_EQ(Get(plain, "x3").Real(), right);

  const ksl::Value margins = On(e, "get_bbox", {100, 50, 4, 4, 4, 4});
  EXPECT_EQ(Get(margins, "width").Real(), Get(plain, "width").Real() + 8);
  EXPECT_EQ(Get(margins, "top").Real(), 46);

  Set(model, "valign", 1);
  Set(model, "height", 21);
  const ksl::Value middle = On(e, "get_bbox");
  EXPECT_EQ(Get(middle, "top").Real(), -10);
  EXPECT_EQ(Get(middle, "bottom").Real(), 10);
  Set(model, "valign", 0);
  Set(model, "height", height);

  On(e, "transform", {2, 1, 0});
  EXPECT_NEAR(Get(On(e, "get_bbox"), "right").Real(), 2 * right, 1e-6);
  On(e, "transform", {1, 1, 90});
  const ksl::Value turned = On(e, "get_bbox");
  EXPECT_NEAR(Get(turned, "width").Real(), Get(plain, "height").Real(), 1e-6);
  EXPECT_NEAR(Get(turned, "height").Real(), Get(plain, "width").Real(), 1e-6);
}

// The typeset boxes a draw tells the recorder.
struct ToldBoxes : DrawRecordSink {
  std::vector<DrawRecord> told;
  std::vector<std::string> texts;  // a record's text lives for its call only
  void Drew(const DrawRecord& r) override {
    if (!r.boxed || r.text == nullptr || std::string_view(r.call) != "typeset") return;
    told.push_back(r);
    texts.emplace_back(r.text);
  }
};

TEST_F(TypesetElementDraw, TheRecorderIsToldAWrappedTextLineByLineAndAOneLineTextAsItsBox) {
  ToldBoxes boxes;
  DrawRecordSink* const kept = g_DrawRecordSink;
  g_DrawRecordSink = &boxes;
  const ksl::Value wrapped = InFont("AAAA A\n\nAA");
  On(wrapped, "wrap", {24});
  On(wrapped, "draw", {100, 50});
  const ksl::Value line = InFont("AB");
  On(line, "draw", {10, 20});
  g_DrawRecordSink = kept;

  // "AAAA", "A", a blank line (nothing drawn, nothing told) and "AA", each from the left edge.
  ASSERT_EQ(boxes.told.size(), 4u);
  const ksl::Value whole = On(wrapped, "get_bbox", {100, 50});
  const DrawRecord& first = boxes.told[0];
  EXPECT_EQ(first.left, 100);
  EXPECT_EQ(first.top, 50);
  EXPECT_EQ(boxes.told[1].left, 100);
  EXPECT_LT(boxes.told[1].right, first.right) << "the short line's box ends at its own last letter";
  EXPECT_EQ(boxes.told[1].top, first.bottom);
  EXPECT_GT(boxes.told[2].top, boxes.told[1].bottom) << "the blank line's room is left out";
  EXPECT_LT(boxes.told[2].right, first.right);
  EXPECT_EQ(boxes.told[2].bottom, Get(whole, "bottom").Real());
  EXPECT_EQ(boxes.texts[2], "AAAA A\n\nAA") << "each line names the whole text";

  const ksl::Value box = On(line, "get_bbox", {10, 20});
  EXPECT_EQ(boxes.told[3].left, Get(box, "left").Real());
  EXPECT_EQ(boxes.told[3].right, Get(box, "right").Real());
  EXPECT_EQ(boxes.told[3].bottom, Get(box, "bottom").Real());
}

// A faded text is told at its own alpha, whatever the draw alpha: a fading caption is no
// opaque text over a faded panel.
TEST_F(TypesetElementDraw, TheRecorderIsToldTheAlphaTheTextIsBlendedAt) {
  struct Case {
    const char* text;
    double wrap;  // 0: one line, told as one box
    double alpha;
  };
  for (const Case& c : {Case{"AB", 0, 0.25}, Case{"AAAA A", 24, 0.25}, Case{"AB", 0, 1}, Case{"AB", 0, 0}}) {
    ToldBoxes boxes;
    DrawRecordSink* const kept = g_DrawRecordSink;
    g_DrawRecordSink = &boxes;
    const ksl::Value e = InFont(c.text);
    if (c.wrap > 0) On(e, "wrap", {c.wrap});
    On(e, "blend", {16777215, c.alpha});
    On(e, "draw", {10, 20});
    g_DrawRecordSink = kept;
    ASSERT_FALSE(boxes.told.empty()) << c.text;
    for (const DrawRecord& r : boxes.told) EXPECT_FLOAT_EQ(r.alpha, float(c.alpha)) << c.text << " at " << c.alpha;
  }
}

TEST_F(TypesetElementDraw, PageQueriesStayInsideThePages) {
  const ksl::Value e = InFont("AB");
  EXPECT_EQ(On(e, "get_pages").Real(), 1);
  EXPECT_EQ(On(e, "on_last_page").Real(), 1);
  const double height = On(e, "get_page_height").Real();
  Set(e, "__page", 5);
  EXPECT_EQ(On(e, "get_page_height").Real(), height);
  EXPECT_EQ(On(e, "get_line_count").Real(), 1);
  Set(e, "tw_do", true);
  EXPECT_GE(On(e, "get_typewriter_state").Real(), 0);
  EXPECT_EQ(On(e, "get_typewriter_pos").Real(), 0);
}

TEST_F(TypesetElementDraw, TheNullElementRunsAnyChainWithoutEffect) {
  const ksl::Value null = run->Global("__typeset_null_element");
  EXPECT_EQ(On(null, "starting_format", {"fnt_c", 0}), null);
  EXPECT_EQ(On(null, "align", {1, 1}), null);
  EXPECT_EQ(On(null, "typewriter_in", {1, 0}), null);
  EXPECT_EQ(On(null, "g_fog", {0, 1}), null);
  recorder->calls.clear();
  EXPECT_TRUE(On(null, "draw", {0, 0}).IsUndefined());
  EXPECT_TRUE(recorder->calls.empty());
  const ksl::Value box = On(null, "get_bbox", {10, 20});
  EXPECT_EQ(Get(box, "left").Real(), 10);
  EXPECT_EQ(Get(box, "bottom").Real(), 20);
  EXPECT_EQ(Get(box, "width").Real(), 0);
  EXPECT_EQ(Get(box, "y3").Real(), 20);
  EXPECT_EQ(On(null, "get_typewriter_state").Real(), 1);
  EXPECT_TRUE(On(null, "on_last_page").Truth());

  const ksl::Value e = InFont("x");
  Set(e, "animation_time", 42);
  On(e, "animation_sync", {null});
  EXPECT_EQ(Get(e, "animation_time").Real(), 42);
}

}  // namespace
}  // namespace game_test
