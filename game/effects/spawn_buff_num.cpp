// spawn_buff_num(side, stat, value, [sign = value >= 0]): queues a buff or debuff number for the
// side on the battle HUD, which shows the queue one record after another. A battle whose set-up has
// not finished takes none.
#include "game/effects/Effects.h"

KV_VARIABLE(init);
KV_VARIABLE(hud_buff_left);
KV_VARIABLE(hud_buff_right);
KV_FUNCTION(array_push);

KV_DECLARE_SCRIPT(buff_number_record);
KV_DECLARE_SCRIPT(trace);

using ksl::Value;

namespace {

// new buff_number_record(stat, value, sign)
Value NewBuffNumberRecord(const ksl::Context& ksl, const Value& stat, const Value& value, const Value& sign) {
  Value record = ksl::NewStruct();
  Value arguments[] = {stat, value, sign};
  RValue* pointers[] = {arguments[0].Raw(), arguments[1].Raw(), arguments[2].Raw()};
  Value ignored;
  ksl_Script_buff_number_record(record.Object(), ksl.self.Object(), ignored.Raw(), 3, pointers);
  return record;
}

}  // namespace

KV_SCRIPT(spawn_buff_num) {
  const Value& side = args[0];
  const Value& stat = args[1];
  const Value& value = args[2];
  const Value sign = args.Count() > 3 ? args[3] : Value(!value.IsUndefined() && value >= Value(0));
  Value line = "! ";
  line += sign == Value(1) ? "BUFF" : "DEBUFF";
  line += " NUMBER (non-dice) spawned on ";
  const Value record = NewBuffNumberRecord(ksl, stat, value, sign);
  bool ended = false;
  ksl.With(effects::kObjBattle, [&] {
    if (ended) return;
    if (!ksl.self[v_init].Get().Truth()) {
      ended = true;
      return;
    }
    const bool player = side == Value(effects::kHero);
    ksl.Call(f_array_push, ksl.self[player ? v_hud_buff_left : v_hud_buff_right].Get(), record);
    line += player ? "player" : "enemy";
  });
  if (ended) return Value();
  ksl.Call(ksl_Script_trace, line, "TYPE:", stat, "VALUE:", value);
  return Value();
}
