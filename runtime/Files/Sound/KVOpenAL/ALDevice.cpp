/*
 * Opens and closes output devices and runs the null device, which mixes by a clock instead of a
 * sound card. alcOpenDevice tries the host's device step by step, reading the process-wide AL
 * error after each, and falls back to the null device. That one turns elapsed time into due
 * blocks, mixes them on its own thread or on the main thread's tick, and moves its start time
 * forward by each block. StopThread only raises the quit flag; the destructors do the waiting, so
 * the flag has to be set before a device with a running thread is deleted.
 */
#include "runtime/Files/Sound/KVOpenAL/ALDevice.h"

#include "host/HostClock.h"
#include "runtime/Files/Sound/KVOpenAL/AL.h"
#include "runtime/Files/Sound/KVOpenAL/ALDeviceHost.h"
#include "runtime/Files/Sound/KVOpenAL/Mixer.h"
#include "runtime/Files/Sound/KVOpenAL/MixerPanning.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/Timing.h"

ALBlockTap g_ALNullDeviceBlockTap = nullptr;
int64_t (*g_ALNullDeviceClock)() = Timing_Time;
bool g_ALNullDeviceOnMainThread = false;
ALCdevice_struct* (*g_ALOpenHostOutputDevice)() = ALC_MakeHostOutputDevice;

namespace {

bool g_DefaultContextOpened = false;
ALCdevice_null* g_MainThreadDevice = nullptr;  // the null device the main thread mixes

}  // namespace

// Two slots match the default stereo format; a host device replaces the count when it opens.
ALCdevice_struct::ALCdevice_struct() {
  pannedSlotCount = 2;
  Mutex_Init(&thread.stopLock, "TermMutex");
}

ALCdevice_struct::~ALCdevice_struct() {
  Thread_Join(&thread);
  Mutex_Destroy(&thread.stopLock);
  KV_FREE(block);
  block = nullptr;
}

void ALCdevice_struct::StopThread() {
  MutexLock lock(&thread.stopLock);
  thread.stop = true;
}

ALCdevice_null::~ALCdevice_null() {
  // Without this, the next ALC_MixDueOnMainThread would call into a deleted device.
  if (g_MainThreadDevice == this) g_MainThreadDevice = nullptr;
  // Joined here and not left to the base destructor, because the thread still uses this class's
  // start_.
  Thread_Join(&thread);
}

void ALCdevice_null::StartThread() {
  // The clock starts with the device, not when its thread first runs: on a loaded machine the
  // thread may start some frames later, and a mix that began late would trail the clock for good.
  BeginPacing();
  if (g_ALNullDeviceOnMainThread) {
    g_MainThreadDevice = this;
    return;
  }
  Thread_Start(&thread, ThreadMain, this, "ALCdevice_null thread", 1);
}

void ALC_MixDueOnMainThread() {
  if (g_MainThreadDevice) g_MainThreadDevice->MixDueBlocks();
}

void ALCdevice_null::BeginPacing() {
  const int32_t frameBytes = Format_BytesPerSample(format) * Format_Channels(format);
  KV_FREE(block);
  // Stereo 16-bit with 1600 frames needs 1600 * 4 = 6400 bytes. The earlier block is freed above,
  // so pacing can be started again on the same device.
  block = KV_ALLOC_CLEAR(uint64_t(updateSize) * uint64_t(frameBytes > 0 ? frameBytes : 1));
  start_ = g_ALNullDeviceClock();
}

int32_t ALCdevice_null::MixDueBlocks() {
  // Elapsed microseconds become frames. At 48000, 100000 microseconds give 4800 frames, which is
  // three blocks of 1600.
  int64_t due = (g_ALNullDeviceClock() - start_) * sampleRate / 1000000;
  int32_t mixed = 0;
  while (due >= updateSize) {
    Mixer_Render(this, block, updateSize, 1);
    // Follows the render, so the block is mixed from the positions before they move on by the same
    // number of frames.
    Mixer_AdvanceSources(this, updateSize);
    if (g_ALNullDeviceBlockTap) g_ALNullDeviceBlockTap(block, updateSize, this);
    // Moves by one block's length, not to the present time, so a late call keeps the remainder:
    // after three blocks of 33333 out of 100000 microseconds, 1 is left over.
    start_ += BlockMicros();
    due -= updateSize;
    ++mixed;
  }
  return mixed;
}

int64_t ALCdevice_null::BlockMicros() const {
  // The fallback of 1000 avoids dividing by a zero rate and still gives the loop a finite sleep.
  return sampleRate > 0 ? int64_t(uint64_t(updateSize) * 1000000u / uint64_t(sampleRate)) : 1000;
}

int64_t ALCdevice_null::MicrosToNextBlock() const {
  const int64_t block = BlockMicros();
  const int64_t left = start_ + block - g_ALNullDeviceClock();
  // The upper limit matters when the clock steps back: the sleep stays within one block, so the
  // quit flag is still looked at regularly.
  return left < 0 ? 0 : left < block ? left : block;
}

void ALCdevice_null::RunPaced() {
  BeginPacing();
  MixUntilStopped();
}

void ALCdevice_null::MixUntilStopped() {
  for (;;) {
    {
      MutexLock lock(&thread.stopLock);
      if (thread.stop) break;
    }
    MixDueBlocks();
    host::SleepMicros(MicrosToNextBlock());
  }
}

int ALCdevice_null::ThreadMain(ThreadRecord* record) {
  static_cast<ALCdevice_null*>(record->argument)->MixUntilStopped();
  return 0;
}

ALCdevice_struct* alcOpenDevice(const char*) {
  if (g_ALOpenHostOutputDevice) {
    if (ALCdevice_struct* device = g_ALOpenHostOutputDevice()) {
      // Clears an older error, which would otherwise count as a failure of Open.
      alGetError();
      device->Open("null");
      bool failed = alGetError() != AL_NO_ERROR;
      if (!failed) {
        // Comes after Open, which may have changed the format and slot count.
        Mixer_InitPanning(device);
        device->Start();
        failed = alGetError() != AL_NO_ERROR;
      }
      if (!failed) {
        device->StartThread();
        failed = alGetError() != AL_NO_ERROR;
      }
      if (!failed) return device;
      device->StopThread();
      delete device;
    }
  }
  if (g_ReleaseConsole) {
    g_ReleaseConsole->Output("Could not initialize audio output device.  Falling back to use dummy output.\n");
  }
  auto* device = new ALCdevice_null();
  device->Open("null");
  Mixer_InitPanning(device);
  device->Start();
  device->StartThread();
  return device;
}

bool alcCloseDevice(ALCdevice_struct* device) {
  if (!device) return true;
  device->StopThread();
  device->Stop();
  delete device;
  return true;
}

bool alOpenDefaultContext(int32_t* argc, char*** argv) {
  if (g_DefaultContextOpened || ((argc == nullptr) != (argv == nullptr))) return false;
  ALCdevice_struct* device = alcOpenDevice(nullptr);
  if (!device) return false;
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    // The context refers to the device, so it goes first. It may be null here, which
    // alcDestroyContext accepts.
    alcDestroyContext(context);
    alcCloseDevice(device);
    return false;
  }
  g_DefaultContextOpened = true;
  return true;
}
