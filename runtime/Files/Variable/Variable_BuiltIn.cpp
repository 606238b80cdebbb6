// Registration of the built-in variable set, in the fixed order that gives every variable its id.
// Keep the order exactly: compiled game code and saved games carry these ids.
#include "runtime/Files/Variable/Variable_BuiltIn.h"

#include "runtime/Files/Code/CodeVariableBuiltIn.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/VexoFunctions.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Variable/VariableHandlers.h"

// Stays 0 until Variable_BuiltIn_Init has run, so before that no id counts as an instance
// variable.
int32_t g_BuiltinInstanceBoundary = 0;
VariableGameState g_VariableGameState;

namespace {

// One row of a registration table. The names are string literals, so the pointers handed to
// Variable_AddBuiltIn stay valid for the whole run.
struct VariableEntry {
  const char* name;
  BuiltinVariableGetter getter;
  BuiltinVariableSetter setter;  // null: read-only
};

// The table hands each getter and setter the instance's head; they read the whole instance, which
// is the head's only derived class, so the cast is free (the head is the instance's first base).
template <auto Handler, typename Value>
bool OnInstance(InstanceHead* head, int32_t arrayIndex, Value* value) {
  // The cast is unchecked: a head that is not part of a CInstance would make the handler read past
  // its object. A null head stays null through the cast, so the handler sees null and not a
  // shifted address.
  return Handler(static_cast<CInstance*>(head), arrayIndex, value);
}
// The handler is a template argument, so each variable gets an adapter function of its own, whose
// plain address fits the table and which carries no state.
template <auto Get>
constexpr BuiltinVariableGetter Getter = OnInstance<Get, RValue>;
// Differs from Getter only in the const value: a setter reads the script's value and cannot change
// it through this pointer.
template <auto Set>
constexpr BuiltinVariableSetter Setter = OnInstance<Set, const RValue>;

// The script name and both handlers come from one token, so they cannot drift apart: RW(x) becomes
// {"x", Getter<VarGet_x>, Setter<VarSet_x>}. A name without a matching VarGet_ and VarSet_
// function does not compile.
#define RW(name) {#name, Getter<VarGet_##name>, Setter<VarSet_##name>}
#define RO(name) {#name, Getter<VarGet_##name>, nullptr}
// ARG(3) becomes {"argument3", Getter<VarGet_argumentN<3>>, Setter<VarSet_argumentN<3>>}, so one
// pair of handler templates serves argument0 to argument15.
#define ARG(n) {"argument" #n, Getter<VarGet_argumentN<n>>, Setter<VarSet_argumentN<n>>}

// The position here is the id itself, because this set goes first into an empty table: x is 0, y
// is 1, xprevious is 2. Adding or removing a row, even at the end, also moves the boundary and the
// id of every global variable after it.
constexpr VariableEntry kInstanceSet[] = {
    RW(x), RW(y), RW(xprevious), RW(yprevious), RW(xstart), RW(ystart), RW(hspeed), RW(vspeed),
    RW(direction), RW(speed), RW(friction), RW(gravity), RW(gravity_direction),
    RO(in_collision_tree), RO(object_index), RO(id), RW(alarm), RW(solid), RW(visible),
    RO(managed), RW(persistent), RW(depth), RO(bbox_left), RO(bbox_right), RO(bbox_top),
    RO(bbox_bottom), RW(sprite_index), RW(image_index), RW(image_single), RO(image_number),
    RO(sprite_width), RO(sprite_height), RO(sprite_xoffset), RO(sprite_yoffset),
    RW(image_xscale), RW(image_yscale), RW(image_angle), RW(image_alpha), RW(image_blend),
    RW(image_speed), RW(mask_index), RO(path_index), RW(path_position),
    RW(path_positionprevious), RW(path_speed), RW(path_scale), RW(path_orientation),
    RW(path_endaction), RW(timeline_index), RW(timeline_position), RW(timeline_speed),
    RW(timeline_running), RW(timeline_loop), RO(async_load), RO(event_data), RW(phy_rotation),
    RW(phy_position_x), RW(phy_position_y), RW(phy_angular_velocity), RW(phy_linear_velocity_x),
    RW(phy_linear_velocity_y), RW(phy_speed_x), RW(phy_speed_y), RW(phy_angular_damping),
    RW(phy_linear_damping), RW(phy_bullet), RW(phy_fixed_rotation), RW(phy_active),
    RO(phy_mass), RO(phy_inertia), RO(phy_com_x), RO(phy_com_y), RO(phy_speed),
    RO(phy_dynamic), RO(phy_kinematic), RO(phy_sleeping), RO(phy_position_xprevious),
    RO(phy_position_yprevious), RO(phy_collision_points), RO(phy_collision_x),
    RO(phy_collision_y), RO(phy_col_normal_x), RO(phy_col_normal_y), RO(display_aa),
    RO(delta_time), RO(webgl_enabled), RW(layer), RO(in_sequence), RO(sequence_instance),
    RW(drawn_by_sequence),
};

// Ids here count on from the boundary: argument_relative is boundary + 0, argument is boundary +
// 1, argument0 is boundary + 2 and argument15 is boundary + 17. The two "colour" rows are written
// out because their names differ from their handlers' names; each has an id of its own but reads
// and writes the same value as its "color" twin.
constexpr VariableEntry kGlobalSet[] = {
    RO(argument_relative), RW(argument), ARG(0), ARG(1), ARG(2), ARG(3), ARG(4), ARG(5), ARG(6),
    ARG(7), ARG(8), ARG(9), ARG(10), ARG(11), ARG(12), ARG(13), ARG(14), ARG(15),
    RO(argument_count), RO(debug_mode), RO(pointer_invalid), RO(pointer_null), RO(undefined),
    RO(NaN), RO(infinity), RW(room), RO(room_first), RO(room_last), RW(transition_kind),
    RW(transition_steps), RW(score), RW(lives), RW(health), RO(game_id), RO(game_display_name),
    RO(game_project_name), RO(game_save_id), RO(working_directory), RO(temp_directory),
    RO(program_directory), RO(instance_count), RO(instance_id), RW(room_width), RW(room_height),
    RW(room_caption), RW(room_speed), RW(room_persistent), RW(background_color),
    RW(background_showcolor),
    {"background_colour", Getter<VarGet_background_color>, Setter<VarSet_background_color>},
    {"background_showcolour", Getter<VarGet_background_showcolor>, Setter<VarSet_background_showcolor>},
    RW(background_visible), RW(background_foreground), RW(background_index), RW(background_x),
    RW(background_y), RO(background_width), RO(background_height), RW(background_htiled),
    RW(background_vtiled), RW(background_xscale), RW(background_yscale), RW(background_hspeed),
    RW(background_vspeed), RW(background_blend), RW(background_alpha), RW(view_enabled),
    RO(view_current), RW(view_visible), RW(view_xview), RW(view_yview), RW(view_wview),
    RW(view_hview), RW(view_xport), RW(view_yport), RW(view_wport), RW(view_hport),
    RW(view_angle), RW(view_hborder), RW(view_vborder), RW(view_hspeed), RW(view_vspeed),
    RW(view_object), RW(view_surface_id), RW(view_camera), RO(mouse_x), RO(mouse_y),
    RW(mouse_button), RW(mouse_lastbutton), RW(keyboard_key), RW(keyboard_lastkey),
    RW(keyboard_lastchar), RW(keyboard_string), RW(cursor_sprite), RW(show_score),
    RW(show_lives), RW(show_health), RW(caption_score), RW(caption_lives), RW(caption_health),
    RO(fps), RO(fps_real), RO(current_time), RO(current_year), RO(current_month),
    RO(current_day), RO(current_weekday), RO(current_hour), RO(current_minute),
    RO(current_second), RO(event_type), RO(event_number), RO(event_object), RO(event_action),
    RW(error_occurred), RW(error_last), RO(application_surface), RW(font_texture_page_size),
    RO(audio_bus_main),
};

// These rows are read-only. Their ids depend on how many variables
// Vexo_Functions_RegisterVariables adds before them, as well as on the two sets above.
constexpr VariableEntry kRollbackSet[] = {
    RO(rollback_current_frame), RO(rollback_confirmed_frame), RO(rollback_event_id),
    RO(rollback_event_param),   RO(rollback_game_running),    RO(rollback_api_server),
};

#undef RW
#undef RO
#undef ARG

// Taking the array by reference lets the compiler deduce N, so a set can grow without a count to
// keep in step.
template <size_t N>
void Register(const VariableEntry (&set)[N]) {
  for (const VariableEntry& entry : set) Variable_AddBuiltIn(entry.name, entry.getter, entry.setter);
}

// Leaves the slot owning one new reference, or null for a null text. The text must not point into
// the string the slot holds, because that string is released before the text is read.
void ReplaceCaption(CountedString** slot, const char* text) {
  if (*slot != nullptr) CountedString_Release(*slot);
  *slot = text != nullptr ? CountedString_Create(text) : nullptr;
}

}  // namespace

void Variable_RegisterInstanceBuiltIns() { Register(kInstanceSet); }

void Variable_RegisterGlobalBuiltIns() {
  Register(kGlobalSet);
  // These variables sit between the global set and the rollback set, so swapping this call with
  // the next would renumber both groups.
  Vexo_Functions_RegisterVariables();
  Rollback_RegisterVariables();
}

void Rollback_RegisterVariables() { Register(kRollbackSet); }

void Variable_BuiltIn_Init() {
  // Without this a second initialisation would append to the old table, and the instance set would
  // no longer start at id 0.
  Variable_ClearBuiltIns();
  Variable_RegisterInstanceBuiltIns();
  // Must be read between the two registrations: earlier it would be 0, later it would count the
  // global variables as instance ones.
  g_BuiltinInstanceBoundary = g_BuiltinVariableCount;
  Variable_RegisterGlobalBuiltIns();
  Variable_ResetGameState();
}

// Can run any number of times: ReplaceCaption drops the references of the previous run, and on the
// first call it finds the null pointers of the initialisers.
void Variable_ResetGameState() {
  VariableGameState& state = g_VariableGameState;
  ReplaceCaption(&state.captionScore, nullptr);
  ReplaceCaption(&state.captionLives, nullptr);
  // The only caption that starts with a text. The initialiser of the struct leaves it null, so the
  // text is there only once this function has run.
  ReplaceCaption(&state.captionHealth, "Health: ");
  state.score = 0;
  state.lives = -1;
  state.health = 100;
  state.showScore = true;
  state.showLives = false;
  state.showHealth = false;
  // With the flag cleared, the showScore value set above counts as a default and not as something
  // a script wrote.
  state.scoreDisplaySet = false;
  state.cursorSprite = -1;
  state.transitionKind = 0;
}

// The list is built on the first call, so it does not depend on the order in which globals are
// initialised. Callers share this one list through the reference, and emptying it empties it for
// all of them.
PointerList<CInstance>& Variable_DepthChangedList() {
  static PointerList<CInstance> list;
  return list;
}
