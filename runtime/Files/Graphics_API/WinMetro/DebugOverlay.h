// The debug overlay: a frame-rate line with coloured timing bars of the frame's phases and an
// information panel, drawn last in every scene in window pixels with the overlay's own bitmap
// font (the program's embedded image 15). Other modules open timing bars around their work and
// draw their own views with the overlay's text and rectangle primitives. Main thread only.
#pragma once
#include <cstdint>

// DebugOverlay_Flags bits (the word itself is declared with the misc built-ins' seams).
constexpr int32_t kOverlayInfoPanel = 0x01;
constexpr int32_t kOverlayFrameRate = 0x02;
constexpr int32_t kOverlayPanelMenu = 0x08;
constexpr int32_t kOverlayAudio = 0x10;
constexpr int32_t kOverlayAudioVoices = 0x20;
constexpr int32_t kOverlayTextureGroups = 0x80;
extern int32_t DebugOverlay_Flags;

// The audio layer's views, drawn every frame while kOverlayAudio (the mixer's sources) or
// kOverlayAudioVoices (the debug sync group) is set; the audio start-up installs them.
extern void (*g_DebugOverlayAudioView)();
extern void (*g_DebugOverlaySyncGroupView)();

constexpr int32_t kOverlayMaxBars = 1024;
constexpr float kOverlayTimeScale = 66666.664f;  // microseconds across the render width

struct TimingBar {
  int64_t start, end;
  uint32_t colour;
  const char* label;
};

struct DebugOverlayState {
  bool frameOpen = false;
  int64_t frameStart = 0;
  TimingBar bars[kOverlayMaxBars];
  int32_t barCount = 0;
  int32_t stack[kOverlayMaxBars];
  int32_t depth = 0;          // open bars
  float timeScale = kOverlayTimeScale;
  float frameRate = 0, previousFrameRate = 0;
  int32_t textureBinds = 0;   // this frame's
  int32_t drawCalls = 0;      // this frame's, up to the overlay's own draw
  int64_t drawCallBase = 0;   // the batch's total when the frame opened
  int64_t frames = 0;
  float lineHeight = 15;
  int32_t gestureStep = 0;
};
extern DebugOverlayState g_DebugOverlay;

void DebugOverlay_Init();
void DebugOverlay_BeginFrame();
void DebugOverlay_BeginTiming(uint32_t colour, const char* label);
void DebugOverlay_EndTiming();
void DebugOverlay_EndFrame();
// The batch's draw calls of the frame, once the scene's last flush is done.
void DebugOverlay_CloseBatchStatistics();

void DebugOverlay_Begin2D();
void DebugOverlay_End2D();
// Text in the debug font from (x, y), at most `limit` characters; answers the pen's advance.
int32_t DebugOverlay_DrawText(float x, float y, float xscale, float yscale, uint32_t colour, const char* text,
                              int32_t limit);
int32_t DebugOverlay_TextWidth(const char* text, int32_t limit);
int32_t DebugOverlay_DrawTextOutlined(float x, float y, uint32_t outline, uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
void DebugOverlay_DrawTextCentred(float y, float width, uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void DebugOverlay_DrawTextFormatted(float x, float y, uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void DebugOverlay_FillRect(float x, float y, float w, float h, uint32_t colour);
void DebugOverlay_DrawTimingBars();
void DebugOverlay_DrawInfoPanel();
// Steps the hidden click sequence `sequence` (0: 7 steps, 1: 8 steps) with a click at (x, y) in
// room units; true when it completes.
bool DebugOverlay_CheckGesture(int32_t sequence, float x, float y);
// Handles this frame's left click in room units (x, y).
void DebugOverlay_HandleClick(float x, float y);

// The texture-group panel (overlay bit 0x80).
void TextureGroup_DebugDraw();

// Fills the display's and the frame tick's overlay hooks.
void DebugOverlay_InstallHooks();
