// What the layer system calls of the sequence player when a sequence element goes live or stops.
// Null entries: no sequence instance can be made, so a start writes its console line and leaves
// the element not live.
#pragma once
#include <cstdint>

struct CLayerSequenceElement;

struct LayerSequenceHooks {
  // CSequenceManager::CreateInstance for the element (its sequence, head position and speed
  // scale taken over); the new instance's id, or -1 when none can be made.
  int32_t (*createInstance)(const CLayerSequenceElement* element) = nullptr;
  // The instance's "event_create" or "event_clean_up" method.
  void (*callEvent)(int32_t sequenceInstance, const char* event) = nullptr;
  // CSequenceManager::DestroyInstance.
  void (*destroyInstance)(int32_t sequenceInstance) = nullptr;
};
extern LayerSequenceHooks g_LayerSequenceHooks;
