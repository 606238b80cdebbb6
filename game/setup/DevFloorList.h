// The development floor list, built once by the boot into the global DIP_map_list.
#pragma once
#include "runtime/Files/Code/KSL.h"

KV_DECLARE_SCRIPT(debug_floor_entry);

// DIP_map_list = the 33 development floor entries, index 0 to 32, each a new struct made by
// debug_floor_entry from its six values.
void DevFloorList_Build(ksl::Context& ksl);
