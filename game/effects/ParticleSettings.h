// The particle settings table's slot preparation, shared by the particle controller.
#pragma once
#include "runtime/Files/Code/KSL.h"

KV_DECLARE_SCRIPT(PART_SET_ARRAYS);
