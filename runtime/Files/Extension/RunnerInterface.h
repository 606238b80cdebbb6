// The runner interface handed to a native library's initialise entry.
#pragma once

struct KVRunnerInterface;

// Fills every slot: runtime routines and the thin adapters of RunnerInterface.cpp; slot 31 and
// the slots whose services the runtime does not offer to libraries are null.
void Extension_BuildRunnerInterface(KVRunnerInterface* runner);
