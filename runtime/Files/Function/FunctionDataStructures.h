// The data-structure built-ins (the "DS.." group): 136 functions over maps, lists, grids, stacks,
// queues and priority queues. Each handler converts its arguments, finds the structure in its
// table (reporting "Data structure with index does not exist." for an id that names none), calls
// the structure's operation and turns the outcome into the result.
#pragma once
#include <cstdint>

// Registers the group, in its fixed order.
void DS_RegisterFunctions();
// Binds ds_grid_get and ds_grid_set to their checked handlers (true) or to the release-mode fast
// handlers, which skip the id and bounds reports but still touch nothing outside a grid.
void DS_BindGridAccessors(bool checked);

// --- The machine tag of secure map files ---------------------------------------------------------

constexpr int32_t kDsMachineTagLength = 80;

// The machine identity the tag is derived from, as a new memory-manager text (the system's module
// supplies it; until then the machine id file of the system is read).
using DSMachineIdSource = char* (*)();
void DS_SetMachineIdSource(DSMachineIdSource source);
// This machine's tag: 80 lower-case hexadecimal digits and a terminator.
void DS_MachineTag(char (&tag)[kDsMachineTagLength + 1]);
// True when the 80 bytes are this machine's tag.
bool DS_MachineTagMatches(const char* bytes);
