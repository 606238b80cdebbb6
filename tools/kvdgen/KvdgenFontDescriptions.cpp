/*
 * Renders a slot's font through kvd::RenderFont and writes the resulting glyph records as one JSON
 * file. The slot is copied field by field into a kvd::Font, whose glyph list then fills a json-c
 * tree that is saved and released.
 */
#include "tools/kvdgen/KvdgenFontDescriptions.h"

#include <json-c/json.h>

#include <filesystem>

#include "tools/kvdpack/KvdData.h"
#include "tools/kvdpack/KvdFonts.h"

namespace fs = std::filesystem;

namespace kvdgen {

bool WriteFontDescription(const FontSlot& slot, const std::string& outFolder, std::string* error) {
  kvd::Font font;
  font.name = slot.name;
  font.file = slot.file;
  font.size = slot.size;
  font.bold = slot.bold;
  font.glyphFrom = slot.glyphFrom;
  kvd::RenderFont(&font);
  // Leaves before any JSON exists, so nothing needs freeing; success here doesn't mean a file was
  // written.
  if (font.glyphs.empty()) return true;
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
  const fs::path folder = fs::path(outFolder) / "kv";
  // The error code keeps this from throwing; a folder that couldn't be made shows up as a failed
  // write below.
  std::error_code ec;
  fs::create_directories(folder, ec);
  const std::string path = (folder / (slot.name + ".kv")).string();
  const bool written = json_object_to_file_ext(path.c_str(), root, JSON_C_TO_STRING_PLAIN) == 0;
  // Adding a child handed its ownership to the parent, so this one release frees the whole tree,
  // written or not.
  json_object_put(root);
  if (!written) *error = "cannot write " + path;
  return written;
}

}  // namespace kvdgen
