// Text elements as the game draws them every frame: 200 cached elements, each looked up by its
// (text, unique id) pair and drawn (the model found by its key, the text shader's uniforms set,
// the page submitted, a collector slice), against one element whose model is made anew on every
// draw; and the typewriter's per-frame advance of 200 elements fading in (events passed, typing
// sounds, callbacks). The run is the game on its default data, started through the game test
// harness.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/text/TypesetRecords.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"

KV_DECLARE_SCRIPT(typeset);
KV_DECLARE_SCRIPT(__typeset_element_draw);
KV_DECLARE_SCRIPT(__typeset_element_flush);
KV_DECLARE_SCRIPT(__typeset_model_flush);
KV_DECLARE_SCRIPT(__typeset_element_typewriter_in);
KV_DECLARE_SCRIPT(__typeset_element_typewriter_reset);
KV_DECLARE_SCRIPT(__typeset_element_typewriter_sound);
KV_DECLARE_SCRIPT(__update_typewriter);

namespace {

using game_test::CallScript;

constexpr int32_t kElements = 200;

// typeset(text).draw(x, y)
void DrawText(const ksl::Value& text, double y) {
  const ksl::Value element = CallScript(ksl_Script_typeset, {text});
  typeset::On(element, ksl_Script___typeset_element_draw, 10, y);
}

void BM_DrawCachedElements(benchmark::State& state) {
  game_test::GameRun run;
  run.Frames(1);
  if (!run.Running()) {
    state.SkipWithError("the default data did not start");
    return;
  }
  std::vector<ksl::Value> texts;
  for (int32_t i = 0; i < kElements; ++i) texts.emplace_back(("[c_ATK]Attack " + std::to_string(i)).c_str());
  for (int32_t i = 0; i < kElements; ++i) DrawText(texts[i], i);
  for (auto _ : state) {
    for (int32_t i = 0; i < kElements; ++i) DrawText(texts[i], i);
  }
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_DrawCachedElements)->Unit(benchmark::kMicrosecond);

void BM_DrawUncachedElement(benchmark::State& state) {
  game_test::GameRun run;
  run.Frames(1);
  if (!run.Running()) {
    state.SkipWithError("the default data did not start");
    return;
  }
  const ksl::Value text = "[c_ATK]Attack 0";
  for (auto _ : state) {
    const ksl::Value element = CallScript(ksl_Script_typeset, {text});
    typeset::On(element, ksl_Script___typeset_element_draw, 10, 10);
    // Flushed with its model, the element and the model are made again by the next draw.
    typeset::On(game_test::CallBuiltin("variable_struct_get", {element, "model"}), ksl_Script___typeset_model_flush);
    typeset::On(element, ksl_Script___typeset_element_flush);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawUncachedElement)->Unit(benchmark::kMicrosecond);

// One frame's advance of every element; the reveals start over every 60 frames.
void BM_AdvanceTypewriters(benchmark::State& state) {
  game_test::GameRun run;
  run.Frames(1);
  if (!run.Running()) {
    state.SkipWithError("the default data did not start");
    return;
  }
  std::vector<ksl::Value> elements;
  for (int32_t i = 0; i < kElements; ++i) {
    const std::string text = "Line " + std::to_string(i) + " [speed,2]types[/speed] out[delay,0] slowly, letter by letter";
    elements.push_back(CallScript(ksl_Script_typeset, {text.c_str()}));
    typeset::On(elements.back(), ksl_Script___typeset_element_typewriter_in, 4, 0);
    typeset::On(elements.back(), ksl_Script___typeset_element_typewriter_sound, 4, 0, 1, 1);
  }
  int32_t frame = 0;
  for (auto _ : state) {
    for (const ksl::Value& e : elements) typeset::On(e, ksl_Script___update_typewriter);
    if (++frame % 60 == 0) {
      for (const ksl::Value& e : elements) typeset::On(e, ksl_Script___typeset_element_typewriter_reset);
    }
  }
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_AdvanceTypewriters)->Unit(benchmark::kMicrosecond);

}  // namespace
