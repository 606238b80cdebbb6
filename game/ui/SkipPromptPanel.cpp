#include "game/ui/SkipPromptPanel.h"

#include <cmath>

#include "game/setup/AssetIndices.h"
#include "game/ui/Buttons.h"
#include "game/ui/Prompts.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_VARIABLE(type);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(width);
KV_VARIABLE(text);
KV_VARIABLE(text_xoffset);
KV_VARIABLE(text_yoffset);

KV_DECLARE_SCRIPT(draw_tooltip);
KV_DECLARE_SCRIPT(draw_cont_icon);
KV_DECLARE_SCRIPT(input);

namespace {

constexpr int32_t kBtnSkip = 179;
constexpr int32_t kButtonPanel = 4;
constexpr int32_t kAlignMiddle = 0;
constexpr double kWhite = 16777215;
constexpr double kCapGap = 4;      // between the words and the cap
constexpr double kHalfLine = 4;    // the panel's line of words is 8 high

}  // namespace

void buttons::DrawSkipPromptPanel(ksl::Context& ksl, double x, double y, const ksl::Value& offset, int32_t action) {
  // The skip button's panel as the mouse's layout shows it, its words inside, widened to the left
  // by the cap of the action that skips, drawn inside after the words; its right edge stays.
  const double cap = prompts::IconWidth(ksl, action), room = kCapGap + cap;
  double capX = x, capY = y;
  ksl.With(kObjBtn, [&] {
    auto& b = ksl.self;
    if (b[v_type].Get() != ksl::Value(kBtnSkip)) return;
    b[v_mouseover_time] = offset;
    const ksl::Value words = b[v_width].Get();
    b[v_width] = words + ksl::Value(room);
    ksl.Call(ksl_Script_draw_tooltip, x - room, y, b[v_text].Get(), "", kButtonPanel);
    b[v_width] = words;
    capX = x - room + b[v_text_xoffset].Get().Real() + words.Real() + kCapGap + cap / 2;
    capY = y + b[v_text_yoffset].Get().Real() + kHalfLine;
  });
  // The skip icon stands on the panel's left edge, as the button's does.
  ksl::DrawSprite(ksl, assets::kSprSkipFrame, 0, x - room, y);
  // The cap sinks by one while its button is held.
  const double press = ksl.Call(ksl_Script_input, action).Truth() ? 1 : 0;
  ksl.Call(ksl_Script_draw_cont_icon, std::floor(capX), std::floor(capY) + press, action, kWhite, false, false, kAlignMiddle);
}
