/*
 * Wraps the process environment and remembers which variables SetOwnEnvDefault added, so that
 * EnvironmentForChildren can leave them out.
 */
#include "host/HostEnv.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern char** environ;

namespace host {

namespace {

std::vector<std::string>& OwnNames() {
  static std::vector<std::string> names;
  return names;
}

// Whether `entry` ("NAME=value") is the variable `name`.
bool Names(const char* entry, const std::string& name) {
  // The '=' test keeps a name from matching a longer one: "PATH" is not "PATHS=x".
  return std::strncmp(entry, name.c_str(), name.size()) == 0 && entry[name.size()] == '=';
}

}  // namespace

const char* GetEnv(const char* name) { return name ? std::getenv(name) : nullptr; }

void SetEnv(const char* name, const char* value) {
  if (value != nullptr) setenv(name, value, 1);
  else unsetenv(name);
}

void SetOwnEnvDefault(const char* name, const char* value) {
  // A variable that already exists keeps its value and is not recorded, so children still receive
  // it.
  if (!name || !value || std::getenv(name)) return;
  if (setenv(name, value, 0) == 0) OwnNames().emplace_back(name);
}

std::vector<char*> EnvironmentForChildren() {
  std::vector<char*> out;
  for (char** e = environ; e && *e; ++e) {
    bool own = false;
    for (const std::string& name : OwnNames()) own = own || Names(*e, name);
    if (!own) out.push_back(*e);
  }
  // The null ends the list as exec expects; the other pointers refer to environ's own strings.
  out.push_back(nullptr);
  return out;
}

void Abort(const char* message) {
  if (message) {
    fputs(message, stderr);
    fflush(stderr);
  }
  std::abort();
}

}  // namespace host
