// draw_trace_log(list): draws the trace log in the GUI pass, newest line at the bottom edge, the
// lines above fading (0.75, 0.5, then 0.4; all opaque while Control is held), and scrolls the
// drawing instance's log_pos one line per frame with Control and the keypad's minus or plus.
//
// The drawing built-ins are not in the program yet: until they land the text draws go to the draw
// recorder as draw_text describes them, the GUI height is the window's and a line of the log's
// font counts kLineHeight pixels. Then the three helpers below become the built-in calls.
#include <algorithm>

#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Graphics/DrawRecorder.h"
#include "runtime/Files/Runner/DataFileHeader.h"

KV_GLOBAL(draw_trace_log);
KV_VARIABLE(log_pos);
KV_FUNCTION(ds_list_size);
KV_FUNCTION(ds_list_find_value);
KV_FUNCTION(keyboard_check);
KV_FUNCTION(clamp);
KV_DECLARE_SCRIPT(font_set);

namespace {

constexpr int32_t kLogFont = 3;  // fnt_dialog
constexpr int32_t kKeyControl = 17;
constexpr int32_t kKeyPadMinus = 109;
constexpr int32_t kKeyPadPlus = 107;
constexpr double kLineHeight = 16;
constexpr uint32_t kWhite = 0xFFFFFF;

double GuiHeight() { return WindowHeight; }
double TextHeight(const ksl::Value&) { return kLineHeight; }
void DrawText(double x, double y, const ksl::Value& text, double alpha) {
  DrawRecord record;
  record.call = "draw_text";
  record.x = float(x);
  record.y = float(y);
  record.colour = kWhite;
  record.alpha = float(alpha);
  record.font = kLogFont;
  record.text = text.Text();
  DrawRecorder_Record(record);
}

}  // namespace

KV_SCRIPT(draw_trace_log) {
  const ksl::Value list = args[0];
  ksl.Call(ksl_Script_font_set, kLogFont);
  double y = GuiHeight();
  double pos = ksl.self[v_log_pos].Get().Real();
  const double size = ksl.Call(f_ds_list_size, list).Real();
  const bool control = ksl.Call(f_keyboard_check, kKeyControl).Truth();
  for (double n = 0; n < size; ++n) {
    if (pos >= size) break;
    ksl::Value line = ksl.Call(f_ds_list_find_value, list, pos);
    pos += 1;
    if (line.IsUndefined()) break;
    y -= TextHeight(line) + 5;
    double alpha = control ? 1.0 : std::max(1 - pos * 0.25, 0.4);
    DrawText(5, y, line, alpha);
  }
  int32_t d = 0;
  if (control && ksl.Call(f_keyboard_check, kKeyPadMinus).Truth()) d = -1;
  if (control && ksl.Call(f_keyboard_check, kKeyPadPlus).Truth()) d = 1;
  if (d != 0) ksl.self[v_log_pos] = ksl.Call(f_clamp, ksl.self[v_log_pos].Get() + ksl::Value(d), 0, size - 1);
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(draw_trace_log) {
  ksl.self[v_draw_trace_log] = ksl.Method(ksl_Script_draw_trace_log, ksl.self.Object());
  return ksl::Value();
}
