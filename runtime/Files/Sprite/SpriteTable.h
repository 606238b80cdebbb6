// The table's filling seam for the data-file reader: a table of `count` empty entries, then one
// sprite stored (and named) per record.
#pragma once
#include <cstdint>

class CSprite;

// Forgets every sprite, then makes `count` empty entries.
void SpriteTable_Reset(int32_t count);
// Stores `sprite` (taken over) at an index below the count with a copy of `name`, setting the
// sprite's index and name fields.
void SpriteTable_Store(int32_t spriteIndex, CSprite* sprite, const char* name);
// Sets the sprite's index and name fields from the table again (after a loader cleared them).
void SpriteTable_Name(int32_t spriteIndex);

// URL loads (SpriteHttp.cpp): the path starts with "http://" or "https://" (case as written).
bool Sprite_IsUrl(const char* path);
// Starts the download that fills the sprite at `spriteIndex` and delivers event 60.
void Sprite_StartHttpLoad(const char* url, int32_t spriteIndex, int32_t imageCount, bool precise,
                          bool removeBackground, bool smoothEdges, bool preloadTextures, int32_t xOrigin,
                          int32_t yOrigin);
