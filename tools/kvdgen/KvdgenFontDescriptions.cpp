#include "tools/kvdgen/KvdgenFontDescriptions.h"

#include <json-c/json.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "tools/kvdpack/KvdData.h"
#include "tools/kvdpack/KvdFonts.h"
#include "tools/kvdpack/KvdManifestInclude.h"

namespace fs = std::filesystem;

namespace kvdgen {

namespace {

json_object* Description(const kvd::Font& font) {
  json_object* glyphs = json_object_new_object();
  for (const kvd::FontGlyphRecord& r : font.glyphs) {
    json_object* g = json_object_new_object();
    const std::pair<const char*, int32_t> fields[] = {{"character", r.code}, {"x", r.x}, {"y", r.y}, {"w", r.w},
                                                      {"h", r.h},            {"offset", r.offset}, {"shift", r.shift}};
    for (const auto& [key, value] : fields) json_object_object_add(g, key, json_object_new_int(value));
    json_object_object_add(glyphs, std::to_string(r.code).c_str(), g);
  }
  json_object* root = json_object_new_object();
  json_object_object_add(root, "glyphs", glyphs);
  return root;
}

}  // namespace

bool WriteFontDescriptions(const std::string& dataFolder, const std::string& outFolder, std::string* error) {
  const std::string manifest = dataFolder + "/fonts.json";
  json_object* root = kvd::ParseJsonFile(manifest, error);
  if (root == nullptr) return false;
  json_object* list = nullptr;
  std::optional<std::vector<std::optional<kvd::Font>>> fonts;
  bool ok = json_object_object_get_ex(root, "fonts", &list) &&
            kvd::ParseManifestFonts(list, dataFolder, &fonts, error);
  if (!ok && error->empty()) *error = manifest + ": expected a \"fonts\" array";
  const fs::path folder = fs::path(outFolder) / "kv";
  std::error_code ec;
  fs::create_directories(folder, ec);
  for (size_t i = 0; ok && fonts && i < fonts->size(); ++i) {
    std::optional<kvd::Font>& font = (*fonts)[i];
    if (!font || font->file.empty()) continue;
    kvd::RenderFont(&*font);
    json_object* description = Description(*font);
    const std::string path = (folder / (font->name + ".kv")).string();
    ok = json_object_to_file_ext(path.c_str(), description, JSON_C_TO_STRING_PLAIN) == 0;
    json_object_put(description);
    if (!ok) *error = "cannot write " + path;
  }
  json_object_put(root);
  return ok;
}

}  // namespace kvdgen
