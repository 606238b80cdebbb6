// The generator's finishing pass, once the last line and page are closed: the model's vertical
// alignment, the horizontal bounds of every page and of the model from their lines' widths and
// alignments, each line's quads moved sideways to its alignment and down to its centre, the
// quads laid along the Bezier curve when one is set, and every raw buffer built into a vertex
// buffer. Until here every line was laid out from x = 0 rightwards.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/setup/AssetIndices.h"
#include "game/text/TypesetGenerator.h"
#include "game/text/TypesetGlyphs.h"
#include "game/text/TypesetRecords.h"

KV_VARIABLE(width);
KV_VARIABLE(halign);
KV_VARIABLE(y);
KV_VARIABLE(min_x);
KV_VARIABLE(max_x);
KV_VARIABLE(valign);
KV_VARIABLE(buffer);
KV_VARIABLE(line_start_array);
KV_VARIABLE(shader);
KV_VARIABLE(pages_array);
KV_VARIABLE(lines_array);
KV_VARIABLE(vertex_buffer_array);
KV_VARIABLE(uses_standard_font);
KV_VARIABLE(uses_msdf_font);
KV_VARIABLE(quad_effects);

KV_DECLARE_SCRIPT(__typeset_page_clean_up);
KV_DECLARE_SCRIPT(__typeset_vbuff_build_vertex_buffer);

namespace typeset {

namespace {

using namespace assets;

// A line's alignment as a whole number 0..5; -1 for any other value.
int32_t Halign(const ksl::Value& value) {
  if (!value.IsNumber()) return -1;
  const double r = value.Real();
  const double whole = std::round(r);
  return std::fabs(r - whole) <= 1e-5 && whole >= 0 && whole <= 5 ? int32_t(whole) : -1;
}

struct Range {
  double min = 0, max = 0, pin = 0;

  void Add(int32_t halign, double w) {
    switch (halign) {
      case 0: max = std::max(max, w); break;
      case 1:
        min = std::min(min, -Div2(w));
        max = std::max(max, Div2(w));
        break;
      case 2: min = std::min(min, -w); break;
      case 3:
      case 4:
      case 5: pin = std::max(pin, w); break;
      default: break;
    }
  }
  // Pinned lines wider than the range widen it, away from x = 0 where the range touches it.
  void MakeRoomForPins() {
    const double width = max - min;
    if (!ScriptGreater(pin, width)) return;
    const double d = pin - width;
    if (min >= 0) {
      max += d;
    } else if (max <= 0) {
      min -= d;
    } else {
      min -= Div2(d);
      max += Div2(d);
    }
  }
};

void PatchFloats(uint8_t* data, int32_t from, int32_t to, int32_t field, float d) {
  for (int32_t at = from; at + kVertexBytes <= to; at += kVertexBytes) {
    float f;
    std::memcpy(&f, data + at + field, 4);
    f += d;
    std::memcpy(data + at + field, &f, 4);
  }
}

// Every quad's vertices get the curve parameter of the quad's centre as x and the centre's
// height as y; a line's quads start again at the curve's start.
void LayAlongCurve(const Generator& g, const ksl::Buffer& buffer) {
  uint8_t* data = buffer.Data();
  const int32_t quads = buffer.Size() / kQuadBytes;
  CurveCursor cursor{0, 0, g.bezierLengths[1]};
  double previousX = 0;
  for (int32_t q = 0; q < quads; ++q) {
    uint8_t* quad = data + q * kQuadBytes;
    float x0, y0, x1, y1;
    std::memcpy(&x0, quad, 4);
    std::memcpy(&y0, quad + 4, 4);
    std::memcpy(&x1, quad + 44, 4);
    std::memcpy(&y1, quad + 48, 4);
    if (x0 == 0 && x1 == 0) continue;  // the zero-filled space past the written quads
    const double cx = 0.5 * (double(x0) + x1), cy = 0.5 * (double(y0) + y1);
    if (cx < previousX) cursor = CurveCursor{0, 0, g.bezierLengths[1]};
    previousX = cx;
    const float t = float(CurveParameter(g.bezierLengths, cx, &cursor)), y = float(cy);
    for (int32_t v = 0; v < 6; ++v) {
      std::memcpy(quad + v * kVertexBytes, &t, 4);
      std::memcpy(quad + v * kVertexBytes + 4, &y, 4);
    }
  }
}

}  // namespace

// Past the curve's end the parameter is 1. A segment of length 0 (two equal samples) is passed
// over: it has no parameter to give.
double CurveParameter(const double (&lengths)[20], double cx, CurveCursor* c) {
  constexpr int32_t kSegments = 19;
  while (ScriptGreater(cx, c->end) || c->end - c->start <= 0) {
    if (++c->segment >= kSegments) return 1;
    c->start = c->end;
    c->end = lengths[c->segment + 1];
  }
  return (c->segment + (cx - c->start) / (c->end - c->start)) / kSegments;
}

void Generator::Finish() {
  ksl::Scope model(ksl.self.Object());
  if (model[v_valign].Get().IsUndefined()) model[v_valign] = startingValign;
  model[v_quad_effects] = double(uint32_t(model[v_quad_effects].Get().Int()) | quadEffectFlags);
  const ksl::Value pages = model[v_pages_array];
  const int32_t pageCount = Length(pages);

  Range modelRange;
  for (int32_t p = 0; p < pageCount; ++p) {
    ksl::Scope page(Element(pages, p).Object());
    const ksl::Value lines = page[v_lines_array];
    Range pageRange;
    for (int32_t l = 0; l < Length(lines); ++l) {
      const ksl::Value line = Element(lines, l);
      if (line.Kind() != KIND_STRUCT) continue;
      ksl::Scope ln(line.Object());
      const int32_t halign = Halign(ln[v_halign]);
      const double w = ln[v_width].Get().Real();
      pageRange.Add(halign, w);
      modelRange.Add(halign, w);
    }
    pageRange.MakeRoomForPins();
    page[v_min_x] = pageRange.min;
    page[v_max_x] = pageRange.max;
    page[v_width] = pageRange.max - pageRange.min;
  }
  modelRange.MakeRoomForPins();
  model[v_min_x] = modelRange.min;
  model[v_max_x] = modelRange.max;
  model[v_width] = modelRange.max - modelRange.min;
  const double pinLeft = modelMaxWidth < 0 ? modelRange.min : 0;
  const double pinRight = modelMaxWidth < 0 ? modelRange.max : modelMaxWidth;

  for (int32_t p = 0; p < pageCount; ++p) {
    const ksl::Value pageValue = Element(pages, p);
    ksl::Scope page(pageValue.Object());
    const ksl::Value lines = page[v_lines_array];
    const ksl::Value records = page[v_vertex_buffer_array];
    for (int32_t r = 0; r < Length(records); ++r) {
      const ksl::Value record = Element(records, r);
      ksl::Scope rec(record.Object());
      const ksl::Value shader = rec[v_shader];
      if (shader == ksl::Value(kTextShader)) {
        model[v_uses_standard_font] = true;
      } else if (shader == ksl::Value(kMsdfShader)) {
        model[v_uses_msdf_font] = true;
      }
      const ksl::Buffer buffer(rec[v_buffer].Get().Int());
      if (buffer) {
        const ksl::Value starts = rec[v_line_start_array];
        Push(starts, buffer.Position());
        uint8_t* data = buffer.Data();
        for (int32_t j = 0; j + 1 < Length(starts); ++j) {
          const ksl::Value line = Element(lines, j);
          const int32_t from = Element(starts, j).Int(), to = Element(starts, j + 1).Int();
          if (line.Kind() != KIND_STRUCT || from >= to) continue;
          ksl::Scope ln(line.Object());
          const double w = ln[v_width].Get().Real();
          double offset = 0;
          switch (Halign(ln[v_halign])) {
            case 1: offset = -Div2(w); break;
            case 2: offset = -w; break;
            case 3: offset = pinLeft; break;
            case 4: offset = Div2(pinLeft + pinRight) - Div2(w); break;
            case 5: offset = pinRight - w; break;
            default: break;
          }
          if (offset != 0) PatchFloats(data, from, to, 0, float(offset));
          if (!lineHeightFixed) PatchFloats(data, from, to, 4, float(ln[v_y].Get().Real()));
        }
        if (bezierDo) LayAlongCurve(*this, buffer);
      }
      On(record, ksl_Script___typeset_vbuff_build_vertex_buffer, freeze);
    }
    On(pageValue, ksl_Script___typeset_page_clean_up, true);
  }
}

}  // namespace typeset
