// The fast paths of the text state, the render target and the window caption: the registered
// handlers call them too, so both ways do the same work.
#include "runtime/Files/Function/FunctionGraphics.h"
#include "runtime/Files/Graphics/Graphics_Text.h"
#include "runtime/Files/Graphics/Graphics_Window.h"
#include "runtime/Files/Graphics/Surface.h"

void Graphics_DrawSetFont(int32_t font) { Text_SetFont(font); }
void Graphics_DrawSetHAlign(int32_t value) { Text_SetHAlign(value); }
void Graphics_DrawSetVAlign(int32_t value) { Text_SetVAlign(value); }
bool Graphics_SurfaceSetTarget(int32_t surface) { return Surface_SetTarget(0, surface); }
void Graphics_WindowSetCaption(const char* text) { Window_SetCaption(text); }
