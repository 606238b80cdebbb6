// game_init(): the game's one-time boot. So far it holds its font step: the six fonts of the
// text engine are registered in their fixed order, "fnt_main" first, which makes it the engine's
// default font. The boot's other steps take their places around it as they are built.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(game_init);

KV_DECLARE_SCRIPT(typeset_font_add);

namespace {
const char* const kBootFonts[] = {"fnt_main", "fnt_huge", "fnt_dialog", "fnt_cutscene", "fnt_main_jp", "fnt_dialog_jp"};
}

KV_SCRIPT(game_init) {
  // Step 11: the fonts of the text engine.
  for (const char* font : kBootFonts) ksl.Call(ksl_Script_typeset_font_add, font);
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(game_init) {
  ksl.self[v_game_init] = ksl.Method(ksl_Script_game_init, ksl.self.Object());
  return ksl::Value();
}
