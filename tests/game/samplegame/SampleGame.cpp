// The sample game of the harness's own tests, linked whole as a game area is: nothing refers to
// these functions but their registrations. rm_sample_start holds a counter that counts frames,
// clicks and key presses and rings its alarm; rm_sample_rolls holds a roller that draws from the
// random built-ins in its Create event, calls a script and a stand-in, and draws a sprite.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(sample_started);
KV_GLOBAL(sample_room);
KV_VARIABLE(count);
KV_VARIABLE(clicks);
KV_VARIABLE(click_x);
KV_VARIABLE(click_y);
KV_VARIABLE(keys);
KV_VARIABLE(rang);
KV_VARIABLE(alarm);
KV_VARIABLE(mouse_x);
KV_VARIABLE(mouse_y);
KV_VARIABLE(roll);
KV_VARIABLE(fraction);
KV_VARIABLE(pick);
KV_VARIABLE(order);
KV_VARIABLE(reward);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(mouse_check_button_pressed);
KV_FUNCTION(keyboard_check_pressed);
KV_FUNCTION(irandom);
KV_FUNCTION(random);
KV_FUNCTION(choose);
KV_FUNCTION(array_create);
KV_FUNCTION(array_shuffle);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_set_alpha);
KV_FUNCTION(draw_rectangle);
KV_FUNCTION(draw_sprite_ext);

// function sample_reward(roll) { return roll * 10; }
KV_SCRIPT(sample_reward) { return args[0] * 10; }

// The least stand-in of a music subsystem not built yet: it only logs the call.
KV_SCRIPT(sample_music_play) {
  ksl::LogCall("sample_music_play", args);
  return ksl::Value();
}

// obj_sample_counter, Create: count = 0; clicks = 0; keys = 0; alarm[0] = 3;
// global.sample_started = true; show_debug_message("counter ready");
KV_OBJECT_EVENT(obj_sample_counter, Create, 0) {
  ksl.self[v_count] = 0;
  ksl.self[v_clicks] = 0;
  ksl.self[v_keys] = 0;
  ksl.self[v_alarm][0] = 3;
  ksl.global[v_sample_started] = true;
  ksl.Call(f_show_debug_message, "counter ready");
}

// obj_sample_counter, Step: count += 1; a left click counts and keeps where it was; so does "A".
KV_OBJECT_EVENT(obj_sample_counter, Step, 0) {
  ksl.self[v_count] += 1;
  if (ksl.Call(f_mouse_check_button_pressed, 1).Truth()) {
    ksl.self[v_clicks] += 1;
    ksl.self[v_click_x] = ksl.self[v_mouse_x];
    ksl.self[v_click_y] = ksl.self[v_mouse_y];
  }
  if (ksl.Call(f_keyboard_check_pressed, 'A').Truth()) ksl.self[v_keys] += 1;
}

// obj_sample_counter, Alarm 0: rang = true; show_debug_message("alarm rang");
KV_OBJECT_EVENT(obj_sample_counter, Alarm, 0) {
  ksl.self[v_rang] = true;
  ksl.Call(f_show_debug_message, "alarm rang");
}

// obj_sample_roller, Create: roll = irandom(5); fraction = random(1); pick = choose("a", "b", "c");
// order = array_shuffle([0, 1, 2]); reward = sample_reward(roll); sample_music_play("theme", 0.5);
KV_OBJECT_EVENT(obj_sample_roller, Create, 0) {
  ksl.self[v_roll] = ksl.Call(f_irandom, 5);
  ksl.self[v_fraction] = ksl.Call(f_random, 1);
  ksl.self[v_pick] = ksl.Call(f_choose, "a", "b", "c");
  ksl::Value numbers = ksl.Call(f_array_create, 3, 0);
  ksl.self[v_order] = numbers;
  ksl.self[v_order][1] = 1;
  ksl.self[v_order][2] = 2;
  ksl.self[v_order] = ksl.Call(f_array_shuffle, ksl.self[v_order].Get());
  ksl.self[v_reward] = ksl.Call(ksl_Script_sample_reward, ksl.self[v_roll].Get());
  ksl.Call(ksl_Script_sample_music_play, "theme", 0.5);
}

// obj_sample_roller, Step: draw_sprite_ext(3, roll, 100, 50, 2, 2, 45, c_red, 0.5), then a
// rectangle, both through the draw built-ins, which describe themselves to the draw recorder.
KV_OBJECT_EVENT(obj_sample_roller, Step, 0) {
  ksl.Call(f_draw_sprite_ext, 3, ksl.self[v_roll].Get(), 100, 50, 2, 2, 45, 0x0000FF, 0.5);
  // draw_set_colour(c_lime); draw_set_alpha(0.25); draw_rectangle(10, 20, 30, 40, false);
  ksl.Call(f_draw_set_colour, 0x00FF00);
  ksl.Call(f_draw_set_alpha, 0.25);
  ksl.Call(f_draw_rectangle, 10, 20, 30, 40, false);
}

// rm_sample_rolls, creation code: global.sample_room = "rolls";
KV_ROOM_CREATE(rm_sample_rolls) { ksl.global[v_sample_room] = "rolls"; }
