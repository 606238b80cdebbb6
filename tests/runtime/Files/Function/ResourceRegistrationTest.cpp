// The "Resource" group's registration: its 210 places family by family, the 66 that exist only
// with data files of the newer layout generation, the family whose module lands later (effects)
// left out, and the argument counts of the timeline, sequence and animation-curve rows.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Function/FunctionResource.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "support/BuiltinTestCall.h"

namespace {

// One expected row of the built-in table. The order test filters these rows by their two flags and
// compares the names left over with what registration really put in the table, once for each
// layout. Argument counts are not part of a row; a separate test holds them for the timeline,
// sequence and curve families.
struct Place {
  const char* name;
  // True for a name that may be registered only while LayoutGeneration2 is set. For example
  // sprite_set_speed is expected with the newer layout and must be unknown with the older one,
  // while sprite_exists is expected with both.
  bool newerLayoutOnly;
  // True takes a row out of the expected names under both layouts, though it still counts towards
  // the table's total and, if gated, towards the gated total.
  bool landsLater;
};

// The order of rows is part of the expectation, since ids are handed out in registration order and
// the comparison is made position by position. A built-in added to the group needs its row at the
// matching place here, and the two totals asserted in the order test have to move with it.
// Spelling variants such as room_set_background_color and room_set_background_colour are rows of
// their own, because each takes an id.
const Place kResourcePlaces[] = {
    // Sprite queries and operations.
    {"sprite_exists", false, false}, {"sprite_get_name", false, false},
    {"sprite_get_number", false, false}, {"sprite_get_width", false, false},
    {"sprite_get_height", false, false}, {"sprite_get_xoffset", false, false},
    {"sprite_get_yoffset", false, false}, {"sprite_get_bbox_mode", false, false},
    {"sprite_get_bbox_left", false, false}, {"sprite_get_bbox_right", false, false},
    {"sprite_get_bbox_top", false, false}, {"sprite_get_bbox_bottom", false, false},
    {"sprite_set_offset", false, false}, {"sprite_set_bbox_mode", false, false},
    {"sprite_set_bbox", false, false}, {"sprite_collision_mask", false, false},
    {"sprite_add", false, false}, {"sprite_replace", false, false},
    {"sprite_create_from_surface", false, false}, {"sprite_add_from_surface", false, false},
    {"sprite_delete", false, false}, {"sprite_duplicate", false, false},
    {"sprite_assign", false, false}, {"sprite_merge", false, false},
    {"sprite_set_alpha_from_sprite", false, false}, {"sprite_save", false, false},
    {"sprite_save_strip", false, false}, {"sprite_prefetch", false, false},
    {"sprite_prefetch_multi", false, false}, {"sprite_flush", false, false},
    {"sprite_flush_multi", false, false}, {"sprite_set_speed", true, false},
    {"sprite_get_speed_type", true, false}, {"sprite_get_speed", true, false},
    {"sprite_set_cache_size", false, false}, {"sprite_set_cache_size_ext", false, false},
    {"sprite_get_tpe", false, false},
    // Nine-slices.
    {"sprite_get_nineslice", false, false}, {"sprite_set_nineslice", false, false},
    {"sprite_nineslice_create", false, false},
    // Textures and texture groups.
    {"texture_debug_messages", true, false}, {"texture_flush", true, false},
    {"texture_is_ready", true, false}, {"texture_prefetch", true, false},
    {"texturegroup_get_textures", true, false}, {"texturegroup_get_sprites", true, false},
    {"texturegroup_get_fonts", true, false}, {"texturegroup_get_tilesets", true, false},
    {"texturegroup_get_status", true, false}, {"texturegroup_load", true, false},
    {"texturegroup_unload", true, false}, {"texturegroup_set_mode", true, false},
    // Fonts.
    {"font_exists", false, false}, {"font_get_name", false, false},
    {"font_get_fontname", false, false}, {"font_get_bold", false, false},
    {"font_get_italic", false, false}, {"font_get_first", false, false},
    {"font_get_last", false, false}, {"font_get_size", false, false},
    {"font_set_cache_size", false, false}, {"font_add", false, false},
    {"font_add_enable_aa", false, false}, {"font_add_get_enable_aa", false, false},
    {"font_add_sprite", false, false}, {"font_add_sprite_ext", false, false},
    {"font_replace_sprite", false, false}, {"font_replace_sprite_ext", false, false},
    {"font_delete", false, false},
    // Scripts.
    {"script_exists", false, false}, {"script_get_name", false, false},
    {"script_execute", false, false}, {"script_execute_ext", false, false},
    // Paths.
    {"path_exists", false, false}, {"path_get_name", false, false},
    {"path_get_length", false, false}, {"path_get_kind", false, false},
    {"path_get_closed", false, false}, {"path_get_precision", false, false},
    {"path_get_number", false, false}, {"path_get_point_x", false, false},
    {"path_get_point_y", false, false}, {"path_get_point_speed", false, false},
    {"path_get_x", false, false}, {"path_get_y", false, false}, {"path_get_speed", false, false},
    {"path_set_kind", false, false}, {"path_set_closed", false, false},
    {"path_set_precision", false, false}, {"path_add", false, false},
    {"path_duplicate", false, false}, {"path_assign", false, false}, {"path_append", false, false},
    {"path_delete", false, false}, {"path_add_point", false, false},
    {"path_insert_point", false, false}, {"path_change_point", false, false},
    {"path_delete_point", false, false}, {"path_clear_points", false, false},
    {"path_reverse", false, false}, {"path_mirror", false, false}, {"path_flip", false, false},
    {"path_rotate", false, false}, {"path_rescale", false, false}, {"path_shift", false, false},
    // Timelines (their module lands later).
    {"timeline_add", false, false}, {"timeline_delete", false, false},
    {"timeline_exists", false, false}, {"timeline_get_name", false, false},
    {"timeline_clear", false, false}, {"timeline_size", false, false},
    {"timeline_max_moment", false, false}, {"timeline_moment_add", false, false},
    {"timeline_moment_add_script", false, false}, {"timeline_moment_clear", false, false},
    // Objects.
    {"object_exists", false, false}, {"object_get_name", false, false},
    {"object_get_sprite", false, false}, {"object_get_solid", false, false},
    {"object_get_visible", false, false}, {"object_get_persistent", false, false},
    {"object_get_mask", false, false}, {"object_get_parent", false, false},
    {"object_get_physics", false, false}, {"object_is_ancestor", false, false},
    {"object_set_sprite", false, false}, {"object_set_solid", false, false},
    {"object_set_visible", false, false}, {"object_set_persistent", false, false},
    {"object_set_mask", false, false}, {"object_set_parent", false, false},
    {"object_add", false, false}, {"object_delete", false, false},
    {"object_event_clear", false, false}, {"object_event_add", false, false},
    // Rooms.
    {"room_exists", false, false}, {"room_get_name", false, false},
    {"room_set_width", false, false}, {"room_set_height", false, false},
    {"room_set_caption", false, false}, {"room_set_persistent", false, false},
    {"room_set_background_color", false, false}, {"room_set_background_colour", false, false},
    {"room_set_viewport", true, false}, {"room_get_viewport", true, false},
    {"room_set_view_enabled", false, false}, {"room_get_camera", true, false},
    {"room_set_camera", true, false}, {"room_add", false, false}, {"room_duplicate", false, false},
    {"room_assign", false, false}, {"room_instance_add", false, false},
    {"room_instance_clear", false, false},
    // Asset lookup.
    {"asset_get_index", false, false}, {"asset_get_type", false, false},
    // Sequences.
    {"sequence_create", true, false}, {"sequence_destroy", true, false},
    {"sequence_exists", true, false}, {"sequence_get", true, false},
    {"sequence_get_name", true, false}, {"sequence_name", true, false},
    {"sequence_get_fps", true, false}, {"sequence_fps", true, false},
    {"sequence_get_length", true, false}, {"sequence_length", true, false},
    {"sequence_get_loopmode", true, false}, {"sequence_loopmode", true, false},
    {"sequence_get_objects", true, false}, {"sequence_get_tracks", true, false},
    {"sequence_instance_override_object", true, false}, {"sequence_track_new", true, false},
    {"sequence_keyframe_new", true, false}, {"sequence_keyframedata_new", true, false},
    {"sequence_track_get_name", true, false}, {"sequence_track_get_type", true, false},
    {"sequence_track_get_numkeyframes", true, false}, {"sequence_track_get_tracks", true, false},
    {"sequence_track_get_animcurves", true, false}, {"sequence_track_get_keyframe", true, false},
    // Animation curves.
    {"animcurve_create", true, false}, {"animcurve_destroy", true, false},
    {"animcurve_exists", true, false}, {"animcurve_get", true, false},
    {"animcurve_get_channel", true, false}, {"animcurve_get_channel_index", true, false},
    {"animcurve_channel_new", true, false}, {"animcurve_point_new", true, false},
    {"animcurve_channel_evaluate", true, false},
    // Effects and layer effects.
    {"fx_create", true, false}, {"fx_get_name", true, false}, {"fx_get_parameter", true, false},
    {"fx_get_parameter_names", true, false}, {"fx_get_parameters", true, false},
    {"fx_get_single_layer", true, false}, {"fx_set_parameter", true, false},
    {"fx_set_parameters", true, false}, {"fx_set_single_layer", true, false},
    {"layer_set_fx", true, false}, {"layer_get_fx", true, false}, {"layer_clear_fx", true, false},
    {"layer_enable_fx", true, false}, {"layer_fx_is_enabled", true, false},
    // Tags.
    {"asset_add_tags", false, false}, {"asset_remove_tags", false, false},
    {"asset_has_tags", false, false}, {"asset_has_any_tag", false, false},
    {"asset_get_tags", false, false}, {"asset_clear_tags", false, false},
    {"tag_get_assets", false, false}, {"tag_get_asset_ids", false, false},
};

// Reads the whole table back as names in id order. Ids run from 0 to the count less one without
// gaps, so the position in the answer is the id itself. Only built-ins registered since the last
// Function_FreeAll appear.
std::vector<std::string> Registered() {
  std::vector<std::string> names;
  for (int32_t id = 0; id < Function_BuiltinCount(); ++id) {
    const char* name = nullptr;
    // Null tells the lookup that the handler and the argument count are not wanted.
    Function_GetEntry(id, &name, nullptr, nullptr);
    // The name is copied into a string of its own, so the list does not depend on the table
    // staying filled.
    names.push_back(name);
  }
  return names;
}

// Checks the expected table against its own totals first, then registers under each layout and
// compares the complete list of names. The second half moves from the newer layout to the older
// one, to show that a gated name goes away again after a fresh registration.
TEST(ResourceRegistrationTest, RegistersThePlacesInOrderWithTheGatedOnesOnlyForNewerFiles) {
  // Guards the table above, not the engine: a row lost or doubled while editing stops the test
  // here with a clear count instead of a long list difference.
  ASSERT_EQ(sizeof(kResourcePlaces) / sizeof(kResourcePlaces[0]), 210u);
  int32_t gated = 0;
  for (const Place& p : kResourcePlaces) gated += p.newerLayoutOnly ? 1 : 0;
  // Catches a wrong layout flag in a row, which would otherwise shift the expected lists without a
  // hint as to why.
  ASSERT_EQ(gated, 66);
  // The older layout should leave 210 less 66, so 144 names, and the newer one all 210.
  for (const bool newer : {false, true}) {
    // Adds the layout to any failure inside this pass; without it the two passes would report
    // alike.
    SCOPED_TRACE(newer ? "newer layout" : "older layout");
    // The flag comes first because registration reads it while it adds names; setting it
    // afterwards would change nothing in the table.
    LayoutGeneration2 = newer;
    // Emptying the table makes ids start at 0 again. Without this the second pass would add to the
    // first, and Registered would answer both lists joined.
    Function_FreeAll();
    ResourceBuiltins_Register();
    std::vector<std::string> expected;
    for (const Place& p : kResourcePlaces) {
      // With the older layout a gated row such as fx_create fails the second half and is dropped,
      // while path_add passes under both. Skipped rows leave no hole: the names after them simply
      // move up to lower ids.
      if (!p.landsLater && (newer || !p.newerLayoutOnly)) expected.push_back(p.name);
    }
    // Comparing whole vectors checks names, order and length together, so an extra built-in
    // registered at the end fails as surely as a missing one.
    EXPECT_EQ(Registered(), expected);
  }
  int32_t id = -1;
  // The last pass of the loop ran with the newer layout, so its table is still in place and the
  // gated name is found.
  EXPECT_TRUE(Function_FindByName("room_set_camera", &id));
  LayoutGeneration2 = false;
  Function_FreeAll();
  ResourceBuiltins_Register();
  EXPECT_FALSE(Function_FindByName("room_set_camera", &id)) << "unknown with an older file";
  // Leaves an empty table and the flag at false, so nothing registered here reaches a later test.
  Function_FreeAll();
}

// The count is stored with each built-in at registration, so it can be read back without calling
// anything. A wrong count would let a script call pass with too few or too many arguments.
TEST(ResourceRegistrationTest, TimelineSequenceAndCurveRowsTakeTheirArgumentCounts) {
  // A reader takes the sequence alone and its setter takes the value as well: sequence_get_name
  // has 1 and sequence_name has 2. The makers with no input, such as sequence_create and
  // animcurve_channel_new, have 0, while sequence_track_new needs its type and has 1.
  const std::pair<const char*, int32_t> counts[] = {
      {"timeline_add", 0}, {"timeline_delete", 1}, {"timeline_exists", 1}, {"timeline_get_name", 1},
      {"timeline_clear", 1}, {"timeline_size", 1}, {"timeline_max_moment", 1}, {"timeline_moment_add", 3},
      {"timeline_moment_add_script", 3}, {"timeline_moment_clear", 2},
      {"sequence_create", 0}, {"sequence_destroy", 1}, {"sequence_exists", 1}, {"sequence_get", 1},
      {"sequence_get_name", 1}, {"sequence_name", 2}, {"sequence_get_fps", 1}, {"sequence_fps", 2},
      {"sequence_get_length", 1}, {"sequence_length", 2}, {"sequence_get_loopmode", 1}, {"sequence_loopmode", 2},
      {"sequence_get_objects", 1}, {"sequence_get_tracks", 1}, {"sequence_instance_override_object", 3},
      {"sequence_track_new", 1}, {"sequence_keyframe_new", 1}, {"sequence_keyframedata_new", 1},
      {"sequence_track_get_name", 1}, {"sequence_track_get_type", 1}, {"sequence_track_get_numkeyframes", 1},
      {"sequence_track_get_tracks", 1}, {"sequence_track_get_animcurves", 1}, {"sequence_track_get_keyframe", 2},
      {"animcurve_create", 0}, {"animcurve_destroy", 1}, {"animcurve_exists", 1}, {"animcurve_get", 1},
      {"animcurve_get_channel", 2}, {"animcurve_get_channel_index", 2}, {"animcurve_channel_new", 0},
      {"animcurve_point_new", 0}, {"animcurve_channel_evaluate", 2},
  };
  // The timeline rows exist with either layout, but the sequence and curve rows need the newer
  // one; with the flag off their lookup would fail.
  LayoutGeneration2 = true;
  Function_FreeAll();
  ResourceBuiltins_Register();
  for (const auto& [name, count] : counts) {
    int32_t id = -1;
    // Stops the test when a name is unknown, since the entry would otherwise be read with an id of
    // -1.
    ASSERT_TRUE(Function_FindByName(name, &id)) << name;
    // Starts at a value no row expects, so a lookup that left the count unwritten could not pass
    // by chance, as it might for a row of 0.
    int32_t argc = -9;
    Function_GetEntry(id, nullptr, nullptr, &argc);
    EXPECT_EQ(argc, count) << name;
  }
  LayoutGeneration2 = false;
  Function_FreeAll();
}

// Shows that four names share one handler by comparing function pointers, then calls each to see
// that the shared handler answers 0. None of the four is gated by the layout, so the test does not
// set the flag.
TEST(ResourceRegistrationTest, CacheSizeAndPageEntryNamesOnlyAnswerZero) {
  Function_FreeAll();
  ResourceBuiltins_Register();
  const char* names[] = {"sprite_set_cache_size", "sprite_set_cache_size_ext", "font_set_cache_size",
                         "sprite_get_tpe"};
  // Filled by the first name and then held as the reference for the other three. The first
  // comparison is therefore with itself; the later ones carry the check.
  BuiltinFunctionHandler first = nullptr;
  for (const char* name : names) {
    int32_t id = -1;
    ASSERT_TRUE(Function_FindByName(name, &id)) << name;
    BuiltinFunctionHandler handler = nullptr;
    Function_GetEntry(id, nullptr, &handler, nullptr);
    if (first == nullptr) first = handler;
    EXPECT_EQ(handler, first) << name;
    // Two numbers are passed to each name although the names differ in meaning, since the shared
    // handler answers 0 whatever it is given here. Plain numbers hold no reference, so the call
    // without release is enough.
    EXPECT_EQ(builtin_test::Call(name, {builtin_test::Number(0), builtin_test::Number(4)}), 0) << name;
  }
  Function_FreeAll();
}

}  // namespace
