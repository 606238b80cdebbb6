// The accessors every draw reaches textures through: whether a texture can be drawn (asking the
// load manager for its page when it is not resident), and its entry, with a substitute page lent
// while its own loads. A texture is resident when its entry has its own page (not a lent one).
// Main thread only.
#pragma once
#include <cstdint>

struct TextureEntry;
struct TexturePage;

// Requests the page of a texture that is not resident and answers (acceptPending OR resident).
// Nothing is requested unless `force`, the texture's group is internal, or automatic loading is
// on. `synchronous` runs a new request to completion now; `groupMode` loads a whole-group texture
// through its group. Draws ask with (false, false, false, true).
bool Texture_RequestLoad(int32_t index, bool acceptPending, bool force, bool synchronous,
                         bool groupMode);
// The entry, after Texture_RequestLoad with the same arguments; while it is not ready it borrows
// the first frame of the loading sprite or the fallback embedded image, else null.
TextureEntry* Texture_Get(int32_t index, bool acceptPending = false, bool force = false,
                          bool synchronous = false, bool groupMode = true);
// The entry's page through Texture_Get; null when none or lent.
TexturePage* Texture_GetPage(int32_t index);
// Requests the texture's load as a draw does.
void Texture_Prefetch(int32_t index);
TextureEntry* Texture_GetAndTouch(int32_t index);
// Recomputes the status of the texture's group.
void Texture_RefreshGroupStatus(int32_t index);
// Remembers the first embedded image whose name contains "fallbacktexture" (after "EMBI").
void Texture_FindFallback();
// The texture of the remembered fallback image, -1 when none.
int32_t Texture_FallbackTexture();
