// Texture storage made at first use. The software rasteriser clears every texture's storage when
// it is made, so all of it is resident from then on: a depth buffer that no draw tests against, or
// a back buffer that nothing draws into (off-screen, or a window shown the frame target straight),
// would hold as much as its target for nothing. Such a texture is owed its storage: until a draw
// writes or tests it, or something attaches, samples or uploads into it, a clear of all of it is
// kept as values, and the storage is made holding them.
#include "host/gpu/GpuInternal.h"

namespace host::gpu {

namespace {

// The state a clear depends on, as it stood, set back after the owed clears.
struct ClearState {
  GLint drawFramebuffer = 0;
  GLboolean scissor = GL_FALSE, discard = GL_FALSE;
  GLboolean colourMask[4] = {};
  GLboolean depthMask = GL_TRUE;
  GLint stencilMask = 0, stencilBackMask = 0;

  ClearState() {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    scissor = glIsEnabled(GL_SCISSOR_TEST);
    discard = glIsEnabled(GL_RASTERIZER_DISCARD);
    glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);
    glGetIntegerv(GL_STENCIL_BACK_WRITEMASK, &stencilBackMask);
  }
  ~ClearState() {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawFramebuffer));
    if (scissor) glEnable(GL_SCISSOR_TEST);
    if (discard) glEnable(GL_RASTERIZER_DISCARD);
    glColorMask(colourMask[0], colourMask[1], colourMask[2], colourMask[3]);
    glDepthMask(depthMask);
    glStencilMaskSeparate(GL_FRONT, GLuint(stencilMask));
    glStencilMaskSeparate(GL_BACK, GLuint(stencilBackMask));
  }
};

void ClearOwed(Texture2D* t) {
  const Texture2D::OwedClear& owed = t->owedClear;
  if (!owed.colour && !owed.depth && !owed.stencil) return;
  const ClearState saved;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t->core->clearFbo);
  const GLenum attachment = t->format.depthStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_COLOR_ATTACHMENT0;
  AttachTexture(GL_DRAW_FRAMEBUFFER, attachment, t, 0);
  GLenum buffer = t->format.depthStencil ? GL_NONE : GL_COLOR_ATTACHMENT0;
  glDrawBuffers(1, &buffer);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_RASTERIZER_DISCARD);
  if (owed.colour) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearBufferfv(GL_COLOR, 0, owed.rgba);
  }
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  if (owed.depth && owed.stencil) {
    glClearBufferfi(GL_DEPTH_STENCIL, 0, owed.depth01, owed.stencilValue);
  } else if (owed.depth) {
    glClearBufferfv(GL_DEPTH, 0, &owed.depth01);
  } else if (owed.stencil) {
    const GLint s = owed.stencilValue;
    glClearBufferiv(GL_STENCIL, 0, &s);
  }
  AttachTexture(GL_DRAW_FRAMEBUFFER, attachment, nullptr, 0);
}

}  // namespace

void MakeOwedStorage(Texture2D* texture) {
  if (!texture->owed) return;
  texture->owed = false;
  // A failure leaves the texture with no storage: a framebuffer it is attached to draws nothing.
  if (Failed(AllocateTextureStorage(texture->core, texture))) return;
  ClearOwed(texture);
  texture->owedClear = {};
}

bool OweColourClear(Texture2D* texture, const float rgba[4]) {
  if (!texture->owed) return false;
  Texture2D::OwedClear& owed = texture->owedClear;
  owed.colour = true;
  for (int i = 0; i < 4; ++i) owed.rgba[i] = rgba[i];
  return true;
}

bool OweDepthClear(Texture2D* texture, uint32_t flags, float depth, uint8_t stencil) {
  if (!texture->owed) return false;
  Texture2D::OwedClear& owed = texture->owedClear;
  if (flags & kClearDepth) {
    owed.depth = true;
    owed.depth01 = depth;
  }
  if (flags & kClearStencil) {
    owed.stencil = true;
    owed.stencilValue = stencil;
  }
  return true;
}

bool MakeOwedTargets(DeviceContext* context) {
  bool made = false;
  for (RenderTargetView* view : context->targets) {
    if (!view || !view->texture->owed) continue;
    MakeOwedStorage(view->texture);
    made = true;
  }
  DepthStencilView* depth = context->depthTarget;
  const bool tested = context->depth.depthEnable || context->depth.stencilEnable;
  if (depth && depth->texture->owed && tested) {
    MakeOwedStorage(depth->texture);
    made = true;
  }
  return made;
}

}  // namespace host::gpu
