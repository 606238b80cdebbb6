// The resource group's built-in modules.
#pragma once
#include <cstdint>

// The sprite built-ins (Function_ResourceSprite.cpp).
void Resource_RegisterSpriteBuiltins();
// The sprite built-ins that read a surface (Function_ResourceSpriteSurface.cpp).
void Resource_RegisterSpriteSurfaceBuiltins();
// asset_get_index and asset_get_type (Function_AssetLookup.cpp).
void Resource_RegisterAssetLookupBuiltins();
// The texture-page places of fonts, sprite frames and textures (Function_TextureQueries.cpp).
void Resource_RegisterTextureQueryBuiltins();

// The asset of that name in the lookup order (objects, sprites, sounds, paths, fonts, timelines,
// scripts, rooms, shaders, sequences, curves): false and index -1 when none has it.
bool Asset_FindByName(const char* name, int32_t* index, int32_t* type);
// tileset_get_info and tileset_get_name (Function_ResourceTileset.cpp), registered with the
// miscellaneous built-ins.
void Resource_RegisterTilesetBuiltins();
