// The layer built-ins as the whole program registers them: every name once, one after another
// in the fixed order with its argument count, the two names of one background handler, and the
// tileset queries at their places inside the run.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/RegistryTestSupport.h"

namespace {

// Holds the registry to a fixed table: after a reset and one full registration, the table's names
// must sit on consecutive ids, counted from wherever layer_get_id landed. IdsOf scans the registry
// for a name, and the test compares the id it finds with the first id plus the name's row in the
// table, then compares the argument counts. Two further checks build on that result, one by place
// in the run and one by handler. The registry is shared state, so the test resets it before
// registering and again at the end.
struct Expected {
  // Spelled exactly as registered: IdsOf compares characters, so a different case or underscore
  // counts as a missing name.
  const char* name;
  // Must equal the count the registry holds for the name. The table runs from 0, as for
  // layer_get_all, up to 8 for layer_tile_create.
  int32_t argc;
};

// The order that fixes the ids the compiled game calls these built-ins by.
constexpr Expected kLayerNames[] = {
    {"layer_get_id", 1}, {"layer_get_id_at_depth", 1}, {"layer_get_depth", 1}, {"layer_create", 2},
    {"layer_destroy", 1}, {"layer_destroy_instances", 1}, {"layer_add_instance", 2},
    {"layer_has_instance", 2}, {"layer_set_visible", 2}, {"layer_get_visible", 1}, {"layer_exists", 1},
    {"layer_x", 2}, {"layer_y", 2}, {"layer_get_x", 1}, {"layer_get_y", 1}, {"layer_hspeed", 2},
    {"layer_vspeed", 2}, {"layer_get_hspeed", 1}, {"layer_get_vspeed", 1}, {"layer_script_begin", 2},
    {"layer_script_end", 2}, {"layer_shader", 2}, {"layer_get_script_begin", 1}, {"layer_get_script_end", 1},
    {"layer_get_shader", 1}, {"layer_set_target_room", 1}, {"layer_get_target_room", 0},
    {"layer_reset_target_room", 0}, {"layer_get_all", 0}, {"layer_get_all_elements", 1},
    {"layer_get_name", 1}, {"layer_depth", 2}, {"layer_get_element_layer", 1}, {"layer_get_element_type", 1},
    {"layer_element_move", 2}, {"layer_force_draw_depth", 2}, {"layer_is_draw_depth_forced", 0},
    {"layer_get_forced_depth", 0}, {"layer_background_get_id", 1}, {"layer_background_exists", 2},
    {"layer_background_create", 2}, {"layer_background_destroy", 1}, {"layer_background_visible", 2},
    {"layer_background_htiled", 2}, {"layer_background_vtiled", 2}, {"layer_background_xscale", 2},
    {"layer_background_yscale", 2}, {"layer_background_stretch", 2}, {"layer_background_blend", 2},
    {"layer_background_alpha", 2}, {"layer_background_index", 2}, {"layer_background_speed", 2},
    {"layer_background_sprite", 2}, {"layer_background_change", 2}, {"layer_background_get_visible", 1},
    {"layer_background_get_sprite", 1}, {"layer_background_get_htiled", 1},
    {"layer_background_get_vtiled", 1}, {"layer_background_get_xscale", 1},
    {"layer_background_get_yscale", 1}, {"layer_background_get_stretch", 1},
    {"layer_background_get_blend", 1}, {"layer_background_get_alpha", 1}, {"layer_background_get_index", 1},
    {"layer_background_get_speed", 1}, {"layer_sprite_get_id", 2}, {"layer_sprite_exists", 2},
    {"layer_sprite_create", 4}, {"layer_sprite_destroy", 1}, {"layer_sprite_change", 2},
    {"layer_sprite_index", 2}, {"layer_sprite_speed", 2}, {"layer_sprite_xscale", 2},
    {"layer_sprite_yscale", 2}, {"layer_sprite_angle", 2}, {"layer_sprite_blend", 2},
    {"layer_sprite_alpha", 2}, {"layer_sprite_x", 2}, {"layer_sprite_y", 2}, {"layer_sprite_get_sprite", 1},
    {"layer_sprite_get_index", 1}, {"layer_sprite_get_speed", 1}, {"layer_sprite_get_xscale", 1},
    {"layer_sprite_get_yscale", 1}, {"layer_sprite_get_angle", 1}, {"layer_sprite_get_blend", 1},
    {"layer_sprite_get_alpha", 1}, {"layer_sprite_get_x", 1}, {"layer_sprite_get_y", 1},
    {"instance_activate_layer", 1}, {"instance_deactivate_layer", 1}, {"layer_tilemap_get_id", 1},
    {"layer_tilemap_exists", 2}, {"layer_tilemap_create", 6}, {"layer_tilemap_destroy", 1},
    {"tilemap_tileset", 2}, {"tilemap_x", 2}, {"tilemap_y", 2}, {"tilemap_set", 4},
    {"tilemap_set_at_pixel", 4}, {"tileset_get_texture", 1}, {"tileset_get_uvs", 1}, {"tileset_get_name", 1},
    {"tileset_get_info", 1}, {"tilemap_get_tileset", 1}, {"tilemap_get_tile_width", 1},
    {"tilemap_get_tile_height", 1}, {"tilemap_get_width", 1}, {"tilemap_get_height", 1},
    {"tilemap_set_width", 2}, {"tilemap_set_height", 2}, {"tilemap_get_x", 1}, {"tilemap_get_y", 1},
    {"tilemap_get", 3}, {"tilemap_get_at_pixel", 3}, {"tilemap_get_cell_x_at_pixel", 3},
    {"tilemap_get_cell_y_at_pixel", 3}, {"tilemap_clear", 2}, {"draw_tilemap", 3}, {"draw_tile", 5},
    {"tilemap_set_global_mask", 1}, {"tilemap_get_global_mask", 0}, {"tilemap_set_mask", 2},
    {"tilemap_get_mask", 1}, {"tilemap_get_frame", 1}, {"tile_set_empty", 1}, {"tile_set_index", 2},
    {"tile_set_flip", 2}, {"tile_set_mirror", 2}, {"tile_set_rotate", 2}, {"tile_get_empty", 1},
    {"tile_get_index", 1}, {"tile_get_flip", 1}, {"tile_get_mirror", 1}, {"tile_get_rotate", 1},
    {"layer_tile_exists", 2}, {"layer_tile_create", 8}, {"layer_tile_destroy", 1}, {"layer_tile_change", 2},
    {"layer_tile_xscale", 2}, {"layer_tile_yscale", 2}, {"layer_tile_blend", 2}, {"layer_tile_alpha", 2},
    {"layer_tile_x", 2}, {"layer_tile_y", 2}, {"layer_tile_region", 5}, {"layer_tile_visible", 2},
    {"layer_tile_get_sprite", 1}, {"layer_tile_get_xscale", 1}, {"layer_tile_get_yscale", 1},
    {"layer_tile_get_blend", 1}, {"layer_tile_get_alpha", 1}, {"layer_tile_get_x", 1},
    {"layer_tile_get_y", 1}, {"layer_tile_get_region", 1}, {"layer_tile_get_visible", 1},
    {"layer_instance_get_instance", 1}, {"layer_sequence_create", 4}, {"layer_sequence_destroy", 1},
    {"layer_sequence_exists", 2}, {"layer_sequence_x", 2}, {"layer_sequence_y", 2},
    {"layer_sequence_angle", 2}, {"layer_sequence_xscale", 2}, {"layer_sequence_yscale", 2},
    {"layer_sequence_headpos", 2}, {"layer_sequence_headdir", 2}, {"layer_sequence_pause", 1},
    {"layer_sequence_play", 1}, {"layer_sequence_speedscale", 2}, {"layer_sequence_get_x", 1},
    {"layer_sequence_get_y", 1}, {"layer_sequence_get_angle", 1}, {"layer_sequence_get_xscale", 1},
    {"layer_sequence_get_yscale", 1}, {"layer_sequence_get_headpos", 1}, {"layer_sequence_get_headdir", 1},
    {"layer_sequence_get_sequence", 1}, {"layer_sequence_get_instance", 1}, {"layer_sequence_is_paused", 1},
    {"layer_sequence_is_finished", 1}, {"layer_sequence_get_speedscale", 1},
    {"layer_sequence_get_length", 1}, {"sequence_instance_exists", 1},
};

// Every id registered under the name.
std::vector<int32_t> IdsOf(const char* name) {
  // Stays empty for an unknown name, so a caller has to know the size before it reads element 0.
  std::vector<int32_t> ids;
  // Goes on to the last id instead of stopping at the first match, because a second registration
  // of the same name has to show up as a second id.
  for (int32_t id = 0; id < Function_BuiltinCount(); ++id) {
    // Compares whole names: layer_get_id must not also match layer_get_id_at_depth, or its count
    // of ids would be wrong.
    if (std::strcmp(Function_Entry(id).name, name) == 0) ids.push_back(id);
  }
  return ids;
}

// Places are relative to the first name, so the number of built-ins registered ahead of the run
// does not matter. A name added or dropped inside the run shifts the ids behind it and fails here.
TEST(LayerRegistryTest, TheLayerNamesFollowOneAnotherOnceEachInTheFixedOrder) {
  // Has to come before the registration: a name left over from an earlier one would give IdsOf two
  // ids and fail the check for a single registration.
  registry_test::ResetRuntimeNames();
  InitKSLFunctions();
  // Guards the table itself. A row lost from its end would otherwise go unnoticed, since the loop
  // below visits just the rows that are there.
  ASSERT_EQ(std::size(kLayerNames), 184u);
  const std::vector<int32_t> first = IdsOf("layer_get_id");
  // Stops the test if the anchor is missing or doubled, because first[0] is the base of the id
  // arithmetic that follows.
  ASSERT_EQ(first.size(), 1u);
  for (size_t i = 0; i < std::size(kLayerNames); ++i) {
    // Adds the name to a failure message from this pass of the loop, which would otherwise show
    // bare numbers.
    SCOPED_TRACE(kLayerNames[i].name);
    const std::vector<int32_t> ids = IdsOf(kLayerNames[i].name);
    // An assertion that ends the test, not a mere expectation, since the next two lines read
    // ids[0].
    ASSERT_EQ(ids.size(), 1u) << "registered once";
    // If layer_get_id has id 500, layer_create in row 3 must have id 503.
    EXPECT_EQ(ids[0], first[0] + int32_t(i));
    EXPECT_EQ(Function_Entry(ids[0]).argc, kLayerNames[i].argc);
  }
  // The 101st to 104th names: the tileset queries of the texture and resource modules.
  for (int32_t place = 101; place <= 104; ++place) {
    // Places count from 1 and ids from the first name, hence the minus 1: place 101 is first[0] +
    // 100, the row of tileset_get_texture. Searching backwards from position 0 can match just at
    // the start, so a result of 0 means the name begins with the prefix.
    EXPECT_EQ(std::string(Function_Entry(first[0] + place - 1).name).rfind("tileset_get_", 0), 0u) << place;
  }
  // Reading element 0 without a check works here because the loop has already asserted one id for
  // each table name, these three included.
  const BuiltinFunctionHandler sprite = Function_Entry(IdsOf("layer_background_sprite")[0]).handler;
  EXPECT_EQ(Function_Entry(IdsOf("layer_background_change")[0]).handler, sprite);
  // The counterpart to the shared handler: without it, a registry that gave one handler to the
  // whole group would pass too.
  EXPECT_NE(Function_Entry(IdsOf("layer_background_index")[0]).handler, sprite);
  registry_test::ResetRuntimeNames();
}

}  // namespace
