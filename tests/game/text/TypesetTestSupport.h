// The font tests' fixture: a small data file of the test's own folder (one room, three sheet
// fonts, a glyph sprite) whose script table names the text engine's constructor, the description
// files beside it, and a run on it whose __typeset_error messages are kept instead of ending it.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Script/ScriptError.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tools/kvdpack/KvdData.h"

KV_DECLARE_SCRIPT(typeset_font_add);
KV_DECLARE_SCRIPT(typeset_font_add_all);
KV_DECLARE_SCRIPT(typeset_font_add_from_sprite);
KV_DECLARE_SCRIPT(typeset_font_add_msdf);
KV_DECLARE_SCRIPT(typeset_font_combine);
KV_DECLARE_SCRIPT(typeset_glyph_get);
KV_DECLARE_SCRIPT(typeset_glyph_set);
KV_DECLARE_SCRIPT(typeset_font_has_character);
KV_DECLARE_SCRIPT(typeset_font_scale);
KV_DECLARE_SCRIPT(typeset_font_set_default);
KV_DECLARE_SCRIPT(typeset_font_set_style_family);
KV_DECLARE_SCRIPT(__typeset_class_font);
KV_DECLARE_SCRIPT(__typeset_init);

namespace game_test {

// The fonts' names, by slot; "fnt_a" is the one the loader cases register again and again.
constexpr const char* kFixtureFonts[] = {"fnt_a", "__newfont1", "fnt__newfont"};
// spr_glyphs: frames "A" solid, "B" clear, "C" solid; after spr_pad on the page, so that no
// glyph frame lies at the page's corner as a frame alone on its page would.
constexpr int32_t kGlyphSprite = 1;
constexpr int32_t kGlyphSpriteSize = 8;
constexpr int32_t kSheetWidth = 64, kSheetHeight = 32;
// spr_atlas: a 64 x 64 distance-field atlas, one untrimmed frame.
constexpr int32_t kAtlasSprite = 2;
constexpr int32_t kAtlasSize = 64;

inline kvd::DataFile TypesetDataFile() {
  CompiledGame_Create();
  kvd::DataFile d;
  d.header.gameName = "typesettest";
  d.header.roomOrder = {0};
  const int32_t constructor = CompiledGame_FindCodeIndex("ksl_Script___typeset_class_font");
  d.scripts = std::vector<kvd::Script>{{"ksl_Script___typeset_class_font", constructor}};
  kvd::Room room;
  room.name = "rm_typeset";
  d.rooms = std::vector<std::optional<kvd::Room>>{room};
  std::vector<std::optional<kvd::Font>> fonts;
  for (const char* name : kFixtureFonts) {
    kvd::Font f;
    f.name = f.face = name;
    f.sheetWidth = kSheetWidth;
    f.sheetHeight = kSheetHeight;
    f.sheetRgba.assign(size_t(kSheetWidth) * kSheetHeight * 4, 255);
    f.glyphs = {{32, 0, 0, 4, 10, 5, 0, {}}, {65, 4, 0, 6, 10, 7, 1, {}}};
    f.first = 32;
    f.last = 65;
    fonts.push_back(f);
  }
  d.fonts = fonts;
  kvd::Sprite glyphs;
  glyphs.name = "spr_glyphs";
  glyphs.width = glyphs.height = kGlyphSpriteSize;
  glyphs.bboxMode = 1;
  glyphs.bboxRight = glyphs.bboxBottom = kGlyphSpriteSize - 1;
  glyphs.trim = true;
  const std::vector<uint8_t> solid(size_t(kGlyphSpriteSize) * kGlyphSpriteSize * 4, 255);
  const std::vector<uint8_t> clear(solid.size(), 0);
  glyphs.frames = {kvd::SpriteFrame{solid}, kvd::SpriteFrame{clear}, kvd::SpriteFrame{solid}};
  kvd::Sprite pad;
  pad.name = "spr_pad";
  pad.width = pad.height = 4;
  pad.frames = {kvd::SpriteFrame{std::vector<uint8_t>(4 * 4 * 4, 255)}};
  kvd::Sprite atlas;
  atlas.name = "spr_atlas";
  atlas.width = atlas.height = kAtlasSize;
  atlas.frames = {kvd::SpriteFrame{std::vector<uint8_t>(size_t(kAtlasSize) * kAtlasSize * 4, 255)}};
  d.sprites = std::vector<std::optional<kvd::Sprite>>{pad, glyphs, atlas};
  return d;
}

// One glyph object of a description file.
struct KvGlyph {
  int32_t character, x, y, w, h, offset, shift;
};

inline std::string GlyphObject(const KvGlyph& g) {
  return "{\"character\": " + std::to_string(g.character) + ", \"x\": " + std::to_string(g.x) +
         ", \"y\": " + std::to_string(g.y) + ", \"w\": " + std::to_string(g.w) + ", \"h\": " + std::to_string(g.h) +
         ", \"offset\": " + std::to_string(g.offset) + ", \"shift\": " + std::to_string(g.shift) + "}";
}

// The object layout: {"glyphs": {"<code>": {...}, ...}}.
inline std::string ObjectLayout(const std::vector<KvGlyph>& glyphs) {
  std::string text = "{\"glyphs\": {";
  for (size_t i = 0; i < glyphs.size(); ++i) {
    text += (i ? ", \"" : "\"") + std::to_string(glyphs[i].character) + "\": " + GlyphObject(glyphs[i]);
  }
  return text + "}}";
}

// The list layout: {"mvc": <mvc>, "glyphs": [{"Key": code, "Value": {...}}, ...]}.
inline std::string ListLayout(const std::vector<KvGlyph>& glyphs, const std::string& mvc = "\"1.0\"") {
  std::string text = "{\"mvc\": " + mvc + ", \"glyphs\": [";
  for (size_t i = 0; i < glyphs.size(); ++i) {
    text += std::string(i ? ", " : "") + "{\"Key\": " + std::to_string(glyphs[i].character) +
            ", \"Value\": " + GlyphObject(glyphs[i]) + "}";
  }
  return text + "]}";
}

// Glyphs first..last, each 4 x 10 at its own column.
inline std::vector<KvGlyph> GlyphRun(int32_t first, int32_t last) {
  std::vector<KvGlyph> out;
  for (int32_t c = first; c <= last; ++c) out.push_back({c, (c - first) % 16 * 4, 0, 4, 10, 0, 5});
  return out;
}

// The __typeset_error messages of the running fixture, joined as the engine joins them.
inline std::vector<std::string>& TypesetErrors() {
  static std::vector<std::string> errors;
  return errors;
}

inline RValue* KeepTypesetError(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  std::string text;
  for (int32_t i = 0; i < argc; ++i) text += CallBuiltin("string", {ksl::Value(args[i])}).Text();
  TypesetErrors().push_back(text);
  RValue_FreeIfRef(result);
  RValue_InitUndefined(result);
  return result;
}

// A script called with the values of a table's case.
inline ksl::Value CallWith(CompiledScriptFunction script, std::vector<ksl::Value> values) {
  std::vector<RValue*> pointers;
  for (ksl::Value& v : values) pointers.push_back(v.Raw());
  ksl::Value result;
  script(g_GlobalObject, g_GlobalObject, result.Raw(), int32_t(pointers.size()), pointers.data());
  return result;
}

// A script of the engine; a runtime error it raises fails the test with its message.
inline ksl::Value Typeset(CompiledScriptFunction script, std::initializer_list<ksl::Value> arguments) {
  try {
    return CallScript(script, arguments);
  } catch (const KVKSLException& e) {
    ksl::Value error(e.Value());
    ADD_FAILURE() << "runtime error: " << CallBuiltin("variable_struct_get", {error, "message"}).Text();
  }
  return ksl::Value();
}

class TypesetFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::temp_directory_path() /
          ("kv_typeset_" + std::string(test->test_suite_name()) + "_" + test->name() + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    dataFile = (dir / "data.kvd").string();
    ASSERT_TRUE(kvd::WriteFile(dataFile, kvd::Build(TypesetDataFile())));
    TypesetErrors().clear();
    run = std::make_unique<GameRun>(RunOptions{.dataFile = dataFile, .dataHome = (dir / "home").string()});
    ASSERT_TRUE(run->Running());
    run->OverrideScript("ksl_Script___typeset_error", KeepTypesetError);
    Typeset(ksl_Script___typeset_init, {});  // as the set-up's file body does in the game's own data
  }
  void TearDown() override {
    run.reset();
    std::filesystem::remove_all(dir);
  }

  // A description file beside the data file (the game's folder).
  void WriteKv(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }

  // typeset_font_add(font, path) after taking the font out of the registry again.
  void AddAfresh(const char* font, const std::string& path) {
    CallBuiltin("ds_map_delete", {Fonts(), font});
    Typeset(ksl_Script_typeset_font_add, {font, path.c_str()});
  }

  ksl::Value Fonts() const { return run->Global("__typeset_font_data"); }
  ksl::Value Record(const char* font) const { return CallBuiltin("ds_map_find_value", {Fonts(), font}); }
  static ksl::Value Member(const ksl::Value& record, const char* name) {
    return CallBuiltin("variable_struct_get", {record, name});
  }

  std::filesystem::path dir;
  std::string dataFile;
  std::unique_ptr<GameRun> run;
};

}  // namespace game_test
