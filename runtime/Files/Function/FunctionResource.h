// The resource group's built-in modules.
#pragma once

// The sprite built-ins (Function_ResourceSprite.cpp).
void Resource_RegisterSpriteBuiltins();
// The sprite built-ins that read a surface (Function_ResourceSpriteSurface.cpp).
void Resource_RegisterSpriteSurfaceBuiltins();
