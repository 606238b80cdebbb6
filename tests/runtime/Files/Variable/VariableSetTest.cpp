// The registration order fixes every variable id: these tables are the ids compiled code and
// saved games carry.
#include <cstring>
#include <string>
#include <vector>

#include "VariableTestSupport.h"
#include "runtime/Files/Code/VariableAccess.h"

namespace {

using namespace variable_test;

// Name, then '*' for a read-only variable.
const char* const kInstanceSet[] = {
    "x", "y", "xprevious", "yprevious", "xstart", "ystart", "hspeed", "vspeed", "direction", "speed",
    "friction", "gravity", "gravity_direction", "in_collision_tree*", "object_index*", "id*", "alarm",
    "solid", "visible", "managed*", "persistent", "depth", "bbox_left*", "bbox_right*", "bbox_top*",
    "bbox_bottom*", "sprite_index", "image_index", "image_single", "image_number*", "sprite_width*",
    "sprite_height*", "sprite_xoffset*", "sprite_yoffset*", "image_xscale", "image_yscale",
    "image_angle", "image_alpha", "image_blend", "image_speed", "mask_index", "path_index*",
    "path_position", "path_positionprevious", "path_speed", "path_scale", "path_orientation",
    "path_endaction", "timeline_index", "timeline_position", "timeline_speed", "timeline_running",
    "timeline_loop", "async_load*", "event_data*", "phy_rotation", "phy_position_x", "phy_position_y",
    "phy_angular_velocity", "phy_linear_velocity_x", "phy_linear_velocity_y", "phy_speed_x",
    "phy_speed_y", "phy_angular_damping", "phy_linear_damping", "phy_bullet", "phy_fixed_rotation",
    "phy_active", "phy_mass*", "phy_inertia*", "phy_com_x*", "phy_com_y*", "phy_speed*",
    "phy_dynamic*", "phy_kinematic*", "phy_sleeping*", "phy_position_xprevious*",
    "phy_position_yprevious*", "phy_collision_points*", "phy_collision_x*", "phy_collision_y*",
    "phy_col_normal_x*", "phy_col_normal_y*", "display_aa*", "delta_time*", "webgl_enabled*", "layer",
    "in_sequence*", "sequence_instance*", "drawn_by_sequence",
};

// These ids continue after the instance set: its 90 names take 0 to 89, so "argument_relative" is
// 90 and "argument0" is 92. Inserting, removing or moving a name in either table shifts every id
// behind it, so a new variable changes no existing id only at the very end of this one.
const char* const kGlobalSet[] = {
    "argument_relative*", "argument", "argument0", "argument1", "argument2", "argument3", "argument4",
    "argument5", "argument6", "argument7", "argument8", "argument9", "argument10", "argument11",
    "argument12", "argument13", "argument14", "argument15", "argument_count*", "debug_mode*",
    "pointer_invalid*", "pointer_null*", "undefined*", "NaN*", "infinity*", "room", "room_first*",
    "room_last*", "transition_kind", "transition_steps", "score", "lives", "health", "game_id*",
    "game_display_name*", "game_project_name*", "game_save_id*", "working_directory*",
    "temp_directory*", "program_directory*", "instance_count*", "instance_id*", "room_width",
    "room_height", "room_caption", "room_speed", "room_persistent", "background_color",
    "background_showcolor", "background_colour", "background_showcolour", "background_visible",
    "background_foreground", "background_index", "background_x", "background_y", "background_width*",
    "background_height*", "background_htiled", "background_vtiled", "background_xscale",
    "background_yscale", "background_hspeed", "background_vspeed", "background_blend",
    "background_alpha", "view_enabled", "view_current*", "view_visible", "view_xview", "view_yview",
    "view_wview", "view_hview", "view_xport", "view_yport", "view_wport", "view_hport", "view_angle",
    "view_hborder", "view_vborder", "view_hspeed", "view_vspeed", "view_object", "view_surface_id",
    "view_camera", "mouse_x*", "mouse_y*", "mouse_button", "mouse_lastbutton", "keyboard_key",
    "keyboard_lastkey", "keyboard_lastchar", "keyboard_string", "cursor_sprite", "show_score",
    "show_lives", "show_health", "caption_score", "caption_lives", "caption_health", "fps*",
    "fps_real*", "current_time*", "current_year*", "current_month*", "current_day*",
    "current_weekday*", "current_hour*", "current_minute*", "current_second*", "event_type*",
    "event_number*", "event_object*", "event_action*", "error_occurred", "error_last",
    "application_surface*", "font_texture_page_size", "audio_bus_main*", "os_type*", "os_device*",
    "os_version*", "os_browser*", "browser_width*", "browser_height*", "rollback_current_frame*",
    "rollback_confirmed_frame*", "rollback_event_id*", "rollback_event_param*",
    "rollback_game_running*", "rollback_api_server*",
};

// The instance names go first, because a position in the joined list is the id expected for that
// name.
std::vector<std::string> Expected() {
  std::vector<std::string> names(std::begin(kInstanceSet), std::end(kInstanceSet));
  names.insert(names.end(), std::begin(kGlobalSet), std::end(kGlobalSet));
  return names;
}

// Writes the live table in the notation of the expected lists, adding '*' where canSet is false:
// "id" becomes "id*" and "x" stays "x". One comparison of the vectors then covers names, order,
// access and count.
std::vector<std::string> Registered() {
  std::vector<std::string> names;
  for (int32_t i = 0; i < g_BuiltinVariableCount; ++i) {
    names.push_back(std::string(g_BuiltinVariables[i].name) + (g_BuiltinVariables[i].canSet ? "" : "*"));
  }
  return names;
}

// Adds no state of its own; the base SetUp has already registered the full set before each test
// runs.
class VariableSetTest : public VariableWorld {};

TEST_F(VariableSetTest, EveryVariableHasItsIdAndAccessInRegistrationOrder) {
  EXPECT_EQ(Registered(), Expected());
  // The boundary is the first id past the instance set, so it has to equal the length of that
  // table and be the id of the first global name.
  EXPECT_EQ(g_BuiltinInstanceBoundary, int32_t(std::size(kInstanceSet)));
  EXPECT_EQ(Variable_FindBuiltIn("x"), 0);
  EXPECT_EQ(Variable_FindBuiltIn("argument_relative"), g_BuiltinInstanceBoundary);
  for (int32_t i = 0; i < g_BuiltinVariableCount; ++i) {
    // Looking each name up again has to lead back to its own index. A name registered twice would
    // fail here, as one lookup cannot return both indices.
    EXPECT_EQ(Variable_FindBuiltIn(g_BuiltinVariables[i].name), i) << g_BuiltinVariables[i].name;
    // Read-only variables need a getter as well, so this holds for every entry, whatever its
    // canSet says.
    EXPECT_NE(g_BuiltinVariables[i].getter, nullptr) << g_BuiltinVariables[i].name;
  }
}

TEST_F(VariableSetTest, ARestartRegistersTheSameIds) {
  // The names are copied into strings, so this snapshot does not depend on the table that is
  // cleared next.
  const std::vector<std::string> first = Registered();
  Variable_ClearBuiltIns();
  // The second registration in this test, after the one in SetUp. Ids held from before a restart
  // keep their meaning only if it yields the same order.
  Variable_BuiltIn_Init();
  EXPECT_EQ(Registered(), first);
}

TEST_F(VariableSetTest, BothSpellingsOfTheBackgroundColourShareOneSetting) {
  // The two spellings are separate entries with separate ids. They stay in step because both
  // entries carry the same getter and setter, so there is one stored colour behind them.
  const int32_t color = Id("background_color"), colour = Id("background_colour");
  EXPECT_NE(color, colour);
  EXPECT_EQ(g_BuiltinVariables[color].getter, g_BuiltinVariables[colour].getter);
  EXPECT_EQ(g_BuiltinVariables[color].setter, g_BuiltinVariables[colour].setter);
  EXPECT_EQ(g_BuiltinVariables[Id("background_showcolor")].setter,
            g_BuiltinVariables[Id("background_showcolour")].setter);
  // Written under one spelling and read under the other, which checks the sharing by its effect as
  // well as by the function pointers.
  ASSERT_TRUE(Set("background_colour", 0x123456));
  EXPECT_EQ(Number("background_color"), 0x123456);
}

// A read-only variable is refused by the write path with its name.
TEST_F(VariableSetTest, WritingAReadOnlyVariableReportsItsName) {
  ErrorCapture errors;
  Value one = value_test::Number(1);
  // The names come from both tables: id and phy_mass are instance variables, the other three are
  // global.
  for (const char* name : {"id", "fps", "room_first", "argument_count", "phy_mass"}) {
    // Emptied for each name, so a refusal that reports nothing cannot pass on a message from an
    // earlier round.
    errors.Clear();
    // Calls Variable_SetOnObject directly because the fixture's Set goes to Variable_SetBuiltIn,
    // and the refusal under test is the one on this path.
    EXPECT_FALSE(Variable_SetOnObject(self_, Id(name), kNoIndex, &one.v)) << name;
    // The line break at the end is part of the reported message, so the comparison includes it.
    EXPECT_EQ(errors.Last(), std::string("unable to set built in variable ") + name + "\n");
  }
}

}  // namespace
