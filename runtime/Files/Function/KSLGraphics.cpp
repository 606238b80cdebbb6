// The drawing fast paths of compiled game code (KSLGraphics.h) on the drawing built-ins' work.
#include "runtime/Files/Code/KSLGraphics.h"

#include <bit>

#include "runtime/Files/Function/FunctionGraphics.h"
#include "runtime/Files/Graphics/DrawRecorder.h"
#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Object/Instance.h"

namespace {

// Looks up the instance behind the context's self again on each call. The drawing functions below
// pass the result straight on without testing it for null.
CInstance* SelfInstance(const ksl::Context& ksl) { return Instance_FromObject(ksl.self.Object()); }

}  // namespace

void ksl::DrawSelf(const Context& ksl) { Graphics_DrawSelf(SelfInstance(ksl)); }

// Position and sub-image arrive as doubles and are narrowed to float here, so whole numbers stay
// exact only up to 16777216: an x of 16777217 is passed on as 16777216.
void ksl::DrawSprite(const Context& ksl, int32_t sprite, double subimg, double x, double y) {
  Graphics_DrawSprite(SelfInstance(ksl), sprite, float(subimg), float(x), float(y));
}

// The colour goes through unchanged as a 32-bit word; the other drawing values, alpha included,
// are narrowed to float without being clamped here.
void ksl::DrawSpriteExt(const Context& ksl, int32_t sprite, double subimg, double x, double y, double xscale,
                        double yscale, double angle, uint32_t colour, double alpha) {
  Graphics_DrawSpriteExt(SelfInstance(ksl), sprite, float(subimg), float(x), float(y), float(xscale),
                         float(yscale), float(angle), colour, float(alpha));
}

void ksl::DrawSpritePart(const Context& ksl, int32_t sprite, double subimg, double left, double top, double width,
                         double height, double x, double y) {
  Graphics_DrawSpritePart(SelfInstance(ksl), sprite, float(subimg), float(left), float(top), float(width),
                          float(height), float(x), float(y));
}

void ksl::DrawSpritePartExt(const Context& ksl, int32_t sprite, double subimg, double left, double top, double width,
                            double height, double x, double y, double xscale, double yscale, uint32_t colour,
                            double alpha) {
  Graphics_DrawSpritePartExt(SelfInstance(ksl), sprite, float(subimg), float(left), float(top), float(width),
                             float(height), float(x), float(y), float(xscale), float(yscale), colour, float(alpha));
}

void ksl::DrawSetFont(int32_t font) { Graphics_DrawSetFont(font); }
void ksl::DrawSetHAlign(int32_t value) { Graphics_DrawSetHAlign(value); }
void ksl::DrawSetVAlign(int32_t value) { Graphics_DrawSetVAlign(value); }
// Unlike the three setters above, this one hands the built-in's success flag back, so the caller
// can tell whether the target was changed.
bool ksl::SurfaceSetTarget(int32_t surface) { return Graphics_SurfaceSetTarget(surface); }

// The fast paths' matrices are the engine's, spelled where compiled game code can see them.
static_assert(sizeof(ksl::Matrix) == sizeof(Matrix4));
// The bytes are copied as they are, so both matrix types must keep the same element order as well
// as the same size; the assertion above checks the size alone.
static ksl::Matrix ToKsl(const Matrix4& m) { return std::bit_cast<ksl::Matrix>(m); }
static Matrix4 FromKsl(const ksl::Matrix& m) { return std::bit_cast<Matrix4>(m); }

ksl::Matrix ksl::MatrixBuild(double x, double y, double z, double xrotation, double yrotation, double zrotation,
                             double xscale, double yscale, double zscale) {
  Matrix4 m;
  Matrix_BuildTransform(&m, float(x), float(y), float(z), float(xrotation), float(yrotation), float(zrotation),
                        float(xscale), float(yscale), float(zscale));
  return ToKsl(m);
}

// An index outside the view-to-world range yields the identity matrix, which the caller cannot
// tell from a transform that really is the identity. The range test relies on kTransformView being
// the lowest index and kTransformWorld the highest.
ksl::Matrix ksl::MatrixGet(int32_t transform) {
  Matrix4 m = Matrix_Identity();
  if (transform >= kTransformView && transform <= kTransformWorld) GR_GetMatrix(transform, &m);
  return ToKsl(m);
}

// An index out of range is ignored without any report, matching the range accepted by MatrixGet.
void ksl::MatrixSet(int32_t transform, const Matrix& matrix) {
  if (transform >= kTransformView && transform <= kTransformWorld) GR_SetMatrix(transform, FromKsl(matrix));
}

// The operands are copied first and the product goes to a third matrix, so passing the same matrix
// twice, or assigning the result over an operand, does not disturb the calculation.
ksl::Matrix ksl::MatrixMultiply(const Matrix& a, const Matrix& b) {
  const Matrix4 left = FromKsl(a), right = FromKsl(b);
  Matrix4 out;
  Matrix_Multiply(&out, &left, &right);
  return ToKsl(out);
}
void ksl::WindowSetCaption(const char* text) { Graphics_WindowSetCaption(text); }

bool ksl::DrawRecording() { return g_DrawRecordSink != nullptr; }

namespace {

// Fills one record and sends it; the box's left top corner also serves as the record's position.
// The sink is not tested here, so callers do that first.
void RecordBox(const char* call, const char* text, double left, double top, double right, double bottom,
               float alpha = 1) {
  DrawRecord record;
  record.alpha = alpha;
  record.call = call;
  record.x = float(left);
  record.y = float(top);
  record.text = text;
  record.boxed = true;
  record.left = float(left);
  record.top = float(top);
  record.right = float(right);
  record.bottom = float(bottom);
  DrawRecorder_Send(record);
}

}  // namespace

// Does nothing while no sink is set, so callers need not ask DrawRecording first. The alpha is the
// caller's, not the draw state's.
void ksl::RecordText(const char* call, const char* text, double left, double top, double right, double bottom,
                     float alpha) {
  if (g_DrawRecordSink != nullptr) RecordBox(call, text, left, top, right, bottom, alpha);
}

// Sets a global flag that stays in force until the next call, whether or not a sink is set.
void ksl::DrawFloating(bool on) { g_DrawRecordFloating = on; }

// The null text is what sets a panel's record apart from that of RecordText.
void ksl::RecordPanel(const char* call, double left, double top, double right, double bottom) {
  // A panel is drawn at the draw alpha in force: one drawn clear (a prompt faded out) is not seen.
  if (g_DrawRecordSink != nullptr) RecordBox(call, nullptr, left, top, right, bottom, Draw_GetAlpha());
}
