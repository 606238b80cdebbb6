// One-off notices that are not the controller's bubble: the gem hint beside the bag slot that
// holds the gem, and the unlock popup of a new attack, character, building or shard.
#include "game/items/ItemRecord.h"
#include "game/setup/AssetIndices.h"
#include "game/ui/Buttons.h"

KV_GLOBAL(g_inv_0);
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(id);
KV_VARIABLE(text);
KV_VARIABLE(parent_btn);
KV_VARIABLE(title);
KV_VARIABLE(txt);
KV_VARIABLE(ability_unlocked);
KV_VARIABLE(attack_enum);
KV_VARIABLE(char_unlocked);
KV_VARIABLE(building_unlocked);
KV_VARIABLE(shard_unlocked);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(instance_create_depth);
KV_FUNCTION(event_user);

KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(pause_resume);

namespace {

using ksl::Value;

using namespace assets;
constexpr int32_t kBagOfFirstClass = 2;
constexpr int32_t kGemRow = 3;
constexpr int32_t kHintText = 1000;
constexpr double kPopupDepth = -9990;

Value ArgOr(const ksl::Arguments& args, int32_t i, const Value& fallback) {
  return args.Count() > i && !args[i].IsUndefined() ? args[i] : fallback;
}

}  // namespace

// show_gem_equip_tip(): the hint bubble over the first bag slot (never slot 0) of the first
// class that holds the gem; its id, or -1 when no slot holds it.
KV_SCRIPT(show_gem_equip_tip) {
  Value bubble = -1;
  ksl.With(buttons::kObjInvBtn, [&] {
    auto& slot = ksl.self;
    if (bubble != Value(-1) || slot[v_alignment].Get() != Value(kBagOfFirstClass)) return;
    const Value index = slot[v_type].Get();
    if (!index.Truth() || items::At(ksl.global[v_g_inv_0].Get(), index.Int(), items::kItemId) != Value(kGemRow)) return;
    ksl.Call(ksl_Script_sound_play, kSoundBubble);
    ksl.With(buttons::kObjSpeechBubble, [&] { ksl.Call(f_instance_destroy); });
    bubble = ksl.Call(ksl_Script_instance_create, slot[v_x].Get() + Value(10), slot[v_y].Get() - Value(34),
                      buttons::kObjSpeechBubble);
    const Value owner = slot[v_id].Get();
    const Value hint = ksl.Call(ksl_Script_gtxt, kHintText);
    ksl.With(bubble, [&] {
      ksl.self[v_text] = hint;
      ksl.self[v_parent_btn] = owner;
    });
  });
  return bubble;
}

// show_unlocked_popup(title, text, [attack], [character], [building], [shard]): the popup, in
// front of everything, laid out by its own user event 0 from the fields set here.
KV_SCRIPT(show_unlocked_popup) {
  const Value attack = ArgOr(args, 2, false);
  const Value character = ArgOr(args, 3, false);
  const Value building = ArgOr(args, 4, -1);
  const Value shard = ArgOr(args, 5, -1);
  ksl.Call(ksl_Script_pause_resume);
  const Value popup = ksl.Call(f_instance_create_depth, 0, 0, kPopupDepth, buttons::kObjNewUnlock);
  ksl.With(popup, [&] {
    auto& p = ksl.self;
    p[v_title] = ArgOr(args, 0, Value());
    p[v_txt] = ArgOr(args, 1, Value());
    if (attack != Value(false)) {
      p[v_ability_unlocked] = true;
      p[v_attack_enum] = attack;
    }
    p[v_char_unlocked] = character;
    p[v_building_unlocked] = building;
    p[v_shard_unlocked] = shard;
    ksl.Call(f_event_user, 0);
  });
  return popup;
}
