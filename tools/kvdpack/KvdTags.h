// The "TAGS" and "LANG" chunks and their part of the JSON manifest.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tools/kvdpack/KvdData.h"
#include "tools/kvdpack/KvdWriter.h"

struct json_object;

namespace kvd {

// Version 1, the tag texts (count, offsets), then the tagged assets (count, record offsets);
// each record: asset key (type << 24 | index), tag count, the texts' offsets.
void WriteTags(FileWriter& f, const std::vector<AssetTags>& tags);
// A word not read, language count, entry count, the keys' offsets, then per language its name,
// region and texts' offsets.
void WriteLanguages(FileWriter& f, const LanguageTableData& languages);

// The manifest's "tags": [{"asset": "spr_x" | [type, index], "tags": ["a", "b"]}]; an asset
// named by text is looked up in the data file's asset lists in the runtime's lookup order.
bool ParseManifestTags(json_object* value, const DataFile& data, std::optional<std::vector<AssetTags>>* out,
                       std::string* error);
// The manifest's "languages": {"keys": ["k"], "list": [{"name": "en", "region": "GB", "texts": ["t"]}]};
// every language gives one text per key.
bool ParseManifestLanguages(json_object* value, std::optional<LanguageTableData>* out, std::string* error);

}  // namespace kvd
