// The sync-group view of the debug overlay (overlay flag 0x20, `audio_sync_group_debug`): the
// chosen group's buffers on its source and one line per channel in use.
#include <vorbis/vorbisfile.h>

#include "runtime/Files/Graphics_API/WinMetro/DebugOverlay.h"
#include "runtime/Files/Sound/Audio_Main.h"
#include "runtime/Files/Sound/Audio_Ogg.h"
#include "runtime/Files/Sound/Audio_OggSync.h"
#include "runtime/Files/Sound/Audio_Query.h"
#include "runtime/Files/Sound/KVOpenAL/AL.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

// A channel's line colour: not started yet, audible, silent; paused and stopped win.
uint32_t ChannelColour(int32_t state, const cAudio_Sound* sound) {
  // The channels of a group are mixed onto one source, so its state gives each of their lines the
  // same colour. Only when none of these three states applies does the sound's own gain tell the
  // channels apart; a missing sound or a gain of 0.01 or less counts as silent.
  if (state == AL_INITIAL) return 0xFF00FFFFu;
  if (state == AL_PAUSED) return 0xFFFF0000u;
  if (state == AL_STOPPED) return 0xFFFF00FFu;
  return sound != nullptr && sound->gain.Get() > 0.01f ? 0xFF00FF00u : 0xFF0000FFu;
}

}  // namespace

void COggAudio::DrawSyncGroupDebug() {
  if (debugGroup_ == -1) return;
  const float h = g_DebugOverlay.lineHeight;
  SOggSyncGroup* group = SyncGroup(debugGroup_);
  if (group == nullptr) {
    DebugOverlay_DrawTextOutlined(10, 100, kBlack, kWhite, "Audio Sync Count %d", syncCount_);
    return;
  }
  DebugOverlay_DrawTextOutlined(10, 100, kBlack, kWhite, "Audio Sync Count %d Debug %d, %d channels, %d fails",
                                syncCount_, debugGroup_, group->channelsInUse, group->fails);
  int32_t state = 0, queued = 0, offset = 0;
  alGetSourcei(group->source, AL_SOURCE_STATE, &state);
  alGetSourcei(group->source, AL_BUFFERS_QUEUED, &queued);
  alGetSourcei(group->source, AL_SAMPLE_OFFSET, &offset);
  // The first channel's sound stands for the whole group, since the mix has one format. With no
  // sound there yet, the count of 1 still lets the marker below be drawn.
  const cAudio_Sound* first = group->capacity > 0 ? group->channels[0].currentSound : nullptr;
  const int32_t channels = first != nullptr ? first->channels : 1;
  float y = 100 + 2 * h;
  for (int32_t k = 0; k < queued; ++k) {
    DebugOverlay_FillRect(10 + 105.0f * float(k), y, 100, h, kWhite);
    // The 100-pixel box stands for 16384 bytes of 16-bit samples, so the offset in frames is
    // scaled by two bytes and the channel count. Offset 2048 in stereo gives 2048 x 200 x 2 /
    // 16384 = 50, the middle of the box.
    if (k == 0) DebugOverlay_FillRect(10 + float(offset) * 200.0f * float(channels) / 16384.0f, y, 1, h, 0xFF0000FFu);
  }
  DebugOverlay_DrawTextOutlined(10, y, kBlack, kWhite, "%d buffers queued", queued);
  y += 2 * h;
  const bool open = state == AL_PLAYING || state == AL_PAUSED || state == AL_STOPPED;
  MutexLock lock(&group->mutex);  // the group's thread decodes on the channels
  for (int32_t i = 0; i < group->channelsInUse && i < group->capacity; ++i, y += h) {
    SOggChannel& c = group->channels[i];
    cAudio_Sound* sound = c.currentSound;
    // A sound whose rate is not known yet is looked up here, so that the line can print it. This
    // happens under the group's lock, so a slow load also holds up the group's thread.
    if (sound != nullptr && sound->sampleRate <= 0) LoadSoundInfo(sound);
    const long long bytes = open && c.info != nullptr ? static_cast<long long>(ov_pcm_total(&c.decoder, -1)) : 0;
    const long long length = static_cast<long long>(c.streamLength);
    // The group's position runs on past the end of a stream, so it is shown modulo the length:
    // position 250000 with length 100000 prints 50000. A length of 0 skips the division and prints
    // 0.
    DebugOverlay_DrawTextOutlined(10, y, kBlack, ChannelColour(state, sound),
                                  "Channel %d : %s : %lld bytes %d channels %d hz synclen %lld (%lld)", i,
                                  sound != nullptr && sound->fileName != nullptr ? sound->fileName : "NULL", bytes,
                                  sound != nullptr ? sound->channels : 1, sound != nullptr ? sound->sampleRate : 44100,
                                  length, length > 0 ? static_cast<long long>(group->position % length) : 0LL);
  }
}

void Audio_DrawSyncGroupDebug() { g_OggAudio.DrawSyncGroupDebug(); }
