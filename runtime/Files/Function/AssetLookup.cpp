/*
 * Searches the separate asset tables by name, names an asset from its type and index, and turns a
 * script argument into a list of texts. The name search asks one finder per table in a fixed order
 * and stops at the first hit, so a name used in two tables resolves to the earlier one. The
 * reverse lookup switches on the type number and checks that the asset exists before asking for
 * its name. Backgrounds and tilesets are two type numbers over one table, and the layout
 * generation decides which one a search reports.
 */
#include "runtime/Files/Function/AssetLookup.h"

#include <cstring>

#include "runtime/Files/Background/Background.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Font/Font_Main.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Path/Path_Main.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Script/ScriptChunk.h"
#include "runtime/Files/Shader/Shader_Main.h"
#include "runtime/Files/Sound/Audio_Main.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/TimeLine/AnimCurve.h"
#include "runtime/Files/TimeLine/SequenceLoad.h"
#include "runtime/Files/TimeLine/TimeLine_Main.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// The sound and name tables run in parallel. A slot matches only when both entries are set, so a
// name whose sound is null is passed over.
int32_t FindSound(const char* name) {
  for (int32_t i = 0; i < g_AudioSoundNames.Length(); ++i) {
    if (g_AudioSounds[i] != nullptr && g_AudioSoundNames[i] != nullptr && std::strcmp(g_AudioSoundNames[i], name) == 0) {
      return i;
    }
  }
  return -1;
}

// The range test must come first because the next test indexes the sound table. A sound without a
// name also gives null.
const char* SoundName(int32_t index) {
  if (index < 0 || index >= g_AudioSoundNames.Length() || g_AudioSounds[index] == nullptr) return nullptr;
  return g_AudioSoundNames[index];
}

int32_t BackgroundType() { return LayoutGeneration2 ? ASSET_TILESET : ASSET_BACKGROUND; }

}  // namespace

int32_t Asset_FindByName(const char* name, int32_t* type) {
  // Null must stop here, since FindSound passes the name straight to strcmp.
  if (name == nullptr) return -1;
  struct Table {
    int32_t type;
    int32_t (*find)(const char*);
  };
  // The row order is the search priority: a sprite and a font of the same name give the sprite's
  // index with ASSET_SPRITE.
  const Table tables[] = {
      {ASSET_OBJECT, Object_FindByName}, {ASSET_SPRITE, Sprite_Find},     {ASSET_SOUND, FindSound},
      {BackgroundType(), Background_Find}, {ASSET_PATH, Path_FindByName}, {ASSET_FONT, Font_FindByName},
      {ASSET_TIMELINE, TimeLine_Find},   {ASSET_SCRIPT, Script_FindByName}, {ASSET_ROOM, Room_Find},
      {ASSET_SHADER, Shader_FindByName}, {ASSET_SEQUENCE, Sequence_Find}, {ASSET_ANIMCURVE, AnimCurve_Find},
  };
  for (const Table& t : tables) {
    const int32_t index = t.find(name);
    // Index 0 is a real asset, so only a negative answer counts as a miss.
    if (index < 0) continue;
    *type = t.type;
    return index;
  }
  return -1;
}

const char* Asset_GetName(int32_t index, int32_t type) {
  switch (type) {
    case ASSET_OBJECT: return Object_Exists(index) ? Object_GetName(index) : nullptr;
    case ASSET_SPRITE: return Sprite_Exists(index) ? Sprite_GetName(index) : nullptr;
    case ASSET_SOUND: return SoundName(index);
    case ASSET_ROOM: return Room_Exists(index) ? Room_GetName(index) : nullptr;
    // Both numbers are accepted whatever the layout generation, although a search reports only one
    // of them.
    case ASSET_BACKGROUND:
    case ASSET_TILESET: return Background_Exists(index) ? Background_GetName(index) : nullptr;
    case ASSET_PATH: return Path_Exists(index) ? Path_GetName(index) : nullptr;
    case ASSET_SCRIPT: return Script_Exists(index) ? Script_GetName(index) : nullptr;
    case ASSET_FONT: return Font_Exists(index) ? Font_GetName(index) : nullptr;
    case ASSET_TIMELINE: return TimeLine_Exists(index) ? TimeLine_GetName(index) : nullptr;
    case ASSET_SHADER: return Shader_Exists(index) ? Shader_GetName(index) : nullptr;
    case ASSET_SEQUENCE: return Sequence_Exists(index) ? Sequence_GetName(index) : nullptr;
    case ASSET_ANIMCURVE: return AnimCurve_Exists(index) ? AnimCurve_GetName(index) : nullptr;
    default: return nullptr;
  }
}

const char** Arg_GetStringList(RValue* args, int32_t index, const char* function, int32_t* count) {
  *count = 0;
  RValue* arg = &args[index];
  if (const char* text = RValue_AsString(arg)) {
    auto** list = static_cast<const char**>(KV_ALLOC(sizeof(char*)));
    // Only the pointer is stored, the text is not copied.
    list[0] = text;
    *count = 1;
    return list;
  }
  if (RValue_Kind(arg) != KIND_ARRAY || arg->arr == nullptr) {
    if (g_DebugConsole) g_DebugConsole->Output("%s: parameter %d should be string or array of strings\n", function, index + 1);
    return nullptr;
  }
  RefDynamicArrayOfRValue* array = arg->arr;
  if (array->elements == nullptr) {
    if (g_DebugConsole) g_DebugConsole->Output("%s: array parameter %d invalid\n", function, index + 1);
    return nullptr;
  }
  // The extra slot keeps the request above zero bytes for an empty array, which is a list with
  // count 0 and not an error.
  auto** list = static_cast<const char**>(KV_ALLOC(sizeof(char*) * size_t(array->Length() + 1)));
  for (int32_t i = 0; i < array->Length(); ++i) {
    // Texts are packed together: "a", a non-text and "b" give two entries, so a list position need
    // not match the array position.
    if (const char* text = RValue_AsString(array->ElementAt(i))) list[(*count)++] = text;
  }
  return list;
}
