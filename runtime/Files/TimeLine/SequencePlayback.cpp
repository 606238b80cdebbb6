// The per-frame play of sequence elements: each instance's head advances by its speed, is wrapped
// by its sequence's mode, and the track tree is evaluated at it under the element's transform.
#include <cmath>

#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Sound/Audio_Main.h"
#include "runtime/Files/TimeLine/SequenceEvents.h"
#include "runtime/Files/TimeLine/SequenceManager.h"
#include "runtime/Files/TimeLine/TrackEval.h"
#include "runtime/Files/TimeLine/Tracks.h"

// Brings a head that was just moved back into the sequence. *finished is written on every call and
// becomes true only in mode 0, while *wrapped is only ever set, so the caller clears it first. An
// unknown mode leaves the head where it is.
void CSequence::WrapHead(const CSequence* sequence, float* head, float* direction, bool* finished, bool* wrapped) {
  const float len = sequence->length;
  *finished = false;
  switch (sequence->loopmode) {
    case 0:
      // Mode 0 stops at the ends. The direction test lets a forward head rest at 0, where play
      // starts, and a backward one at the length, without counting as finished.
      if (*head <= 0) {
        *head = 0;
        if (*direction < 0) *finished = *wrapped = true;
      } else if (*head >= len) {
        *head = len;
        if (*direction > 0) *finished = *wrapped = true;
      }
      return;
    case 1:
      // Mode 1 loops. The inner fmod keeps the sign of the head, so the length is added and the
      // remainder taken again: with length 10, 12 becomes 2 and -1 becomes 9.
      if (*head >= 0 && *head < len) return;
      // An empty sequence has nowhere to wrap to: the head stays at its start.
      *head = len > 0 ? std::fmod(std::fmod(*head, len) + len, len) : 0;
      if (*head >= len) *head = 0;  // the rounding of a tiny negative head
      *wrapped = true;
      return;
    case 2: {
      if (*head >= 0 && *head < len) return;
      *wrapped = true;
      if (len <= 0) {
        *head = 0;
        return;
      }
      // Mode 2 bounces. The number of whole lengths travelled decides the way: with length 10,
      // head 12 gives n = 1 and r = 2, so the head is 8 going backward; -3 gives n = 0 and r = 3,
      // so it is 3 going forward.
      const float h = std::fabs(*head);
      const float r = std::fmod(h, len);
      const auto n = int64_t(h / len);
      if ((n & 1) != 0) {
        *head = len - r;
        *direction = -1;
      } else {
        *head = r;
        *direction = 1;
      }
      return;
    }
    default:
      return;
  }
}

void CSequenceInstance::Pause() {
  if (paused) return;
  paused = true;
  audioMap.ForEach([](SequenceAudioEntry& e) {
    // Voices that are already stopping are left to stop; pausing touches only those with a
    // stopCounter of 0.
    const CNoise* voice = e.voiceId >= 0 ? Audio_GetVoice(e.voiceId) : nullptr;
    if (voice != nullptr && voice->stopCounter == 0) Audio_PauseSound(e.voiceId);
  });
  ReleaseInstances();
}

void CSequenceInstance::Play() {
  if (!paused) return;
  paused = false;
  audioMap.ForEach([](SequenceAudioEntry& e) {
    if (e.voiceId >= 0) Audio_ResumeSound(e.voiceId);
  });
}

namespace {

// The element's placement: identity when every part is neutral.
void ElementMatrix(const CLayerSequenceElement* element, const CSequence* sequence, float m[16]) {
  Matrix_Identity(m);
  // An element without a layer is placed as if its layer were at 0, 0.
  const float lx = element->layer != nullptr ? element->layer->x : 0;
  const float ly = element->layer != nullptr ? element->layer->y : 0;
  if (sequence->xorigin == 0 && sequence->yorigin == 0 && element->x == 0 && element->y == 0 && element->angle == 0 &&
      element->xScale == 1 && element->yScale == 1 && lx == 0 && ly == 0) {
    return;
  }
  Sequence_ComposeTransform(m, element->x + lx, element->y + ly, element->xScale, element->yScale, element->angle,
                            sequence->xorigin, sequence->yorigin);
}

}  // namespace

void CSequenceManager::UpdateElement(CLayerSequenceElement* element, bool drawOnly) {
  CSequenceInstance* instance = GetInstance(element->sequenceInstance);
  if (instance == nullptr) return;
  // A paused instance still gets one pass before it has started, so its objects are bound and its
  // first pose is evaluated; the head does not move in that pass.
  const bool advances = !drawOnly && !instance->finished && (!instance->paused || !instance->started);
  // Pending overrides force an evaluation even when the element is paused, finished or only drawn.
  if (element->overrides == 0 && !advances) return;
  const double fps = GameSpeed_GetFPS(&g_GameSpeed);
  // Cleared here because WrapHead never sets it back to false.
  instance->wrapped = false;
  if (!instance->started) {
    if (CSequence* sequence = GetSequence(instance->sequenceIndex)) {
      // The sequence is on the draw stack only while its tracks are bound, and is popped again
      // before the push for evaluation, so pushes and pops stay paired.
      Sequence_PushDrawStack(sequence);
      instance->BindInstances(sequence->firstTrack, -1, -1, element->layer != nullptr ? element->layer->id : -1);
      instance->CreateAudioEmitters(sequence->firstTrack);
      Sequence_PopDrawStack();
    }
    // Set even when the sequence does not exist, so binding is tried once and not on each update.
    instance->started = true;
  }
  CSequence* sequence = GetSequence(instance->sequenceIndex);
  if (sequence == nullptr) return;
  Sequence_PushDrawStack(sequence);
  // Saved before the head moves: evaluation gets both positions and so knows the span just played.
  instance->previousHead = instance->headPosition;
  const bool moving = !drawOnly && !instance->paused && !instance->finished;
  if (moving) {
    // A nonzero type means the speed is per game frame, zero means per second: speed 30 at 60
    // frames per second moves the head by 0.5. A frame rate of 0 holds the head still instead of
    // dividing by zero.
    const float s = sequence->playbackSpeedType != 0 ? sequence->playbackSpeed
                                                     : (fps != 0 ? float(double(sequence->playbackSpeed) / fps) : 0.0f);
    instance->headPosition += instance->speedScale * instance->headDirection * s;
  }
  bool finished = false;
  CSequence::WrapHead(sequence, &instance->headPosition, &instance->headDirection, &finished, &instance->wrapped);
  float world[16];
  ElementMatrix(element, sequence, world);
  SequenceEvalContext ctx{element, sequence, instance};
  Sequence_EvaluateTracks(ctx, sequence, &instance->activeTracks, instance, world, nullptr, sequence->firstTrack, instance->headPosition,
                          instance->previousHead, instance->headDirection, false);
  // Only a moving head collects, so redrawing or evaluating a paused element does not raise its
  // messages and moments again.
  if (moving) {
    Sequence_CollectMessages(instance, sequence, element->id, fps);
    Sequence_CollectMoments(instance, sequence, element->id, fps);
  }
  if (finished) {
    instance->ReleaseInstances();
    instance->StopVoices();
  }
  // Taken afresh from WrapHead, so a finished instance evaluated again for its overrides stays
  // finished while its head rests at the end, but not if the loop mode has since changed to 1 or
  // 2.
  instance->finished = finished;
  element->overrides = 0;
  Sequence_PopDrawStack();
}

void CSequenceManager::Update(CRoom* room) {
  // Messages and moments are gathered for all elements first and sent after the loop, so what they
  // change does not disturb the walk over the room's element list.
  Sequence_ClearCollected();
  if (room != nullptr) {
    for (int32_t i = 0; i < room->sequenceElementCount; ++i) {
      CLayerElement* element = Layer_FindElement(room, int32_t(room->sequenceElementIds[i]));
      if (element != nullptr && element->kind == LAYER_ELEMENT_SEQUENCE) {
        UpdateElement(static_cast<CLayerSequenceElement*>(element), false);
      }
    }
  }
  Sequence_DispatchMessages();
  Sequence_CallMoments();
}
