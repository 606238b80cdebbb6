// Fixture of the layer built-in tests: a fresh registry holding the layer built-ins, called by
// name, and a layered data file entered as the running room. Room 0 (rm_main): Background (10,
// background layer of spr_four, depth 100), Instances (11, depth 0), Assets (12, depth 50: the
// sprite element "spark" and one legacy tile). Room 1 (rm_other): Far (20, depth 10). Objects:
// obj_hero (0) and obj_child (1, child of obj_hero); sprite 0: spr_four, four 2 x 2 frames.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/Files/Code/RegistryTestSupport.h"
#include "runtime/Files/Function/Function_Layer.h"
#include "runtime/Files/Room/LayerTestSupport.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Platform/ConsoleTestSupport.h"
#include "support/BuiltinTestCall.h"

namespace layer_builtin_test {

using builtin_test::Number;
using builtin_test::Text;

class LayerBuiltinTest : public layer_test::LayerFixture {
 protected:
  void SetUp() override {
    registry_test::ResetRuntimeNames();
    Layer_RegisterBuiltins();
    kvd::DataFile d;
    d.header.roomOrder = {0, 1};
    d.header.lastInstanceId = 100010;
    kvd::Object child = object_test::MakeObject("obj_child", 0);
    d.objects = std::vector<std::optional<kvd::Object>>{object_test::MakeObject("obj_hero"), child};
    kvd::Sprite four;
    four.name = "spr_four";
    four.width = four.height = 2;
    four.frames.assign(4, kvd::SpriteFrame{std::vector<uint8_t>(2 * 2 * 4, 255)});
    d.sprites = std::vector<std::optional<kvd::Sprite>>{four};
    kvd::Room main;
    main.name = "rm_main";
    kvd::RoomLayer background = layer_test::MakeLayer("Background", 10, 1, 100);
    background.background.sprite = 0;
    kvd::RoomLayer assets = layer_test::MakeLayer("Assets", 12, 3, 50);
    kvd::RoomLayerAsset spark;
    spark.name = "spark";
    spark.index = 0;
    assets.sprites = {spark};
    kvd::RoomLayerTile tile;
    tile.sprite = 0;
    tile.width = tile.height = 2;
    assets.tiles = {tile};
    main.layers = {background, layer_test::MakeLayer("Instances", 11, 2, 0), assets};
    kvd::Room other;
    other.name = "rm_other";
    other.layers = {layer_test::MakeLayer("Far", 20, 2, 10)};
    d.rooms = std::vector<std::optional<kvd::Room>>{main, other};
    Use(d);
    ASSERT_TRUE(LoadBoth()) << Errors();
    room = Enter(0);
    console.Take();
  }
  void TearDown() override {
    g_LayerState.targetRoomId = -1;
    g_LayerState.forceDrawDepth = 0;
    g_LayerState.forcedDepth = 0;
    registry_test::ResetRuntimeNames();
  }

  // The named built-in's result as a number (-999 for a result of another kind); the arguments
  // are released after the call.
  static double Call(const char* name, std::vector<RValue> args = {}) {
    return builtin_test::CallReleasing(name, std::move(args));
  }
  static double Call(const char* name, std::initializer_list<double> numbers) {
    std::vector<RValue> args;
    for (double n : numbers) args.push_back(Number(n));
    return Call(name, std::move(args));
  }
  // The numbers of an array result, or {-999} for a result that is no array.
  static std::vector<double> Numbers(const char* name, std::vector<RValue> args = {}) {
    RValue r = builtin_test::CallValueReleasing(name, std::move(args));
    std::vector<double> numbers;
    if (RValue_Kind(&r) != KIND_ARRAY) {
      numbers.push_back(RValue_Kind(&r) == KIND_NUMBER ? r.real : -999);
    } else {
      for (int32_t i = 0; i < r.arr->Length(); ++i) numbers.push_back(RValue_ToReal(r.arr->ElementAt(i)));
    }
    RValue_FreeIfRef(&r);
    return numbers;
  }

  CLayer* LayerNamed(const char* name) const { return Layer_FindByName(room, name); }
  // The id of the first element of that kind on the layer, or -1.
  int32_t ElementOfKind(const char* layer, int32_t kind) const {
    for (const CLayerElement* e = LayerNamed(layer)->elements.first; e != nullptr; e = e->next) {
      if (e->kind == kind) return e->id;
    }
    return -1;
  }
  CInstance* OnLayer(const char* layer, int32_t object = 0) {
    return room->CreateInstanceOnLayer(0, 0, LayerNamed(layer), object);
  }

  // Console lines since the last Take.
  struct {
    ConsoleCapture capture{g_DebugConsole};
    std::string Take() { return std::exchange(capture.text, ""); }
  } console;
  builtin_test::ErrorLog errors;
  CRoom* room = nullptr;
};

}  // namespace layer_builtin_test
