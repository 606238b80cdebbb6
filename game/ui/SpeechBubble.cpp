// The controller's speech bubble: `show_tooltip` opens it (or replaces what shows),
// `tooltip_clear` closes it and removes what belongs to it, `create_tooltip_btn` puts a button
// under it. The state lives in the controller's speech_bubble_* fields; the controller's step
// animates it and its alarm 1 closes it.
#include <algorithm>
#include <cmath>

#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "game/ui/Buttons.h"

KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_language);
KV_GLOBAL(g_map_trading);
KV_GLOBAL(g_generation_time);
KV_GLOBAL(g_map_tutorial);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_character_name);
KV_GLOBAL(weapon_hover);
KV_VARIABLE(alarm);
KV_VARIABLE(type);
KV_VARIABLE(x);
KV_VARIABLE(width);
KV_VARIABLE(depth);
KV_VARIABLE(color);
KV_VARIABLE(base_depth);
KV_VARIABLE(drag);
KV_VARIABLE(alignment);
KV_VARIABLE(pos);
KV_VARIABLE(map);
KV_VARIABLE(speech_bubble_inc);
KV_VARIABLE(speech_bubble_time);
KV_VARIABLE(speech_bubble_speed);
KV_VARIABLE(speech_bubble_text);
KV_VARIABLE(speech_bubble_delay);
KV_VARIABLE(speech_bubble_button);
KV_VARIABLE(speech_bubble_second_button);
KV_VARIABLE(speech_bubble_item);
KV_VARIABLE(speech_bubble_item_type);
KV_VARIABLE(speech_bubble_width);
KV_VARIABLE(speech_bubble_height);
KV_VARIABLE(speech_bubble_owner);
KV_VARIABLE(speech_bubble_type);
KV_VARIABLE(gp_map_x_onscreen);
KV_VARIABLE(gp_map_y_onscreen);
KV_VARIABLE(gp_map_yshift);
KV_VARIABLE(gp_cursor_cooldown);
KV_VARIABLE(gp_cursor_cooldown_def);
KV_VARIABLE(gp_map_generated);
KV_VARIABLE(wrap);
KV_VARIABLE(line_height);
KV_VARIABLE(starting_format);
KV_VARIABLE(get_height);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(string_width);
KV_FUNCTION(string_pos);
KV_FUNCTION(make_colour_rgb);
KV_FUNCTION(is_array);

KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(typeset);
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(get_btn_text);
KV_DECLARE_SCRIPT(create_btn);
KV_DECLARE_SCRIPT(create_tooltip_btn);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(toggle_bottom_bar);
KV_DECLARE_SCRIPT(gp_map_reset_cursor_pos);

namespace {

using buttons::CallOn;
using buttons::Exists;
using buttons::Room;
using ksl::Value;

using namespace assets;
// Packed with red in the lowest byte: red 234, green 231, blue 222.
constexpr double kCream = 234 + 256 * 231 + 65536 * 222;

// The fallback covers only an argument that was not passed; one passed as undefined comes back
// undefined.
Value Arg(const ksl::Arguments& args, int32_t i, const Value& fallback) {
  return args.Count() > i ? args[i] : fallback;
}

// Keeps positions on whole pixels by dropping the fraction before and after halving: 115.7 becomes
// 115, then 57.
double Half(double v) { return std::trunc(std::trunc(v) / 2); }

// Destroys the instance a bubble field names and empties the field; true when it named one.
// Destroys the instance a field names; false when it names none.
bool DestroyIn(ksl::Context& ksl, const ksl::Name& field) {
  const Value id = ksl.self[field].Get();
  // Undefined and -1 both count as empty. The result tells whether the field named something, not
  // whether that instance still existed.
  if (id.IsUndefined() || id == Value(-1)) return false;
  ksl.With(id, [&] { ksl.Call(f_instance_destroy); });
  return true;
}

// Destroys it and empties the field.
bool Drop(ksl::Context& ksl, const ksl::Name& field) {
  if (!DestroyIn(ksl, field)) return false;
  ksl.self[field] = -1;
  return true;
}

bool IsKohler(ksl::Context& ksl) {
  // Entry 1 is read only once the global is known to be an array.
  return ksl.Call(f_is_array, ksl.global[v_g_character_name].Get()).Truth() &&
         ksl.global[v_g_character_name][1].Get() == Value("kohler");
}

// The width of a new bubble's text, and its layout's line count in Japanese.
void OpenText(ksl::Context& ksl, const Value& text, const Value& delay, const Value& owner, const Value& type) {
  // Works on the controller's fields, so it must run with the controller as self, as show_tooltip
  // does.
  auto& s = ksl.self;
  // The font has to be set before string_width, which measures in the current font.
  ksl.Call(ksl_Script_font_set, 3);
  // 1 makes the bubble grow and tooltip_clear's -1 makes it shrink; the time starts one step in,
  // not at zero.
  s[v_speech_bubble_inc] = 1;
  s[v_speech_bubble_time] = s[v_speech_bubble_speed].Get();
  s[v_speech_bubble_text] = text;
  s[v_speech_bubble_delay] = delay;
  s[v_speech_bubble_button] = -1;
  const double extra = type == Value(6) ? 20 : 0;
  // Text 80 wide gives a bubble of 100. With type 6 the sum is 120, which the cap brings down to
  // 114.
  double width = std::min(114.0, ksl.Call(f_string_width, text).Real() + 20 + extra);
  s[v_speech_bubble_height] = 26;
  s[v_speech_bubble_owner] = owner;
  s[v_speech_bubble_type] = type;
  if (type == Value(3)) {
    const bool story = owner == Value(14) && ksl.Call(ksl_Script_get_chapter) == Value(6) &&
                       !ksl.global[v_g_challenge_mode].Get().Truth();
    // string_pos counts from 1 and gives 0 for no match, so the text must begin with entry 7958
    // and contain entry 7959 somewhere.
    const bool badge = ksl.Call(f_string_pos, ksl.Call(ksl_Script_gtxt, 7958), text) == Value(1) &&
                       ksl.Call(f_string_pos, ksl.Call(ksl_Script_gtxt, 7959), text) > Value(0);
    // Only raises a narrow bubble: 80 becomes 109, while 112 stays.
    if (story || badge) width = std::max(width, 109.0);
  }
  if (Room() == buttons::kRoomMenu) {
    // Added after the cap, so a bubble in the menu room can reach 118.
    width += 4;
    ksl.With(buttons::kObjBtn, [&] {
      if (ksl.self[v_type].Get() == Value(2009)) ksl.self[v_base_depth] = -30;
    });
  }
  s[v_speech_bubble_width] = width;
  const Value layout = ksl.Call(ksl_Script_typeset, text);
  CallOn(ksl, layout, v_wrap, width);
  CallOn(ksl, layout, v_line_height, 8, 8);
  CallOn(ksl, layout, v_starting_format, "fnt_main", "c_black");
  // A height of at most 8 means the text fitted on one line at this width. The newline is added
  // after measuring, so it does not change the stored width.
  if (CallOn(ksl, layout, v_get_height) <= Value(8) && ksl.global[v_g_language].Get() == Value(1)) {
    s[v_speech_bubble_text] = text + Value("\n");
  }
}

}  // namespace

// show_tooltip(text, [auto close], [first button], [item kind], [delay], [owner], [type])
KV_SCRIPT(show_tooltip) {
  const Value text = Arg(args, 0, Value());
  const bool auto_close = Arg(args, 1, true).Truth();
  const Value first = Arg(args, 2, false);
  const Value item_kind = Arg(args, 3, false);
  const Value delay = Arg(args, 4, 0);
  const Value owner = Arg(args, 5, 33);
  const Value type = Arg(args, 6, 3);
  ksl.With(buttons::kObjControl, [&] {
    auto& s = ksl.self;
    // The old buttons go; their fields stay until a new button or tooltip_clear replaces them.
    DestroyIn(ksl, v_speech_bubble_button);
    DestroyIn(ksl, v_speech_bubble_second_button);
    // An empty text leaves the shown bubble's text, size and owner alone, yet the alarm, buttons
    // and item below are still handled.
    if (!(text == Value(""))) OpenText(ksl, text, delay, owner, type);
    // With a delay of 30 the alarm is set to 130 steps; -1 disarms it, so the bubble stays until
    // something else closes or replaces it.
    s[v_alarm][1] = auto_close ? Value(100) + delay : Value(-1);
    if (first.Truth()) {
      // Must follow OpenText, which resets the button field to -1 and sets the bubble width the
      // button is centred by.
      ksl.Call(ksl_Script_create_tooltip_btn, first);
      if (buttons::GamepadMode(ksl) && Room() == buttons::kRoomMap) {
        // Moves the pad's map cursor to a fixed spot that follows the map's shift: a yshift of 10
        // gives 135 + 7 + 1 = 143. The cooldown restarts with it.
        s[v_gp_map_x_onscreen] = 241;
        s[v_gp_map_y_onscreen] = 135 + std::floor(s[v_gp_map_yshift].Get().Real() * 0.75) + 1;
        s[v_gp_cursor_cooldown] = s[v_gp_cursor_cooldown_def].Get();
      }
    }
    if (item_kind.Truth()) {
      // A new offer replaces the slot on show: the old one would stay clickable with no owner.
      Drop(ksl, v_speech_bubble_item);
      const Value slot = ksl.Call(ksl_Script_instance_create, -100, -100, buttons::kObjInvBtn);
      ksl.With(slot, [&] {
        ksl.self[v_alignment] = 1;
        ksl.self[v_pos] = 0;
        ksl.self[v_type] = 0;
        ksl.self[v_map] = true;
      });
      s[v_speech_bubble_item] = slot;
      s[v_speech_bubble_item_type] = item_kind;
    }
    // On the map the sound waits until gp_map_generated is set, so bubbles opened before that are
    // silent.
    if (Room() != buttons::kRoomMap || s[v_gp_map_generated].Get().Truth()) {
      ksl.Call(ksl_Script_sound_play, kSoundBubble);
    }
  });
  // Ends a map drag in progress, even when no new text was given.
  ksl.With(buttons::kObjMap, [&] { ksl.self[v_drag] = false; });
  return Value();
}

// tooltip_clear([close trade], [instant])
KV_SCRIPT(tooltip_clear) {
  const bool close_trade = Arg(args, 0, true).Truth();
  const bool instant = Arg(args, 1, false).Truth();
  bool destroyed = false;
  ksl.With(buttons::kObjControl, [&] {
    auto& s = ksl.self;
    // The bubble is not removed at once: it is turned to closing and loses one step of time here.
    // Only `instant` takes the time straight to 0.
    s[v_speech_bubble_inc] = -1;
    s[v_speech_bubble_time] -= s[v_speech_bubble_speed].Get();
    if (instant) s[v_speech_bubble_time] = 0;
    // The |= form runs each Drop whatever the earlier ones returned; a short-circuiting || would
    // leave later instances and ids behind.
    destroyed |= Drop(ksl, v_speech_bubble_button);
    destroyed |= Drop(ksl, v_speech_bubble_second_button);
    destroyed |= Drop(ksl, v_speech_bubble_item);
  });
  ksl.With(kObjBunkerDisplay, [&] { ksl.Call(f_instance_destroy); });
  ksl.With(kObjBunkerArrow, [&] { ksl.Call(f_instance_destroy); });
  if (ksl.global[v_g_map_trading].Get().Truth() && close_trade) ksl.global[v_g_map_trading] = false;
  if (Room() == buttons::kRoomMap) {
    // The bottom bar and cursor are touched only if a button or item field named something, so
    // clearing a plain text bubble does not move the pad's cursor.
    if (buttons::GamepadMode(ksl) && !ksl.global[v_g_generation_time].Get().Truth() &&
        Exists(ksl, buttons::kObjMap) && !Exists(ksl, buttons::kObjJournalNew) && destroyed) {
      ksl.Call(ksl_Script_toggle_bottom_bar, false);
      if (!ksl.global[v_g_map_tutorial].Get().Truth()) ksl.Call(ksl_Script_gp_map_reset_cursor_pos);
    }
    ksl.global[v_weapon_hover] = -1;
    ksl.With(buttons::kObjDie, [&] { ksl.Call(f_instance_destroy); });
  }
  return Value();
}

// create_tooltip_btn(button type, [slot]): a button under the bubble; slot 1 is the first.
KV_SCRIPT(create_tooltip_btn) {
  const Value type = args[0];
  const Value slot = Arg(args, 1, 1);
  Value made;
  ksl.With(buttons::kObjControl, [&] {
    auto& s = ksl.self;
    // Sets the font the caption is measured in; the centring below depends on it.
    ksl.Call(ksl_Script_font_set, 5);
    const double w = ksl.Call(f_string_width, ksl.Call(ksl_Script_get_btn_text, type)).Real();
    // Centres the button on a bubble whose left edge is at 160: a bubble 100 wide and a caption 41
    // wide give 50 + 160 - 20 = 190.
    double x = Half(s[v_speech_bubble_width].Get().Real()) + 160 - Half(w);
    double y = 134;
    const int32_t room = Room();
    // Off screen on the map. The class offsets below still apply but are too small to bring it
    // back: class 1 ends at -78, -110.
    if (room == buttons::kRoomMap) x = y = -100;
    const Value hero = ksl.global[v_g_character_class].Get();
    if (hero == Value(1)) x += 22, y -= 10;
    if (hero == Value(2)) x += 8, y -= 10;
    if (hero == Value(3)) x += 10, y -= 10;
    // Comes after the class offsets because it replaces the position outright, making the town's
    // the same for each class.
    if (room == buttons::kRoomTown) x = 415, y = 184;
    if (room == buttons::kRoomBattle && IsKohler(ksl)) {
      // These add to the class offsets: class 1 ends at y = 134 - 10 - 10 + 4 = 118, and 20 right
      // of centre.
      y -= 10;
      if (hero == Value(1)) y += 4;
      x -= 2;
    }
    const Value b = ksl.Call(ksl_Script_create_btn, x, y, type);
    ksl.With(b, [&] {
      auto& me = ksl.self;
      me[v_depth] = room == buttons::kRoomMenu ? -30 : -10;
      me[v_color] = kCream;
      if (room == buttons::kRoomTown) {
        // Pulls the button back so its right edge is at most 456: at x 415 and 60 wide it
        // overshoots by 19 and moves to 396.
        const Value over = me[v_x].Get() + me[v_width].Get() - Value(456);
        if (over > Value(0)) me[v_x] -= over;
      }
    });
    // Any slot value other than 1 lands in the second field.
    s[slot == Value(1) ? v_speech_bubble_button : v_speech_bubble_second_button] = b;
    made = b;
  });
  return made;
}
