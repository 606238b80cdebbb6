// Drawing a sequence element of a layer: the evaluated instance's track tree is walked beside its
// evaluation tree, each track under its node's matrix on the world transform, drawing sprites
// (graphic tracks), the instances the sequence made (instance tracks), nested sequences, clip
// masks (through the stencil, StencilClip.h) and texts (clipped to their frame when they overflow
// it). Every drawer leaves the world transform, the sequence path stack and the stencil clips as
// it found them. Main thread only.
#pragma once
#include <cstdint>

class CSequence;
class CSequenceBaseTrack;
class TrackEvalNode;
struct CLayer;
struct CLayerSequenceElement;

// What every track drawer is given.
struct SequenceDrawContext {
  const float* rect;  // the view clip rectangle
  const CLayer* layer;
  CLayerSequenceElement* element;
};

void Layer_DrawSequence(const float rect[4], const CLayer* layer, CLayerSequenceElement* element);
void Sequence_DrawInstance(const SequenceDrawContext& ctx, TrackEvalNode* nodes, float head, float previousHead,
                           float direction, CSequence* sequence, bool nested);
void Sequence_DrawTracks(const SequenceDrawContext& ctx, TrackEvalNode* nodes, float head, float previousHead,
                         float direction, CSequenceBaseTrack* first, CSequence* sequence);
void Sequence_DrawGraphicTrack(const SequenceDrawContext& ctx, TrackEvalNode* node, float head, float previousHead,
                               float direction, CSequenceBaseTrack* track, CSequence* sequence);
void Sequence_DrawInstanceTrack(const SequenceDrawContext& ctx, TrackEvalNode* node, float head, float previousHead,
                                float direction, CSequenceBaseTrack* track, CSequence* sequence);
void Sequence_DrawSequenceTrack(const SequenceDrawContext& ctx, TrackEvalNode* node, float head, float previousHead,
                                float direction, CSequenceBaseTrack* track, CSequence* sequence);
void Sequence_DrawClipMask(const SequenceDrawContext& ctx, TrackEvalNode* node, float head, float previousHead,
                           float direction, CSequenceBaseTrack* track, CSequence* sequence);
void Sequence_DrawTextTrack(const SequenceDrawContext& ctx, TrackEvalNode* node, float head, float previousHead,
                            float direction, CSequenceBaseTrack* track, CSequence* sequence);

// What picks a graphic track's frame.
struct GraphicFrameInput {
  int32_t frameCount;
  float head, previousHead;
  float keyFrame, keyLength;  // the key's frame and its length as the track measures it
  float speedFactor;          // frames of the sprite per frame of the sequence
  bool indexOverride;         // the node's image index set by script
  float imageIndex;
  float playedFrames;         // the node's played image-speed frames; negative: none
  const CSequence* frameSequence;  // the sprite's own frame sequence, or null
};
// The frame a graphic track shows (-1: the sprite's frame sequence names none).
float Sequence_GraphicFrame(const GraphicFrameInput& in);
// Frames of a sprite per frame of the sequence that shows it.
float Sequence_SpriteSpeedFactor(int32_t spriteSpeedType, float spriteSpeed, const CSequence* frameSequence,
                                 const CSequence* owner);
