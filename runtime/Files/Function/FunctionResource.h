// The resource group's built-in modules.
#pragma once
#include <cstdint>

// The sprite built-ins (Function_ResourceSprite.cpp).
void Resource_RegisterSpriteBuiltins();
// The sprite built-ins that read a surface (Function_ResourceSpriteSurface.cpp).
void Resource_RegisterSpriteSurfaceBuiltins();
// The texture-page places of sprite frames and textures (Function_TextureQueries.cpp).
void Resource_RegisterTextureQueryBuiltins();
// tileset_get_info and tileset_get_name (Function_ResourceTileset.cpp), registered with the
// miscellaneous built-ins.
void Resource_RegisterTilesetBuiltins();
// asset_get_index and asset_get_type (Function_ResourceTags.cpp).
void Resource_RegisterAssetLookupBuiltins();
// The asset tag built-ins (Function_ResourceTags.cpp).
void Resource_RegisterTagBuiltins();
// The script built-ins (Function_ResourceScript.cpp).
void Resource_RegisterScriptBuiltins();
// The path built-ins (Function_ResourcePath.cpp).
void Resource_RegisterPathBuiltins();
// The object built-ins (Function_ResourceObject.cpp).
void Resource_RegisterObjectBuiltins();
// The room built-ins (Function_ResourceRoom.cpp); the view and camera ones with newer data files.
void Resource_RegisterRoomBuiltins();
