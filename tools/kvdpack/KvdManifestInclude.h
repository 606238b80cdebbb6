// Manifests in several files: the top manifest's "include" names files (relative to its folder)
// whose keys are read as if they stood in the top manifest, so each kind of asset can keep a file
// of its own. A key given twice, a key the builder does not know and an include inside an
// included file are errors that name the file.
#pragma once
#include <string>
#include <utility>
#include <vector>

struct json_object;

namespace kvd {

// The top-level keys the builder reads.
extern const char* const kManifestKeys[];
extern const size_t kManifestKeyCount;

// Parses a JSON file; null with "<path>: <reason>" in `error`.
json_object* ParseJsonFile(const std::string& path, std::string* error);

// Where each top-level key came from (an included file's path), for error messages.
using KeyOrigins = std::vector<std::pair<std::string, std::string>>;

// Checks the top manifest's own keys, moves every included file's keys into `root` and removes
// "include". False with "<file>: <what>" in `error`.
bool MergeManifestIncludes(json_object* root, const std::string& path, const std::string& folder,
                           KeyOrigins* origins, std::string* error);

// The file an error of the manifest reader belongs to: the origin of the key the error begins
// with ("objects[2].name: ..." -> the file that held "objects"), else `path`.
const std::string& ErrorOrigin(const std::string& error, const KeyOrigins& origins, const std::string& path);

}  // namespace kvd
