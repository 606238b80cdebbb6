/*
 * Checks the AL calls for sources, buffers, the listener and contexts: what they accept, which
 * error they leave and what they change. Most tests make a call, read alGetError and then look at
 * the result through a getter or straight in the source, buffer or context record. Since
 * alGetError also clears the error, it has to be read between two calls that are judged apart. The
 * calls work on the current context, so a test that switches it sets the fixture's own one again
 * before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ALTestSupport.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

using al_test::ALFixture;

class ALOperationsTest : public ALFixture {};

// NaN compares false with everything, so a range check written as "below min or above max" would
// let it through; the cases using it demand a refusal.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// For a refused value readBack is not looked at; the source must then read the same as before the
// call.
struct SourcefCase {
  int32_t param;
  float value;
  int32_t error;
  float readBack;  // through alGetSourcef, when error is 0
};

TEST_F(ALOperationsTest, SourceParametersAreCheckedAgainstTheirRanges) {
  // The limits themselves are allowed: 360 passes and 360.5 does not. A pitch of 0 is accepted but
  // raised to 0.001. AL_POSITION is not a single float, so it fails as a parameter and not as a
  // value.
  const SourcefCase cases[] = {
      {AL_PITCH, 0.0f, AL_NO_ERROR, 0.001f},
      {AL_PITCH, 2.5f, AL_NO_ERROR, 2.5f},
      {AL_PITCH, -1.0f, AL_INVALID_VALUE, 0},
      {AL_CONE_OUTER_ANGLE, 360.0f, AL_NO_ERROR, 360.0f},
      {AL_CONE_OUTER_ANGLE, 360.5f, AL_INVALID_VALUE, 0},
      {AL_CONE_INNER_ANGLE, -0.5f, AL_INVALID_VALUE, 0},
      {AL_MIN_GAIN, 0.25f, AL_NO_ERROR, 0.25f},
      {AL_MAX_GAIN, 1.5f, AL_INVALID_VALUE, 0},
      {AL_CONE_OUTER_GAIN, kNaN, AL_INVALID_VALUE, 0},
      {AL_REFERENCE_DISTANCE, kNaN, AL_INVALID_VALUE, 0},
      {AL_ROLLOFF_FACTOR, 3.0f, AL_NO_ERROR, 3.0f},
      {AL_DOPPLER_FACTOR, 1.01f, AL_INVALID_VALUE, 0},
      {AL_GAIN, kNaN, AL_INVALID_VALUE, 0},
      {AL_POSITION, 1.0f, AL_INVALID_ENUM, 0},
  };
  for (const SourcefCase& c : cases) {
    // A new source for each case, so no value set by one case is seen by the next.
    uint32_t source = Source();
    // A getter that refuses the parameter leaves -7 in place. For AL_POSITION both readings are
    // then -7, and the comparison still holds.
    float before = -7.0f;
    alGetSourcef(source, c.param, &before);
    // Clears any error the getter raised, so that the check after alSourcef sees only that call's
    // own.
    alGetError();
    alSourcef(source, c.param, c.value);
    EXPECT_EQ(alGetError(), c.error) << std::hex << c.param << " " << c.value;
    float after = -7.0f;
    alGetSourcef(source, c.param, &after);
    alGetError();
    if (c.error == AL_NO_ERROR) {
      EXPECT_FLOAT_EQ(after, c.readBack) << std::hex << c.param;
    } else {
      EXPECT_EQ(after, before) << "a refused value changes nothing: " << std::hex << c.param;
    }
  }
}

TEST_F(ALOperationsTest, GainReadsTheAppliedGainUntilABlockIsMixed) {
  uint32_t source = Source();
  alSourcef(source, AL_GAIN, 0.5f);
  float gain = 0;
  alGetSourcef(source, AL_GAIN, &gain);
  EXPECT_EQ(gain, 1.0f);
  // The record takes the new gain at once, while the getter still answers with the applied one, 1.
  // Code that needs the requested value cannot get it from the getter yet.
  EXPECT_EQ(AL_FindSource(context, source)->gain, 0.5f);
}

TEST_F(ALOperationsTest, OffsetsAreLimitedToTheBufferAndReadOnlyWhilePlayingOrPaused) {
  uint32_t source = Source();
  alSourcei(source, AL_BUFFER, int32_t(Buffer(2000)));  // 1000 frames at 1 kHz
  alSourcef(source, AL_SAMPLE_OFFSET, 1e9f);
  // Far too large an offset is cut to the buffer's 1000 frames and is not an error. It is read
  // from the record because the getter hides it in this state.
  EXPECT_EQ(AL_FindSource(context, source)->sampleOffset, 1000u);
  int32_t offset = -1;
  alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
  EXPECT_EQ(offset, 0) << "an initial source reads 0";
  alSourcef(source, AL_SEC_OFFSET, 0.25f);
  alSourcePlay(source);
  alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
  // 0.25 s at 1000 frames a second is frame 250. The offset was set before playing, and starting
  // the source keeps it.
  EXPECT_EQ(offset, 250);
  float seconds = 0;
  alGetSourcef(source, AL_SEC_OFFSET, &seconds);
  EXPECT_FLOAT_EQ(seconds, 0.25f);
  alSourceStop(source);
  alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
  EXPECT_EQ(offset, 0) << "a stopped source reads 0 whatever its offset";
  EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(ALOperationsTest, IntegerParametersAndStates) {
  uint32_t source = Source();
  // AL_LOOPING takes 0 or 1 only; other non-zero numbers do not count as true.
  alSourcei(source, AL_LOOPING, 2);
  EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
  alSourcei(source, AL_LOOPING, 1);
  int32_t value = -1;
  alGetSourcei(source, AL_LOOPING, &value);
  EXPECT_EQ(value, 1);
  alGetSourcei(source, AL_SOURCE_TYPE, &value);
  EXPECT_EQ(value, AL_UNDETERMINED);
  alSourcePlay(source);
  alSourcei(source, AL_BUFFER, int32_t(Buffer()));
  EXPECT_EQ(alGetError(), AL_INVALID_VALUE) << "no buffer change while playing";
  alSourcePause(source);
  alGetSourcei(source, AL_SOURCE_STATE, &value);
  EXPECT_EQ(value, AL_PAUSED);
  // Three different errors for three mistakes: an unknown parameter, an unknown source and a null
  // result pointer.
  alGetSourcei(source, 0x7777, &value);
  EXPECT_EQ(alGetError(), AL_INVALID_ENUM);
  alGetSourcei(999, AL_LOOPING, &value);
  EXPECT_EQ(alGetError(), AL_INVALID_NAME);
  alGetSourcei(source, AL_LOOPING, nullptr);
  EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
}

TEST_F(ALOperationsTest, BufferDataChecksFormatAndSize) {
  uint32_t id = 0;
  alGenBuffers(1, &id);
  struct Case {
    int32_t format;
    int32_t size;
    int32_t error;
  } cases[] = {
      {AL_FORMAT_STEREO16, 6, AL_INVALID_VALUE},  // one and a half frames
      {AL_FORMAT_QUAD16, 8, AL_INVALID_ENUM},
      {AL_FORMAT_MONO8, 0, AL_INVALID_VALUE},
      {AL_FORMAT_STEREO16, 8, AL_NO_ERROR},
      {AL_FORMAT_STEREO_DOUBLE_EXT, 32, AL_NO_ERROR},
  };
  for (const Case& c : cases) {
    alBufferData(id, c.format, silence, c.size, 22050);
    EXPECT_EQ(alGetError(), c.error) << std::hex << c.format << " " << std::dec << c.size;
  }
  int32_t value = 0;
  alGetBufferi(id, AL_BITS, &value);
  // The same buffer is filled again by each accepted case, so it now describes the last one: 64
  // bits, 2 channels, 32 bytes.
  EXPECT_EQ(value, 64);
  alGetBufferi(id, AL_CHANNELS, &value);
  EXPECT_EQ(value, 2);
  alGetBufferi(id, AL_SIZE, &value);
  EXPECT_EQ(value, 32);
  alGetBufferi(0, AL_SIZE, &value);
  EXPECT_EQ(alGetError(), AL_INVALID_NAME);
  // Filling an unknown buffer gives AL_INVALID_VALUE, while reading from one gives
  // AL_INVALID_NAME.
  alBufferData(12345, AL_FORMAT_MONO8, silence, 4, 100);
  EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
}

TEST_F(ALOperationsTest, TheLastErrorIsReturnedOnceAndALaterOneWins) {
  // The first of three refused calls. Only one error is kept, and each new one replaces it.
  alDistanceModel(0xD009);
  alListenerf(AL_GAIN, -1.0f);  // AL_INVALID_VALUE
  alListenerf(AL_PITCH, 1.0f);  // AL_INVALID_ENUM
  EXPECT_EQ(alGetError(), AL_INVALID_ENUM);
  EXPECT_EQ(alGetError(), AL_NO_ERROR);
  // 0 is a valid model, meaning no distance effect, so neither of these two calls may leave an
  // error.
  alDistanceModel(0);
  alDistanceModel(AL_EXPONENT_DISTANCE_FADE);
  EXPECT_EQ(alGetError(), AL_NO_ERROR);
  EXPECT_EQ(context->distanceModel, AL_EXPONENT_DISTANCE_FADE);
}

TEST_F(ALOperationsTest, UnqueueingMoreThanProcessedFailsAndKeepsTheQueue) {
  uint32_t source = Source();
  uint32_t buffers[3] = {Buffer(), Buffer(), Buffer()};
  alSourceQueueBuffers(source, 3, buffers);
  alSourceStop(source);  // every queued buffer counts as processed
  ALSourceRecord* record = AL_FindSource(context, source);
  // Set by hand to get a queue that is only partly processed without mixing any sound.
  record->buffersProcessed = 2;
  uint32_t out[3] = {};
  alSourceUnqueueBuffers(source, 3, out);
  // Asking for three when two are processed takes none: the count and the head of the queue stay
  // as they were.
  EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
  EXPECT_EQ(record->buffersQueued, 3);
  EXPECT_EQ(record->queueHead->id, buffers[0]);
  alSourceUnqueueBuffers(source, 2, out);
  EXPECT_EQ(alGetError(), AL_NO_ERROR);
  EXPECT_EQ(out[0], buffers[0]);
  EXPECT_EQ(out[1], buffers[1]);
  EXPECT_EQ(record->buffersQueued, 1);
  // The two buffers taken leave both counts: 2 - 2 processed and 3 - 2 queued.
  EXPECT_EQ(record->buffersProcessed, 0);
  EXPECT_EQ(record->queueHead->id, buffers[2]);
  EXPECT_EQ(record->currentBuffer, nullptr) << "the current buffer left with the queue head";
}

TEST_F(ALOperationsTest, SourceIdsAreReusedAsNewSourcesAndBufferIdsNever) {
  uint32_t ids[5];
  alGenSources(5, ids);
  // Source ids start at 1 in a fresh context, so the fifth is 5.
  EXPECT_EQ(ids[4], 5u);
  // Pitch and state are changed before the delete, so that values left over in the reused record
  // would show below.
  alSourcef(5, AL_PITCH, 3.0f);
  alSourcePlay(5);
  alDeleteSources(1, &ids[4]);
  EXPECT_EQ(Source(), 5u);
  ALSourceRecord* reused = AL_FindSource(context, 5);
  EXPECT_EQ(reused->pitch, 1.0f) << "a reused record starts as a new source";
  EXPECT_EQ(reused->state, AL_INITIAL);
  // The freed id has been used up, so the count goes on from the highest one.
  EXPECT_EQ(Source(), 6u);

  uint32_t first = Buffer();
  alDeleteBuffers(1, &first);
  EXPECT_FALSE(alIsBuffer(first));
  // The id after a deleted buffer is a new one, so an old id kept by a caller cannot come to mean
  // another buffer.
  EXPECT_EQ(Buffer(), first + 1);
}

TEST_F(ALOperationsTest, BuffersASourceHoldsCannotBeDeletedRefilledOrQueuedTwice) {
  uint32_t source = Source();
  uint32_t other = Source();
  uint32_t held = Buffer();
  uint32_t queued = Buffer();
  alSourcei(source, AL_BUFFER, int32_t(held));
  alDeleteBuffers(1, &held);
  EXPECT_EQ(alGetError(), AL_INVALID_OPERATION);
  EXPECT_TRUE(alIsBuffer(held));
  alBufferData(held, AL_FORMAT_MONO8, silence, 4, 100);
  EXPECT_EQ(alGetError(), AL_INVALID_OPERATION);

  alSourceQueueBuffers(other, 1, &queued);
  alSourceQueueBuffers(source, 1, &queued);
  EXPECT_EQ(alGetError(), AL_INVALID_OPERATION) << "a buffer sits in one queue at a time";
  EXPECT_EQ(AL_FindSource(context, source)->buffersQueued, 0);
  uint32_t twice[2] = {Buffer(), 0};
  // The same buffer twice in one call: neither entry is queued yet, so the list has to be checked
  // against itself too.
  twice[1] = twice[0];
  alSourceQueueBuffers(source, 2, twice);
  EXPECT_EQ(alGetError(), AL_INVALID_OPERATION);

  // Detached, both can go: the source's buffer by a buffer change, the queue by deleting its
  // source.
  alSourcei(source, AL_BUFFER, 0);
  alDeleteSources(1, &other);
  uint32_t both[2] = {held, queued};
  alDeleteBuffers(2, both);
  EXPECT_EQ(alGetError(), AL_NO_ERROR);
  EXPECT_FALSE(alIsBuffer(held));
  EXPECT_FALSE(alIsBuffer(queued));
}

TEST_F(ALOperationsTest, OperationsWithoutAContextDoNothing) {
  alcMakeContextCurrent(nullptr);
  // A value the call would not produce by itself, so that an untouched result can be recognised.
  uint32_t id = 77;
  alGenSources(1, &id);
  EXPECT_EQ(id, 77u);
  EXPECT_FALSE(alIsBuffer(1));
  // This pitch would be refused with AL_INVALID_VALUE if there were a context; without one, not
  // even an error is kept.
  alSourcef(1, AL_PITCH, -1.0f);
  EXPECT_EQ(alGetError(), AL_NO_ERROR);
  alcMakeContextCurrent(context);
}

TEST_F(ALOperationsTest, PCMBuffersTakeMonoOrStereoOf8Or16Bits) {
  // The rate is given as a float and stored as a whole number, so 44100.9 becomes 44100. The new
  // buffer is the last in the context's list.
  EXPECT_NE(alCreateBufferFromPCM(silence, 400, 2, 16, 44100.9f), 0u);
  int32_t rate = 0;
  alGetBufferi(context->bufferTail->id, AL_FREQUENCY, &rate);
  EXPECT_EQ(rate, 44100);
  int32_t before = 0;
  for (ALBufferRecord* b = context->bufferHead; b; b = b->next) ++before;
  EXPECT_EQ(alCreateBufferFromPCM(silence, 400, 3, 16, 44100), 0u);
  // 3 bytes are less than one 4-byte frame. The count below shows that a buffer made before the
  // data was refused has been removed again.
  EXPECT_EQ(alCreateBufferFromPCM(silence, 3, 2, 16, 44100), 0u);
  EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
  int32_t after = 0;
  for (ALBufferRecord* b = context->bufferHead; b; b = b->next) ++after;
  EXPECT_EQ(after, before) << "a refused buffer is not left behind";
}

TEST_F(ALOperationsTest, DestroyingTheContextFreesWhatItHolds) {
  // Owned data, a label, a queued buffer and a deleted source: the sanitizer build reports any of
  // them left behind.
  uint32_t source = Source();
  uint32_t spare = Source();
  alDeleteSources(1, &spare);
  uint32_t id = 0;
  alGenBuffers(1, &id);
  // Allocated on the heap because alBufferOwnData hands it to the buffer; the test must not free
  // it afterwards.
  void* data = KV_ALLOC_CLEAR(64);
  alBufferData(id, AL_FORMAT_STEREO16, data, 64, 8000);
  alBufferOwnData(id);
  alBufferLabel(id, "tone");
  // The second label replaces the first, whose text must be freed at that point.
  alBufferLabel(id, "tone again");
  alSourceQueueBuffers(source, 1, &id);
  // A second context is made current and destroyed, so the fixture's own one survives and can be
  // set again at the end.
  ALCcontext* doomed = alcCreateContext(nullptr, nullptr);
  alcMakeContextCurrent(doomed);
  alcDestroyContext(doomed);
  EXPECT_EQ(alcGetCurrentContext(), nullptr) << "a destroyed current context is current no more";
  alcMakeContextCurrent(context);
}

}  // namespace
