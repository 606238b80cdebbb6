// The model tests' fixture: a run on the default data (whose boot sets the text engine up and
// registers the game fonts), fonts the tests make by hand with glyphs of chosen sizes and
// textures, elements as plain structs carrying the members the model reads, and a recorder of
// the drawing built-ins the models call: each vertex buffer's bytes as it was built, every
// submit, shader switch, filter change and world-matrix store.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/text/TypesetGlyphs.h"
#include "game/text/TypesetRecords.h"
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "tests/game/text/TypesetTestSupport.h"

KV_DECLARE_SCRIPT(__typeset_class_model);
KV_DECLARE_SCRIPT(__typeset_class_page);
KV_DECLARE_SCRIPT(__typeset_class_vertex_buffer);
KV_DECLARE_SCRIPT(__typeset_model_draw);
KV_DECLARE_SCRIPT(__typeset_model_flush);
KV_DECLARE_SCRIPT(__typeset_model_reset);
KV_DECLARE_SCRIPT(__typeset_page_submit);
KV_DECLARE_SCRIPT(__typeset_vbuff_build_vertex_buffer);

namespace game_test {

// One glyph of a test font; u0 tells glyphs apart in the vertex bytes.
struct TestGlyph {
  int32_t code;
  double width, height, xOffset, yOffset, advance;
  ksl::Value texture;
  double u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// One drawing call the models made.
struct DrawCall {
  std::string name;
  std::vector<double> numbers;  // its numeric arguments (a matrix: its 16 elements)
};

class ModelRecorder {
 public:
  static ModelRecorder*& Current() {
    static ModelRecorder* current = nullptr;
    return current;
  }
  ModelRecorder() {
    Current() = this;
    Wrap("vertex_create_buffer_from_buffer_ext", CreateFromBuffer);
    Wrap(kLogged[0], Logged<0>);
    Wrap(kLogged[1], Logged<1>);
    Wrap(kLogged[2], Logged<2>);
    Wrap(kLogged[3], Logged<3>);
    Wrap(kLogged[4], Logged<4>);
  }
  ~ModelRecorder() {
    for (const auto& [name, handler] : originals_) Function_Rebind(name.c_str(), handler);
    Current() = nullptr;
  }
  ModelRecorder(const ModelRecorder&) = delete;
  ModelRecorder& operator=(const ModelRecorder&) = delete;

  std::map<int32_t, std::vector<uint8_t>> built;  // vertex buffer -> its bytes
  std::vector<DrawCall> calls;

  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const DrawCall& c : calls) out.push_back(c.name);
    return out;
  }

 private:
  void Wrap(const char* name, BuiltinFunctionHandler handler) {
    int32_t id = -1;
    ASSERT_TRUE(Function_FindByName(name, &id)) << name;
    originals_[name] = Function_Entry(id).handler;
    Function_Rebind(name, handler);
  }
  static void Forward(const char* name, RValue* result, KVObjectBase* self, KVObjectBase* other, int32_t argc,
                      RValue* args) {
    Current()->originals_[name](result, self, other, argc, args);
  }
  static std::vector<double> Numbers(int32_t argc, RValue* args) {
    std::vector<double> out;
    for (int32_t i = 0; i < argc; ++i) {
      ksl::Value v(&args[i]);
      if (typeset::IsArray(v)) {
        for (int32_t k = 0; k < typeset::Length(v); ++k) out.push_back(typeset::Element(v, k).Real());
      } else {
        out.push_back(v.IsNumber() ? v.Real() : RValue_AsReal(&args[i]));
      }
    }
    return out;
  }
  static void Log(const char* name, int32_t argc, RValue* args) { Current()->calls.push_back({name, Numbers(argc, args)}); }

  static void CreateFromBuffer(RValue* result, KVObjectBase* self, KVObjectBase* other, int32_t argc, RValue* args) {
    Forward("vertex_create_buffer_from_buffer_ext", result, self, other, argc, args);
    const IBuffer* b = Buffer_Get(RValue_ToInt32(&args[0]));
    const int32_t offset = RValue_ToInt32(&args[2]), count = RValue_ToInt32(&args[3]);
    std::vector<uint8_t> bytes;
    if (b != nullptr) bytes.assign(b->Data() + offset, b->Data() + offset + count * 44);
    Current()->built[RValue_ToInt32(result)] = bytes;
  }
  // The logged built-ins, by position: each logs its call and goes on to its own handler.
  static constexpr const char* kLogged[] = {"vertex_submit", "shader_set", "shader_reset", "gpu_set_tex_filter",
                                            "matrix_set"};
  template <int N>
  static void Logged(RValue* result, KVObjectBase* self, KVObjectBase* other, int32_t argc, RValue* args) {
    Log(kLogged[N], N == 0 ? 2 : argc, args);  // a submit's texture is no number
    Forward(kLogged[N], result, self, other, argc, args);
  }

  std::map<std::string, BuiltinFunctionHandler> originals_;
};

// The fields of one vertex of the text record.
struct Vertex {
  float x, y, packed, centreDx, spriteData, effects;
  uint8_t colour[4];
  float u, v, scaleDist, centreDy;
};

inline std::vector<Vertex> Vertices(const std::vector<uint8_t>& bytes) {
  std::vector<Vertex> out(bytes.size() / 44);
  for (size_t i = 0; i < out.size(); ++i) {
    const uint8_t* at = bytes.data() + i * 44;
    Vertex& v = out[i];
    std::memcpy(&v.x, at, 24);
    std::memcpy(v.colour, at + 24, 4);
    std::memcpy(&v.u, at + 28, 16);
  }
  return out;
}

inline ksl::Value Get(const ksl::Value& s, const char* member) { return CallBuiltin("variable_struct_get", {s, member}); }
inline void Set(const ksl::Value& s, const char* member, const ksl::Value& v) {
  CallBuiltin("variable_struct_set", {s, member, v});
}
inline ksl::Value At(const ksl::Value& array, int32_t i) { return typeset::Element(array, i); }

class TypesetModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
    TypesetErrors().clear();
    run = std::make_unique<GameRun>();
    run->Frames(1);
    ASSERT_TRUE(run->Running());
    run->OverrideScript("ksl_Script___typeset_error", KeepTypesetError);
    recorder = std::make_unique<ModelRecorder>();
    try {
      pageA = CallBuiltin("font_get_texture", {0});
      // A texture page of a sprite's that is not the font's.
      for (int32_t sprite = 0; sprite < 2000 && (pageB.IsUndefined() || pageB == pageA); ++sprite) {
        if (CallBuiltin("sprite_exists", {sprite}).Truth()) pageB = CallBuiltin("sprite_get_texture", {sprite, 0});
      }
    } catch (const KVKSLException& e) {
      ksl::Value error(e.Value());
      FAIL() << CallBuiltin("variable_struct_get", {error, "message"}).Text();
    }
    ASSERT_TRUE(pageA != pageB);
  }
  void TearDown() override {
    recorder.reset();
    run.reset();
  }

  // A font of the given glyphs, in the array form (codes first..last) or the map form.
  ksl::Value MakeFont(const char* name, const std::vector<TestGlyph>& glyphs, bool arrayForm) {
    const ksl::Value record = Typeset(ksl_Script___typeset_class_font, {name, "standard"});
    int32_t first = 1 << 30, last = -1;
    for (const TestGlyph& g : glyphs) {
      first = std::min(first, g.code);
      last = std::max(last, g.code);
    }
    ksl::Value map = arrayForm ? ksl::Value() : CallBuiltin("ds_map_create", {});
    ksl::Value array = arrayForm ? CallBuiltin("array_create", {last - first + 1, ksl::Value()}) : ksl::Value();
    for (const TestGlyph& g : glyphs) {
      const ksl::Value glyph = CallBuiltin("array_create", {typeset::kGlyphSlotCount, 0});
      const ksl::Value slots[] = {"", g.code, g.width, g.height, g.xOffset, g.yOffset, g.advance, g.texture,
                                  g.u0, g.v0, g.u1, g.v1};
      for (int32_t s = 0; s < typeset::kGlyphSlotCount; ++s) typeset::SetElement(glyph, s, slots[s]);
      if (arrayForm) {
        typeset::SetElement(array, g.code - first, glyph);
      } else {
        CallBuiltin("ds_map_set", {map, g.code, glyph});
      }
    }
    Set(record, arrayForm ? "glyphs_array" : "glyphs_map", arrayForm ? array : map);
    Set(record, "glyph_min", first);
    Set(record, "glyph_max", last);
    return record;
  }

  // The glyphs 32..126 of one page, each w x lineHeight with advance w + 1 and u0 = code / 1000.
  std::vector<TestGlyph> Printable(double w, double lineHeight) const {
    std::vector<TestGlyph> out;
    for (int32_t c = 32; c <= 126; ++c) out.push_back({c, w, lineHeight, 0, 0, w + 1, pageA, c / 1000.0});
    return out;
  }

  // An element with the members the model reads, at plain values.
  static ksl::Value Element(const char* text, const char* font) {
    ksl::Value e = ksl::NewStruct();
    Set(e, "text", text);
    Set(e, "starting_font", font);
    Set(e, "starting_colour", 0xFFFFFF);
    Set(e, "starting_halign", 0);
    Set(e, "starting_valign", 0);
    Set(e, "wrap_max_width", -1);
    Set(e, "wrap_max_height", -1);
    Set(e, "wrap_no_pages", false);
    Set(e, "wrap_per_char", false);
    Set(e, "line_height_min", 0);
    Set(e, "line_height_max", -1);
    Set(e, "freeze", false);
    Set(e, "__ignore_command_tags", false);
    Set(e, "bezier_array", CallBuiltin("array_create", {6, 0}));
    Set(e, "__page", 0);
    Set(e, "origin_x", 0);
    Set(e, "origin_y", 0);
    Set(e, "xscale", 1);
    Set(e, "yscale", 1);
    Set(e, "angle", 0);
    Set(e, "msdf_feather_thickness", 1);
    return e;
  }

  ksl::Value Model(const ksl::Value& element, const char* name) {
    return Typeset(ksl_Script___typeset_class_model, {element, name});
  }

  // The vertices of a model's page, record by record, as they were built.
  std::vector<std::vector<Vertex>> Records(const ksl::Value& model, int32_t page = 0) {
    std::vector<std::vector<Vertex>> out;
    const ksl::Value records = Get(At(Get(model, "pages_array"), page), "vertex_buffer_array");
    for (int32_t i = 0; i < typeset::Length(records); ++i) {
      out.push_back(Vertices(recorder->built[Get(At(records, i), "vertex_buffer").Int()]));
    }
    return out;
  }

  // The trace lines the run wrote.
  std::vector<std::string> Traces() const {
    std::vector<std::string> out;
    for (const std::string& m : run->DebugMessages()) {
      if (m.rfind("Typeset: ", 0) == 0) out.push_back(m);
    }
    return out;
  }

  std::unique_ptr<GameRun> run;
  std::unique_ptr<ModelRecorder> recorder;
  ksl::Value pageA, pageB;
};

}  // namespace game_test
