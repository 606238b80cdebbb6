// Program introspection and the globals image of default-block values (see GpuReflection.h).
#include "host/gpu/GpuReflection.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "host/gpu/GpuFrameRecord.h"
#include "host/gpu/GpuInternal.h"

namespace host::gpu {

namespace {

// Bytes in a register of the globals image: four components of 4 bytes.
constexpr uint32_t kRegister = 16;

// Columns and rows are counted as OpenGL names them, so a 2x3 matrix has two columns of three
// rows; a vector has one row and its components as columns.
struct Shape {
  ValueBase base;
  GLenum glBase;
  uint32_t columns, rows;
};

// Collect lists these by name, without a value. A type found neither here nor in kShapes is left
// out of the reflection.
bool IsSampler(GLenum type) {
  switch (type) {
    case GL_SAMPLER_1D:
    case GL_SAMPLER_2D:
    case GL_SAMPLER_3D:
    case GL_SAMPLER_CUBE:
    case GL_SAMPLER_2D_SHADOW:
    case GL_SAMPLER_2D_ARRAY:
    case GL_SAMPLER_2D_RECT:
    case GL_SAMPLER_2D_MULTISAMPLE:
    case GL_INT_SAMPLER_2D:
    case GL_UNSIGNED_INT_SAMPLER_2D:
      return true;
    default:
      return false;
  }
}

// One row of the lookup table: the type OpenGL reports and what it is made of.
struct TypeShape {
  GLenum type;
  Shape shape;
};

// A type added here must also have a case in UploadGlobal when it is a matrix of a new shape, or
// its value would not be sent.
constexpr TypeShape kShapes[] = {
    {GL_FLOAT, {ValueBase::Float, GL_FLOAT, 1, 1}},
    {GL_FLOAT_VEC2, {ValueBase::Float, GL_FLOAT, 2, 1}},
    {GL_FLOAT_VEC3, {ValueBase::Float, GL_FLOAT, 3, 1}},
    {GL_FLOAT_VEC4, {ValueBase::Float, GL_FLOAT, 4, 1}},
    {GL_INT, {ValueBase::Int, GL_INT, 1, 1}},
    {GL_INT_VEC2, {ValueBase::Int, GL_INT, 2, 1}},
    {GL_INT_VEC3, {ValueBase::Int, GL_INT, 3, 1}},
    {GL_INT_VEC4, {ValueBase::Int, GL_INT, 4, 1}},
    {GL_UNSIGNED_INT, {ValueBase::Uint, GL_UNSIGNED_INT, 1, 1}},
    {GL_UNSIGNED_INT_VEC2, {ValueBase::Uint, GL_UNSIGNED_INT, 2, 1}},
    {GL_UNSIGNED_INT_VEC3, {ValueBase::Uint, GL_UNSIGNED_INT, 3, 1}},
    {GL_UNSIGNED_INT_VEC4, {ValueBase::Uint, GL_UNSIGNED_INT, 4, 1}},
    {GL_BOOL, {ValueBase::Bool, GL_BOOL, 1, 1}},
    {GL_BOOL_VEC2, {ValueBase::Bool, GL_BOOL, 2, 1}},
    {GL_BOOL_VEC3, {ValueBase::Bool, GL_BOOL, 3, 1}},
    {GL_BOOL_VEC4, {ValueBase::Bool, GL_BOOL, 4, 1}},
    {GL_FLOAT_MAT2, {ValueBase::Float, GL_FLOAT, 2, 2}},
    {GL_FLOAT_MAT3, {ValueBase::Float, GL_FLOAT, 3, 3}},
    {GL_FLOAT_MAT4, {ValueBase::Float, GL_FLOAT, 4, 4}},
    {GL_FLOAT_MAT2x3, {ValueBase::Float, GL_FLOAT, 2, 3}},
    {GL_FLOAT_MAT2x4, {ValueBase::Float, GL_FLOAT, 2, 4}},
    {GL_FLOAT_MAT3x2, {ValueBase::Float, GL_FLOAT, 3, 2}},
    {GL_FLOAT_MAT3x4, {ValueBase::Float, GL_FLOAT, 3, 4}},
    {GL_FLOAT_MAT4x2, {ValueBase::Float, GL_FLOAT, 4, 2}},
    {GL_FLOAT_MAT4x3, {ValueBase::Float, GL_FLOAT, 4, 3}},
};

// False for types that are neither numbers, vectors nor float matrices.
bool ShapeOf(GLenum type, Shape* s) {
  // `*s` is written only when the type is found, so a caller must not read it after false.
  for (const TypeShape& t : kShapes) {
    if (t.type == type) {
      *s = t.shape;
      return true;
    }
  }
  return false;
}

// Rounds up to the next multiple of 16: 20 becomes 32, while 0 and 16 stay as they are.
uint32_t AlignToRegister(uint32_t offset) {
  return (offset + kRegister - 1) / kRegister * kRegister;
}

// What OpenGL reports of one uniform. `block` is -1 for the default block, and offset and strides
// then have no meaning; PlaceGlobal works them out instead.
struct UniformInfo {
  std::string glName;  // as the program reports it ("a[0]" for arrays)
  GLenum type;
  GLint size, block, offset, arrayStride, matrixStride, rowMajor;
};

// The position in the result is the uniform's index in the program, and Collect keeps this order.
std::vector<UniformInfo> ActiveUniforms(GLuint program) {
  GLint count = 0, longest = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
  std::vector<UniformInfo> out(static_cast<size_t>(count));
  // One byte more than the longest name, so the buffer is not empty even for a program without
  // uniforms.
  std::vector<char> name(static_cast<size_t>(longest) + 1);
  for (GLint i = 0; i < count; ++i) {
    UniformInfo& u = out[static_cast<size_t>(i)];
    GLsizei length = 0;
    glGetActiveUniform(program, static_cast<GLuint>(i), longest + 1, &length, &u.size, &u.type,
                       name.data());
    u.glName.assign(name.data(), static_cast<size_t>(length));
    GLuint index = static_cast<GLuint>(i);
    glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_BLOCK_INDEX, &u.block);
    glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_OFFSET, &u.offset);
    glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_ARRAY_STRIDE, &u.arrayStride);
    glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_MATRIX_STRIDE, &u.matrixStride);
    glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_IS_ROW_MAJOR, &u.rowMajor);
  }
  return out;
}

// OpenGL reports an array by its first element, "a[0]". This suffix is how the code tells an array
// of one from a plain value, as both have a size of 1.
bool IsArrayName(const std::string& name) {
  return name.size() > 3 && name.compare(name.size() - 3, 3, "[0]") == 0;
}

// Turns the reported name into the one written in the source. A member of a block with an instance
// name is reported with the block's name in front: "Lights.colour[0]" in block "Lights" becomes
// "colour".
std::string PlainName(const std::string& glName, const std::string& blockName) {
  std::string name = IsArrayName(glName) ? glName.substr(0, glName.size() - 3) : glName;
  // The length test keeps the index of the dot in range and leaves at least one character of name;
  // the dot keeps a name that merely begins like the block whole.
  if (!blockName.empty() && name.size() > blockName.size() + 1 &&
      name.compare(0, blockName.size(), blockName) == 0 && name[blockName.size()] == '.')
    name.erase(0, blockName.size() + 1);
  return name;
}

// Places a default-block value in the globals image after `*cursor` and advances it.
void PlaceGlobal(ReflectedValue* v, uint32_t* cursor) {
  // `elements` is 0 for a value that is no array, which still takes up the room of one.
  uint32_t count = v->elements ? v->elements : 1;
  // Arrays and matrices start on a register, and each element or row takes one of its own. A
  // float[3] with the cursor at 4 goes to 16 with a stride of 16 and a size of 2 * 16 + 4 = 36.
  // The cursor ends at 52, so a scalar can follow within the last register.
  if (v->elements || v->rows > 1) {
    v->offset = AlignToRegister(*cursor);
    v->matrixStride = kRegister;
    v->elementStride = v->rows * kRegister;
    v->size = (count - 1) * v->elementStride + (v->rows - 1) * kRegister + v->columns * 4;
  } else {
    v->size = v->columns * 4;
    // A vector may not straddle two registers. A vec3 is 12 bytes: at cursor 4 it ends exactly at
    // 16 and stays there, at cursor 8 it would end at 20 and moves to 16.
    v->offset = (*cursor % kRegister) + v->size > kRegister ? AlignToRegister(*cursor) : *cursor;
    v->elementStride = 0;
    v->matrixStride = 0;
  }
  // The image holds matrices by rows, whatever the shader says; UploadGlobal asks OpenGL to
  // transpose them.
  v->rowMajor = true;
  *cursor = v->offset + v->size;
}

// Bytes from the first to the last one used, without the padding after the last element. Four vec3
// with a stride of 16 take 3 * 16 + 12 = 60.
uint32_t BlockValueSize(const ReflectedValue& v) {
  uint32_t count = v.elements ? v.elements : 1;
  uint32_t tail = v.columns * 4;  // a scalar or vector
  if (v.rows > 1) {
    // A matrix: rows (row-major) or columns, `matrixStride` apart.
    uint32_t vectors = v.rowMajor ? v.rows : v.columns;
    // A 4x3 matrix with a stride of 16 takes 3 * 16 + 12 = 60 bytes by columns and 2 * 16 + 16 =
    // 48 by rows.
    uint32_t components = v.rowMajor ? v.columns : v.rows;
    tail = (vectors - 1) * v.matrixStride + components * 4;
  }
  return (count - 1) * v.elementStride + tail;
}

// The values and samplers of a program; the default-block values placed in the globals image.
void Collect(GLuint program, const std::vector<ReflectedBlock>& blocks, ProgramReflection* out,
             std::vector<GLint>* globalLocations) {
  // The cursor moves for default-block values alone, in the order OpenGL lists them, so that order
  // decides the image's layout.
  uint32_t cursor = 0;
  for (const UniformInfo& u : ActiveUniforms(program)) {
    if (u.block < 0 && IsSampler(u.type)) {
      out->samplers.push_back(PlainName(u.glName, ""));
      continue;
    }
    Shape shape;
    if (!ShapeOf(u.type, &shape)) continue;
    ReflectedValue v;
    // The block's index serves as an index into `blocks`, which must be the list Blocks() made for
    // the same program. A default-block value gets an empty block name, and PlainName then takes
    // off no prefix.
    const std::string& blockName =
        u.block >= 0 && static_cast<size_t>(u.block) < blocks.size() ? blocks[u.block].name : "";
    v.name = PlainName(u.glName, blockName);
    v.block = u.block;
    v.base = shape.base;
    v.columns = shape.columns;
    v.rows = shape.rows;
    // An array of one gets 1 and a plain value 0, which is what sends the former to a register of
    // its own.
    v.elements = IsArrayName(u.glName) ? static_cast<uint32_t>(u.size) : 0;
    // Inside a block the linker has settled the layout and its numbers are taken over; only
    // default-block values are placed here.
    if (u.block >= 0) {
      v.offset = static_cast<uint32_t>(u.offset);
      v.elementStride = static_cast<uint32_t>(u.arrayStride);
      v.matrixStride = static_cast<uint32_t>(u.matrixStride);
      v.rowMajor = u.rowMajor != 0;
      v.size = BlockValueSize(v);
    } else {
      PlaceGlobal(&v, &cursor);
      // Pushed once for each default-block value and for no other, so the nth location belongs to
      // the nth value whose block is negative. BuildProgramGlobals relies on this. The full
      // reported name is used, as it finds an array's first element.
      if (globalLocations)
        globalLocations->push_back(glGetUniformLocation(program, u.glName.c_str()));
    }
    out->values.push_back(std::move(v));
  }
  // Rounded up to whole registers: a cursor of 52 gives an image of 64 bytes, and 0 stays 0.
  out->globalsSize = AlignToRegister(cursor);
}

// The list is in OpenGL's block index order, which Collect needs to find a value's block by
// number.
std::vector<ReflectedBlock> Blocks(GLuint program) {
  GLint count = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &count);
  std::vector<ReflectedBlock> blocks(static_cast<size_t>(count));
  for (GLint i = 0; i < count; ++i) {
    GLuint index = static_cast<GLuint>(i);
    GLint length = 0, size = 0, vertex = 0, pixel = 0;
    glGetActiveUniformBlockiv(program, index, GL_UNIFORM_BLOCK_NAME_LENGTH, &length);
    glGetActiveUniformBlockiv(program, index, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
    glGetActiveUniformBlockiv(program, index, GL_UNIFORM_BLOCK_REFERENCED_BY_VERTEX_SHADER,
                              &vertex);
    glGetActiveUniformBlockiv(program, index, GL_UNIFORM_BLOCK_REFERENCED_BY_FRAGMENT_SHADER,
                              &pixel);
    // Sized from the block's own name length, with a byte to spare.
    std::vector<char> name(static_cast<size_t>(length) + 1);
    GLsizei written = 0;
    glGetActiveUniformBlockName(program, index, length + 1, &written, name.data());
    blocks[static_cast<size_t>(i)] = {std::string(name.data(), static_cast<size_t>(written)),
                                      static_cast<uint32_t>(size), vertex != 0, pixel != 0};
  }
  return blocks;
}

// Vertex inputs that have a location to bind to, with the name the program reports.
void Attributes(GLuint program, std::vector<ReflectedAttribute>* out) {
  GLint count = 0, longest = 0;
  glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &count);
  glGetProgramiv(program, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, &longest);
  std::vector<char> name(static_cast<size_t>(longest) + 1);
  for (GLint i = 0; i < count; ++i) {
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveAttrib(program, static_cast<GLuint>(i), longest + 1, &length, &size, &type,
                      name.data());
    GLint location = glGetAttribLocation(program, name.data());
    if (location < 0) continue;  // built-in inputs such as gl_VertexID
    out->push_back({std::string(name.data(), static_cast<size_t>(length)), location});
  }
}

// Sends one value, with all its array elements, to the program in use. `packed` must hold the
// elements without padding, matrices row after row, as UpdateProgramGlobals lays them out.
void UploadGlobal(const ProgramGlobal& g, const uint8_t* packed) {
  GLsizei count = static_cast<GLsizei>(g.elements ? g.elements : 1);
  if (g.rows > 1) {
    const GLfloat* f = reinterpret_cast<const GLfloat*>(packed);
    // Columns and rows make a two-digit number: two columns of three rows give 23. The nine cases
    // are the nine matrix shapes of kShapes.
    switch (g.columns * 10 + g.rows) {
      case 22:
        // GL_TRUE has OpenGL transpose the rows in `packed` to the columns it stores; this goes
        // for the other shapes too.
        glUniformMatrix2fv(g.location, count, GL_TRUE, f);
        break;
      case 33:
        glUniformMatrix3fv(g.location, count, GL_TRUE, f);
        break;
      case 44:
        glUniformMatrix4fv(g.location, count, GL_TRUE, f);
        break;
      case 23:
        glUniformMatrix2x3fv(g.location, count, GL_TRUE, f);
        break;
      case 24:
        glUniformMatrix2x4fv(g.location, count, GL_TRUE, f);
        break;
      case 32:
        glUniformMatrix3x2fv(g.location, count, GL_TRUE, f);
        break;
      case 34:
        glUniformMatrix3x4fv(g.location, count, GL_TRUE, f);
        break;
      case 42:
        glUniformMatrix4x2fv(g.location, count, GL_TRUE, f);
        break;
      case 43:
        glUniformMatrix4x3fv(g.location, count, GL_TRUE, f);
        break;
      default:
        break;
    }
    return;
  }
  if (g.baseType == GL_FLOAT) {
    const GLfloat* f = reinterpret_cast<const GLfloat*>(packed);
    switch (g.columns) {
      case 1:
        glUniform1fv(g.location, count, f);
        break;
      case 2:
        glUniform2fv(g.location, count, f);
        break;
      case 3:
        glUniform3fv(g.location, count, f);
        break;
      default:
        glUniform4fv(g.location, count, f);
        break;
    }
  } else if (g.baseType == GL_UNSIGNED_INT) {
    const GLuint* u = reinterpret_cast<const GLuint*>(packed);
    switch (g.columns) {
      case 1:
        glUniform1uiv(g.location, count, u);
        break;
      case 2:
        glUniform2uiv(g.location, count, u);
        break;
      case 3:
        glUniform3uiv(g.location, count, u);
        break;
      default:
        glUniform4uiv(g.location, count, u);
        break;
    }
  } else {  // int and bool
    const GLint* i = reinterpret_cast<const GLint*>(packed);
    switch (g.columns) {
      case 1:
        glUniform1iv(g.location, count, i);
        break;
      case 2:
        glUniform2iv(g.location, count, i);
        break;
      case 3:
        glUniform3iv(g.location, count, i);
        break;
      default:
        glUniform4iv(g.location, count, i);
        break;
    }
  }
}

// The text of the program's pixel stage, as attached; empty when it cannot be read.
std::string PixelStageText(GLuint program) {
  // Works after CreateProgram has deleted its shaders, because those stay alive while attached.
  // The text includes the macros put in front of the source.
  GLuint shaders[4] = {};
  GLsizei count = 0;
  glGetAttachedShaders(program, 4, &count, shaders);
  for (GLsizei i = 0; i < count; ++i) {
    GLint type = 0, length = 0;
    glGetShaderiv(shaders[i], GL_SHADER_TYPE, &type);
    if (type != GL_FRAGMENT_SHADER) continue;
    glGetShaderiv(shaders[i], GL_SHADER_SOURCE_LENGTH, &length);
    // At least one byte long, so there is a valid buffer even when the source is reported as
    // empty.
    std::string text(size_t(std::max(length, 1)), '\0');
    GLsizei got = 0;
    glGetShaderSource(shaders[i], length, &got, text.data());
    // The reported length counts the terminator and `got` does not, so this trims it off.
    text.resize(size_t(got));
    return text;
  }
  return {};
}

// The cast matters: isalnum is undefined for a negative char, which a byte beyond ASCII can be.
bool IsNamePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Finds the name as a whole word: "uTint" is found in "uTint * 2.0" and not in "uTintScale". Words
// in comments count too, so it can say yes too often.
bool NamesIdentifier(const std::string& text, const std::string& name) {
  for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    const size_t end = at + name.size();
    if ((at == 0 || !IsNamePart(text[at - 1])) && (end >= text.size() || !IsNamePart(text[end]))) return true;
  }
  return false;
}

}  // namespace

// Needs the program linked and its context current. The arrays are set without freeing earlier
// ones, so it is to be called once for a Program, as both paths of CreateProgram do.
void BuildProgramGlobals(Program* program) {
  ProgramReflection reflection;
  std::vector<GLint> locations;
  Collect(program->name, Blocks(program->name), &reflection, &locations);
  uint32_t count = 0, scratchBytes = 0;
  // Must count by the same test as the filling loop below, which writes one entry for each value
  // counted.
  for (const ReflectedValue& v : reflection.values) count += v.block < 0 ? 1 : 0;
  program->globals = count ? new ProgramGlobal[count] : nullptr;
  program->globalCount = count;
  program->globalsSize = reflection.globalsSize;
  uint32_t n = 0;
  for (const ReflectedValue& v : reflection.values) {
    if (v.block >= 0) continue;
    // Indexed by the value's base, so the order has to follow that of the ValueBase enumerators.
    static const GLenum kBases[] = {GL_FLOAT, GL_INT, GL_UNSIGNED_INT, GL_BOOL};
    program->globals[n] = {
        locations[n],   kBases[static_cast<int>(v.base)], v.columns, v.rows, v.elements, v.offset,
        v.elementStride};
    // The size without padding, which is what `scratch` has to hold. A float[3] takes 12 bytes
    // here against 36 in the image. One buffer as large as the largest value does for all, since
    // they are sent one after another.
    uint32_t bytes = (v.elements ? v.elements : 1) * v.rows * v.columns * 4;
    if (bytes > scratchBytes) scratchBytes = bytes;
    ++n;
  }
  program->scratch = scratchBytes ? new uint8_t[scratchBytes] : nullptr;
  // A value the pixel stage's text names may reach it (a name only there by chance costs only a
  // draw taken as changed).
  const std::string pixel = PixelStageText(program->name);
  program->pixelGlobals.clear();
  for (const ReflectedValue& v : reflection.values) {
    // When the text cannot be read, every default-block value is taken to reach the pixel stage,
    // which errs on the side of seeing a change. Each entry is a byte range of the image, its end
    // not included.
    if (v.block < 0 && (pixel.empty() || NamesIdentifier(pixel, v.name)))
      program->pixelGlobals.push_back({v.offset, v.offset + v.size});
  }
}

// `out` is emptied before the tests, so a null program or a lost context gives an empty reflection
// and not what was there before.
void ReflectProgram(Program* program, ProgramReflection* out) {
  *out = ProgramReflection{};
  if (!program || !MakeCurrent(program->core)) return;
  out->blocks = Blocks(program->name);
  // The blocks must be read first, as the names of their members are worked out from them.
  // Locations are of no use to this caller.
  Collect(program->name, out->blocks, out, nullptr);
  Attributes(program->name, &out->attributes);
}

// Sends the values that differ from the last upload. `image` is laid out as PlaceGlobal did it,
// and must reach as far as the program's last value.
void UpdateProgramGlobals(DeviceContext* context, Program* program, const void* image) {
  if (!program || !image || program->globalCount == 0) return;
  // When the record takes the values, nothing is sent here, and neither the write count nor the
  // last upload changes.
  if (RecordGlobals(context, program, image)) return;
  if (!MakeCurrent(program->core)) return;
  if (!context) StopFrameRecord(program->core->immediate, WaitingRun::Immediate);
  ++program->writes;
  const uint8_t* bytes = static_cast<const uint8_t*>(image);
  // Before the first upload it is not known what the program holds: an initialiser in the shader
  // may have set a value. All are sent then, since the resized copy is all zeros and a zero in the
  // image would wrongly pass for unchanged.
  const bool first = program->uploaded.empty();
  if (first) program->uploaded.resize(program->globalsSize);
  // The context's own program, already bound, is not bound again; none is bound when no value
  // changed.
  bool bound = context && context->program == program && !context->programDirty;
  bool uploadedAny = false;
  for (uint32_t i = 0; i < program->globalCount; ++i) {
    const ProgramGlobal& g = program->globals[i];
    // A value without a location cannot be set.
    if (g.location < 0) continue;
    uint32_t rowBytes = g.columns * 4;
    // The value's bytes in the image from first to last, the padding between rows and elements
    // included. For two 3x3 matrices this is 48 + 2 * 16 + 12 = 92. A change in the padding alone
    // causes an upload that was not needed, and no harm.
    const uint32_t extent = ((g.elements ? g.elements : 1) - 1) * g.elementStride + (g.rows - 1) * kRegister + rowBytes;
    uint8_t* last = program->uploaded.data() + g.offset;
    if (!first && std::memcmp(last, bytes + g.offset, extent) == 0) continue;
    std::memcpy(last, bytes + g.offset, extent);
    // Bound at the first value that changed and not again for the rest; glUniform writes to the
    // program in use.
    if (!bound) glUseProgram(program->name);
    bound = uploadedAny = true;
    uint8_t* out = program->scratch;
    // Closes the gaps: the image spaces rows and elements by registers, while glUniform wants them
    // back to back.
    for (uint32_t e = 0; e < (g.elements ? g.elements : 1); ++e) {
      for (uint32_t r = 0; r < g.rows; ++r) {
        std::memcpy(out, bytes + g.offset + e * g.elementStride + r * kRegister, rowBytes);
        out += rowBytes;
      }
    }
    UploadGlobal(g, program->scratch);
  }
  // Another program now bound: the context binds its own again before its next draw.
  if (!context || !uploadedAny) return;
  // The context's own program is the one now bound, so it need not bind it again before the next
  // draw.
  if (context->program == program) {
    context->programDirty = false;
  } else {
    ForgetBoundProgram(context);
  }
}

}  // namespace host::gpu
