// Programs: a vertex and a pixel stage compiled from GLSL and linked, with their constant blocks
// and samplers bound to the context's slots.
#include <cstdio>
#include <cstring>
#include <string>

#include "host/gpu/GpuBuiltinShaders.h"
#include "host/gpu/GpuDevice.h"
#include "host/gpu/GpuInternal.h"
#include "host/gpu/GpuReflection.h"

namespace host::gpu {

namespace {

// Without clip control the vertex stage flips y and maps depth -w..w to 0..w itself.
constexpr const char* kClipNative = "#define KV_CLIP(p) (p)\n";
constexpr const char* kClipEmulated =
    "#define KV_CLIP(p) vec4((p).x, -(p).y, 2.0 * (p).z - (p).w, (p).w)\n";

std::string WithPrelude(const char* source, bool clipControl) {
  std::string text;
  const char* body = source;
  if (std::strncmp(source, "#version", 8) == 0) {
    const char* lineEnd = std::strchr(source, '\n');
    body = lineEnd ? lineEnd + 1 : source + std::strlen(source);
    text.assign(source, static_cast<size_t>(body - source));
    if (!lineEnd) text += '\n';
  } else {
    text = "#version 330 core\n";
  }
  text += clipControl ? kClipNative : kClipEmulated;
  text += body;
  return text;
}

void CopyLog(const std::string& text, char* log, size_t logSize) {
  if (log && logSize) std::snprintf(log, logSize, "%s", text.c_str());
}

GLuint Compile(GLenum stage, const std::string& source, std::string* log) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  char buffer[1024] = {};
  glGetShaderInfoLog(shader, sizeof buffer, nullptr, buffer);
  *log = std::string(stage == GL_VERTEX_SHADER ? "vertex: " : "pixel: ") + buffer;
  glDeleteShader(shader);
  return 0;
}

void ApplyBindings(GLuint program, const ProgramBinding* bindings, uint32_t count) {
  glUseProgram(program);
  for (uint32_t i = 0; i < count; ++i) {
    const ProgramBinding& b = bindings[i];
    if (!b.name) continue;
    if (b.kind == BindingKind::Texture) {
      GLint location = glGetUniformLocation(program, b.name);
      if (location >= 0) glUniform1i(location, static_cast<GLint>(b.slot));
      continue;
    }
    GLuint block = glGetUniformBlockIndex(program, b.name);
    if (block == GL_INVALID_INDEX) continue;
    GLuint point =
        b.kind == BindingKind::PixelConstants ? kPixelConstantBindingBase + b.slot : b.slot;
    glUniformBlockBinding(program, block, point);
  }
}

}  // namespace

Program::~Program() {
  delete[] globals;
  delete[] scratch;
  if (name && MakeCurrent(core)) glDeleteProgram(name);
}

HRESULT CreateProgram(Device* device, const char* vertexSource, const char* pixelSource,
                      const ProgramBinding* bindings, uint32_t bindingCount, Program** program,
                      char* log, size_t logSize, ProgramStage* failedStage) {
  *program = nullptr;
  ProgramStage ignored;
  ProgramStage& failed = failedStage ? *failedStage : ignored;
  failed = ProgramStage::None;
  DeviceCore* core = device->core;
  if (!vertexSource || !pixelSource) return E_INVALIDARG;
  for (uint32_t i = 0; i < bindingCount; ++i) {
    if (bindings[i].slot >= kMaxConstantSlots) return E_INVALIDARG;
  }
  if (!MakeCurrent(core)) return DXGI_ERROR_DEVICE_REMOVED;
  std::string error;
  GLuint vs = Compile(GL_VERTEX_SHADER, WithPrelude(vertexSource, core->clipControl), &error);
  GLuint ps =
      vs ? Compile(GL_FRAGMENT_SHADER, WithPrelude(pixelSource, core->clipControl), &error) : 0;
  if (!ps) {
    failed = vs ? ProgramStage::Pixel : ProgramStage::Vertex;
    if (vs) glDeleteShader(vs);
    CopyLog(error, log, logSize);
    return E_FAIL;
  }
  GLuint name = glCreateProgram();
  glAttachShader(name, vs);
  glAttachShader(name, ps);
  // Linked to capture its positions, so that a changed frame can find where its draws land (and,
  // for the textured pair, where they sample); a vertex stage that cannot give them links without.
  const char* captured[] = {"gl_Position", "v_TexCoord"};
  const bool samples = IsBuiltinTextured(vertexSource, pixelSource);
  glTransformFeedbackVaryings(name, samples ? 2 : 1, captured, GL_INTERLEAVED_ATTRIBS);
  glLinkProgram(name);
  GLint ok = GL_FALSE;
  glGetProgramiv(name, GL_LINK_STATUS, &ok);
  const uint32_t capturedFloats = ok ? (samples ? 6 : 4) : 0;
  if (!ok) {
    glTransformFeedbackVaryings(name, 0, nullptr, GL_INTERLEAVED_ATTRIBS);
    glLinkProgram(name);
    glGetProgramiv(name, GL_LINK_STATUS, &ok);
  }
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
  if (core->immediate) core->immediate->programDirty = true;
  Program* p = new Program(core);
  p->name = name;
  p->capturedFloats = capturedFloats;
  BuildProgramGlobals(p);
  *program = p;
  return S_OK;
}

void SetProgramBindings(Program* program, const ProgramBinding* bindings, uint32_t count) {
  if (!program || !MakeCurrent(program->core)) return;
  for (uint32_t i = 0; i < count; ++i) {
    if (bindings[i].slot >= kMaxConstantSlots) return;
  }
  ApplyBindings(program->name, bindings, count);
  if (program->core->immediate) program->core->immediate->programDirty = true;
}

}  // namespace host::gpu
