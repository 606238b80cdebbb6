// The "Graphic" group's registration: its 266 rows in order with their argument counts (the
// skeleton rows stay out until skeletal sprites exist), shared handlers of the aliases, the
// return-0 and empty rows, and the fast paths against the registered handlers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Function/FunctionGraphics.h"
#include "support/BuiltinTestCall.h"

namespace {

// One expected registration. A row has no id of its own: its position in the table below is the id
// the registry must give it, so inserting or moving a row shifts the expected id of every later
// one.
struct Row {
  const char* name;
  int32_t argc;
};

// The group's order as the design gives it.
const Row kGraphicRows[] = {
    {"display_get_width", 0}, {"display_get_height", 0}, {"display_get_frequency", 0},
    {"display_get_orientation", 0}, {"display_reset", 2}, {"display_mouse_get_x", 0},
    {"display_mouse_get_y", 0}, {"display_mouse_set", 2}, {"draw_enable_drawevent", 1},
    {"display_set_windows_alternate_sync", 1}, {"display_set_ui_visibility", 1},
    {"display_set_timing_method", 1}, {"display_get_timing_method", 0},
    {"display_set_sleep_margin", 1}, {"display_get_sleep_margin", 0}, {"window_set_visible", 1},
    {"window_get_visible", 0}, {"window_set_fullscreen", 1}, {"window_get_fullscreen", 0},
    {"window_set_showborder", 1}, {"window_get_showborder", 0}, {"window_set_showicons", 1},
    {"window_get_showicons", 0}, {"window_set_stayontop", 1}, {"window_get_stayontop", 0},
    {"window_set_sizeable", 1}, {"window_get_sizeable", 0}, {"window_set_caption", 1},
    {"window_get_caption", 0}, {"window_set_cursor", 1}, {"window_get_cursor", 0},
    {"window_set_color", 1}, {"window_set_colour", 1}, {"window_get_color", 0},
    {"window_get_colour", 0}, {"window_set_min_width", 1}, {"window_set_max_width", 1},
    {"window_set_min_height", 1}, {"window_set_max_height", 1}, {"window_set_position", 2},
    {"window_set_size", 2}, {"window_set_rectangle", 4}, {"window_center", 0},
    {"window_default", 0}, {"window_get_x", 0}, {"window_get_y", 0}, {"window_get_width", 0},
    {"window_get_height", 0}, {"window_get_visible_rects", 4}, {"window_mouse_get_x", 0},
    {"window_mouse_get_y", 0}, {"window_mouse_set", 2}, {"window_view_mouse_get_x", 1},
    {"window_view_mouse_get_y", 1}, {"window_view_mouse_set", 3}, {"window_views_mouse_get_x", 0},
    {"window_views_mouse_get_y", 0}, {"window_views_mouse_set", 2}, {"screen_save", 1},
    {"screen_save_part", 5}, {"draw_getpixel", 2}, {"draw_getpixel_ext", 2}, {"draw_set_color", 1},
    {"draw_set_colour", 1}, {"draw_set_alpha", 1}, {"draw_get_color", 0}, {"draw_get_colour", 0},
    {"draw_get_alpha", 0}, {"make_color_rgb", 3}, {"make_colour_rgb", 3}, {"make_color_hsv", 3},
    {"make_colour_hsv", 3}, {"color_get_red", 1}, {"colour_get_red", 1}, {"color_get_green", 1},
    {"colour_get_green", 1}, {"color_get_blue", 1}, {"colour_get_blue", 1}, {"color_get_hue", 1},
    {"colour_get_hue", 1}, {"color_get_saturation", 1}, {"colour_get_saturation", 1},
    {"color_get_value", 1}, {"colour_get_value", 1}, {"merge_color", 3}, {"merge_colour", 3},
    {"draw_clear", 1}, {"draw_clear_alpha", 2}, {"draw_point", 2}, {"draw_line", 4},
    {"draw_line_width", 5}, {"draw_rectangle", 5}, {"draw_roundrect", 5}, {"draw_roundrect_ext", 7},
    {"draw_triangle", 7}, {"draw_circle", 4}, {"draw_ellipse", 5}, {"draw_arrow", 5},
    {"draw_button", 5}, {"draw_healthbar", 11}, {"draw_path", 4}, {"draw_point_color", 3},
    {"draw_point_colour", 3}, {"draw_line_color", 6}, {"draw_line_colour", 6},
    {"draw_line_width_color", 7}, {"draw_line_width_colour", 7}, {"draw_rectangle_color", 9},
    {"draw_rectangle_colour", 9}, {"draw_roundrect_color", 7}, {"draw_roundrect_colour", 7},
    {"draw_roundrect_color_ext", 9}, {"draw_roundrect_colour_ext", 9}, {"draw_triangle_color", 10},
    {"draw_triangle_colour", 10}, {"draw_circle_color", 6}, {"draw_circle_colour", 6},
    {"draw_ellipse_color", 7}, {"draw_ellipse_colour", 7}, {"draw_get_circle_precision", 0},
    {"draw_set_circle_precision", 1}, {"draw_primitive_begin", 1},
    {"draw_primitive_begin_texture", 2}, {"draw_primitive_end", 0}, {"draw_vertex", 2},
    {"draw_vertex_color", 4}, {"draw_vertex_colour", 4}, {"draw_vertex_texture", 4},
    {"draw_vertex_texture_color", 6}, {"draw_vertex_texture_colour", 6}, {"sprite_get_uvs", 2},
    {"font_get_uvs", 2}, {"font_get_info", 1}, {"font_cache_glyph", 2}, {"sprite_get_texture", 2},
    {"sprite_get_info", 1}, {"font_get_texture", 1}, {"font_enable_sdf", 2},
    {"font_get_sdf_enabled", 1}, {"texture_get_width", 1}, {"texture_get_height", 1},
    {"texture_preload", 1}, {"texture_set_priority", 2}, {"texture_global_scale", 1},
    {"texture_get_uvs", 1}, {"draw_get_font", 0}, {"draw_set_font", 1}, {"draw_get_halign", 0},
    {"draw_set_halign", 1}, {"draw_get_valign", 0}, {"draw_set_valign", 1}, {"string_width", 1},
    {"string_height", 1}, {"string_width_ext", 3}, {"string_height_ext", 3}, {"draw_text", 3},
    {"draw_text_ext", 5}, {"draw_text_transformed", 6}, {"draw_text_ext_transformed", 8},
    {"draw_text_color", 8}, {"draw_text_colour", 8}, {"draw_text_transformed_color", 11},
    {"draw_text_transformed_colour", 11}, {"draw_text_ext_color", 10}, {"draw_text_ext_colour", 10},
    {"draw_text_ext_transformed_color", 13}, {"draw_text_ext_transformed_colour", 13},
    {"draw_self", 0}, {"draw_sprite", 4}, {"draw_sprite_ext", 9}, {"draw_sprite_pos", 11},
    {"draw_sprite_stretched", 6}, {"draw_sprite_stretched_ext", 8}, {"draw_sprite_part", 8},
    {"draw_sprite_part_ext", 12}, {"draw_sprite_general", 16}, {"draw_sprite_tiled", 4},
    {"draw_sprite_tiled_ext", 8}, {"shader_enable_corner_id", 1}, {"surface_create", 2},
    {"surface_create_ext", 3}, {"surface_resize", 3}, {"surface_free", 1}, {"surface_exists", 1},
    {"surface_get_width", 1}, {"surface_get_height", 1}, {"surface_get_texture", 1},
    {"surface_get_target", 0}, {"surface_set_target", 1}, {"surface_get_target_ext", 1},
    {"surface_set_target_ext", 2}, {"surface_reset_target", 0}, {"surface_depth_disable", 1},
    {"surface_get_depth_disable", 0}, {"draw_surface", 3}, {"draw_surface_ext", 8},
    {"draw_surface_stretched", 5}, {"draw_surface_stretched_ext", 7}, {"draw_surface_part", 7},
    {"draw_surface_part_ext", 11}, {"draw_surface_general", 15}, {"draw_surface_tiled", 3},
    {"draw_surface_tiled_ext", 7}, {"surface_save", 2}, {"surface_save_part", 6},
    {"surface_getpixel", 3}, {"surface_getpixel_ext", 3}, {"surface_copy", 4},
    {"surface_copy_part", 8}, {"skeleton_animation_set", 1}, {"skeleton_animation_get", 0},
    {"skeleton_animation_mix", 3}, {"skeleton_animation_set_ext", 2},
    {"skeleton_animation_get_ext", 1}, {"skeleton_animation_get_duration", 1},
    {"skeleton_animation_get_frames", 1}, {"skeleton_animation_clear", 1}, {"skeleton_skin_set", 2},
    {"skeleton_skin_get", 2}, {"skeleton_skin_create", 2}, {"skeleton_attachment_set", 2},
    {"skeleton_attachment_get", 2}, {"skeleton_attachment_create", 8},
    {"skeleton_attachment_create_colour", 10}, {"skeleton_attachment_create_color", 10},
    {"skeleton_attachment_replace", 8}, {"skeleton_attachment_replace_colour", 10},
    {"skeleton_attachment_replace_color", 10}, {"skeleton_attachment_destroy", 1},
    {"skeleton_attachment_exists", 1}, {"skeleton_collision_draw_set", 1},
    {"skeleton_bone_data_get", 2}, {"skeleton_bone_data_set", 2}, {"skeleton_bone_state_get", 2},
    {"skeleton_bone_state_set", 2}, {"draw_skeleton", 11}, {"draw_skeleton_time", 11},
    {"draw_skeleton_instance", 11}, {"draw_skeleton_collision", 9},
    {"draw_enable_skeleton_blendmodes", 1}, {"draw_get_enable_skeleton_blendmodes", 0},
    {"skeleton_animation_list", 2}, {"skeleton_skin_list", 2}, {"skeleton_bone_list", 2},
    {"skeleton_slot_list", 2}, {"skeleton_slot_data", 2}, {"skeleton_slot_data_instance", 1},
    {"skeleton_slot_colour_set", 3}, {"skeleton_slot_color_set", 3},
    {"skeleton_slot_colour_get", 1}, {"skeleton_slot_color_get", 1}, {"skeleton_slot_alpha_get", 1},
    {"skeleton_animation_get_frame", 1}, {"skeleton_animation_set_frame", 2},
    {"skeleton_animation_is_looping", 1}, {"skeleton_animation_is_finished", 1},
    {"skeleton_animation_get_position", 1}, {"skeleton_animation_set_position", 2},
    {"skeleton_animation_get_event_frames", 2}, {"skeleton_get_minmax", 0},
    {"skeleton_get_num_bounds", 0}, {"skeleton_get_bounds", 1}, {"skeleton_find_slot", 3},
    {"draw_enable_swf_aa", 1}, {"draw_set_swf_aa_level", 1}, {"draw_get_swf_aa_level", 0},
};

// Finds a handler by way of the registry's id for the name. An unregistered name gives null, so
// two missing names would compare equal, and callers that compare handlers need to rule out null
// first.
BuiltinFunctionHandler HandlerOf(const char* name) {
  int32_t id = -1;
  if (!Function_FindByName(name, &id)) return nullptr;
  BuiltinFunctionHandler handler = nullptr;
  // The null arguments stand for the name and the argument count, which are not wanted here. The
  // order test below uses the same call the other way round and leaves out the handler.
  Function_GetEntry(id, nullptr, &handler, nullptr);
  return handler;
}

// The registry is global, so it is emptied before and after each test. The graphics group must be
// alone in it: built-ins left by another fixture would raise the total count and push the ids away
// from the table's positions.
class GraphicsRegistrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Function_FreeAll();
    // Registration order decides the ids, which is why this is the only group registered after the
    // registry has been emptied.
    Graphics_RegisterBuiltins();
  }
  void TearDown() override { Function_FreeAll(); }
};

// Checks the table's own length, then the registry's count, and then walks the ids one by one.
// Adding, removing or moving a built-in in the group therefore needs the same change in the table,
// and a new total when the number of rows changes.
TEST_F(GraphicsRegistrationTest, RegistersTheRowsInTheGroupOrderWithTheirCounts) {
  // The table is checked against a literal first, so a row dropped from both the table and the
  // registration is still noticed, although the two would agree with each other.
  ASSERT_EQ(sizeof(kGraphicRows) / sizeof(kGraphicRows[0]), 266u);
  const std::vector<Row> expected(std::begin(kGraphicRows), std::end(kGraphicRows));
  // This has to be an assertion that stops the test: the loop runs up to the registry's count and
  // indexes the expected rows with it, so a larger registry would read past the end of the vector.
  ASSERT_EQ(Function_BuiltinCount(), int32_t(expected.size()));
  // The id doubles as the row index. Id 0 has to be display_get_width with 0 arguments, and id 4
  // has to be display_reset with 2.
  for (int32_t id = 0; id < Function_BuiltinCount(); ++id) {
    const char* name = nullptr;
    // No row has a count of -2, so an entry whose count is never filled in fails the comparison
    // instead of matching by chance.
    int32_t argc = -2;
    Function_GetEntry(id, &name, nullptr, &argc);
    // Compares the characters, not the pointers, since the registry's string and the table's
    // literal need not be the same object. A null name counts as different and does not crash the
    // check.
    EXPECT_STREQ(name, expected[size_t(id)].name) << id;
    EXPECT_EQ(argc, expected[size_t(id)].argc) << name;
  }
}

// Both spellings are separate rows with their own ids, so nothing in the order test would show
// that they had drifted apart. Comparing the handler pointers proves that a change to one spelling
// reaches the other.
TEST_F(GraphicsRegistrationTest, AliasesShareOneHandler) {
  const char* pairs[][2] = {
      {"window_set_color", "window_set_colour"}, {"window_get_color", "window_get_colour"},
      {"draw_set_color", "draw_set_colour"}, {"draw_get_color", "draw_get_colour"},
      {"make_color_rgb", "make_colour_rgb"}, {"make_color_hsv", "make_colour_hsv"},
      {"color_get_red", "colour_get_red"}, {"color_get_green", "colour_get_green"},
      {"color_get_blue", "colour_get_blue"}, {"color_get_hue", "colour_get_hue"},
      {"color_get_saturation", "colour_get_saturation"}, {"color_get_value", "colour_get_value"},
      {"merge_color", "merge_colour"}, {"draw_point_color", "draw_point_colour"},
      {"draw_line_color", "draw_line_colour"}, {"draw_line_width_color", "draw_line_width_colour"},
      {"draw_rectangle_color", "draw_rectangle_colour"}, {"draw_roundrect_color", "draw_roundrect_colour"},
      {"draw_roundrect_color_ext", "draw_roundrect_colour_ext"},
      {"draw_triangle_color", "draw_triangle_colour"}, {"draw_circle_color", "draw_circle_colour"},
      {"draw_ellipse_color", "draw_ellipse_colour"}, {"draw_vertex_color", "draw_vertex_colour"},
      {"draw_vertex_texture_color", "draw_vertex_texture_colour"}, {"draw_text_color", "draw_text_colour"},
      {"draw_text_transformed_color", "draw_text_transformed_colour"},
      {"draw_text_ext_color", "draw_text_ext_colour"},
      {"draw_text_ext_transformed_color", "draw_text_ext_transformed_colour"},
  };
  for (const auto& pair : pairs) {
    // Two unregistered names would both give null and pass as equal, so the first is required to
    // exist. The assertion ends the test at the first missing name, and later pairs are then not
    // checked.
    ASSERT_NE(HandlerOf(pair[0]), nullptr) << pair[0];
    // The first handler is known to be non-null here, so an unregistered second spelling fails
    // this line as well.
    EXPECT_EQ(HandlerOf(pair[0]), HandlerOf(pair[1])) << pair[0];
  }
}

// Covers two groups of rows that do no work but differ in what a script gets back: the number 0
// from one, undefined from the other. Each name is compared with the first of its list and then
// called to confirm the answer.
TEST_F(GraphicsRegistrationTest, TheReturnZeroAndEmptyRowsShareTheirHandlers) {
  // The group is defined by its answer and not by its names, since it mixes two setters with four
  // getters. A built-in that is given a handler of its own has to leave this list.
  const char* zero[] = {"display_set_windows_alternate_sync", "display_set_ui_visibility", "window_get_showborder",
                        "window_get_showicons", "window_get_stayontop", "window_get_sizeable"};
  // These rows are registered with between 0 and 3 arguments (window_default has 0,
  // window_view_mouse_set has 3), so the handler they share cannot depend on a fixed count.
  const char* empty[] = {"window_set_visible", "window_set_showborder", "window_set_showicons",
                         "window_set_stayontop", "window_set_sizeable", "window_default",
                         "window_view_mouse_set", "window_views_mouse_set"};
  for (const char* name : zero) {
    EXPECT_EQ(HandlerOf(name), HandlerOf(zero[0])) << name;
    // The same single argument goes to rows registered with one argument and to rows registered
    // with none. The answer has to be 0 for both.
    EXPECT_EQ(builtin_test::Call(name, {builtin_test::Number(1)}), 0) << name;
  }
  for (const char* name : empty) {
    EXPECT_EQ(HandlerOf(name), HandlerOf(empty[0])) << name;
    // The whole value is kept here because the check is on its kind: a plain number could not tell
    // undefined from a real result.
    RValue result = builtin_test::CallValue(name, {builtin_test::Number(1), builtin_test::Number(2)});
    EXPECT_EQ(RValue_Kind(&result), uint32_t(KIND_UNDEFINED)) << name;
  }
  // Keeps the two groups from being merged into one handler, which would change what scripts
  // receive. It also fails if neither name is registered, as two nulls are equal.
  EXPECT_NE(HandlerOf(zero[0]), HandlerOf(empty[0]));
}

// Runs the same inputs through the registered built-ins and through the C++ functions that can be
// called directly, so that a change to one path without the other shows up.
TEST_F(GraphicsRegistrationTest, ColourRowsAndFastPathsAgree) {
  // 300 is 0x12C. Its low byte 0x2C stays in red and the remaining 0x100 sets the lowest bit of
  // green, so the colour as a whole is still 300.
  EXPECT_EQ(builtin_test::Call("make_colour_rgb", {builtin_test::Number(300), builtin_test::Number(0),
                                                   builtin_test::Number(0)}),
            300) << "no clamping: red spills into green";
  EXPECT_EQ(Colour_MakeRGB(300, 0, 0), 300);
  // Three different components show the byte order: 1 + 2 * 256 + 3 * 65536 is 0x030201, with red
  // lowest and blue highest.
  EXPECT_EQ(Colour_MakeRGB(1, 2, 3), 0x030201);
  // Each byte is different, so a getter that picked the wrong one could not pass: red is 0x56,
  // green 0x34 and blue 0x12.
  const int32_t colour = 0x123456;
  EXPECT_EQ(Colour_GetRed(colour), 0x56);
  EXPECT_EQ(Colour_GetGreen(colour), 0x34);
  EXPECT_EQ(Colour_GetBlue(colour), 0x12);
  // The colour reaches the built-in as a double. 0x123456 is 1193046, which a double holds
  // exactly, so no bits are lost before blue is taken out.
  EXPECT_EQ(builtin_test::Call("colour_get_blue", {builtin_test::Number(colour)}), 0x12);
}

}  // namespace
