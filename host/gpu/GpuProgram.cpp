// Programs: a vertex and a pixel stage compiled from GLSL and linked, with their constant blocks
// and samplers bound to the context's slots.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/gpu/GpuBuiltinShaders.h"
#include "host/gpu/GpuBuiltinVertex.h"
#include "host/gpu/GpuDevice.h"
#include "host/gpu/GpuInternal.h"
#include "host/gpu/GpuReflection.h"

namespace host::gpu {

namespace {

// Without clip control the vertex stage flips y and maps depth -w..w to 0..w itself.
constexpr const char* kClipNative = "#define KV_CLIP(p) (p)\n";
// With w = 2, a depth of 0 becomes -2, 1 becomes 0 and 2 stays 2, so the 0..w range that the
// shaders write fills the -w..w range OpenGL clips to by default.
constexpr const char* kClipEmulated =
    "#define KV_CLIP(p) vec4((p).x, -(p).y, 2.0 * (p).z - (p).w, (p).w)\n";

// The built-in vertex stage picks the clip rectangle of its instance where the core can
// (DeviceCore::clipsByInstance); elsewhere, and in any other stage, the call is nothing.
constexpr const char* kClipsByInstance =
    "#extension GL_ARB_shader_viewport_layer_array : require\n"
    "#define KV_CLIP_BY_INSTANCE() gl_ViewportIndex = gl_InstanceID\n";
// Expands to nothing, so a source that calls KV_CLIP_BY_INSTANCE() compiles whichever of the two
// definitions it is given.
constexpr const char* kClipsAlone = "#define KV_CLIP_BY_INSTANCE()\n";

// Puts the macros between the source's version line and its body. GLSL wants #version ahead of
// everything else and #extension ahead of the first declaration, so the macros can go neither
// before the one nor after the other.
std::string WithPrelude(const char* source, bool clipControl, bool clipsByInstance = false) {
  std::string text;
  const char* body = source;
  // The directive is looked for at the first character of the source. A source that starts with it
  // keeps its own version; another gets the 330 core line.
  if (std::strncmp(source, "#version", 8) == 0) {
    const char* lineEnd = std::strchr(source, '\n');
    body = lineEnd ? lineEnd + 1 : source + std::strlen(source);
    text.assign(source, static_cast<size_t>(body - source));
    // A version line that ends the source without a newline gets one here, or the first macro
    // would run into it.
    if (!lineEnd) text += '\n';
  } else {
    text = "#version 330 core\n";
  }
  text += clipControl ? kClipNative : kClipEmulated;
  text += clipsByInstance ? kClipsByInstance : kClipsAlone;
  text += body;
  return text;
}

// A log too long for the caller's buffer is cut and still terminated; a null buffer or a size of
// zero takes no text.
void CopyLog(const std::string& text, char* log, size_t logSize) {
  if (log && logSize) std::snprintf(log, logSize, "%s", text.c_str());
}

// Returns a shader the caller has to delete, or 0 with the stage's name and the driver's message
// in `*log`, which is left untouched on success.
GLuint Compile(GLenum stage, const std::string& source, std::string* log) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  // Zeroed so that it reads as an empty string should the driver write nothing; a longer message
  // is cut at 1023 characters.
  char buffer[1024] = {};
  glGetShaderInfoLog(shader, sizeof buffer, nullptr, buffer);
  *log = std::string(stage == GL_VERTEX_SHADER ? "vertex: " : "pixel: ") + buffer;
  glDeleteShader(shader);
  return 0;
}

// Leaves `program` in use, because glUniform1i writes to the program in use, while
// glUniformBlockBinding takes its program by name. Callers that draw through a context must
// therefore make it forget what it had bound.
void ApplyBindings(GLuint program, const ProgramBinding* bindings, uint32_t count) {
  glUseProgram(program);
  for (uint32_t i = 0; i < count; ++i) {
    const ProgramBinding& b = bindings[i];
    if (!b.name) continue;
    if (b.kind == BindingKind::Texture) {
      GLint location = glGetUniformLocation(program, b.name);
      // The linker drops a sampler that no stage uses, and its location is then -1: such a binding
      // is passed over and is no error. The same holds for a block with an invalid index below.
      if (location >= 0) glUniform1i(location, static_cast<GLint>(b.slot));
      continue;
    }
    GLuint block = glGetUniformBlockIndex(program, b.name);
    if (block == GL_INVALID_INDEX) continue;
    // Both stages' slots share OpenGL's one row of binding points, so the pixel stage's are moved
    // up: vertex slot 2 is point 2, pixel slot 2 is point kPixelConstantBindingBase + 2.
    GLuint point =
        b.kind == BindingKind::PixelConstants ? kPixelConstantBindingBase + b.slot : b.slot;
    glUniformBlockBinding(program, block, point);
  }
}

// A default-block value's shape: its base and its columns and rows (rows > 1: a matrix). Any
// type not listed is a sampler's, one int.
struct UniformShape {
  // Which of the glGetUniform and glUniform families moves the value: GL_FLOAT, GL_INT or
  // GL_UNSIGNED_INT. Booleans go as GL_INT, since OpenGL converts them both ways.
  GLenum base;
  uint32_t columns, rows;
};
// Snapshot and restore both size and route a value by this, so it must give the same answer for a
// type in both. A value takes columns * rows words of 4 bytes: GL_FLOAT_MAT2x3, two columns of
// three rows, takes 6.
UniformShape ShapeOf(GLenum type) {
  switch (type) {
    case GL_FLOAT: return {GL_FLOAT, 1, 1};
    case GL_FLOAT_VEC2: return {GL_FLOAT, 2, 1};
    case GL_FLOAT_VEC3: return {GL_FLOAT, 3, 1};
    case GL_FLOAT_VEC4: return {GL_FLOAT, 4, 1};
    case GL_INT: case GL_BOOL: return {GL_INT, 1, 1};
    case GL_INT_VEC2: case GL_BOOL_VEC2: return {GL_INT, 2, 1};
    case GL_INT_VEC3: case GL_BOOL_VEC3: return {GL_INT, 3, 1};
    case GL_INT_VEC4: case GL_BOOL_VEC4: return {GL_INT, 4, 1};
    case GL_UNSIGNED_INT: return {GL_UNSIGNED_INT, 1, 1};
    case GL_UNSIGNED_INT_VEC2: return {GL_UNSIGNED_INT, 2, 1};
    case GL_UNSIGNED_INT_VEC3: return {GL_UNSIGNED_INT, 3, 1};
    case GL_UNSIGNED_INT_VEC4: return {GL_UNSIGNED_INT, 4, 1};
    case GL_FLOAT_MAT2: return {GL_FLOAT, 2, 2};
    case GL_FLOAT_MAT3: return {GL_FLOAT, 3, 3};
    case GL_FLOAT_MAT4: return {GL_FLOAT, 4, 4};
    case GL_FLOAT_MAT2x3: return {GL_FLOAT, 2, 3};
    case GL_FLOAT_MAT2x4: return {GL_FLOAT, 2, 4};
    case GL_FLOAT_MAT3x2: return {GL_FLOAT, 3, 2};
    case GL_FLOAT_MAT3x4: return {GL_FLOAT, 3, 4};
    case GL_FLOAT_MAT4x2: return {GL_FLOAT, 4, 2};
    case GL_FLOAT_MAT4x3: return {GL_FLOAT, 4, 3};
    default: return {GL_INT, 1, 1};
  }
}

// Reads the values and block bindings a program has at the moment of the call. CreateProgram calls
// it once the bindings are applied and before a caller can write a value, so the snapshot is the
// state of a fresh program.
void TakeSnapshot(GLuint program, ProgramSnapshot* out) {
  GLint count = 0, longest = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
  std::string name(size_t(longest) + 16, '\0');
  for (GLuint i = 0; i < GLuint(count); ++i) {
    GLint block = -1, size = 0;
    GLenum type = 0;
    GLsizei length = 0;
    glGetActiveUniformsiv(program, 1, &i, GL_UNIFORM_BLOCK_INDEX, &block);
    // A value inside a uniform block lives in a buffer and not in the program, so there is nothing
    // of it to keep.
    if (block != -1) continue;
    glGetActiveUniform(program, i, longest, &length, &size, &type, name.data());
    std::string base(name.data(), size_t(length));
    // An array is reported as "a[0]". The suffix goes so that each element can be named in turn: a
    // size of 3 gives "a[0]", "a[1]" and "a[2]", while an array of one is found by its plain name
    // "a".
    if (base.size() > 3 && base.compare(base.size() - 3, 3, "[0]") == 0) base.resize(base.size() - 3);
    const UniformShape shape = ShapeOf(type);
    // glGetUniform reads one element at a call, and elements are looked up by name, one location
    // each.
    for (GLint e = 0; e < size; ++e) {
      const std::string element = size > 1 ? base + "[" + std::to_string(e) + "]" : base;
      GLint location = glGetUniformLocation(program, element.c_str());
      if (location < 0) continue;
      // The position in `words` is kept and not a pointer, because a later resize may move the
      // storage; the pointer below is taken after the resize and used at once.
      const uint32_t first = uint32_t(out->words.size());
      out->words.resize(first + shape.columns * shape.rows);
      uint32_t* words = &out->words[first];
      if (shape.base == GL_FLOAT) glGetUniformfv(program, location, reinterpret_cast<GLfloat*>(words));
      else if (shape.base == GL_INT) glGetUniformiv(program, location, reinterpret_cast<GLint*>(words));
      else glGetUniformuiv(program, location, words);
      out->values.push_back({location, type, first});
    }
  }
  // Block bindings are program state too. They are stored by block index, which RestoreSnapshot
  // uses again as the index to write to.
  GLint blocks = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &blocks);
  out->blockBindings.resize(size_t(blocks));
  for (GLint b = 0; b < blocks; ++b)
    glGetActiveUniformBlockiv(program, GLuint(b), GL_UNIFORM_BLOCK_BINDING, &out->blockBindings[size_t(b)]);
}

// Sets the program (bound) back to its snapshot. Matrices are read back and written column by
// column, as OpenGL keeps them.
void RestoreSnapshot(GLuint program, const ProgramSnapshot& snapshot) {
  // The locations stay valid because the program is not linked again between snapshot and restore.
  // The words go back bit for bit, read as the type they were fetched as.
  for (const ProgramSnapshot::Value& v : snapshot.values) {
    const UniformShape shape = ShapeOf(v.type);
    const uint32_t* words = &snapshot.words[v.first];
    const GLfloat* f = reinterpret_cast<const GLfloat*>(words);
    const GLint* i = reinterpret_cast<const GLint*>(words);
    // Matrices have an entry point for each shape and so cannot use the tables below. The default
    // case is GL_FLOAT_MAT4x3, the one shape ShapeOf gives several rows that has no case of its
    // own.
    if (shape.rows > 1) {
      switch (v.type) {
        case GL_FLOAT_MAT2: glUniformMatrix2fv(v.location, 1, GL_FALSE, f); break;
        case GL_FLOAT_MAT3: glUniformMatrix3fv(v.location, 1, GL_FALSE, f); break;
        case GL_FLOAT_MAT4: glUniformMatrix4fv(v.location, 1, GL_FALSE, f); break;
        case GL_FLOAT_MAT2x3: glUniformMatrix2x3fv(v.location, 1, GL_FALSE, f); break;
        case GL_FLOAT_MAT2x4: glUniformMatrix2x4fv(v.location, 1, GL_FALSE, f); break;
        case GL_FLOAT_MAT3x2: glUniformMatrix3x2fv(v.location, 1, GL_FALSE, f); break;
        case GL_FLOAT_MAT3x4: glUniformMatrix3x4fv(v.location, 1, GL_FALSE, f); break;
        case GL_FLOAT_MAT4x2: glUniformMatrix4x2fv(v.location, 1, GL_FALSE, f); break;
        default: glUniformMatrix4x3fv(v.location, 1, GL_FALSE, f); break;
      }
      continue;
    }
    // Indexed by columns - 1: a vec3 has 3 columns and takes entry 2, glUniform3fv. ShapeOf gives
    // 1 to 4 columns, so the index stays within the four entries.
    static void (*const kFloats[])(GLint, GLsizei, const GLfloat*) = {glUniform1fv, glUniform2fv, glUniform3fv, glUniform4fv};
    static void (*const kInts[])(GLint, GLsizei, const GLint*) = {glUniform1iv, glUniform2iv, glUniform3iv, glUniform4iv};
    static void (*const kUints[])(GLint, GLsizei, const GLuint*) = {glUniform1uiv, glUniform2uiv, glUniform3uiv, glUniform4uiv};
    if (shape.base == GL_FLOAT) kFloats[shape.columns - 1](v.location, 1, f);
    else if (shape.base == GL_INT) kInts[shape.columns - 1](v.location, 1, i);
    else kUints[shape.columns - 1](v.location, 1, words);
  }
  for (size_t b = 0; b < snapshot.blockBindings.size(); ++b)
    glUniformBlockBinding(program, GLuint(b), GLuint(snapshot.blockBindings[b]));
}

// What a kept core keeps a program by: both stages' text as compiled and the bindings.
std::string KeyOf(const std::string& vertex, const std::string& pixel, const ProgramBinding* bindings,
                  uint32_t count) {
  // The texts are those with the macros put in, so a different clip mode gives a different key as
  // well as a different source.
  std::string key = vertex;
  key += '\0';
  key += pixel;
  // A zero byte parts the entries, since the C strings they come from cannot hold one. An entry of
  // kind value 1, slot 3 and name "uTex" reads "13uTex"; a GLSL name cannot start with a digit, so
  // slot and name stay apart. The order of the bindings counts: the same ones in another order
  // make another key.
  for (uint32_t i = 0; i < count; ++i) {
    key += '\0';
    key += char('0' + int(bindings[i].kind));
    key += std::to_string(bindings[i].slot);
    if (bindings[i].name) key += bindings[i].name;
  }
  return key;
}

// Adds the names of the vertex stage's outputs past `names` (those already there are kept once);
// false when some output is not a plain named value of its own (a block, an array, a clip
// distance), which the capture could not give whole.
bool VertexOutputs(const std::string& source, std::vector<std::string>* names) {
  // Looked for in the whole text, comments included, so a mere mention is enough to give up the
  // full capture. That costs detail in the capture and not the program.
  if (source.find("gl_ClipDistance") != std::string::npos) return false;
  // Comments out: a word or a bracket in one would read as part of a declaration.
  std::string text;
  text.reserve(source.size());
  for (size_t at = 0; at < source.size(); ++at) {
    if (source.compare(at, 2, "//") == 0) {
      // Stops on the newline, which is then copied below: it has to stay, because it ends a
      // preprocessor line in the scan that follows.
      at = source.find('\n', at);
      if (at == std::string::npos) break;
    } else if (source.compare(at, 2, "/*") == 0) {
      at = source.find("*/", at + 2);
      if (at == std::string::npos) break;
      ++at;
      text += ' ';
      continue;
    }
    text += source[at];
  }
  // Words that may stand in a declaration beside its type and names. They are dropped so that what
  // is left has the form: type, name, comma, name.
  static const char* const kQualifiers[] = {"flat", "smooth", "noperspective", "centroid", "invariant",
                                            "highp", "mediump", "lowp", "precise"};
  std::string statement;
  // Runs one step past the end with a made-up ';', so that a last statement without one is looked
  // at too. Braces end a statement as well, which takes function bodies apart into their own
  // statements.
  for (size_t at = 0; at <= text.size(); ++at) {
    const char ch = at < text.size() ? text[at] : ';';
    if (ch != ';' && ch != '{' && ch != '}') {
      statement += ch;
      continue;
    }
    std::vector<std::string> tokens;
    std::string token;
    bool line = false;  // a preprocessor line holds no declaration
    for (size_t i = 0; i <= statement.size(); ++i) {
      const char k = i < statement.size() ? statement[i] : ' ';
      if (k == '#') line = true;
      if (k == '\n') line = false;
      // Directives are skipped and not evaluated, so an output in a branch that #if leaves out is
      // listed all the same. The capturing link then fails on it, and CreateProgram falls back to
      // fewer outputs.
      if (line) continue;
      if (std::isalnum(static_cast<unsigned char>(k)) || k == '_') {
        token += k;
        continue;
      }
      if (!token.empty()) tokens.push_back(std::move(token));
      token.clear();
      // Of the punctuation these four marks are kept, as they tell a plain list of names from an
      // array, an initialiser, a parameter list or a layout.
      if (k == ',' || k == '[' || k == '(' || k == '=') tokens.push_back(std::string(1, k));
    }
    statement.clear();
    const bool output = std::find(tokens.begin(), tokens.end(), "out") != tokens.end() ||
                        std::find(tokens.begin(), tokens.end(), "varying") != tokens.end();
    // "void f(out vec2 a)" holds `out` and a bracket and is passed over. "layout(location = 0) out
    // vec2 a" holds both too but does declare an output, so the test on the first word makes it a
    // refusal.
    if (!output || std::find(tokens.begin(), tokens.end(), "(") != tokens.end()) {
      if (output && tokens.front() == "layout") return false;
      continue;  // not a declaration of outputs, or a function's parameters
    }
    if (ch == '{') return false;  // an output block
    std::vector<std::string> rest;
    for (const std::string& t : tokens) {
      if (t == "out" || t == "varying" ||
          std::any_of(std::begin(kQualifiers), std::end(kQualifiers), [&](const char* q) { return t == q; }))
        continue;
      rest.push_back(t);
    }
    // A type, then names apart by commas.
    if (rest.size() < 2) return false;
    // For "flat out vec3 a, b" what is left is: vec3 a , b. Names are at 1 and 3 and commas
    // between them. "out vec4 c[2]" has "[" where a comma must be and is refused.
    for (size_t i = 1; i < rest.size(); i += 2) {
      if (rest[i] == "[" || rest[i] == "=" || rest[i] == "," || std::isdigit(static_cast<unsigned char>(rest[i][0])))
        return false;
      if (i + 1 < rest.size() && rest[i + 1] != ",") return false;
      // CreateProgram puts gl_Position and perhaps v_TexCoord in first. Skipping those already
      // listed keeps them at the front and keeps a name from being captured twice, which would
      // fail the link.
      if (std::find(names->begin(), names->end(), rest[i]) == names->end()) names->push_back(rest[i]);
    }
  }
  return true;
}

// Components of a captured output's type; 0 for a type the capture is not read as.
uint32_t Components(GLenum type) {
  // Counts 4-byte components, so integers count like floats. A 0 makes LinkCapturing report
  // failure even though the program linked.
  switch (type) {
    case GL_FLOAT: case GL_INT: case GL_UNSIGNED_INT: return 1;
    case GL_FLOAT_VEC2: case GL_INT_VEC2: case GL_UNSIGNED_INT_VEC2: return 2;
    case GL_FLOAT_VEC3: case GL_INT_VEC3: case GL_UNSIGNED_INT_VEC3: return 3;
    case GL_FLOAT_VEC4: case GL_INT_VEC4: case GL_UNSIGNED_INT_VEC4: case GL_FLOAT_MAT2: return 4;
    case GL_FLOAT_MAT2x3: case GL_FLOAT_MAT3x2: return 6;
    case GL_FLOAT_MAT2x4: case GL_FLOAT_MAT4x2: return 8;
    case GL_FLOAT_MAT3: return 9;
    case GL_FLOAT_MAT3x4: case GL_FLOAT_MAT4x3: return 12;
    case GL_FLOAT_MAT4: return 16;
    default: return 0;
  }
}

// Links the program capturing the first `count` of `names`, interleaved; sets what a vertex gives.
GLint LinkCapturing(GLuint name, const std::vector<std::string>& names, size_t count, CapturedOutputs* out) {
  std::vector<const char*> list;
  for (size_t i = 0; i < count; ++i) list.push_back(names[i].c_str());
  // The list takes effect at the next link, so each attempt sets it and then links again.
  glTransformFeedbackVaryings(name, GLsizei(count), list.data(), GL_INTERLEAVED_ATTRIBS);
  glLinkProgram(name);
  GLint ok = GL_FALSE;
  glGetProgramiv(name, GL_LINK_STATUS, &ok);
  if (!ok) return GL_FALSE;
  uint32_t floats = 0;
  for (GLuint i = 0; i < GLuint(count); ++i) {
    GLsizei length = 0, size = 0;
    GLenum type = GL_NONE;
    // The name is not wanted, but the call writes one; it is cut to fit these two bytes.
    char ignored[2];
    glGetTransformFeedbackVarying(name, i, sizeof ignored, &length, &size, &type, ignored);
    const uint32_t n = Components(type);
    if (n == 0) return GL_FALSE;
    // `size` is the number of array elements, 1 for a plain output. A vec4 position and a vec2
    // texture coordinate add up to 6.
    floats += n * uint32_t(size);
  }
  // Written once the whole attempt has succeeded, so a failed one leaves the caller's count as it
  // was.
  out->floats = floats;
  return GL_TRUE;
}

}  // namespace

// The two arrays need no context and go first. Without a name, or when the context cannot be made
// current, no OpenGL call is made.
Program::~Program() {
  delete[] globals;
  delete[] scratch;
  if (!name || !MakeCurrent(core)) return;
  // The key is filled in only by a keepable core, together with a snapshot, so a program that has
  // no state to go back to is not kept.
  if (core->keepable && !keptKey.empty()) {
    core->keptPrograms.emplace(std::move(keptKey), KeptProgram{name, flatName, std::move(snapshot), captured});
    return;
  }
  glDeleteProgram(name);
  if (flatName) glDeleteProgram(flatName);
}

// Makes no context current itself: the caller must have done so, or the deletions would not reach
// the core's objects. The map is emptied so that no later CreateProgram finds a deleted name.
void DeleteKeptPrograms(DeviceCore* core) {
  for (auto& [key, kept] : core->keptPrograms) {
    glDeleteProgram(kept.name);
    if (kept.flatName) glDeleteProgram(kept.flatName);
  }
  core->keptPrograms.clear();
}

namespace {

// The pair's program with its vertex colour flat, its bindings applied; 0 when it is not one of
// the pairs or does not link.
GLuint LinkFlat(const char* vertexSource, const char* pixelSource, std::string vertexText, std::string pixelText,
                const ProgramBinding* bindings, uint32_t bindingCount) {
  // Each test also tells that the vertex stage is the pair's own.
  if ((PassedVertexColour(vertexSource, pixelSource) == PassedColour::None && !IsBuiltinTextured(vertexSource, pixelSource)) ||
      !MakeVertexColourFlat(&vertexText) || !MakeVertexColourFlat(&pixelText))
    return 0;
  // The message is dropped: the flat program is an extra, and a failure here ends as a 0 that the
  // caller stores as having none.
  std::string error;
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexText, &error);
  GLuint ps = vs ? Compile(GL_FRAGMENT_SHADER, pixelText, &error) : 0;
  GLint ok = GL_FALSE;
  GLuint name = 0;
  if (ps) {
    name = glCreateProgram();
    glAttachShader(name, vs);
    glAttachShader(name, ps);
    glLinkProgram(name);
    glGetProgramiv(name, GL_LINK_STATUS, &ok);
  }
  // Deleting an attached shader only marks it; it lives on for as long as the program does.
  if (vs) glDeleteShader(vs);
  if (ps) glDeleteShader(ps);
  if (!ok) {
    if (name) glDeleteProgram(name);
    return 0;
  }
  ApplyBindings(name, bindings, bindingCount);
  return name;
}

}  // namespace

HRESULT CreateProgram(Device* device, const char* vertexSource, const char* pixelSource,
                      const ProgramBinding* bindings, uint32_t bindingCount, Program** program,
                      char* log, size_t logSize, ProgramStage* failedStage) {
  *program = nullptr;
  // Stands in when the caller does not ask for the stage, so the code below can write `failed`
  // without a test.
  ProgramStage ignored;
  ProgramStage& failed = failedStage ? *failedStage : ignored;
  failed = ProgramStage::None;
  DeviceCore* core = device->core;
  if (!vertexSource || !pixelSource) return E_INVALIDARG;
  for (uint32_t i = 0; i < bindingCount; ++i) {
    // The whole list is checked before any OpenGL object exists, so a refusal has nothing to undo.
    if (bindings[i].slot >= kMaxConstantSlots) return E_INVALIDARG;
  }
  if (!MakeCurrent(core)) return DXGI_ERROR_DEVICE_REMOVED;
  BuiltinProgram builtinVertex = BuiltinProgram::Colour;
  // The vertex source is compared as the caller gave it, before the macros go in.
  const bool clipsByInstance = core->clipsByInstance && IsBuiltinVertex(vertexSource, &builtinVertex);
  const std::string vertexText = WithPrelude(vertexSource, core->clipControl, clipsByInstance);
  const std::string pixelText = WithPrelude(pixelSource, core->clipControl);
  std::string key;
  // The key is needed on a miss too: it moves into the new program, whose destructor keeps the
  // program under it.
  if (core->keepable) {
    key = KeyOf(vertexText, pixelText, bindings, bindingCount);
    auto kept = core->keptPrograms.find(key);
    if (kept != core->keptPrograms.end()) {
      Program* p = new Program(core);
      p->name = kept->second.name;
      // The snapshot moves out of the entry and the entry is erased below, so no second Program
      // can be handed the same OpenGL name.
      p->snapshot = std::move(kept->second.snapshot);
      p->captured = kept->second.captured;
      p->clipsByInstance = clipsByInstance;
      p->passedColour = PassedVertexColour(vertexSource, pixelSource);
      p->flatName = kept->second.flatName;
      core->keptPrograms.erase(kept);
      // RestoreSnapshot writes with glUniform, which goes to the program in use. It wipes out the
      // values the former owner set, so the program starts like a newly linked one.
      glUseProgram(p->name);
      RestoreSnapshot(p->name, p->snapshot);
      if (core->immediate) ForgetBoundProgram(core->immediate);
      p->keptKey = std::move(key);
      // The new Program's record of uploaded values is empty, so its first UpdateProgramGlobals
      // sends all of them again, in step with the restored state.
      BuildProgramGlobals(p);
      *program = p;
      return S_OK;
    }
  }
  std::string error;
  // Set before the result is known, since a failed compile has put the compiler to work as well.
  core->compiledSinceRelease = true;
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexText, &error);
  // The pixel stage is tried only after the vertex stage compiled, so `vs` alone tells below which
  // of the two failed.
  GLuint ps = vs ? Compile(GL_FRAGMENT_SHADER, pixelText, &error) : 0;
  if (!ps) {
    failed = vs ? ProgramStage::Pixel : ProgramStage::Vertex;
    if (vs) glDeleteShader(vs);
    CopyLog(error, log, logSize);
    return E_FAIL;
  }
  GLuint name = glCreateProgram();
  glAttachShader(name, vs);
  glAttachShader(name, ps);
  // Linked to capture its vertices' outputs, so that a changed frame can find where its draws
  // land, where the textured pair samples, and whether a draw gives the same outputs as the last
  // frame's; a vertex stage that cannot give them all links with its position alone, or without.
  const bool samples = IsBuiltinTextured(vertexSource, pixelSource);
  // The order fixes the layout of a captured vertex: position in floats 0 to 3, then the texture
  // coordinate, when there is one, in 4 and 5.
  std::vector<std::string> outputs{"gl_Position"};
  if (samples) outputs.push_back("v_TexCoord");
  const bool all = VertexOutputs(vertexText, &outputs);
  CapturedOutputs captured;
  GLint ok = GL_FALSE;
  if (all) {
    ok = LinkCapturing(name, outputs, outputs.size(), &captured);
    captured.all = ok == GL_TRUE;
  }
  // VertexOutputs may have added some names before it gave up, so only the leading one or two are
  // used here.
  if (!ok) ok = LinkCapturing(name, outputs, samples ? 2 : 1, &captured);
  // The last attempt captures nothing. It also makes the log below tell of the program's own link
  // error and not of a capture that was refused.
  if (!ok) {
    captured = {};
    glTransformFeedbackVaryings(name, 0, nullptr, GL_INTERLEAVED_ATTRIBS);
    glLinkProgram(name);
    glGetProgramiv(name, GL_LINK_STATUS, &ok);
  }
  // Four floats of position and two of texture coordinate make 6; with fewer the coordinate was
  // not captured.
  captured.texCoord = samples && captured.floats >= 6;
  BuiltinProgram which = BuiltinProgram::Colour;
  // Holds only when the source, the block bindings and the captured size all match the built-in
  // vertex stage; one mismatch leaves it false.
  captured.builtin = captured.all && IsBuiltinVertex(vertexSource, &which) &&
                     KeepsBuiltinVertexBlocks(bindings, bindingCount, true) &&
                     (which == BuiltinProgram::Colour ? captured.floats == kBuiltinColourFloats
                                                      : captured.texCoord && captured.floats == kBuiltinTexturedFloats);
  // The program still holds both shaders after this, which lets BuildProgramGlobals read the pixel
  // stage's text back from it.
  glDeleteShader(vs);
  glDeleteShader(ps);
  if (!ok) {
    char buffer[1024] = {};
    glGetProgramInfoLog(name, sizeof buffer, nullptr, buffer);
    CopyLog(std::string("link: ") + buffer, log, logSize);
    glDeleteProgram(name);
    failed = ProgramStage::Link;
    return E_FAIL;
  }
  ApplyBindings(name, bindings, bindingCount);
  // The context must bind its own program again before the next draw.
  if (core->immediate) ForgetBoundProgram(core->immediate);
  Program* p = new Program(core);
  p->name = name;
  p->captured = captured;
  p->clipsByInstance = clipsByInstance;
  p->passedColour = PassedVertexColour(vertexSource, pixelSource);
  if (core->keepable) {
    // Must come after ApplyBindings, or a kept program would return without its sampler units and
    // block points.
    TakeSnapshot(name, &p->snapshot);
    p->keptKey = std::move(key);
  }
  BuildProgramGlobals(p);
  // Only for a program without default-block values: UpdateProgramGlobals writes those to `name`
  // alone, and a flat twin would draw with stale ones.
  if (p->globalCount == 0) p->flatName = LinkFlat(vertexSource, pixelSource, vertexText, pixelText, bindings, bindingCount);
  *program = p;
  return S_OK;
}

// True when the release was asked for. With nothing compiled since the last one it returns false
// and makes no OpenGL call, so it can be called often.
bool ReleaseShaderCompiler(Device* device) {
  if (!device || !device->core->compiledSinceRelease || !MakeCurrent(device->core)) return false;
  glReleaseShaderCompiler();
  device->core->compiledSinceRelease = false;
  return true;
}

// Takes all of the bindings or none: one slot out of range returns before the first is applied.
void SetProgramBindings(Program* program, const ProgramBinding* bindings, uint32_t count) {
  if (!program || !MakeCurrent(program->core)) return;
  for (uint32_t i = 0; i < count; ++i) {
    if (bindings[i].slot >= kMaxConstantSlots) return;
  }
  ApplyBindings(program->name, bindings, count);
  // The flat twin is drawn in place of the program and has to read from the same slots.
  if (program->flatName) ApplyBindings(program->flatName, bindings, count);
  // Can only clear the flag; bindings that fit again later do not bring it back.
  if (!KeepsBuiltinVertexBlocks(bindings, count, false)) program->captured.builtin = false;
  if (program->core->immediate) ForgetBoundProgram(program->core->immediate);
}

}  // namespace host::gpu
