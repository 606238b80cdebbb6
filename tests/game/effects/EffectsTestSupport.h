// A battle-room run of the default data for the effect scripts: the battle's run state as the
// battle tests lay it out, with the effect scripts themselves running (not recorded), the scene
// background made, and the effects' instances and fields at hand.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Script/ScriptError.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "tests/game/battle/BattleTestSupport.h"

namespace effects_test {

using battle_test::Array;
using battle_test::Field;
using battle_test::SetField;
using ksl::Value;

constexpr int32_t kObjBattle = 77;
constexpr int32_t kObjBg = 93;
constexpr int32_t kObjFx = 96;
constexpr int32_t kObjDie = 81;
constexpr int32_t kObjInvBtn = 90;

inline RValue* DieX(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  return battle_test::Answer(result, 100 + 10 * Value(args[0]).Real() + Value(args[1]).Real());
}
class EffectsRun : public battle_test::BattleRun {
 protected:
  void SetUp() override {
    BattleRun::SetUp();
    if (!run) return;
    for (const char* script : {"ksl_Script_vfx_create", "ksl_Script_spawn_buff_num", "ksl_Script_hicircle_set",
                               "ksl_Script_set_particles", "ksl_Script_draw_attack_fx", "ksl_Script_hfx_set",
                               "ksl_Script_hfx_draw", "ksl_Script_draw_shard_fx", "ksl_Script_draw_ailment_fx"}) {
      CompiledGame_OverrideScript(script, nullptr);
    }
    // The effect anchors of the two combatants.
    for (const char* map : {"g_character_VFX_x", "g_character_VFX_y"}) {
      if (run->Global(map).IsUndefined()) run->SetGlobal(map, game_test::CallBuiltin("ds_map_create", {}));
    }
    for (const auto& [name, x, y] : {std::tuple{"fleet", 120, 150}, std::tuple{"slime", 360, 140}}) {
      game_test::CallBuiltin("ds_map_set", {run->Global("g_character_VFX_x"), name, x});
      game_test::CallBuiltin("ds_map_set", {run->Global("g_character_VFX_y"), name, y});
    }
    // Each nest of each side an empty list, as a battle lays them out (a die effect's end puts a
    // die there); die_get_x answers by side and place.
    Value nests = game_test::CallBuiltin("array_create", {5});
    for (int32_t n = 0; n < 5; ++n) {
      game_test::CallBuiltin("array_set", {nests, n, Array({game_test::CallBuiltin("ds_list_create", {}),
                                                            game_test::CallBuiltin("ds_list_create", {})})});
    }
    run->SetGlobal("g_stat", nests);
    run->SetGlobal("draft", false);
    if (run->Global("g_die_row_ystart").IsUndefined()) run->SetGlobal("g_die_row_ystart", 150);
    run->OverrideScript("ksl_Script_die_get_x", DieX);
    // The scene background, which a game's start makes (entering the battle room straight from
    // the boot has none yet).
    if (run->Instances(kObjBg).empty()) battle_test::Make(kObjBg);
    ASSERT_EQ(run->Instances(kObjBg).size(), 1u);
    bg = InstanceValue(run->Instances(kObjBg).front());
  }

  // The compiled script, called with the global struct as self (or with an instance's); a script
  // error fails the test with its message.
  Value Call(const char* name, std::vector<Value> arguments, KVObjectBase* self = nullptr) const {
    std::vector<RValue*> pointers;
    for (Value& v : arguments) pointers.push_back(v.Raw());
    KVObjectBase* target = self != nullptr ? self : g_GlobalObject;
    Value result;
    try {
      Script(name)(target, target, result.Raw(), int32_t(pointers.size()), pointers.data());
    } catch (const KVKSLException& error) {
      ADD_FAILURE() << name << ": "
                    << game_test::CallBuiltin("variable_struct_get", {Value(error.Value()), "longMessage"}).Text();
    }
    return result;
  }
  static Value InstanceValue(CInstance* instance) { return Value(double(instance->id)); }
  static KVObjectBase* Object(const Value& instance) {
    return reinterpret_cast<KVObjectBase*>(Instance_FindById(instance.Int()));
  }
  // The live effects, oldest first, as ids.
  std::vector<Value> Effects() const {
    std::vector<Value> out;
    for (CInstance* i : run->Instances(kObjFx)) out.push_back(InstanceValue(i));
    return out;
  }
  std::vector<std::string> EffectSprites() const {
    std::vector<std::string> out;
    for (const Value& fx : Effects()) out.push_back(SpriteName(Field(fx, "sprite_index")));
    return out;
  }
  static std::string SpriteName(const Value& sprite) {
    return game_test::CallBuiltin("sprite_get_name", {sprite}).Text();
  }
  static Value Sprite(const char* name) { return game_test::CallBuiltin("asset_get_index", {name}); }
  void DestroyAll(int32_t object) { game_test::CallBuiltin("instance_destroy", {object}); }
  // Puts the scene's offset at (x, y) and holds it there. The room's first frame runs first,
  // since its Room Start resets the scene; the background is then hidden, because its drawing
  // moves the camera (the offset is what the effects read, wherever the camera would be).
  void HoldSceneOffset(double x, double y) {
    run->Frames(1);
    SetField(bg, "visible", false);
    SetField(bg, "bg_x", x);
    SetField(bg, "bg_y", y);
    // The battle's Draw still raises the scene's foreground pass, which places the scene at its
    // camera position and chooses the zone's scene again: the camera stands at the offset too,
    // in a zone that has a scene.
    SetField(bg, "bg_xreal", x);
    SetField(bg, "bg_yreal", y);
    run->SetGlobal("g_current_zone", 0);
  }

  Value bg;
};

}  // namespace effects_test
