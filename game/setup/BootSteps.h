// The themed steps of game_init, one file each; game_init runs them in its order.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KSL.h"

// Options, gamepad mode and language from "options.ini" (the file is closed at the end).
void Boot_ReadOptions(ksl::Context& ksl);
// A damaged "options.ini" in the save area renamed out of the way, with a line on the console.
void Boot_SetAsideDamagedOptions(ksl::Context& ksl);
// The window's caption, size and full-screen state.
void Boot_SetUpWindow(ksl::Context& ksl);
// save_warning on the platforms that show it; the console account (none on this build).
void Boot_SaveWarning(ksl::Context& ksl);
void Boot_ConsoleAccount(ksl::Context& ksl);

// The six fonts of the text engine, "fnt_main" first.
void Boot_RegisterFonts(ksl::Context& ksl);
// The shader uniform handles, then the colour scheme applied.
void Boot_ShaderUniforms(ksl::Context& ksl);
// g_gem_colors and g_dk_dice_colors.
void Boot_ColourTables(ksl::Context& ksl);

// The read-only tables: menu pages, structure sizes and zones, curve channels, effect anchors,
// stat multipliers.
void Boot_MenuPages(ksl::Context& ksl);
void Boot_StructureTables(ksl::Context& ksl);
void Boot_CurveChannels(ksl::Context& ksl);
void Boot_EffectAnchors(ksl::Context& ksl);
void Boot_StatMultipliers(ksl::Context& ksl);

// Development switches, the rights notice, debug detection and the start selector.
void Boot_DevSwitchesFirst(ksl::Context& ksl);
void Boot_Copyright(ksl::Context& ksl);
void Boot_DetectDebug(ksl::Context& ksl);
void Boot_DevSwitchesSecond(ksl::Context& ksl);
void Boot_StartSelector(ksl::Context& ksl);

// The plain run-state defaults, in five groups (A to E) taken at their places in the boot.
void Boot_RunDefaults(ksl::Context& ksl, int32_t group);
