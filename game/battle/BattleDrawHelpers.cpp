// The drawing helpers of the battle controller's events: the scene's scroll, the combatants'
// sprites and frame positions, first instances, and the drawing calls in native numbers.
#include <set>
#include <string_view>
#include <string>

#include "game/battle/BattleDraw.h"
#include "runtime/Files/Code/KSLGraphics.h"

// Thin wrappers let the battle's drawing code pass plain numbers to the engine. CombatantSprite
// and FramePosition take the same name and state pair: the first turns it into a sprite index, the
// second into the frame to draw. ReadScroll builds on First and falls back to zero offsets. The
// only state kept here between calls is the set of sprite names already reported.
KV_GLOBAL(g_character_name);
KV_VARIABLE(init);
KV_VARIABLE(current_frame);
KV_VARIABLE(current_tick);
KV_VARIABLE(current_frame_length);
KV_VARIABLE(ext_bg_enabled);
KV_VARIABLE(bg_x);
KV_VARIABLE(bg_y);
KV_FUNCTION(asset_get_index);
KV_FUNCTION(instance_exists);
KV_FUNCTION(draw_sprite_stretched_ext);
KV_FUNCTION(gpu_set_blendmode);
KV_FUNCTION(audio_sound_pitch);
KV_FUNCTION(show_debug_message);

KV_DECLARE_SCRIPT(sprite_get_ease);
KV_DECLARE_SCRIPT(sound_play);

namespace battle_draw {

Scroll ReadScroll(ksl::Context& ksl) {
  KVObjectBase* bg = First(ksl, battle::kObjBg);
  if (bg == nullptr) return {};
  const ksl::Scope s(bg);
  // The offsets are read only once the flag is true, so a background outside its extended mode
  // need not have them set.
  if (!s[v_ext_bg_enabled].Get().Truth()) return {};
  return {Num(s[v_bg_x]), Num(s[v_bg_y])};
}

bool BattleSetUp(ksl::Context& ksl) { return ksl.self[v_init].Get().Truth(); }

bool Is(const ksl::Value& name, const char* text) {
  // The kind is tested first, so Text() is reached only for a string; the view makes this a
  // comparison of characters, not of pointers.
  return name.Kind() == KIND_STRING && std::string_view(name.Text()) == text;
}

int32_t CombatantSprite(ksl::Context& ksl, const ksl::Value& name, const ksl::Value& state) {
  // Name "fleet" with state "_idle" looks up "spr_fleet_idle"; the state brings its own
  // underscore.
  const ksl::Value asset = ksl.Call(f_asset_get_index, ksl::Value("spr_") + name + state);
  if (asset.Real() >= 0) return asset.Int();
  static std::set<std::string> reported;
  const std::string missing = std::string("spr_") + name.Text() + state.Text();
  // A missing sprite is asked for again on each drawn frame; insert reports true only the first
  // time, which keeps the log to one line per name.
  if (reported.insert(missing).second) {
    ksl.Call(f_show_debug_message, ("battle: no sprite " + missing + ", the combatant is not drawn").c_str());
  }
  return -1;
}

double FramePosition(ksl::Context& ksl, int32_t i, const ksl::Value& name, const ksl::Value& state) {
  const double frame = Num(ksl.self[v_current_frame][i]);
  const double tick = Num(ksl.self[v_current_tick][i]);
  const ksl::Value lengths = ksl.self[v_current_frame_length][i].Get();
  const double length = battle::At(lengths, int32_t(frame)).Real();
  // Frame 2 at tick 3 of a 6-tick frame gives 2.5, which is then eased. A zero length would divide
  // by zero, so it counts as no share.
  const double p = frame + (length != 0 ? tick / length : 0);
  return ksl.Call(ksl_Script_sprite_get_ease, name, state, p).Real();
}

KVObjectBase* First(ksl::Context& ksl, int32_t object) {
  KVObjectBase* first = nullptr;
  ksl.With(object, [&] {
    // With visits every instance and is not cut short, so the null test keeps the first one from
    // being overwritten.
    if (first == nullptr) first = ksl.self.Object();
  });
  return first;
}

bool Exists(ksl::Context& ksl, int32_t object) { return ksl.Call(f_instance_exists, object).Truth(); }

void SpriteExt(ksl::Context& ksl, int32_t sprite, double frame, double x, double y, double xscale, double yscale,
               double angle, uint32_t colour, double alpha) {
  ksl::DrawSpriteExt(ksl, sprite, frame, x, y, xscale, yscale, angle, colour, alpha);
}

void Sprite(ksl::Context& ksl, int32_t sprite, double frame, double x, double y) {
  ksl::DrawSprite(ksl, sprite, frame, x, y);
}

void Stretched(ksl::Context& ksl, int32_t sprite, double frame, double x, double y, double w, double h,
               uint32_t colour, double alpha) {
  ksl.Call(f_draw_sprite_stretched_ext, sprite, frame, x, y, w, h, double(colour), alpha);
}

void SetBlend(ksl::Context& ksl, int32_t mode) { ksl.Call(f_gpu_set_blendmode, mode); }

void Sound(ksl::Context& ksl, int32_t sound, double pitch) {
  const ksl::Value voice = ksl.Call(ksl_Script_sound_play, sound);
  if (pitch != 1) ksl.Call(f_audio_sound_pitch, voice, pitch);
}

}  // namespace battle_draw
