// asset_get_index and asset_get_type: an asset found by its name across the asset tables, tried
// in a fixed order (objects first, then sprites, then the other kinds); the first hit wins.
#include <cstring>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Font/Font_Main.h"
#include "runtime/Files/Function/FunctionResource.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Path/Path_Main.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Script/ScriptChunk.h"
#include "runtime/Files/Shader/Shader_Main.h"
#include "runtime/Files/Sound/Audio_Main.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/TimeLine/AnimCurve.h"
#include "runtime/Files/TimeLine/SequenceLoad.h"
#include "runtime/Files/TimeLine/TimeLine_Main.h"

namespace {

// A linear scan of the loaded sound names, shaped like the other finders: the index on a hit, -1
// on a miss.
int32_t SoundFind(const char* name) {
  for (int32_t i = 0; i < g_AudioSoundNames.Length(); ++i) {
    // Empty entries have to be skipped first, because strcmp on a null pointer is undefined. The
    // comparison is exact, so case matters.
    if (g_AudioSoundNames[i] != nullptr && std::strcmp(g_AudioSoundNames[i], name) == 0) return i;
  }
  return -1;
}

struct AssetTable {
  int32_t type;
  int32_t (*find)(const char* name);
};

// The lookup order; the type numbers are the ones asset_get_type answers.
const AssetTable kAssetTables[] = {
    {0, Object_FindByName}, {1, Sprite_Find},      {2, SoundFind},          {5, Path_FindByName},
    {7, Font_FindByName},   {8, TimeLine_Find},    {6, Script_FindByName},  {3, Room_Find},
    {10, Shader_FindByName}, {11, Sequence_Find},  {12, AnimCurve_Find},
};

}  // namespace

bool Asset_FindByName(const char* name, int32_t* index, int32_t* type) {
  *index = -1;
  // A null name would reach strcmp in SoundFind, so it counts as a miss here, with index already
  // set to -1.
  if (name == nullptr) return false;
  for (const AssetTable& table : kAssetTables) {
    const int32_t found = table.find(name);
    // Index 0 is a valid asset, hence the test against 0 and not for truth. A name shared by a
    // sprite and a sound gives type 1 and the sprite's index, since the sprite row is met first.
    if (found >= 0) {
      *index = found;
      *type = table.type;
      return true;
    }
  }
  return false;
}

namespace {

KV_BUILTIN(F_AssetGetIndex) {
  int32_t index = -1, type = -1;
  Asset_FindByName(KVGS(args, 0), &index, &type);
  RValue_FromReal(result, index);
}

KV_BUILTIN(F_AssetGetType) {
  // A miss writes only index, so the -1 preset in type is what a script gets for an unknown name.
  int32_t index = -1, type = -1;
  Asset_FindByName(KVGS(args, 0), &index, &type);
  RValue_FromReal(result, type);
}

const BuiltinTableEntry kAssetLookupBuiltins[] = {
    {"asset_get_index", F_AssetGetIndex, 1},
    {"asset_get_type", F_AssetGetType, 1},
};

}  // namespace

void Resource_RegisterAssetLookupBuiltins() { Function_RegisterTable(kAssetLookupBuiltins); }
