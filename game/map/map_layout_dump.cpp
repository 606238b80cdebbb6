// Shift+W on the map (development switch on): the current floor's room layout written to
// "layout.txt" in the shape of a fixed floor's room file (the room count, then per room on the
// grid its column, row and tile rectangle), so a generated floor can be kept as a fixed one.
#include <cstdio>
#include <initializer_list>
#include <string>

#include "game/map/MapStep.h"
#include "game/setup/ObjectIndices.h"

#ifndef KV_DEVELOPMENT_KEYS
#define KV_DEVELOPMENT_KEYS 0
#endif

KV_GLOBAL(g_debug_enabled);
KV_GLOBAL(g_top_border);
KV_GLOBAL(g_bottom_border);
KV_GLOBAL(g_left_border);
KV_GLOBAL(g_right_border);
KV_VARIABLE(working_directory);
KV_VARIABLE(tile_x);
KV_VARIABLE(tile_y);
KV_VARIABLE(width);
KV_VARIABLE(height);
KV_FUNCTION(keyboard_check);
KV_FUNCTION(keyboard_check_pressed);
KV_FUNCTION(buffer_create);
KV_FUNCTION(buffer_write);
KV_FUNCTION(buffer_tell);
KV_FUNCTION(buffer_save_ext);
KV_FUNCTION(buffer_delete);
KV_FUNCTION(instance_number);
KV_FUNCTION(instance_position);

KV_DECLARE_SCRIPT(trace);

using ksl::Value;

namespace map_screen {

#if KV_DEVELOPMENT_KEYS
namespace {

using namespace assets;
constexpr int32_t kCell = 24;
constexpr int32_t kNoone = -4;
constexpr int32_t kKeyShift = 16, kKeyW = 87;
constexpr int32_t kBufferGrow = 1, kBufferText = 13;

// A number as the text files write it ("%g" and a space).
void Number(std::string& text, const Value& number) {
  char digits[64];
  std::snprintf(digits, sizeof digits, "%g ", number.Real());
  text += digits;
}

// The room count, then per room on the grid in row-major order its column, row and tile
// rectangle, each line ended by a line feed alone (the text-file writer would end it with CR LF).
std::string LayoutText(ksl::Context& ksl) {
  auto& g = ksl.global;
  std::string text;
  Number(text, ksl.Call(f_instance_number, kObjRoom));
  text += '\n';
  const int32_t top = g[v_g_top_border].Get().Int(), bottom = g[v_g_bottom_border].Get().Int();
  const int32_t left = g[v_g_left_border].Get().Int(), right = g[v_g_right_border].Get().Int();
  for (int32_t r = top; r <= bottom; ++r) {
    for (int32_t c = left; c <= right; ++c) {
      const Value room = ksl.Call(f_instance_position, c * kCell, r * kCell, kObjRoom);
      if (room == Value(kNoone)) continue;
      const auto node = ksl.Instances(room.Int());
      for (const Value& number : {Value(c), Value(r), node[v_tile_x].Get(), node[v_tile_y].Get(), node[v_width].Get(),
                                  node[v_height].Get()}) {
        Number(text, number);
      }
      text += '\n';
    }
  }
  return text;
}

void WriteLayout(ksl::Context& ksl) {
  ksl.Call(ksl_Script_trace, "layout saved!");
  const std::string text = LayoutText(ksl);
  const Value buffer = ksl.Call(f_buffer_create, int32_t(text.size()) + 1, kBufferGrow, 1);
  ksl.Call(f_buffer_write, buffer, kBufferText, text.c_str());
  ksl.Call(f_buffer_save_ext, buffer, ksl::BuiltInVariable(v_working_directory) + Value("layout.txt"), 0,
           ksl.Call(f_buffer_tell, buffer));
  ksl.Call(f_buffer_delete, buffer);
}

}  // namespace
#endif

void LayoutDumpKey(ksl::Context& ksl) {
#if KV_DEVELOPMENT_KEYS
  if (!ksl.global[v_g_debug_enabled].Get().Truth()) return;
  if (ksl.Call(f_keyboard_check, kKeyShift).Truth() && ksl.Call(f_keyboard_check_pressed, kKeyW).Truth()) {
    WriteLayout(ksl);
  }
#else
  (void)ksl;
#endif
}

}  // namespace map_screen
