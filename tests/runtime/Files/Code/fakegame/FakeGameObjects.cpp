// The fake game's object events and room creation code.
#include "FakeGame.h"

KV_GLOBAL(gold);
KV_GLOBAL(score);
KV_GLOBAL(title);
KV_VARIABLE(hp);
KV_VARIABLE(inventory);
KV_VARIABLE(x);
KV_FUNCTION(fake_log);

// obj_player, Create: hp = 3; inventory[0] = "sword"; fake_log("player ready");
KV_OBJECT_EVENT(obj_player, Create, 0) {
  ksl.self[v_hp] = 3;
  ksl.self[v_inventory][0] = "sword";
  ksl.Call(f_fake_log, "player ready");
}

// obj_player, Step: hp -= 1; x += 2; if (hp <= 0) add_gold(5);
KV_OBJECT_EVENT(obj_player, Step, 0) {
  ksl.self[v_hp] -= 1;
  ksl.self[v_x] += 2;
  if (ksl.self[v_hp] <= 0) ksl.Call(ksl_Script_add_gold, 5);
}

// obj_enemy, Create: hp = 10;
KV_OBJECT_EVENT(obj_enemy, Create, 0) { ksl.self[v_hp] = 10; }

// obj_enemy, Collision with obj_player: other.hp -= 1; global.score += 1;
KV_OBJECT_EVENT(obj_enemy, Collision, 0) {
  ksl.other[v_hp] -= 1;
  ksl.global[v_score] += 1;
}

// The global script of the file "init": global.title = "Dice";
KV_GLOBAL_SCRIPT(init) {
  ksl.global[v_title] = "Dice";
  return ksl::Value();
}

// rm_start, creation code: global.gold = 0; global.score = 0;
KV_ROOM_CREATE(rm_start) {
  ksl.global[v_gold] = 0;
  ksl.global[v_score] = 0;
}
