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
// The display, timing, cursor and screen-capture rows (Function_GraphicsDisplay.cpp), followed by
// the font query rows.
void Graphics_RegisterDisplayBuiltins();
// The font query rows (Function_GraphicsFont.cpp).
void Graphics_RegisterFontQueryBuiltins();
