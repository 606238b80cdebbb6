// The evaluation tree of a playing sequence: one node per visible track holding what the
// track's parameter sub-tracks give at the head, its local transform and what the track shows
// (sprite, sound, instance, nested sequence); and the walk that rebuilds it each evaluation.
//
// Invariants:
// - A node, once made, stays in its slot for the instance's life and is reused by position; the
//   instance holds the first node, every node its sibling, parent and first child.
// - Matrices are 4x4 row-vector matrices (a point is multiplied on the left).
#pragma once
#include <cstdint>

#include "runtime/Files/TimeLine/SequenceBase.h"

class CSequence;
class CSequenceBaseTrack;
class CSequenceInstance;
class IKeyframeStore;
struct CLayerSequenceElement;

// Parameter mask bits (1 << parameter id).
constexpr uint32_t PARAM_GAIN = 0x20;
constexpr uint32_t PARAM_PITCH = 0x40;
constexpr uint32_t PARAM_FALLOFF = 0x80;
constexpr uint32_t PARAM_ROTATION = 0x100;
constexpr uint32_t PARAM_BLEND_ADD = 0x200;
constexpr uint32_t PARAM_BLEND_MULTIPLY = 0x400;
constexpr uint32_t PARAM_POSITION = 0x4000;
constexpr uint32_t PARAM_SCALE = 0x8000;
constexpr uint32_t PARAM_ORIGIN = 0x10000;
constexpr uint32_t PARAM_IMAGE_SPEED = 0x20000;
constexpr uint32_t PARAM_IMAGE_INDEX = 0x40000;

class TrackEvalNode : public CSequenceBaseClass {
 public:
  TrackEvalNode();
  bool Mark(uint32_t* markBits, int32_t bitCount) override;

  CSequenceBaseTrack* track = nullptr;
  float matrix[16] = {};
  float lastHead = -1;
  uint8_t valueFlags = 0;  // 1 xorigin, 2 yorigin, 4 image speed, 8 image index given
  uint32_t creationMask = 0;
  uint32_t parameterMask = 0;
  float posx = 0, posy = 0;
  float rotation = 0;
  float scalex = 1, scaley = 1;
  float colourMultiply[4] = {1, 1, 1, 1};  // red, green, blue, alpha
  float colourAdd[4] = {0, 0, 0, 0};
  float xorigin = 0, yorigin = 0;
  float gain = 1, pitch = 1;
  float falloff = 0;
  float imageindex = 0;
  float imagespeed = 1;
  float imageSpeedFrames = 0;
  int32_t spriteIndex = -1;
  int32_t emitterIndex = -1, soundIndex = -1;
  int32_t instanceID = -1;
  CSequence* sequence = nullptr;
  int32_t sequenceID = -1;
  float frameSizeX = 0, frameSizeY = 0;
  float characterSpacing = 0, lineSpacing = 0, paragraphSpacing = 0;
  TrackEvalNode* next = nullptr;
  TrackEvalNode* parent = nullptr;
  TrackEvalNode* activeTracks = nullptr;
};

// What one evaluation of an instance shares down the tree.
struct SequenceEvalContext {
  CLayerSequenceElement* element;
  CSequence* sequence;  // the root sequence
  CSequenceInstance* instance;
};

void Matrix_Identity(float m[16]);
// out = a x b (row vectors: a is applied first).
void Matrix_Multiply(float out[16], const float a[16], const float b[16]);
// m = m x translate(-xorigin, -yorigin) x scale x rotate-z(degrees) x translate(posx, posy).
void Sequence_ComposeTransform(float m[16], float posx, float posy, float scalex, float scaley, float rotation,
                               float xorigin, float yorigin);

// The keyframe containing x (span rule; a stretched keyframe runs to the next, the last
// stretched one has no end; end rule at the sequence's length); -1 when none.
int32_t Keyframe_FindAt(const IKeyframeStore* store, float x, float sequenceLength);
float Keyframe_GetLength(const IKeyframeStore* store, int32_t index, float sequenceLength);
// The head wrapped by a sequence's mode over its length, without touching a direction
// (ping-pong's reflection count goes to *reflections when given).
float Sequence_WrapLocal(const CSequence* sequence, float t, int32_t* reflections = nullptr);

// Evaluates a list of tracks into the node list at *slot (Part of one instance evaluation);
// world is the parent's world matrix, restored on return.
void Sequence_EvaluateTracks(const SequenceEvalContext& ctx, CSequence* sequence, TrackEvalNode** slot,
                             CSequenceBaseClass* parentObject, float world[16], CSequenceBaseTrack* parentTrack,
                             CSequenceBaseTrack* first, float head, float previousHead, float direction, bool force);
void Sequence_EvaluateParameterTracks(CSequenceBaseTrack* track, float head, float length, TrackEvalNode* node,
                                      uint32_t inheritedMask);

// The per-type work of the walk (TrackKinds.cpp).
void Sequence_EvaluateGraphicTrack(const SequenceEvalContext& ctx, TrackEvalNode* node, CSequenceBaseTrack* track,
                                   float head, float previousHead, float direction, float length, bool recomputed);
void Sequence_EvaluateSequenceTrack(const SequenceEvalContext& ctx, CSequence* parentSequence, TrackEvalNode* node,
                                    float world[16], CSequenceBaseTrack* track, float head, float previousHead,
                                    float direction, int32_t phase, bool recomputed, bool force);
void Sequence_EvaluateAudioTrack(const SequenceEvalContext& ctx, CSequence* sequence, TrackEvalNode* node,
                                 const float world[16], CSequenceBaseTrack* track, float head, float previousHead,
                                 float direction);
void Sequence_EvaluateInstanceTrack(const SequenceEvalContext& ctx, CSequence* sequence, TrackEvalNode* node,
                                    const float world[16], CSequenceBaseTrack* track, float head);
