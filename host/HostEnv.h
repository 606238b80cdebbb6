// Process environment and termination.
#pragma once
#include <vector>

namespace host {

// The value of an environment variable, or null when it is not set. The text belongs to the
// environment: copy it before the environment changes.
const char* GetEnv(const char* name);
// Sets an environment variable (null value: removes it).
void SetEnv(const char* name, const char* value);

// Sets a variable for the process's own libraries (a setting of the software rasteriser's)
// unless the environment already holds it. A program the process starts is given the
// environment without it, as the user gave it. Call at start-up, before other threads run.
void SetOwnEnvDefault(const char* name, const char* value);
// The environment for a program the process starts: this one but the variables
// SetOwnEnvDefault set, null-terminated; the texts are the environment's own.
std::vector<char*> EnvironmentForChildren();

// Writes the message on standard error and ends the process at once.
[[noreturn]] void Abort(const char* message);

}  // namespace host
