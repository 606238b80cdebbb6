// The effect built-ins on a layered room without shaders or effect scripts: argument counts and
// FX-object checks report with the built-in's name, names that make no effect answer -1, unknown
// layers answer the start value quietly, and a layer's enable flag is seen by the effect step
// only at its next run.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/Files/Function/FunctionResource.h"
#include "runtime/Files/Function/LayerBuiltinTestSupport.h"
#include "runtime/Files/Shader/EffectsManager.h"

namespace {

using builtin_test::Number;
using builtin_test::Text;

class EffectBuiltinsTest : public layer_builtin_test::LayerBuiltinTest {
 protected:
  void SetUp() override {
    LayerBuiltinTest::SetUp();
    ResourceBuiltins_Register();
    errors.Take();
  }
  void TearDown() override {
    EffectsManager::FreeDefinitions();
    LayerBuiltinTest::TearDown();
  }
};

TEST_F(EffectBuiltinsTest, ArgumentCountsAndObjectsAreCheckedUnderTheBuiltinsName) {
  struct Case {
    const char* name;
    std::vector<double> args;
    double want;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"fx_create", {}, -1, "fx_create() - wrong number of arguments|"},
      {"fx_get_name", {3}, -1, "fx_get_name() - parameter should be an FX object|"},
      {"fx_get_parameter", {3, 4}, -1, "fx_get_parameter() - first parameter should be an FX object|"},
      {"fx_get_parameter_names", {1, 2}, -1, "fx_get_parameter_names() - wrong number of arguments|"},
      {"fx_get_single_layer", {3}, 0, "fx_get_single_layer() - parameter should be an FX object|"},
      {"fx_set_parameter", {3, 4}, -1, "fx_set_parameter() - wrong number of arguments|"},
      {"fx_set_parameter", {3, 4, 5}, -1, "fx_set_parameter() - first parameter should be an FX object|"},
      {"fx_set_single_layer", {3, 1}, -1, "fx_set_single_layer() - first parameter should be an FX object|"},
      {"layer_set_fx", {11, 2}, -1, "layer_set_fx() - second parameter should be an FX object|"},
      {"layer_fx_is_enabled", {}, 1, "layer_fx_is_enabled() - wrong number of arguments|"},
      {"layer_get_fx", {11}, -1, ""},
      {"layer_get_fx", {999}, -1, ""},
      {"layer_fx_is_enabled", {999}, 1, ""},
      {"layer_enable_fx", {999, 0}, -1, ""},
      {"layer_clear_fx", {999}, -1, ""},
  };
  for (const Case& c : cases) {
    std::vector<RValue> args;
    for (double n : c.args) args.push_back(Number(n));
    EXPECT_EQ(Call(c.name, std::move(args)), c.want) << c.name;
    EXPECT_EQ(errors.Take(), c.error) << c.name;
  }
}

TEST_F(EffectBuiltinsTest, NamesThatMakeNoEffectAnswerMinusOne) {
  // A filter whose shader is not in the game, and an effect whose constructor is not a script.
  EXPECT_EQ(Call("fx_create", {Text("filter_missing")}), -1);
  EXPECT_EQ(Call("fx_create", {Text("effect_missing")}), -1);
  EXPECT_EQ(Call("fx_create", {Number(5)}), -1) << "not a name";
  EXPECT_EQ(errors.Take(), "");
  // The made-up definitions stay for the next look-up.
  ASSERT_NE(EffectsManager::FindInfo("filter_missing"), nullptr);
  EXPECT_EQ(EffectsManager::FindInfo("filter_missing")->kind, kEffectKindFilter);
  EXPECT_EQ(EffectsManager::FindInfo("effect_missing")->kind, kEffectKindEffect);
}

TEST_F(EffectBuiltinsTest, TheEnableFlagIsReadAtOnceButTakesEffectAtTheNextStep) {
  CLayer* layer = LayerNamed("Assets");
  room->AddEffectLayer(layer->id);
  EXPECT_EQ(Call("layer_fx_is_enabled", {Text("assets")}), 1) << "names match in any case";
  EXPECT_EQ(Call("layer_enable_fx", {Text("Assets"), Number(0)}), -1);
  EXPECT_EQ(Call("layer_fx_is_enabled", {Number(layer->id)}), 0);
  EXPECT_TRUE(layer->effectActive) << "the draw keeps the last step's state";
  EffectsManager::Step(room);
  EXPECT_FALSE(layer->effectActive);
  EXPECT_EQ(Call("layer_enable_fx", {Number(layer->id), Number(1)}), -1);
  EXPECT_FALSE(layer->effectActive);
  EffectsManager::Step(room);
  EXPECT_TRUE(layer->effectActive);
  EXPECT_EQ(errors.Take(), "");
}

}  // namespace
