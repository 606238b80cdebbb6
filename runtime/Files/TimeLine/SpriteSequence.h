// Sprites that take their frames from a sequence: the sequence read from the sprite's record,
// its frame track, which frame shows at a sequence position, and the messages the frames raise.
#pragma once
#include <cstdint>

class CSequence;
class CSprite;
struct WadChunk;

// The sprite record's sequence block at file offset `at` (a word, then the sequence record):
// the sequence is kept by the sprite, which takes its origin from it.
bool Sprite_ReadSequence(CSprite* sprite, const WadChunk& chunk, uint32_t at);
// The sprite's sequence, or null.
CSequence* Sprite_GetSequence(const CSprite* sprite);
// The frame showing at `position` of the sequence's frame track (its first track, when that is
// a sprite-frames track); -1 when there is none.
float Sequence_SpriteFrameAt(const CSequence* sequence, float position);
// The image index of the frame track's key under `position` (end rule at the sequence's length);
// -1 when there is none.
float Sequence_SpriteFrameKeyAt(const CSequence* sequence, float position);
// The number of keyframes of the frame track (0 without one), and the start and length of one.
int32_t Sequence_SpriteFrameCount(const CSequence* sequence);
bool Sequence_SpriteFrameSpan(const CSequence* sequence, int32_t keyframe, float* start, float* length);
// The message keyframes met between `from` and `to`, for the dispatch after the Step events.
void Sequence_CollectSpriteMessages(const CSequence* sequence, int32_t id, double fps, float speedMultiplier,
                                    float direction, float from, float to);
