// Drawing one view of the room and the draw events outside the layer pass. A room with layers is
// drawn layer by layer from the highest depth to the lowest (shader, begin script, elements, end
// script); a room without layers merges its instances and legacy tiles by depth between its
// background and foreground images. The view clip rectangle (left, top, right, bottom) is what
// the drawers cull against. Main thread only.
#pragma once
#include <cstdint>

class CInstance;
struct CLayer;
struct CLayerBackgroundElement;
struct RValue;

// One view: clear, Draw Begin, the layers (or the legacy merge), Draw End.
void DrawTheRoom(const float rect[4]);
// The layer pass of a room with layers.
void Layer_DrawAll(const float rect[4]);
// Runs one draw event on every drawable instance, layer by layer (one instance straight when it
// is the only one answering and no layer has a script).
void Draw_PerformEvent(const float rect[4], int32_t type, int32_t number);
// The same, clearing to the window colour before the first instance that runs (when clearFirst);
// true when it cleared. It never sets the draw depth.
bool Draw_PerformEventWithClear(const float rect[4], int32_t type, int32_t number, bool clearFirst);
// "layer_begin" or "layer_end" of the layer's effect host, with the layer id as its argument and
// the layer as the event object.
void Layer_CallEffectMethod(const CLayer* layer, const char* method, int32_t type, int32_t number);
// A layer's begin or end script, run with the event globals naming the layer.
void Layer_RunScript(int32_t layerId, const RValue& script, int32_t type, int32_t number);
void Layer_DrawBackground(const float rect[4], const CLayer* layer, const CLayerBackgroundElement* element);
// The Draw event of an instance, or its sprite when it has none.
void Draw_Instance(CInstance* instance);

// The instance flags a drawable instance has: visible, and neither destroyed, deactivated nor
// waiting to be destroyed.
constexpr uint32_t kDrawableMask = 0x100013;
constexpr uint32_t kDrawableValue = 0x10;
