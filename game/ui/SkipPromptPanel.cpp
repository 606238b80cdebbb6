#include "game/ui/SkipPromptPanel.h"

#include <cmath>

#include "game/setup/AssetIndices.h"
#include "game/ui/Buttons.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_VARIABLE(type);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(mouseover_max);
KV_VARIABLE(width);
KV_VARIABLE(text_xoffset);

KV_DECLARE_SCRIPT(draw_tooltip);
KV_DECLARE_SCRIPT(draw_cont_icon);
KV_DECLARE_SCRIPT(input);

namespace {

constexpr int32_t kBtnSkip = 179;
constexpr int32_t kButtonPanel = 4;
constexpr int32_t kAlignCentre = 0;
constexpr double kWhite = 16777215;

}  // namespace

void buttons::DrawSkipPromptPanel(ksl::Context& ksl, double x, double y, const ksl::Value& offset, int32_t action) {
  // Without a skip button the cap stands where the panel would begin.
  double middleX = x + 1, middleY = y + 1;
  ksl.With(kObjBtn, [&] {
    auto& b = ksl.self;
    if (b[v_type].Get() != ksl::Value(kBtnSkip)) return;
    b[v_mouseover_time] = offset;
    const ksl::Value height = ksl.Call(ksl_Script_draw_tooltip, x, y, "", "", kButtonPanel);
    if (!height.IsNumber()) return;
    // The panel's box as the button panel lays it out: grown by the pop, moved by half of it.
    const double grow = offset.Real() - b[v_mouseover_max].Get().Real();
    const double shift = std::trunc(std::trunc(grow) / 2);
    const double width = b[v_width].Get().Real() + 2 * b[v_text_xoffset].Get().Real() - 1 - grow;
    middleX = x + shift + std::floor(width / 2);
    middleY = y + shift + std::floor(height.Real() / 2);
  });
  ksl::DrawSprite(ksl, assets::kSprSkipFrame, 0, x, y);
  const double press = ksl.Call(ksl_Script_input, action).Truth() ? 1 : 0;
  ksl.Call(ksl_Script_draw_cont_icon, middleX, middleY + press, action, kWhite, false, false, kAlignCentre);
}
