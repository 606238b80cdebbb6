// Process environment and termination.
#pragma once

namespace host {

// The value of an environment variable, or null when it is not set. The text belongs to the
// environment: copy it before the environment changes.
const char* GetEnv(const char* name);
// Sets an environment variable (null value: removes it).
void SetEnv(const char* name, const char* value);

// Writes the message on standard error and ends the process at once.
[[noreturn]] void Abort(const char* message);

}  // namespace host
