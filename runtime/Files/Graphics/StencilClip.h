// Clipping through the stencil buffer, shared by the clip masks of sequences and the framed texts
// of text tracks, so that the two nest inside each other in any order.
//
// One depth counts the clips open now. Clip level k owns stencil bit k: inside every open clip
// the bits 0 .. depth-1 are all set. A clip draws its mask, which sets its own bit where the
// mask's pixels have alpha above 0 and every enclosing bit is set; then its content, where its
// bit and every enclosing bit are set; then its mask again, which clears only its own bit. An
// inner clip thus only narrows what the clips around it show and never touches their bits, and
// overlapping parts of one mask set the same bit twice without harm.
//
// While a mask is being drawn, a clip met inside it adds its content to that mask (it opens no
// level of its own), and so does a clip deeper than the stencil's 8 bits. Main thread only.
#pragma once
#include <cstdint>

// A set of render states to apply at once; a value of kClipStateUnchanged leaves its state as it
// is. The order of the values is kClipStateIds.
constexpr int32_t kClipStateCount = 11;
constexpr int32_t kClipStateUnchanged = int32_t(0xCAFEBABEu);
struct TextClipState {
  int32_t values[kClipStateCount];
};
// stencil reference, enable, function, pass operation, read mask, write mask, colour write mask,
// depth write, alpha test enable, alpha reference, alpha function.
extern const int32_t kClipStateIds[kClipStateCount];

// Sets every state of the record that is not kClipStateUnchanged.
void TextClipState_Apply(const TextClipState& record);

// The clips open now.
int32_t StencilClip_Depth();
// Starts a clip: the states for drawing its mask (saving the render state first at depth 0).
// False, nothing changed, when the clip cannot open a level (inside a mask, or too deep): the
// caller then draws the content alone, under the states in force.
bool StencilClip_BeginMask();
// The content of the clip opened last: drawn where its mask and every enclosing one showed.
void StencilClip_BeginContent();
// The mask again, to take it back out of the stencil.
void StencilClip_BeginUnmask();
// Closes the clip: the enclosing clip's content states, or at depth 0 the saved render state.
void StencilClip_End();
