// The drawing built-ins of the "Graphic" registration group: draw state, colours, shapes, the
// user primitive and pixel reads (Function_Graphics.cpp).
#pragma once

// Registers them in the order that fixes their ids.
void Graphics_RegisterDrawingBuiltins();
// The sprite draw rows (Function_GraphicsSprite.cpp).
void Graphics_RegisterSpriteDrawBuiltins();
// The surface draw rows (Function_GraphicsSurface.cpp).
void Graphics_RegisterSurfaceDrawBuiltins();
// The text state and text draw rows (Function_GraphicsText.cpp).
void Graphics_RegisterTextBuiltins();
