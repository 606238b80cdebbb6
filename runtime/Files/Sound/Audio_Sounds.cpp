// The sound tables, their lookups, the sound record and the three sound chunks: SOND (the sound
// assets), AGRP (the audio groups) and AUDO (the sounds' data, bound to the sounds of one group).
// Every offset the chunks hold is checked against the file before it is followed.
#include <cstring>

#include "runtime/Files/Function/Function_MiscSeams.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Run/RunFrameHooks.h"
#include "runtime/Files/Runner/DataFileBlobs.h"
#include "runtime/Files/Runner/DataFileChunkTable.h"
#include "runtime/Files/Runner/DataFileFormat.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Sound/Audio_Emitter.h"
#include "runtime/Files/Sound/Audio_Group.h"
#include "runtime/Files/Sound/Audio_Main.h"
#include "runtime/Files/Sound/Audio_Ogg.h"
#include "runtime/Files/Sound/Audio_OggChannel.h"
#include "runtime/Files/Sound/KVOpenAL/AL.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

// Builds sound records from the data file, binds them to their bytes and makes them playable.
// Audio_Install registers the chunk readers: one creates the records and another points them at
// their data. Prepare then creates an AL buffer or notes where the Ogg stream lies, so it has to
// run after the binding; a sound without data is skipped. Sounds of group 0 are prepared together,
// those of another group by a call for that group. Audio_GetSound resolves ids across four tables,
// each with its own id range.
cOwningArrayDelete<cAudio_Sound*> g_AudioSounds;
// Runs parallel to g_AudioSounds, index for index; an unused asset slot is null in both.
cOwningArrayFree<char*> g_AudioSoundNames;
cOwningArrayDelete<cAudio_Sound*> g_AudioBufferSounds;
cOwningArrayDelete<cAudio_Sound*> g_AudioPlayQueues;
cOwningArrayDelete<cAudio_Sound*> g_AudioStreams;

namespace {

// A SOND entry: name, storage kind, -, file name, -, volume, -, group, audio index.
constexpr uint32_t kEntrySize = 36;

// Storage kinds of the current form; values below 100 are the older form (positive: streamed).
constexpr uint32_t kStreamed = 100;
constexpr uint32_t kCompressed = 102;
// This kind sets decodeOnLoad alone and leaves compressed false, so code that asks for Ogg data
// must test both flags, as Prepare does.
constexpr uint32_t kDecodeOnLoad = 103;

// The 64-bit index lets callers subtract a range's base without overflow; an id below the base
// turns negative and finds nothing.
cAudio_Sound* Lookup(cOwningArrayDelete<cAudio_Sound*>& table, int64_t index) {
  return index >= 0 && index < table.Length() ? table[index] : nullptr;
}

}  // namespace

cAudio_Sound* Audio_GetSound(int32_t id) {
  // The asset table is tried first, then the other ranges from the highest base down, because each
  // test only checks a lower bound.
  if (id >= 0 && id < g_AudioSounds.Length()) return g_AudioSounds[id];
  if (id >= AUDIO_STREAM_BASE) {
    cAudio_Sound* stream = Lookup(g_AudioStreams, int64_t(id) - AUDIO_STREAM_BASE);
    // A destroyed stream can still occupy its table slot, but lookups must no longer find it.
    return stream && !stream->destroyed ? stream : nullptr;
  }
  if (id >= AUDIO_QUEUE_BASE) return Lookup(g_AudioPlayQueues, int64_t(id) - AUDIO_QUEUE_BASE);
  return Lookup(g_AudioBufferSounds, int64_t(id) - AUDIO_BUFFER_SOUND_BASE);
}

// --- The sound record ---------------------------------------------------------------------------

cAudio_Sound::cAudio_Sound() { gain.Init(1.0f); }

// Only the two strings and the AL buffer belong to the sound. data and oggData point into file
// memory and are left alone.
cAudio_Sound::~cAudio_Sound() {
  KV_FREE(fileName);
  KV_FREE(path);
  DeleteBuffer();
}

// The alIsBuffer test allows repeated calls and calls with no buffer. The value left behind is -1
// when read as signed, which cAudio_Sound::Play rejects just as it rejects 0.
void cAudio_Sound::DeleteBuffer() {
  if (alIsBuffer(alBuffer)) alDeleteBuffers(1, &alBuffer);
  alBuffer = uint32_t(-1);
}

bool cAudio_Sound::ReadChunkEntry(const WadChunk& chunk, uint32_t at) {
  // Both checks that can fail come before the first assignment, so a bad entry leaves the record
  // unchanged.
  if (!chunk.CheckFileRange(at, kEntrySize, "sound entry")) return false;
  const uint8_t* entry = chunk.image + at;
  const char* file = nullptr;
  if (!chunk.String(Wad_LoadU32(entry + 12), &file, "sound file name")) return false;
  const uint32_t kind = Wad_LoadU32(entry + 4);
  float volume;
  // Copies the float's bits without an aliased or misaligned read.
  std::memcpy(&volume, entry + 20, 4);
  KV_FREE(fileName);
  fileName = Wad_CopyText(file);
  gain.Init(volume);
  pitch = 1.0f;
  audioIndex = int32_t(Wad_LoadU32(entry + 32));
  data = nullptr;
  dataLength = 0;
  dataFileOffset = 0;
  alBuffer = 0;
  length = -1.0f;
  sampleRate = 0;
  totalFrames = 0;
  channels = 1;
  trackPosition = 0.0f;
  audioGroup = int32_t(Wad_LoadU32(entry + 28));
  // Kinds 1 and 100 are streamed and compressed, 102 is compressed only, and 0 and 101 are neither
  // and play as plain waves.
  streamed = kind < kStreamed ? kind > 0 : kind == kStreamed;
  compressed = kind < kStreamed ? kind > 0 : (kind == kStreamed || kind == kCompressed);
  decodeOnLoad = kind == kDecodeOnLoad;
  oggData = nullptr;
  oggFileOffset = 0;
  oggLength = 0;
  KV_FREE(path);
  path = nullptr;
  return true;
}

void cAudio_Sound::Prepare(int32_t group) {
  // Unbound sounds stop here and keep the alBuffer they had.
  if (!g_AudioEnabled || data == nullptr) return;
  // With groups in use only the requested group's sounds go on; without them every sound is put
  // into group 0.
  if (g_AudioGroupManager.Count() > 0) {
    if (audioGroup != group) return;
  } else {
    audioGroup = 0;
  }
  if (streamed) {
    KV_FREE(path);
    path = nullptr;  // found when first played
  } else if (decodeOnLoad || compressed) {
    // The data file's stream is read from the file; a group file's lies in its block.
    oggData = dataFileOffset ? nullptr : data + 4;
    // A zero dataFileOffset means the bytes are in memory. Otherwise the stream starts after the
    // length word: an entry at 1000 has its stream at 1004.
    oggFileOffset = dataFileOffset ? dataFileOffset + 4 : 0;
    oggLength = dataLength;
    if (decodeOnLoad) {
      DeleteBuffer();
      // If decoding fails, alBuffer stays at the -1 that DeleteBuffer left.
      if (const uint32_t buffer = DecompressOgg(this)) alBuffer = buffer;
    }
  } else {
    // The buffer plays from the entry in place.
    const uint32_t buffer = alCreateBufferFromWave(data + 4, int32_t(Wad_LoadU32(data)));
    // Reading the error also clears it, so one bad wave is not blamed on a later call.
    if (alGetError() == AL_NO_ERROR && buffer != 0) alBuffer = buffer;
  }
}

// --- The chunks -----------------------------------------------------------------------------------

bool Audio_Load(const WadChunk& chunk) {
  if (g_DebugConsole) g_DebugConsole->Output("Audio_Load()\n");
  uint32_t count = 0;
  if (!chunk.ListCount(&count)) return false;
  g_AudioSounds.Resize(count);
  g_AudioSoundNames.Resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t at = 0;
    if (!chunk.ListRecord(i, kEntrySize, &at)) return false;
    // Frees what an earlier load left in the slot before it is filled again.
    g_AudioSounds.ReleaseElement(i);
    g_AudioSoundNames.ReleaseElement(i);
    // A zero offset marks an unused asset. Its slot stays null so that the ids after it keep their
    // values.
    if (at == 0) continue;
    const char* name = nullptr;
    if (!chunk.String(Wad_LoadU32(chunk.image + at), &name, "sound name")) return false;
    auto* sound = new cAudio_Sound();
    // The table owns the sound before its entry is read, so a failed read leaks nothing.
    g_AudioSounds[i] = sound;
    if (!sound->ReadChunkEntry(chunk, at)) return false;
    g_AudioSoundNames[i] = Wad_CopyText(name);
  }
  return true;
}

bool AudioGroup_Load(const WadChunk& chunk) {
  if (g_DebugConsole) g_DebugConsole->Output("AudioGroup_Load()\n");
  uint32_t count = 0;
  if (!chunk.ListCount(&count)) return false;
  // No manager entries are created, so the count stays 0 and later steps treat all sounds as group
  // 0.
  if (count == 0) return true;
  g_AudioGroupManager.Create(int32_t(count));
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t at = 0;
    uint32_t nameOffset = 0;
    const char* name = nullptr;
    if (!chunk.ListRecord(i, 4, &at)) return false;
    if (at == 0) continue;
    if (!chunk.FileU32(at, &nameOffset, "audio group entry") ||
        !chunk.String(nameOffset, &name, "audio group name")) {
      return false;
    }
    g_AudioGroupManager.GetGroup(int32_t(i))->SetName(name);
  }
  return true;
}

bool Audio_WAVs(const WadChunk& chunk, const uint8_t* fileBase, uint32_t fileSize, int32_t group,
                bool dataFile) {
  if (g_DebugConsole) g_DebugConsole->Output("Audio_WAVs()\n");
  uint32_t count = 0;
  if (!chunk.ListCount(&count)) return false;
  // The offsets follow the chunk's 4-byte count.
  const uint8_t* offsets = chunk.Payload() + 4;
  const bool noGroups = g_AudioGroupManager.Count() == 0;
  for (int64_t i = 0; i < g_AudioSounds.Length(); ++i) {
    cAudio_Sound* sound = g_AudioSounds[i];
    if (sound == nullptr) continue;
    if (noGroups) sound->audioGroup = 0;
    if (sound->audioGroup != group) continue;
    // Cleared before the checks, so a sound whose index or offset names no entry ends up without
    // data, not with an old pointer.
    sound->data = nullptr;
    sound->dataLength = 0;
    sound->dataFileOffset = 0;
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (sound->audioIndex < 0 || uint32_t(sound->audioIndex) >= count) continue;
    const uint32_t at = Wad_LoadU32(offsets + 4 * uint32_t(sound->audioIndex));
    if (at == 0) continue;
    // The sum is 64-bit because 0xFFFFFFFE + 4 would wrap to 2 in 32 bits and pass the range
    // check.
    const uint64_t end = uint64_t(at) + 4;
    // The data file's entry lengths are read from the file: an Ogg stream's entry is not in the
    // image.
    uint32_t bytes = 0;
    // The length word is read only if it lies inside the file; if not, bytes stays 0 and the next
    // check fails on end alone.
    if (end <= fileSize) {
      if (dataFile) {
        if (!WadBlob_Read(at, 4, &bytes)) {
          return Wad_Fail(chunk.tag, "sound %lld: data entry %d cannot be read",
                          static_cast<long long>(i), sound->audioIndex);
        }
      } else {
        bytes = Wad_LoadU32(fileBase + at);
      }
    }
    // An entry at 1000 with 500 bytes ends at 1504, so a file of 1504 bytes passes and one of 1503
    // fails.
    if (end > fileSize || end + bytes > fileSize) {
      return Wad_Fail(chunk.tag, "sound %lld: data entry %d at offset %u runs past the file (%u bytes)",
                      static_cast<long long>(i), sound->audioIndex, at, fileSize);
    }
    // Points at the length word, not at the sound itself, which is why Prepare adds 4.
    sound->data = fileBase + at;
    sound->dataLength = bytes;
    if (dataFile) sound->dataFileOffset = at;
  }
  return true;
}

namespace {

bool ReadMainFileWaves(const WadChunk& chunk) { return Audio_WAVs(chunk, chunk.image, chunk.imageSize, 0, true); }

}  // namespace

// Binding walks g_AudioSounds and asks for the group count, so AUDO has an effect only once SOND
// has been read, and needs AGRP read first where there are groups.
void Audio_Install() {
  Wad_RegisterChunkReader(WadPass::ChunkPass, Wad_Tag("SOND"), Audio_Load);
  Wad_RegisterChunkReader(WadPass::ChunkPass, Wad_Tag("AGRP"), AudioGroup_Load);
  Wad_RegisterChunkReader(WadPass::ChunkPass, Wad_Tag("AUDO"), ReadMainFileWaves);
  g_FrameTickHooks.audioTick = Audio_Tick;
  // Passes true so that sources stop at once instead of after the muted ticks, which need
  // Audio_Tick to run.
  g_RunFrameHooks.stopAllSounds = [] { Audio_StopAll(true); };
  g_MiscServices.audioEmitterCounts = AudioEmitter_Counts;
  g_RunFrameHooks.audioGroupLoadStep = Audio_GroupLoadStep;
  g_RunFrameHooks.pollAudioStreams = Audio_PollStreams;
}

void Audio_PrepareSounds() {
  if (!g_AudioEnabled) return;
  // Groups must be settled first, because Prepare compares each sound's audioGroup with 0.
  g_AudioGroupManager.AssignSounds();
  for (int64_t i = 0; i < g_AudioSounds.Length(); ++i) {
    if (g_AudioSounds[i]) g_AudioSounds[i]->Prepare(0);
  }
}

void Audio_PrepareGroupSounds(int32_t group) {
  for (int64_t i = 0; i < g_AudioSounds.Length(); ++i) {
    cAudio_Sound* sound = g_AudioSounds[i];
    if (sound == nullptr || sound->audioGroup != group) continue;
    sound->Prepare(group);
    // Reported for each sound of the group, even one that Prepare skipped for lack of data.
    if (AudioGroup* record = g_AudioGroupManager.GetGroup(group)) record->SoundPrepared();
  }
}
