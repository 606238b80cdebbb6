// FunctionNameIndex: the function names of the tables as they stand, hashed once for a pass that
// binds thousands of names (the compiled game's records at load). Function_FindByName scans the
// script and built-in tables for each name; the index answers the same with one probe each.
//
// Invariants: it answers as Function_FindByName does (a script hides an extension function, which
// hides a built-in; of scripts of one name the last slot wins, of built-ins the lowest id). It
// keeps pointers to the tables' names, so the tables must not change while it lives: make one
// for a pass and drop it.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/NameKey.h"
#include "runtime/Platform/HashMap.h"

class FunctionNameIndex {
 public:
  FunctionNameIndex();
  FunctionNameIndex(const FunctionNameIndex&) = delete;
  FunctionNameIndex& operator=(const FunctionNameIndex&) = delete;

  // The id of a script, extension function or built-in name; -1 and false when unknown.
  bool Find(const char* name, int32_t* id) const;

 private:
  using Map = HashMap<int32_t, HashMapNameKey>;
  Map scripts_;   // name -> slot
  Map builtins_;  // name -> id
};
