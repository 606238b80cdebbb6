// The built-ins of the "Resource" registration group. Each module hands its rows to
// ResourceBuiltins_Register, which places them in the group's order (the order fixes their ids).
#pragma once
#include <cstdint>

class KVObjectBase;
struct BuiltinRows;
struct RValue;

// Registers the group's rows in its order; the gated ones only with data files of the newer
// layout generation.
void ResourceBuiltins_Register();

// The modules' rows: sprites and nine-slices (Function_ResourceSprite.cpp), sprites made from
// surfaces (Function_ResourceSpriteSurface.cpp), scripts, paths, objects, rooms, asset lookup and
// tags (Function_ResourceScript/Path/Object/Room/Tags.cpp).
BuiltinRows Resource_SpriteRows();
BuiltinRows Resource_SpriteSurfaceRows();
BuiltinRows Resource_ScriptRows();
BuiltinRows Resource_PathRows();
BuiltinRows Resource_ObjectRows();
BuiltinRows Resource_RoomRows();
BuiltinRows Resource_AssetLookupRows();
BuiltinRows Resource_TagRows();
// Timelines, sequences, tracks and keyframes, and animation curves
// (Function_ResourceTimeline/Sequence/SequenceTrack/AnimCurve.cpp).
BuiltinRows Resource_TimelineRows();
BuiltinRows Resource_SequenceRows();
BuiltinRows Resource_SequenceTrackRows();
BuiltinRows Resource_AnimCurveRows();
// fx_* and layer_*_fx (Function_ResourceEffects.cpp).
BuiltinRows Resource_EffectRows();

// tileset_get_info, tileset_get_name (Function_ResourceTileset.cpp), tileset_get_texture and
// tileset_get_uvs (Function_TextureQueries.cpp): handlers that the layer built-ins register.
void F_TilesetGetInfo(RValue*, KVObjectBase*, KVObjectBase*, int32_t, RValue*);
void F_TilesetGetName(RValue*, KVObjectBase*, KVObjectBase*, int32_t, RValue*);
void F_TilesetGetTexture(RValue*, KVObjectBase*, KVObjectBase*, int32_t, RValue*);
void F_TilesetGetUvs(RValue*, KVObjectBase*, KVObjectBase*, int32_t, RValue*);
