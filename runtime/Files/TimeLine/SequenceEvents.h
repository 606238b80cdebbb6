// How sequences talk to scripts: the event methods of a sequence, the moment keys a playing head
// passes (their functions called after all elements played) and the message keys it passes
// (broadcast to sequences and objects with a map of the message).
//
// Invariants:
// - The message and moment lists hold what the frame's update collected; the update empties them
//   first. The sprite message list is emptied after its dispatch.
// - A message's map exists only during its broadcast (Event_DataMap names it then, -1 after).
#pragma once
#include <cstdint>

class CSequence;
class CSequenceInstance;

// The method name of an event (type, number); null for one that raises nothing.
const char* Sequence_EventName(int32_t type, int32_t number);
// Calls the sequence's member method `name` with the instance as self (a member that holds no
// method is ignored).
void Sequence_CallEventMethod(CSequence* sequence, CSequenceInstance* instance, const char* name);

void Sequence_ClearCollected();
void Sequence_CollectMessages(CSequenceInstance* instance, CSequence* sequence, int32_t elementId, double fps);
void Sequence_CollectMoments(CSequenceInstance* instance, CSequence* sequence, int32_t elementId, double fps);
void Sequence_DispatchMessages();
void Sequence_CallMoments();
// Sprite messages (collected by the sprite-frame advance of sequence-driven sprites).
void Sequence_DispatchSpriteMessages();
void Sequence_ClearSpriteMessages();
