// get_cont_text(action): the short label of an input action for the device in use: a key of the
// keyboard, a button of the pad or of the Nintendo layout; "(?)" where the table has none, and
// nothing on the two consoles that draw their own prompts.
#include "game/ui/Prompts.h"

KV_GLOBAL(g_gamepad_mode_enabled);
KV_VARIABLE(os_type);

KV_DECLARE_SCRIPT(gtxt);

namespace {

// A label: a text, or a localised text by id (text null); both null: no entry.
struct Label {
  const char* text;
  int32_t id = 0;
};
constexpr Label kNone = {nullptr};

struct Row {
  Label keyboard, pad, nintendo;
};
// Actions 0..17.
const Row kLabels[] = {
    {kNone, kNone, kNone},
    {kNone, kNone, kNone},
    {{"<"}, kNone, kNone},
    {{">"}, kNone, kNone},
    {{"Z"}, {"A"}, {"A"}},
    {{"X"}, {"B"}, {"B"}},
    {{"Z"}, {"A"}, {"B"}},
    {{"X"}, {"B"}, {"A"}},
    {{"C"}, {"X"}, {"Y"}},
    {{"V"}, {"Y"}, {"X"}},
    {{"A"}, {"LB"}, {"L"}},
    {{"S"}, {"RB"}, {"R"}},
    {{nullptr, 5890}, {"[VIEW]"}, {"(-)"}},
    {{nullptr, 5891}, {"[MENU]"}, {"(+)"}},
    {{nullptr, 5892}, {nullptr, 5880}, {nullptr, 5880}},
    {{"A"}, {nullptr, 5881}, {nullptr, 5881}},
    {{"Q"}, {"LT"}, {"ZL"}},
    {{"W"}, {"RT"}, {"ZR"}},
};
constexpr int32_t kActions = int32_t(sizeof kLabels / sizeof kLabels[0]);

// The action's row, by the runtime's tolerant compare; -1 for none (or a value that is no number).
int32_t RowOf(const ksl::Value& action) {
  if (!action.IsNumber()) return -1;
  for (int32_t i = 0; i < kActions; ++i) {
    if (action == ksl::Value(i)) return i;
  }
  return -1;
}

}  // namespace

KV_SCRIPT(get_cont_text) {
  if (!prompts::GameReady(ksl)) return "";
  const bool gamepad = ksl.global[v_g_gamepad_mode_enabled].Get().Truth();
  const bool keyboard = gamepad ? prompts::KeyboardActive(ksl, false) : true;
  const ksl::Value os = ksl::BuiltInVariable(v_os_type);
  const int32_t row = RowOf(args[0]);
  if (row < 0) return "(?)";
  const Label* label = nullptr;
  if (gamepad && prompts::NintendoLayout(ksl) && !keyboard) {
    label = &kLabels[row].nintendo;
  } else if (gamepad && (os == ksl::Value(14) || os == ksl::Value(22))) {
    return "(?)";
  } else if (keyboard) {
    label = &kLabels[row].keyboard;
  } else {
    label = &kLabels[row].pad;
  }
  if (label->text != nullptr) return label->text;
  if (label->id != 0) return ksl.Call(ksl_Script_gtxt, label->id);
  return "(?)";
}
