// Text layout by the game's text engine: the model of a 400-character paragraph generated and
// built into vertex buffers, per model. The paragraph's glyphs come from two fonts' pages (the
// game's main font and a second font whose glyphs sample another page), so the model keeps two
// vertex-buffer records; its lines end at line breaks. The run is the game on its default data,
// started through the game test harness so that its boot registers the fonts.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/text/TypesetGlyphs.h"
#include "game/text/TypesetRecords.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"

KV_DECLARE_SCRIPT(__typeset_class_model);
KV_DECLARE_SCRIPT(__typeset_class_font);
KV_DECLARE_SCRIPT(__typeset_model_flush);

namespace {

using game_test::CallBuiltin;
using game_test::CallScript;

void Set(const ksl::Value& s, const char* member, const ksl::Value& v) { CallBuiltin("variable_struct_set", {s, member, v}); }

std::string Paragraph() {
  const std::string words = "The dice roll across the table and the goblin counts its gold twice.\n";
  std::string text;
  while (text.size() < 400) text += words;
  text.resize(400);
  return text;
}

// "fnt_second": the main font's glyphs for the lower-case letters, sampling a sprite's page.
void AddSecondFont(const game_test::GameRun& run) {
  const ksl::Value fonts = run.Global("__typeset_font_data");
  const ksl::Value main = CallBuiltin("ds_map_find_value", {fonts, "fnt_main"});
  const ksl::Value record = CallScript(ksl_Script___typeset_class_font, {"fnt_second", "standard"});
  const ksl::Value mainGlyphs = CallBuiltin("variable_struct_get", {main, "glyphs_array"});
  const int32_t min = CallBuiltin("variable_struct_get", {main, "glyph_min"}).Int();
  ksl::Value page;
  for (int32_t sprite = 0; sprite < 2000 && page.IsUndefined(); ++sprite) {
    if (CallBuiltin("sprite_exists", {sprite}).Truth()) page = CallBuiltin("sprite_get_texture", {sprite, 0});
  }
  const ksl::Value glyphs = CallBuiltin("array_create", {typeset::Length(mainGlyphs), ksl::Value()});
  for (int32_t i = 0; i < typeset::Length(mainGlyphs); ++i) {
    const ksl::Value glyph = CallBuiltin("array_create", {typeset::kGlyphSlotCount, 0});
    const ksl::Value from = typeset::Element(mainGlyphs, i);
    for (int32_t s = 0; s < typeset::kGlyphSlotCount; ++s) typeset::SetElement(glyph, s, typeset::Element(from, s));
    if (i + min >= 'a' && i + min <= 'z') typeset::SetElement(glyph, typeset::kGlyphTexture, page);
    typeset::SetElement(glyphs, i, glyph);
  }
  Set(record, "glyphs_array", glyphs);
  Set(record, "glyph_min", min);
  Set(record, "glyph_max", CallBuiltin("variable_struct_get", {main, "glyph_max"}));
}

ksl::Value Element(const std::string& text) {
  ksl::Value e = ksl::NewStruct();
  Set(e, "text", text.c_str());
  Set(e, "starting_font", "fnt_second");
  Set(e, "starting_colour", 0xFFFFFF);
  Set(e, "starting_halign", 0);
  Set(e, "starting_valign", 0);
  Set(e, "wrap_max_width", -1);
  Set(e, "wrap_max_height", -1);
  Set(e, "line_height_min", 0);
  Set(e, "line_height_max", -1);
  Set(e, "freeze", true);
  return e;
}

void BM_GenerateAndBuildModel(benchmark::State& state) {
  game_test::GameRun run;
  run.Frames(1);
  if (!run.Running()) {
    state.SkipWithError("the default data did not start");
    return;
  }
  AddSecondFont(run);
  const std::string text = Paragraph();
  const ksl::Value element = Element(text);
  for (auto _ : state) {
    ksl::Value model = CallScript(ksl_Script___typeset_class_model, {element, "bench"});
    benchmark::DoNotOptimize(model);
    // Frees the vertex buffers at once (and the cache entry, so no rebuilding warning).
    typeset::On(model, ksl_Script___typeset_model_flush);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(text.size()));
  // The vertex-buffer records a model of the paragraph keeps.
  const ksl::Value model = CallScript(ksl_Script___typeset_class_model, {element, "bench"});
  const ksl::Value page = typeset::Element(CallBuiltin("variable_struct_get", {model, "pages_array"}), 0);
  state.counters["records"] = typeset::Length(CallBuiltin("variable_struct_get", {page, "vertex_buffer_array"}));
  typeset::On(model, ksl_Script___typeset_model_flush);
}
BENCHMARK(BM_GenerateAndBuildModel)->Unit(benchmark::kMicrosecond);

}  // namespace
