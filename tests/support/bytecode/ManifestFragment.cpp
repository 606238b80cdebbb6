/*
 * Builds the manifest text by plain string concatenation: strings, the single code record, then
 * variables and functions with their references. It emits bare keys without enclosing braces, and
 * the module's order is kept throughout, so string indices in the words still match.
 */
#include <string>

#include "tests/support/bytecode/Assembler.h"

namespace bytecode {
namespace {

// Escapes quotes, backslashes, newlines and tabs; other bytes pass through unchanged.
std::string Json(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += std::string("\\") + c;
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else out += c;
  }
  return out + "\"";
}

// Pairs each word index with the code record's index: words 1 and 5 in record 2 give "refs": [[2,
// 1], [2, 5]].
std::string Refs(const NamedRefs& named, int32_t codeIndex) {
  std::string out = "\"refs\": [";
  for (size_t i = 0; i < named.words.size(); ++i) {
    out += (i ? ", [" : "[") + std::to_string(codeIndex) + ", " + std::to_string(named.words[i]) + "]";
  }
  return out + "]";
}

}  // namespace

std::string ManifestFragment(const Module& module, const std::string& codeName, int32_t codeIndex,
                             int32_t locals, int32_t args) {
  std::string out = "\"strings\": [";
  for (size_t i = 0; i < module.strings.size(); ++i) out += (i ? ", " : "") + Json(module.strings[i]);
  out += "],\n\"code\": [{\"name\": " + Json(codeName) + ", \"locals\": " + std::to_string(locals) +
         ", \"args\": " + std::to_string(args) + ", \"words\": [";
  for (size_t i = 0; i < module.words.size(); ++i) {
    out += (i ? ", " : "") + std::to_string(module.words[i]);
  }
  out += "]}],\n\"variables\": [";
  for (size_t i = 0; i < module.variables.size(); ++i) {
    out += std::string(i ? ", " : "") + "{\"name\": " + Json(module.variables[i].name) +
           ", \"kind\": -1, \"id\": -1, " + Refs(module.variables[i], codeIndex) + "}";
  }
  out += "],\n\"functions\": [";
  for (size_t i = 0; i < module.functions.size(); ++i) {
    out += std::string(i ? ", " : "") + "{\"name\": " + Json(module.functions[i].name) + ", " +
           Refs(module.functions[i], codeIndex) + "}";
  }
  return out + "]";
}

}  // namespace bytecode
