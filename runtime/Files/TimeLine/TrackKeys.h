// The channel keys of sequence keyframes: one key class per track kind, each a collected object
// filed under its channel in a keyframe's channel map.
//
// Invariants:
// - A key owns its strings and arrays (string value, text, event names); curves and sequences it
//   names are collector objects, kept alive through Mark, never deleted by the key.
// - curveIndex and sequenceIndex are table slots of CSequenceManager; -1 names none, and an index
//   out of range or on a free slot is skipped when marking.
#pragma once
#include <cstdint>

#include "runtime/Files/TimeLine/SequenceBase.h"

class CAnimCurve;

class CTrackKeyBase : public CSequenceBaseClass {
 public:
  CTrackKeyBase();
  int32_t channel = -1;
};

class CGraphicTrackKey : public CTrackKeyBase {
 public:
  CGraphicTrackKey();
  int32_t spriteIndex = -1;
};

class CInstanceTrackKey : public CTrackKeyBase {
 public:
  CInstanceTrackKey();
  int32_t objectIndex = -1;
};

class CSequenceTrackKey : public CTrackKeyBase {
 public:
  CSequenceTrackKey();
  bool Mark(uint32_t* markBits, int32_t bitCount) override;
  int32_t sequenceIndex = -1;
};

class CSpriteFramesTrackKey : public CTrackKeyBase {
 public:
  CSpriteFramesTrackKey();
  int32_t imageIndex = 0;
};

class CBoolTrackKey : public CTrackKeyBase {
 public:
  CBoolTrackKey();
  bool value = false;
};

class CStringTrackKey : public CTrackKeyBase {
 public:
  CStringTrackKey();
  ~CStringTrackKey() override;
  char* value = nullptr;
};

class CAudioTrackKey : public CTrackKeyBase {
 public:
  CAudioTrackKey();
  int32_t soundIndex = -1;
  int32_t emitterIndex = -1;
  int32_t playbackMode = 0;
};

class CMessageEventKey : public CTrackKeyBase {
 public:
  CMessageEventKey();
  ~CMessageEventKey() override;
  // Takes `count` copies of the texts (a null entry stays null).
  void SetEvents(const char* const* texts, int32_t count);
  int32_t eventCount = 0;
  char** events = nullptr;
};

class CMomentEventKey : public CTrackKeyBase {
 public:
  // Also gives the key its member "event", the number -1.
  CMomentEventKey();
  ~CMomentEventKey() override;
  char* eventName = nullptr;  // the function to call, until the binding step
};

// The curve link shared by real and colour keys.
class CCurveTrackKey : public CTrackKeyBase {
 public:
  bool Mark(uint32_t* markBits, int32_t bitCount) override;
  int32_t hasEmbeddedCurve = 0;
  int32_t curveIndex = -1;
  CAnimCurve* embeddedCurve = nullptr;
};

class CRealTrackKey : public CCurveTrackKey {
 public:
  CRealTrackKey();
  float value = 0;
};

class CColorTrackKey : public CCurveTrackKey {
 public:
  CColorTrackKey();
  uint32_t colour = 0xFFFFFFFF;  // red in bits 0-7 ... alpha in bits 24-31
};

class CTextTrackKey : public CTrackKeyBase {
 public:
  CTextTrackKey();
  ~CTextTrackKey() override;
  char* text = nullptr;
  bool wrap = false;
  int32_t alignment = 0;  // horizontal in bits 0-7, vertical from bit 8
  int32_t fontIndex = -1;
};
