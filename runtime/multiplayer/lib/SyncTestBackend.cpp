/*
 * Tests that the game is deterministic by running frames a second time. SyncInput supplies the
 * inputs and keeps a copy; AdvanceFrame saves the new state, loads the last verified frame, has
 * the listener run it again and compares checksums. The second run is expected to come back into
 * SyncInput and AdvanceFrame while the outer AdvanceFrame is still active, and m_RollingBack tells
 * the two passes apart.
 */
#include "runtime/multiplayer/lib/SyncTestBackend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Rollback {

SyncTestBackend::SyncTestBackend(SessionListener* listener, int32_t playerCount, int32_t inputSize, bool manualStart,
                                 bool usePrefs)
    : LocalBackend(listener, manualStart, usePrefs),
      m_PlayerCount(playerCount),
      m_InputSize(inputSize),
      m_Current(size_t(playerCount > 0 ? playerCount : 0)),
      m_Last(m_Current.size()) {
  SyncConfig config;
  config.listener = listener;
  config.predictionFrames = 8;
  m_Sync.Init(config);
}

int32_t SyncTestBackend::AddPlayer(const PlayerDesc& player, int32_t* handle) {
  if (player.number < 1 || player.number > m_PlayerCount) return RESULT_PLAYER_OUT_OF_RANGE;
  *handle = player.number - 1;
  return RESULT_OK;
}

int32_t SyncTestBackend::AddLocalInput(int32_t handle, const uint8_t* bytes, int32_t size) {
  if (!m_Running) return RESULT_NOT_RUNNING;
  if (handle < 0 || handle >= m_PlayerCount) return RESULT_PLAYER_OUT_OF_RANGE;
  const int32_t n = size < GAMEINPUT_BITS_BYTES ? size : GAMEINPUT_BITS_BYTES;
  for (int32_t i = 0; i < n; ++i) m_Current[size_t(handle)].bits[i] |= bytes[i];
  return RESULT_OK;
}

int32_t SyncTestBackend::SyncInput(uint8_t* bytes, int32_t size, int32_t* disconnectFlags) {
  const std::vector<GameInput>* source = &m_Check.inputs;
  if (!m_RollingBack) {
    // AdvanceFrame saves from frame 1 on, so the starting state has to be stored here to be
    // available for a re-run.
    if (m_Sync.FrameCount() == 0) m_Sync.SaveCurrentFrame();
    // Random bytes replace the input of every player but the first. They are drawn only outside a
    // re-run, which reads the kept copy and so sees the same values.
    if (m_RandomInput && m_PlayerCount >= 2) {
      for (size_t p = 1; p < m_Current.size(); ++p) {
        for (int32_t i = 0; i < m_InputSize && i < GAMEINPUT_BITS_BYTES; ++i) {
          m_Current[p].bits[i] = uint8_t(std::rand());
        }
      }
    }
    source = &m_Current;
  }
  // This copy outlives the clearing of m_Current in AdvanceFrame, which then stores it as the
  // input for the re-run.
  m_Last = *source;
  const int32_t each = m_InputSize < GAMEINPUT_BITS_BYTES ? m_InputSize : GAMEINPUT_BITS_BYTES;
  for (size_t p = 0; p < m_Last.size(); ++p) {
    const int32_t at = int32_t(p) * m_InputSize;
    // Players are packed m_InputSize bytes apart, and one that does not fit whole is left out:
    // with 4-byte inputs and a 10-byte buffer, the third would end at 12, so two are written.
    if (at + each > size) break;
    std::memcpy(bytes + at, m_Last[p].bits, size_t(each));
  }
  if (disconnectFlags != nullptr) *disconnectFlags = 0;
  return RESULT_OK;
}

int32_t SyncTestBackend::AdvanceFrame() {
  const int32_t previous = m_Sync.FrameCount();
  m_Sync.IncrementFrame();
  for (GameInput& input : m_Current) input.ClearBits();
  // The nested call of a re-run stops here, with its state saved; the outer call does the
  // comparing.
  if (m_RollingBack) return RESULT_OK;

  const int32_t frame = m_Sync.FrameCount();
  const SavedFrame& saved = m_Sync.GetLastSavedFrame();
  m_Check.frame = frame;
  m_Check.inputs = m_Last;
  // The state is copied because the re-run saves the same frame number into the same ring slot,
  // overwriting what the reference points to.
  m_Check.state = saved.state;
  m_Check.checksum = saved.checksum;
  // The frames around a confirmed room change are not compared; before any, every frame is.
  if (m_SyncFrame >= 0 && (previous == m_SyncFrame || previous == m_SyncFrame + 1)) {
    // The new frame is accepted as verified without a re-run, so later checks start from it. With
    // m_SyncFrame at 10, this covers frames 11 and 12.
    m_LastVerified = frame;
    return RESULT_OK;
  }
  if (frame <= m_LastVerified) return RESULT_OK;

  // With frame 4 verified and frame 5 just saved, this sets the count back to 4, and the re-run
  // must bring it to exactly 5.
  m_Sync.LoadFrame(m_LastVerified);
  m_RollingBack = true;
  m_Listener->AdvanceFrame();

  if (m_Check.frame != m_Sync.FrameCount()) {
    const std::string text = "Frame number " + std::to_string(m_Check.frame) + " does not match saved frame number " +
                             std::to_string(frame);
    m_RollingBack = false;
    ReportMismatch(text.c_str());
    return RESULT_OK;
  }
  const SavedFrame& rerun = m_Sync.GetLastSavedFrame();
  if (rerun.checksum != m_Check.checksum) {
    m_Listener->LogState("state-original.log", m_Check.state.data(), int32_t(m_Check.state.size()));
    m_Listener->LogState("state-rollback.log", rerun.state.data(), int32_t(rerun.state.size()));
    m_Listener->DiffStates(m_Check.state.data(), int32_t(m_Check.state.size()), rerun.state.data(),
                           int32_t(rerun.state.size()));
    const std::string text = "Checksum for frame " + std::to_string(frame) + " does not match saved (" +
                             std::to_string(rerun.checksum) + " != " + std::to_string(m_Check.checksum) + ")";
    m_RollingBack = false;
    ReportMismatch(text.c_str());
    return RESULT_OK;
  }
  m_LastVerified = frame;
  m_RollingBack = false;
  return RESULT_OK;
}

void SyncTestBackend::ReportMismatch(const char* text) {
  std::fprintf(stderr, "%s\n", text);
  std::fflush(stderr);
  m_Listener->OnDesync(text);
}

int32_t SyncTestBackend::GetConfirmedFrame() {
  // During a re-run the count has already been set back by LoadFrame, so nothing is subtracted:
  // count 5 outside and count 4 inside both answer 4. A count of 0 answers 0, not -1.
  const int32_t frame = m_RollingBack ? m_Sync.FrameCount() : m_Sync.FrameCount() - 1;
  return frame < 0 ? 0 : frame;
}

}  // namespace Rollback
