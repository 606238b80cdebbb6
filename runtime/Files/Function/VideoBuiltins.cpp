// The 14 video built-ins. video_draw keeps a surface of the video's size and a buffer of its
// pixels, and copies the newest picture through the buffer into the surface once per call.
#include <cstdio>
#include <string>

#include "host/video/HostVideoSession.h"
#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionMathArraySupport.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Graphics/Surface.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/IO/LoadSavePaths.h"
#include "runtime/Files/Video/VideoPlayer.h"
#include "runtime/Platform/Console.h"

namespace {

// video_draw's surface and buffer, and the size they were made for; -1 when absent.
struct DrawTarget {
  // Handles and sizes are kept as doubles: the surface handle goes to the script as a real, and
  // the size is compared with the video's as doubles.
  double surface = -1, buffer = -1, width = -1, height = -1;
};
DrawTarget g_Draw;

// Gives the player only while it has a host session. The built-ins that just touch the player's
// own fields test g_VideoPlayer instead, so they also work without a session.
VideoPlayer* PlayerWithSession() {
  VideoPlayer* player = g_VideoPlayer;
  return player != nullptr && player->session != nullptr ? player : nullptr;
}

// Fills the three-element array video_draw answers with: 0 or -1 for success, the surface handle,
// and a last element that is -1 in each case.
void DrawResult(RValue* result, double a, double b, double c) {
  RefDynamicArrayOfRValue* array = math_arrays::Result_NewArray(result);
  array->Grow(3);
  RValue_FromReal(array->ElementAt(0), a);
  RValue_FromReal(array->ElementAt(1), b);
  RValue_FromReal(array->ElementAt(2), c);
}

void FreeDrawTarget() {
  // The script is handed this surface's handle, so the surface may already be gone; the existence
  // test covers that.
  if (g_Draw.surface >= 0 && Surface_Exists(int32_t(g_Draw.surface))) Surface_Free(int32_t(g_Draw.surface), false);
  if (g_Draw.buffer >= 0) Buffer_Delete(int32_t(g_Draw.buffer));
  // Back to -1 throughout, so a second call frees nothing and the next successful draw starts
  // afresh.
  g_Draw = DrawTarget{};
}

KV_BUILTIN(F_VideoOpen) {
  const char* name = KVGS(args, 0);
  // A name under the bundle's read rules opens that file; a URL goes as it is (the player takes
  // http and https only); any other name fails as a failed open does.
  std::string path;
  // The null test must come first, because building a std::string from null is undefined. "://"
  // counts anywhere in the name, not just after a scheme.
  if (name != nullptr && std::string(name).find("://") != std::string::npos) {
    path = name;
  } else {
    char resolved[4096];
    if (LoadSave_ResolveReadPath(resolved, int32_t(sizeof resolved), name) == 0) path = resolved;
  }
  // The result is 0 whether or not the open works; a script follows progress through
  // video_get_status.
  Video_Open(path.c_str());
  RValue_FromReal(result, 0);
}

KV_BUILTIN(F_VideoClose) {
  // Only asks for the close: neither the session nor the draw target is released here.
  if (PlayerWithSession() != nullptr) g_VideoPlayer->state = VIDEO_CLOSE_REQUESTED;
  RValue_FromReal(result, 0);
}

KV_BUILTIN(F_VideoDraw) {
  if (Video_DrawStatus() != 0) {
    FreeDrawTarget();
    DrawResult(result, -1, -1, -1);
    return;
  }
  // Makes a 1 by 1 surface and a 4-byte buffer, so valid handles exist before the video's size is
  // known. This also runs when the script has freed the surface.
  if (g_Draw.surface < 0 || !Surface_Exists(int32_t(g_Draw.surface))) {
    g_Draw.width = g_Draw.height = 1;
    g_Draw.surface = Surface_Create(1, 1, -1);
    if (g_DebugConsole) g_DebugConsole->Output("Surface Created!!! %d", int(g_Draw.surface));
    // The surface can vanish while its buffer survives, so the old buffer is deleted before its
    // handle is overwritten.
    if (g_Draw.buffer >= 0) Buffer_Delete(int32_t(g_Draw.buffer));
    g_Draw.buffer = Buffer_Create(4, buffer_fixed, 1);
    if (g_DebugConsole) g_DebugConsole->Output("CreateBuffer!!! %d", int(g_Draw.buffer));
  }
  const uint32_t w = Video_GetWidth(), h = Video_GetHeight();
  // A zero width or height means no usable size yet, and the current target stays. Otherwise a
  // change in either one remakes both: going from 1 by 1 to 1280 by 720 gives a buffer of 1280 *
  // 720 * 4 = 3686400 bytes.
  if (w != 0 && h != 0 && (double(w) != g_Draw.width || double(h) != g_Draw.height)) {
    g_Draw.width = w;
    g_Draw.height = h;
    if (g_Draw.surface >= 0) {
      if (g_DebugConsole) g_DebugConsole->Output("Surface Free");
      Surface_Free(int32_t(g_Draw.surface), false);
    }
    if (g_Draw.buffer >= 0) {
      if (g_DebugConsole) g_DebugConsole->Output("Buffer delete");
      Buffer_Delete(int32_t(g_Draw.buffer));
    }
    // The depth buffer switch is global, so it is turned off for this one creation and then put
    // back for everyone else's surfaces.
    const bool depth = g_SurfaceDepthBuffers;
    g_SurfaceDepthBuffers = false;
    g_Draw.surface = Surface_Create(int32_t(w), int32_t(h), -1);
    g_SurfaceDepthBuffers = depth;
    g_Draw.buffer = Buffer_Create(int32_t(w * h * 4), buffer_fixed, 1);
    if (g_DebugConsole) g_DebugConsole->Output("Surface Created!!! %d; W: %d H: %d\n", int(g_Draw.surface), int(w), int(h));
    if (g_DebugConsole) g_DebugConsole->Output("CreateBuffer!!! %d; size: %d\n", int(g_Draw.buffer), int(w * h * 4));
  }
  IBuffer* buffer = Buffer_Get(int32_t(g_Draw.buffer));
  // The order matters: the buffer must exist and hold width * height * 4 bytes before
  // Video_CopyFrame writes into it. The surface is touched only after a successful copy, so a
  // failed one leaves its earlier picture in place.
  if (buffer != nullptr && Surface_Exists(int32_t(g_Draw.surface)) &&
      int64_t(buffer->Size()) >= int64_t(g_Draw.width * g_Draw.height * 4) &&
      Video_CopyFrame(buffer->Data(), int32_t(g_Draw.width), int32_t(g_Draw.height))) {
    Buffer_SetSurface(buffer, int32_t(g_Draw.surface), 0);
    DrawResult(result, 0, g_Draw.surface, -1);
    return;
  }
  // Unlike the exit at the top, this one keeps the surface and buffer for the next call.
  DrawResult(result, -1, -1, -1);
}

KV_BUILTIN(F_VideoPause) {
  if (VideoPlayer* player = PlayerWithSession()) host::VideoSessionPause(player->session);
  RValue_FromReal(result, 0);
}

KV_BUILTIN(F_VideoResume) {
  // Passes -1 where video_seek_to passes a time in microseconds.
  if (VideoPlayer* player = PlayerWithSession()) host::VideoSessionStart(player->session, -1);
  RValue_FromReal(result, 0);
}

KV_BUILTIN(F_VideoSeekTo) {
  if (VideoPlayer* player = PlayerWithSession()) {
    // Without the capability the argument is not even read, and the script still gets 0.
    if ((player->capabilities & host::kVideoCanSeek) == 0) {
      if (g_DebugConsole) g_DebugConsole->Output("Error seeking video (No capability)\n");
    } else {
      const double ms = KVGR(args, 0);
      // Milliseconds to microseconds: 1500.5 becomes 1500500. Zero, negative and NaN arguments all
      // fail the test and give 0, the start.
      const int64_t us = ms > 0 ? int64_t(ms * 1000) : 0;
      if (!host::VideoSessionStart(player->session, us) && g_DebugConsole)
        g_DebugConsole->Output("Error seeking video 0x%x\n", 0xFFFFFFFFu);  // the session is closing
    }
  }
  RValue_FromReal(result, 0);
}

KV_BUILTIN(F_VideoEnableLoop) {
  // Anything above 0.5 turns looping on, while 0.5 itself leaves it off. With no player the
  // setting is dropped, not remembered for the next video.
  if (g_VideoPlayer != nullptr) g_VideoPlayer->looping = KVGR(args, 0) > 0.5;
  RValue_FromReal(result, 0);
}

KV_BUILTIN(F_VideoIsLooping) { RValue_FromReal(result, g_VideoPlayer != nullptr && g_VideoPlayer->looping ? 1 : 0); }

KV_BUILTIN(F_VideoSetVolume) {
  const double v = KVGR(args, 0);
  // The comparison is with the volume last applied, so repeating the current value costs nothing.
  // ApplyVolume takes no argument, which is why requestedVolume is stored first.
  if (VideoPlayer* player = g_VideoPlayer; player != nullptr && v != player->appliedVolume) {
    player->requestedVolume = v;
    player->ApplyVolume();
  }
  RValue_FromReal(result, 0);
}

KV_BUILTIN(F_VideoGetVolume) {
  // Full volume is the answer when there is no session.
  float volume = 1.0f;
  if (VideoPlayer* player = PlayerWithSession()) host::VideoSessionGetVolume(player->session, &volume);
  RValue_FromReal(result, volume);
}

KV_BUILTIN(F_VideoGetDuration) {
  // The stored duration is in finer units than the position's microseconds: it is divided by
  // 10000, not 1000, so 50000000 gives 5000.
  RValue_FromReal(result, g_VideoPlayer != nullptr ? double(g_VideoPlayer->duration) / 10000.0 : 0);
}

KV_BUILTIN(F_VideoGetPosition) {
  const VideoPlayer* player = PlayerWithSession();
  // Microseconds to milliseconds, the unit video_seek_to takes: 2500000 gives 2500.
  RValue_FromReal(result, player != nullptr ? double(host::VideoSessionTimeUs(player->session)) / 1000.0 : 0);
}

KV_BUILTIN(F_VideoGetStatus) {
  // The state is loaded once, so the comparisons below all judge the same value even if it changes
  // meanwhile.
  const int32_t state = g_VideoPlayer != nullptr ? g_VideoPlayer->state.load() : 0;
  // No player and states other than these three, a requested close among them, all read as 0.
  RValue_FromReal(result, state == VIDEO_OPENING ? 1 : state == VIDEO_PLAYING ? 2 : state == VIDEO_PAUSED ? 3 : 0);
}

KV_BUILTIN(F_VideoGetFormat) { RValue_FromReal(result, 0); }

// The number is the argument count. Handlers that read args[0] have 1 here and the others 0, so
// change the two together.
constexpr BuiltinTableEntry kVideo[] = {
    {"video_open", F_VideoOpen, 1},
    {"video_close", F_VideoClose, 0},
    {"video_draw", F_VideoDraw, 0},
    {"video_set_volume", F_VideoSetVolume, 1},
    {"video_pause", F_VideoPause, 0},
    {"video_resume", F_VideoResume, 0},
    {"video_enable_loop", F_VideoEnableLoop, 1},
    {"video_seek_to", F_VideoSeekTo, 1},
    {"video_get_duration", F_VideoGetDuration, 0},
    {"video_get_position", F_VideoGetPosition, 0},
    {"video_get_status", F_VideoGetStatus, 0},
    {"video_get_format", F_VideoGetFormat, 0},
    {"video_is_looping", F_VideoIsLooping, 0},
    {"video_get_volume", F_VideoGetVolume, 0},
};

}  // namespace

void Video_RegisterBuiltins() { Function_RegisterTable(kVideo); }
