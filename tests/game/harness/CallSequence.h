// The calls a run logged, as text for a table of expected sequences: "name(arg,arg)", numbers as
// %g, texts in double quotes, truths as true/false.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "tests/game/harness/GameRun.h"

namespace game_test {

inline std::string ValueText(const ksl::Value& v) {
  if (v.Kind() == KIND_BOOL) return v.Truth() ? "true" : "false";
  if (v.Kind() == KIND_STRING) return std::string("\"") + v.Text() + "\"";
  if (v.IsUndefined()) return "undefined";
  char out[32];
  std::snprintf(out, sizeof out, "%g", v.Real());
  return out;
}

// The calls logged from position `from` on whose names are among `names`, in order.
template <typename Names>
std::vector<std::string> CallSequence(const GameRun& run, size_t from, const Names& names) {
  std::vector<std::string> out;
  for (size_t i = from; i < run.Calls().size(); ++i) {
    const LoggedCall& call = run.Calls()[i];
    bool followed = false;
    for (const char* name : names) followed = followed || call.name == name;
    if (!followed) continue;
    std::string line = call.name + "(";
    for (size_t a = 0; a < call.args.size(); ++a) line += (a ? "," : "") + ValueText(call.args[a]);
    out.push_back(line + ")");
  }
  return out;
}

}  // namespace game_test
