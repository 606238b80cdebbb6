/*
 * Keeps one owned name per audio group beside a count that bounds every lookup, and answers the
 * loaded state and the gain with fixed rules.
 */
#include "runtime/Files/Sound/Audio_Groups.h"

#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Platform/cArray.h"

namespace {

cOwningArrayFree<char*> g_GroupNames;  // one entry per group; null while unnamed
int32_t g_GroupCount = 0;

}  // namespace

void AudioGroups_Create(int32_t count) {
  // Clearing first means that a count of 0 or less still drops the groups made earlier.
  AudioGroups_Shutdown();
  if (count <= 0) return;
  g_GroupNames.Resize(count);
  g_GroupCount = count;
}

void AudioGroups_SetName(int32_t group, const char* name) {
  if (group < 0 || group >= g_GroupCount) return;
  g_GroupNames.ReleaseElement(group);
  g_GroupNames[group] = Wad_CopyText(name);
}

int32_t AudioGroups_Count() { return g_GroupCount; }

const char* AudioGroups_Name(int32_t group) {
  return group >= 0 && group < g_GroupCount ? g_GroupNames[group] : nullptr;
}

bool AudioGroups_IsLoaded(int32_t group) { return group == 0; }

float AudioGroups_Gain(int32_t) { return 1.0f; }

void AudioGroups_Shutdown() {
  g_GroupNames.DeleteAll();
  g_GroupCount = 0;
}
