// The fixed order in which the built-in modules register at start-up; it fixes every built-in's
// id. A module that lands puts its registration routine into its group's slot here (and nothing
// else registers built-ins), so the order stays in one visible place. A slot without a routine is
// a module that does not exist yet. The camera and view module registers earlier, during runtime
// initialisation, and takes the lowest ids.
#include "runtime/Files/Buffer/BufferBuiltins.h"
#include "runtime/Files/Buffer/Buffer_Vertex.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Function/FunctionDataStructures.h"
#include "runtime/Files/Function/FunctionGraphics.h"
#include "runtime/Files/Function/FunctionHttp.h"
#include "runtime/Files/Function/FunctionInstance.h"
#include "runtime/Files/Function/FunctionJson.h"
#include "runtime/Files/Function/FunctionMath.h"
#include "runtime/Files/Function/FunctionResource.h"
#include "runtime/Files/Function/Function_Layer.h"
#include "runtime/Files/Function/Function_Misc.h"
#include "runtime/Files/Function/Function_Physics.h"
#include "runtime/Files/Function/Function_Sound.h"
#include "runtime/Files/Function/Function_Time.h"
#include "runtime/Files/Function/GamepadBuiltins.h"
#include "runtime/Files/Function/InputBuiltins.h"
#include "runtime/Files/Function/PlatformStubs.h"
#include "runtime/Files/Function/VexoFunctions.h"
#include "runtime/Files/Graphics/WindowBuiltins.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexFormat.h"
#include "runtime/Files/IO/FunctionFile.h"
#include "runtime/Files/IO/Gamepad.h"
#include "runtime/Files/IO/Gesture.h"
#include "runtime/Files/Networking/NetworkTable.h"
#include "runtime/Files/Particle/Particle.h"
#include "runtime/Files/Run/RunScore.h"
#include "runtime/Files/Shader/Shader_Main.h"
#include "runtime/Platform/Console.h"
#include "runtime/multiplayer/RollbackFunctions.h"

namespace {

using ModuleRegistrar = void (*)();

struct ModuleGroup {
  const char* name;              // written to the debug console before the group runs
  ModuleRegistrar registrars[10];  // run in order; null slots are skipped
};

const ModuleGroup kModuleGroups[] = {
    {"HighScore..", {HighScore_Load}},  // the high-score table load; registers no built-ins
    {"Game..", {Game_RegisterFunctions}},  // game and instance built-ins
    {"Math..", {Math_RegisterFunctions}},  // the core script library
    {"Graphic..", {Graphics_RegisterBuiltins}},
    {"Action..", {nullptr}},     // registers none
    {"File..",
     {FunctionFile_Register, FunctionHttp_Register, FunctionJson_Register,
      FunctionFile_RegisterTail}},
    {"Resource..", {ResourceBuiltins_Register}},
    {"Interaction..", {InteractionFunctions_Register, Gesture_RegisterFunctions}},
    {"3D..", {GpuState_RegisterBuiltins}},  // GPU state, matrix and light built-ins
    {"Particle..", {Particle_RegisterBuiltins}},
    {"Misc..",
     {Misc_RegisterFunctions, WindowFunctions_RegisterMisc}},
    {"Time..", {FunctionTime_Register}},  // time sources
    {"DS..", {DS_RegisterFunctions}},  // data structures
    {"Sound..", {Function_Sound_Register}},
    {"Physics..", {Physics_RegisterFunctions}},
    {"Gamepad..", {GamepadFunctions_Register, GamepadMapping_LoadAll}},
    {"Buffers..", {Buffer_RegisterBuiltins, VertexBuffer_RegisterBuiltins}},
    {"Networking..", {Network_Init}},
    {"Shaders..", {Shader_RegisterBuiltins, VertexFormat_RegisterBuiltins}},
    {"Vexo..",
     {Vexo_Functions_Register /* OS, display and device services; ends with the intrinsics */,
      Stubs_RegisterPlatformNames /* names of other platforms: tiles, app bars, sharing */,
      Layer_RegisterBuiltins /* layers */}},
    {"Multiplayer..", {Rollback_RegisterFunctions}},
};

}  // namespace

void InitKSLFunctions() {
  for (const ModuleGroup& group : kModuleGroups) {
    if (g_DebugConsole) g_DebugConsole->Output("%s", group.name);
    for (ModuleRegistrar registrar : group.registrars) {
      if (registrar != nullptr) registrar();
    }
  }
  if (g_DebugConsole) g_DebugConsole->Output("Fini\n");
}
