// The fake game's scripts. Each comment gives the script the function stands for.
#include "FakeGame.h"

KV_GLOBAL(gold);
KV_VARIABLE(count);
KV_VARIABLE(k);
KV_VARIABLE(hp);
KV_FUNCTION(min);

// function add_gold(amount) { global.gold = min(global.gold + amount, 100); return global.gold; }
KV_SCRIPT(add_gold) {
  ksl.global[v_gold] = ksl.Call(f_min, ksl.global[v_gold] + args[0], 100);
  return ksl.global[v_gold];
}

// function next_ticket() { static count = 0; count += 1; return count; }
KV_SCRIPT(next_ticket) {
  ksl::Member count = ksl.Statics()[v_count];
  if (count.Get().IsUndefined()) count = 0;
  count += 1;
  return count;
}

// The lambda of make_adder: function(v) { return v + k; }, run with the holder of k as self.
KV_LAMBDA(adder_lambda) { return args[0] + ksl.self[v_k]; }

// function make_adder(k) { return method({ k: k }, function(v) { return v + k; }); }
KV_SCRIPT(make_adder) {
  ksl::Value holder = ksl::NewStruct();
  ksl::Scope(holder.Object())[v_k] = args[0];
  return ksl.Method(adder_lambda, holder.Object());
}

// function apply_twice(f, v) { return f(f(v)); }
KV_SCRIPT(apply_twice) { return ksl.CallMethod(args[0], ksl.CallMethod(args[0], args[1])); }

// function hurt_enemies(amount) { obj_enemy.hp -= amount; }
KV_SCRIPT(hurt_enemies) {
  ksl.Instances(OBJ_ENEMY)[v_hp] -= args[0];
  return ksl::Value();
}

// function hurt_everyone(amount) { all.hp -= amount; }
KV_SCRIPT(hurt_everyone) {
  ksl.Instances(TARGET_ALL)[v_hp] -= args[0];
  return ksl::Value();
}
