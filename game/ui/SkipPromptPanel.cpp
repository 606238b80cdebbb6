#include "game/ui/SkipPromptPanel.h"

#include "game/setup/AssetIndices.h"
#include "game/ui/Buttons.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_VARIABLE(type);
KV_VARIABLE(mouseover_time);

KV_DECLARE_SCRIPT(draw_tooltip);
KV_DECLARE_SCRIPT(draw_cont_icon);
KV_DECLARE_SCRIPT(input);

namespace {

constexpr int32_t kBtnSkip = 179;
constexpr int32_t kButtonPanel = 4;
constexpr int32_t kAlignCorner = 1;
constexpr double kWhite = 16777215;

}  // namespace

void buttons::DrawSkipPromptPanel(ksl::Context& ksl, double x, double y, const ksl::Value& offset, int32_t action) {
  ksl.With(kObjBtn, [&] {
    auto& b = ksl.self;
    if (b[v_type].Get() != ksl::Value(kBtnSkip)) return;
    b[v_mouseover_time] = offset;
    ksl.Call(ksl_Script_draw_tooltip, x, y, "", "", kButtonPanel);
  });
  ksl::DrawSprite(ksl, assets::kSprSkipFrame, 0, x, y);
  // The cap stands on the panel's corner, a pixel in, and sinks by one while its button is held.
  const double press = ksl.Call(ksl_Script_input, action).Truth() ? 1 : 0;
  ksl.Call(ksl_Script_draw_cont_icon, x + 1, y + 1 + press, action, kWhite, false, false, kAlignCorner);
}
