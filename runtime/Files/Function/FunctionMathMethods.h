// The lookup behind method_get_index, shared with the timelines and the rollback layer.
#pragma once
#include <cstdint>

class KVObjectBase;

// The function id a method value runs: 100000 + the script's slot for a script or a script's
// native function, the registry index for a built-in handler; -1 when it names neither.
int32_t Method_GetFunctionIndex(KVObjectBase* method);
