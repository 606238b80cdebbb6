// The audio view of the debug overlay: every source that has started, one line each, with its
// buffers, gain, current buffer's label and offset, and a box per queued buffer.
#include "runtime/Files/Sound/KVOpenAL/MixerDebug.h"

#include "runtime/Files/Graphics_API/WinMetro/DebugOverlay.h"
#include "runtime/Files/Sound/Audio_Main.h"
#include "runtime/Files/Sound/KVOpenAL/ALInternal.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kOutline = 0x0FF00000u;
constexpr uint32_t kMark = 0xFFFF0000u;

// Any state but paused or stopped comes out white; Mixer_DrawDebug skips AL_INITIAL sources before
// asking for a colour.
uint32_t LineColour(int32_t state) {
  if (state == AL_PAUSED) return 0xFF00FFFFu;
  if (state == AL_STOPPED) return 0xFF0000FFu;
  return kWhite;
}

// The source's voice (the voice table's entry source id - 1) exists and is active.
bool VoiceActive(const ALSourceRecord* source) {
  // Widening before the subtraction keeps id 0 a plain -1, which the range test rejects.
  const int64_t index = int64_t(source->id) - 1;
  if (index < 0 || index >= g_AudioVoices.Length()) return false;
  const CNoise* voice = g_AudioVoices[index];
  return voice != nullptr && voice->active;
}

}  // namespace

void Mixer_DrawDebug() {
  // Held until the draw ends: the source list and each source's buffer queue are walked through
  // raw pointers, so neither may change meanwhile.
  ALContextLock lock;
  const float h = g_DebugOverlay.lineHeight;
  // Columns are measured in runs of M, so they stay in place whatever the values are: three Ms for
  // a short number, five for the gain, eight for the offset and twice that for the label.
  const float w3 = float(DebugOverlay_TextWidth("MMM", 0x7FFFFFFF));
  const float w5 = float(DebugOverlay_TextWidth("MMMMM", 0x7FFFFFFF));
  const float w8 = float(DebugOverlay_TextWidth("MMMMMMMM", 0x7FFFFFFF));
  DebugOverlay_DrawTextOutlined(10, 100, kOutline, kWhite, "Audio Debug!");
  DebugOverlay_DrawTextOutlined(10, 100 + h, kOutline, kWhite, "Active Sources");
  const ALCcontext* context = lock.context();
  if (context == nullptr) return;  // no output device was opened: no source to list
  float y = 100 + 2 * h;
  for (const ALSourceRecord* s = context->sourceHead; s != nullptr; s = s->next) {
    if (s->state == AL_INITIAL) continue;
    const uint32_t c = LineColour(s->state);
    // Decides only the buffer id and label columns; a source without an active voice still gets
    // its row, with -1 and "none".
    const bool voice = VoiceActive(s);
    const ALBufferRecord* current = s->currentBuffer;
    DebugOverlay_DrawTextOutlined(10, y, kOutline, c, "%d", int32_t(s->id));
    DebugOverlay_DrawTextOutlined(10 + w3, y, kOutline, c, "%d", voice && current ? int32_t(current->id) : -1);
    DebugOverlay_DrawTextOutlined(10 + 2 * w3, y, kOutline, c, "%d", s->buffersProcessed);
    DebugOverlay_DrawTextOutlined(10 + 3 * w3, y, kOutline, c, "%d", s->buffersQueued);
    // Shown as an integer in steps of 1/65536: a gain of 0.5 prints as 32768.
    DebugOverlay_DrawTextOutlined(10 + 4 * w3, y, kOutline, c, "%d", int32_t(s->appliedGain * 65536.0f));
    const char* label = voice && current && current->label ? current->label : "none";
    DebugOverlay_DrawTextOutlined(10 + 4 * w3 + w5, y, kOutline, c, "%-10s", label);
    DebugOverlay_DrawTextOutlined(10 + 4 * w3 + w5 + 2 * w8, y, kOutline, c, "%08x", s->sampleOffset);
    float x = 10 + 4 * w3 + w5 + 3 * w8;
    for (const ALBufferRecord* b = s->queueHead; b != nullptr; b = b->nextInQueue, x += 105) {
      DebugOverlay_FillRect(x, y, 100, h, c);
      DebugOverlay_DrawTextOutlined(x + 40, y, 0, kMark, "%d", int32_t(b->id));
      // Marks the play position within the box's 100 units: offset 12000 of 48000 frames lands 25
      // in. The frame count test avoids a division by zero on an empty buffer.
      if (b == current && b->frameCount > 0) {
        DebugOverlay_FillRect(x + float(s->sampleOffset) * 100.0f / float(b->frameCount), y, 1, h, kMark);
      }
    }
    y += h;
  }
}
