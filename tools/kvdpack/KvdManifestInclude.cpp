/*
 * Parses a manifest and folds the files it includes into one JSON tree, so that the reader sees a
 * single object. Each file's keys are checked against one table before they are merged, and a key
 * given twice is an error, never an override. The merge also records which file each included key
 * came from; ErrorOrigin uses that record to trace an error text back to its file.
 */
#include "tools/kvdpack/KvdManifestInclude.h"

#include <json-c/json.h>

#include <cstring>

#include "tools/kvdpack/KvdData.h"

namespace kvd {

// A key missing from this table is refused before any reader sees it, so a new kind of data needs
// an entry here as well as its reading in Reader::Manifest.
const char* const kManifestKeys[] = {
    "header",
    "options",
    "scripts",
    "globalInit",
    "gameEnd",
    "features",
    "code",
    "variables",
    "variableCounts",
    "functions",
    "textures",
    "texturePageEntries",
    "embeddedImages",
    "textureGroups",
    "objects",
    "rooms",
    "shaders",
    "curves",
    "sprites",
    "sounds",
    "audioGroups",
    "extensions",
    "sequences",
    "paths",
    "timelines",
    "strings",
    "fonts",
    "backgrounds",
    "tags",
    "languages",
    "effects",
};
const size_t kManifestKeyCount = sizeof kManifestKeys / sizeof kManifestKeys[0];

namespace {

bool Known(const char* key) {
  for (size_t i = 0; i < kManifestKeyCount; ++i) {
    if (std::strcmp(kManifestKeys[i], key) == 0) return true;
  }
  return false;
}

bool Fail(std::string* error, const std::string& file, const std::string& what) {
  *error = file + ": " + what;
  return false;
}

// Every key of `object` must be one the builder reads (or "include" in the top manifest).
bool CheckKeys(json_object* object, const std::string& file, bool top, std::string* error) {
  json_object_object_foreach(object, key, value) {
    (void)value;
    if (Known(key) || (top && std::strcmp(key, "include") == 0)) continue;
    if (std::strcmp(key, "include") == 0) return Fail(error, file, "an included file cannot include others");
    return Fail(error, file,
                std::string("manifest: unknown key \"") + key + "\" (not a kind of data this builder packs)");
  }
  return true;
}

}  // namespace

// On success the caller owns the returned object and must release it with json_object_put; a null
// result means *error is set.
json_object* ParseJsonFile(const std::string& path, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!ReadFile(path, &bytes)) {
    *error = path + ": cannot read the manifest";
    return nullptr;
  }
  std::string text(bytes.begin(), bytes.end());
  json_tokener* tokener = json_tokener_new();
  json_object* root = json_tokener_parse_ex(tokener, text.c_str(), int(text.size()));
  json_tokener_error parseError = json_tokener_get_error(tokener);
  json_tokener_free(tokener);
  if (root == nullptr || parseError != json_tokener_success) {
    *error = path + ": not valid JSON (" + json_tokener_error_desc(parseError) + ")";
    if (root) json_object_put(root);
    return nullptr;
  }
  if (!json_object_is_type(root, json_type_object)) {
    json_object_put(root);
    *error = path + ": manifest: expected an object";
    return nullptr;
  }
  return root;
}

// Includes go one level deep, and relative names are taken from the top manifest's folder. On
// failure the root may already hold keys from earlier files.
bool MergeManifestIncludes(json_object* root, const std::string& path, const std::string& folder,
                           KeyOrigins* origins, std::string* error) {
  if (!CheckKeys(root, path, true, error)) return false;
  json_object* list = nullptr;
  if (!json_object_object_get_ex(root, "include", &list)) return true;
  if (!json_object_is_type(list, json_type_array)) return Fail(error, path, "include: expected an array of file names");
  for (size_t i = 0; i < json_object_array_length(list); ++i) {
    json_object* name = json_object_array_get_idx(list, i);
    if (!json_object_is_type(name, json_type_string))
      return Fail(error, path, "include[" + std::to_string(i) + "]: expected a file name");
    std::string file = json_object_get_string(name);
    if (file.empty() || file[0] != '/') file = folder + file;
    json_object* part = ParseJsonFile(file, error);
    if (part == nullptr) return false;
    bool ok = CheckKeys(part, file, false, error);
    json_object_object_foreach(part, key, value) {
      if (!ok) break;
      // The root also holds the keys merged so far, so this catches clashes between two included
      // files too.
      if (json_object_object_get_ex(root, key, nullptr)) {
        const std::string& first = ErrorOrigin(key, *origins, path);
        ok = Fail(error, file, std::string("\"") + key + "\" is already given in " + first);
        break;
      }
      // json_object_object_add takes over a reference, so an extra one is taken for the root;
      // without it, releasing `part` below would free the value.
      json_object_object_add(root, key, json_object_get(value));
      origins->emplace_back(key, file);
    }
    json_object_put(part);
    if (!ok) return false;
  }
  json_object_object_del(root, "include");
  return true;
}

// "code[3].words: ..." yields "code"; a text without a delimiter is taken whole, as the merge does
// with a bare key. Keys not recorded belong to the top manifest. The result refers into `origins`
// or `path`, so it must not outlive them.
const std::string& ErrorOrigin(const std::string& error, const KeyOrigins& origins, const std::string& path) {
  const std::string key = error.substr(0, error.find_first_of("[.:"));
  for (const auto& [k, file] : origins) {
    if (k == key) return file;
  }
  return path;
}

}  // namespace kvd
