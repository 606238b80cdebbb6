// The resource group's built-in modules.
#pragma once
#include <cstdint>

class KVObjectBase;
struct RValue;

// The sprite built-ins (Function_ResourceSprite.cpp).
void Resource_RegisterSpriteBuiltins();
// The sprite built-ins that read a surface (Function_ResourceSpriteSurface.cpp).
void Resource_RegisterSpriteSurfaceBuiltins();
// The texture-page places of sprite frames and textures (Function_TextureQueries.cpp).
void Resource_RegisterTextureQueryBuiltins();
// tileset_get_info, tileset_get_name (Function_ResourceTileset.cpp), tileset_get_texture and
// tileset_get_uvs (Function_TextureQueries.cpp): handlers that the layer built-ins register.
void F_TilesetGetInfo(RValue*, KVObjectBase*, KVObjectBase*, int32_t, RValue*);
void F_TilesetGetName(RValue*, KVObjectBase*, KVObjectBase*, int32_t, RValue*);
void F_TilesetGetTexture(RValue*, KVObjectBase*, KVObjectBase*, int32_t, RValue*);
void F_TilesetGetUvs(RValue*, KVObjectBase*, KVObjectBase*, int32_t, RValue*);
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
