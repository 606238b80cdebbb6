// The shared pieces of the tilemap built-ins.
#include "runtime/Files/Function/FunctionTilemapSupport.h"

#include <cstdarg>
#include <cstdio>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Room/TileData.h"
#include "runtime/Files/Shell/ShellServices.h"
#include "runtime/Platform/Console.h"

namespace tilemap_builtin {

// Helpers that carry a tilemap built-in through its opening steps: preset the result and check the
// count, then resolve a layer or tilemap in the current target room. Begin has to come first,
// because the later steps can fail without touching result and the preset is then the answer.
// Script errors go through Error_Report, while Console writes softer notices that vanish when
// there is no debug console.
bool Begin(RValue* result, int32_t argc, int32_t wanted, const char* name, double preset,
           bool asBool) {
  if (asBool) RValue_FromBool(result, preset != 0);
  else RValue_FromReal(result, preset);
  if (argc == wanted) return true;
  Error_Report("%s() - wrong number of arguments", name);
  return false;
}

void Console(const char* format, ...) {
  if (g_DebugConsole == nullptr) return;
  // A longer message is cut to 255 characters plus the terminator.
  char line[256];
  va_list list;
  va_start(list, format);
  std::vsnprintf(line, sizeof line, format, list);
  va_end(list);
  // The finished line is passed as an argument, so a percent sign in it is not read as a format
  // again.
  g_DebugConsole->Output("%s", line);
}

CLayerTilemapElement* Find(RValue* args, bool needsLayer) {
  CRoom* room = Layer_GetTargetRoom();
  if (room == nullptr) return nullptr;
  CLayerElement* element = Layer_FindElement(room, KVGI32(args, 0));
  // The kind test is what makes the static_cast below valid.
  if (element == nullptr || element->kind != LAYER_ELEMENT_TILEMAP) return nullptr;
  if (needsLayer && element->layer == nullptr) return nullptr;
  return static_cast<CLayerTilemapElement*>(element);
}

CLayer* FindLayer(RValue* args, int32_t index) {
  CRoom* room = Layer_GetTargetRoom();
  if (RValue_Kind(&args[index]) == KIND_STRING) return Layer_FindByName(room, KVGS(args, index));
  return Layer_Find(room, KVGI32(args, index));
}

bool SizeAllowed(int64_t width, int64_t height, const char* name) {
  // The product is taken in 64 bits: 65536 by 65536 would wrap to 0 in 32 bits and pass.
  if (width * height <= TILEMAP_MAX_CELLS) return true;
  Error_Report("%s() - tilemap size too large", name);
  return false;
}

float DrawDepth(KVObjectBase* self) {
  // A forced depth wins over the instance's and is returned without clamping.
  if (g_LayerState.forceDrawDepth) return g_LayerState.forcedDepth;
  const CInstance* instance = Instance_FromObject(self);
  return Depth_Clamp(instance != nullptr ? instance->depth : g_CurrentDepth);
}

}  // namespace tilemap_builtin
