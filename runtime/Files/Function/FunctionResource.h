// The resource group's built-in modules.
#pragma once

// The sprite built-ins (Function_ResourceSprite.cpp).
void Resource_RegisterSpriteBuiltins();
