// The background's announcement of an attack: the wash starts white over grey with no caster, then
// each attack id colours it, flashes it, and plays its sound, particles and shake.
#include "game/battle/AttackRules.h"

KV_GLOBAL(g_cc_red);
KV_GLOBAL(g_cc_green);
KV_GLOBAL(g_cc_yellow);
KV_GLOBAL(g_cc_blue);
KV_VARIABLE(buf_col);
KV_VARIABLE(buf_col2);
KV_VARIABLE(buf_caster);
KV_VARIABLE(buf_caster_xshift);
KV_VARIABLE(buf_debuff);
KV_VARIABLE(atk_bright_dest);

KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(set_particles);
KV_DECLARE_SCRIPT(set_screenshake);

using ksl::Value;

namespace battle {
namespace {

// kKeep means the default wash stays. It is also the default of both colour fields, so a table row
// names only what it changes.
enum Colour : uint8_t { kKeep, kGrey, kRed, kGreen, kYellow, kBlue };

struct Presentation {
  int32_t id;
  Colour col = kKeep, col2 = kKeep;
  bool debuff = false, flash = false;
  // Negative means none for the sound, particles and shake power, because 0 passes the `>= 0`
  // tests and would be played.
  int32_t sound = -1;
  int32_t particles = -1;  // set_particles(particles, particleSeconds, side)
  double particleSeconds = 0;
  double shakePower = -1;  // set_screenshake(shakePower, shakeSeconds)
  double shakeSeconds = 0;
};

// Ids are unique, so row order doesn't matter. An id without a row still gets the default wash,
// but no effects.
constexpr Presentation kPresentations[] = {
    {.id = 3, .col = kGrey},
    {.id = 10, .col = kGrey},
    {.id = 35, .col = kGrey},
    {.id = 57, .col = kGrey},
    {.id = 4, .col = kGreen, .col2 = kRed},
    {.id = 5, .flash = true, .sound = 144},
    {.id = 6, .col = kGreen, .debuff = true},
    {.id = 7, .col = kYellow},
    {.id = 12, .col = kYellow},
    {.id = 16, .col = kYellow},
    {.id = 19, .col = kYellow},
    {.id = 24, .col = kYellow},
    {.id = 32, .col = kYellow},
    {.id = 45, .col = kYellow},
    {.id = 8, .flash = true},
    {.id = 23, .flash = true},
    {.id = 34, .flash = true},
    {.id = 48, .flash = true},
    {.id = 51, .flash = true},
    {.id = 13, .flash = true, .sound = 182, .particles = 2, .particleSeconds = 1},
    {.id = 14, .col = kBlue},
    {.id = 15, .col = kGreen, .col2 = kBlue},
    {.id = 17, .flash = true, .sound = 166, .shakePower = 2, .shakeSeconds = 999},
    {.id = 20, .col = kRed, .flash = true, .sound = 135, .particles = 3, .particleSeconds = 3, .shakePower = 2,
     .shakeSeconds = 1},
    {.id = 21, .col = kGreen, .col2 = kRed, .debuff = true},
    {.id = 31, .col = kRed, .col2 = kGreen},
    {.id = 36, .col = kYellow, .col2 = kRed, .debuff = true},
    {.id = 43, .col = kYellow, .flash = true},
    {.id = 55, .col = kGreen},
};

// All colours but grey are read from the globals at each call, so a changed palette shows from the
// next attack on. PresentAttack tests for kKeep before calling, so the empty value at the end is
// never used as a colour.
Value PaletteColour(ksl::Context& ksl, Colour colour) {
  switch (colour) {
    case kGrey:
      return 10066329;
    case kRed:
      return ksl.global[v_g_cc_red].Get();
    case kGreen:
      return ksl.global[v_g_cc_green].Get();
    case kYellow:
      return ksl.global[v_g_cc_yellow].Get();
    case kBlue:
      return ksl.global[v_g_cc_blue].Get();
    case kKeep:
      break;
  }
  return Value();
}

}  // namespace

void PresentAttack(ksl::Context& ksl, const Value& attackId, int32_t side) {
  const Presentation* row = nullptr;
  for (const Presentation& p : kPresentations) {
    // The id is compared as a script value, without converting it to an integer first.
    if (attackId == Value(p.id)) row = &p;
  }
  ksl.With(kObjBg, [&] {
    // The defaults are written before the row is looked at, so nothing of the previous attack's
    // wash remains when the new id sets less or has no row. Inside this block `self` is the
    // background, not the caller's instance.
    ksl.self[v_buf_col] = 16777215;
    ksl.self[v_buf_col2] = 10066329;
    ksl.self[v_buf_caster] = 0;
    ksl.self[v_buf_caster_xshift] = 0;
    ksl.self[v_buf_debuff] = false;
    if (row == nullptr) return;
    // Id 3 sets only the first colour, giving grey over the default grey; id 4 sets both, giving
    // green over red.
    if (row->col != kKeep) ksl.self[v_buf_col] = PaletteColour(ksl, row->col);
    if (row->col2 != kKeep) ksl.self[v_buf_col2] = PaletteColour(ksl, row->col2);
    if (row->debuff) ksl.self[v_buf_debuff] = true;
    if (row->sound >= 0) ksl.Call(ksl_Script_sound_play, row->sound);
    if (row->particles >= 0) ksl.Call(ksl_Script_set_particles, row->particles, row->particleSeconds, side);
    // Id 20, for example, turns the wash red over grey, plays sound 135, starts particles 3 with 3
    // seconds and shakes with power 2 for 1 second, then sets the flash below.
    if (row->shakePower >= 0) ksl.Call(ksl_Script_set_screenshake, row->shakePower, row->shakeSeconds);
    // Unlike the wash fields, this one has no default written above: a row without a flash leaves
    // the present value alone.
    if (row->flash) ksl.self[v_atk_bright_dest] = 0.5;
  });
}

}  // namespace battle
