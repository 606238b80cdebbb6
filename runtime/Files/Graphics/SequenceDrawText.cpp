// The text track: its key's text laid out in the node's frame and drawn at the track's origin, and
// when a wrapped text overflows its frame, clipped to the frame through the stencil.
#include "runtime/Files/Graphics/DrawShapesInternal.h"
#include "runtime/Files/Graphics/Graphics_Text.h"
#include "runtime/Files/Graphics/SequenceDraw.h"
#include "runtime/Files/Graphics/SequenceDrawSupport.h"
#include "runtime/Files/Graphics/StencilClip.h"
#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureQuad.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Run/RunFrameTimingBar.h"
#include "runtime/Files/TimeLine/TrackEval.h"
#include "runtime/Files/TimeLine/Tracks.h"

namespace {

constexpr uint32_t kParamFrameSize = 1u << 20;
constexpr uint32_t kParamCharacterSpacing = 1u << 21;
constexpr uint32_t kParamLineSpacing = 1u << 22;
constexpr uint32_t kParamParagraphSpacing = 1u << 23;
constexpr uint32_t kBarText = 0xFFFF00u;

// The frame (0, 0)-(width + 1, height + 1) as an opaque white untextured quad at the draw depth.
void DrawFrameQuad(float width, float height) {
  FixedColourVertex* v = Shape_Reserve16(kPrimTriangleList, 6);
  if (v == nullptr) return;
  const float z = g_TextureQuadDepth, r = width + 1, b = height + 1;
  const float corners[6][2] = {{0, 0}, {r, 0}, {r, b}, {r, b}, {0, b}, {0, 0}};
  for (int32_t i = 0; i < 6; ++i) Shape_Set(v + i, corners[i][0], corners[i][1], z, 0xFFFFFFFFu);
}

}  // namespace

void Sequence_DrawTextTrack(const SequenceDrawContext& ctx, TrackEvalNode* node, float head, float, float,
                            CSequenceBaseTrack* track, CSequence* sequence) {
  int32_t k;
  const CTextTrackKey* key =
      Keyframe_FirstKey(Sequence_KeyframeAtHead<CSequenceTextTrack>(track, head, sequence, &k));
  if (key == nullptr || key->text == nullptr) return;
  const int32_t savedFont = Text_GetFont();
  const uint32_t savedColour = Draw_GetColour();
  const int32_t savedAlpha = Draw_GetAlphaByte();
  uint32_t colour;
  float alpha;
  Sequence_TrackColour(node, ctx.element, &colour, &alpha);
  Text_SetFont(key->fontIndex);
  Draw_SetColour(int32_t(colour));
  Draw_SetAlpha(alpha);
  const uint32_t given = node->parameterMask;
  const bool framed = (given & kParamFrameSize) != 0;
  const float frameWidth = framed ? node->frameSizeX : -1, frameHeight = framed ? node->frameSizeY : -1;
  const float charSpacing = (given & kParamCharacterSpacing) != 0 ? node->characterSpacing : 0;
  const float lineSpacing = (given & kParamLineSpacing) != 0 ? node->lineSpacing : 0;
  const float paragraphSpacing = (given & kParamParagraphSpacing) != 0 ? node->paragraphSpacing : 0;
  {
    RunFrameTimingBar bar(kBarText, "Text");
    Text_SelectFont();
    TextLineList& lines = *Text_ParagraphLines();
    float width = 0, height = 0;
    Text_LayoutParagraphs(key->text, &lines, frameWidth, frameHeight, key->alignment, key->wrap, charSpacing,
                          lineSpacing, paragraphSpacing, &width, &height);
    // Without a frame there is nothing to clip to.
    const bool overflows = key->wrap && framed && (width > frameWidth + 2 || height > frameHeight + 2);
    if (overflows && StencilClip_BeginMask()) {
      DrawFrameQuad(frameWidth, frameHeight);
      StencilClip_BeginContent();
      Text_DrawLaidOutLines(0, 0, &lines, charSpacing);
      StencilClip_BeginUnmask();
      DrawFrameQuad(frameWidth, frameHeight);
      StencilClip_End();
    } else {
      Text_DrawLaidOutLines(0, 0, &lines, charSpacing);
    }
  }
  Text_SetFont(savedFont);
  Draw_SetColour(int32_t(savedColour & 0xFFFFFFu));
  // Half a step up, so that the byte survives the float round trip.
  Draw_SetAlpha((float(savedAlpha) + 0.5f) / 255.0f);
}
