// The "EXTN" chunk: the extension packages, and their part of the JSON manifest.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tools/kvdpack/KvdData.h"
#include "tools/kvdpack/KvdWriter.h"

struct json_object;

namespace kvd {

// The count and the package record offsets (0 for an empty slot); a package record: tag, name,
// extra, file list, option list; a file record: name, final, init, kind, function count and
// offsets; a function record: name, id, kind, result type, external name, argument count and
// types; an option record: name, Base64 value, type.
void WriteExtensions(FileWriter& f, const std::vector<std::optional<ExtensionPackage>>& packages);

// The manifest's "extensions" array (null for an empty slot):
//   [{"name": "Store", "tag": "ours", "extra": "...",
//     "files": [{"name": "libstore.so", "kind": 1, "init": "store_init", "final": "store_end",
//                "functions": [{"name": "store_add", "external": "store_add", "id": 0,
//                               "kind": 11, "args": ["number", "string"], "returns": "number"}]}],
//     "options": [{"name": "greeting", "type": "string", "value": "hello"}]}]
// An option's "type" is "bool", "number" or "string"; its "value" a JSON value of that kind.
bool ParseManifestExtensions(json_object* value,
                             std::optional<std::vector<std::optional<ExtensionPackage>>>* out,
                             std::string* error);

// Standard Base64 of a text, with "=" padding.
std::string Base64Text(const std::string& text);

}  // namespace kvd
