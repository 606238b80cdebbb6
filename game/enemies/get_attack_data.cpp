// get_attack_data(attack_id): a new attack_data struct (damage, should_connect, duration,
// is_a_trap, is_a_tech) of the attack; undefined for any value that is no attack id.
#include "game/enemies/AttackTable.h"

KV_VARIABLE(damage);
KV_VARIABLE(should_connect);
KV_VARIABLE(duration);
KV_VARIABLE(is_a_trap);
KV_VARIABLE(is_a_tech);

KV_SCRIPT(get_attack_data) {
  const int32_t id = enemies::AttackIndex(args[0]);
  if (id < 0) return ksl::Value();
  const enemies::Attack& attack = enemies::kAttacks[id];
  ksl::Value record = ksl::NewStruct();
  ksl::Scope fields(record.Object());
  fields[v_damage] = attack.damage;
  fields[v_should_connect] = attack.shouldConnect;
  fields[v_duration] = attack.duration;
  fields[v_is_a_trap] = attack.isATrap;
  fields[v_is_a_tech] = attack.isATech;
  return record;
}
