// The audio groups as far as the sound system needs them: how many the data file names (group 0
// is the main file's own) and their names. Group files load through the group loader, which
// fills the loaded state and the gains; until it exists only group 0 is loaded and every group's
// gain is 1.
#pragma once
#include <cstdint>

// Makes `count` group records with no names (count 0 makes none).
void AudioGroups_Create(int32_t count);
// Sets a group's name (a copy); an index outside the groups does nothing.
void AudioGroups_SetName(int32_t group, const char* name);
// The number of groups (0 when the data file names none).
int32_t AudioGroups_Count();
const char* AudioGroups_Name(int32_t group);
bool AudioGroups_IsLoaded(int32_t group);
float AudioGroups_Gain(int32_t group);
// Forgets every group.
void AudioGroups_Shutdown();
