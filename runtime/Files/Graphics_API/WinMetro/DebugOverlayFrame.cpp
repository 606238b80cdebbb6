// The overlay at scene end: closing the frame, the frame-rate figure, the panel's clicks and hidden
// click sequences, and drawing the views that DebugOverlay_Flags switches on.
#include <cstring>

#include "runtime/Files/Graphics_API/WinMetro/DebugOverlay.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureGroup.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/IO/InputState.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Shell/GameWindow.h"
#include "runtime/Platform/Timing.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

// A cell of a 10 by 10 grid over the render area, and how many cells a click may miss it by in
// each direction.
struct GestureStep {
  int8_t column, row, tolerance;
};
// Show the panel: the four corners clockwise from the top left, then the centre, then back to the
// corners of the top edge. Open its menu: down the left edge, then across the bottom.
constexpr GestureStep kShowPanel[7] = {{0, 0, 1}, {9, 0, 1}, {9, 9, 1}, {0, 9, 1}, {5, 5, 1}, {0, 0, 1}, {9, 0, 1}};
// The last step is a click in the centre, after the bottom edge.
constexpr GestureStep kOpenMenu[8] = {{0, 0, 1}, {0, 3, 1}, {0, 6, 1}, {0, 9, 1},
                                      {3, 9, 1}, {6, 9, 1}, {9, 9, 1}, {5, 5, 1}};

int32_t RenderWidth() { return g_Display.renderWidth > 0 ? g_Display.renderWidth : g_Display.windowWidth; }
int32_t RenderHeight() { return g_Display.renderHeight > 0 ? g_Display.renderHeight : g_Display.windowHeight; }

int Abs(int v) { return v < 0 ? -v : v; }

// The mouse in room units: view 0's port when the room uses views and view 0 is visible, else the
// window.
void MouseInRoom(float* x, float* y) {
  float roomW = float(g_Display.windowWidth), roomH = float(g_Display.windowHeight);
  // Without a current room the window's size stands, and the mouse position comes back unscaled.
  if (const CRoom* room = Run_CurrentRoom) {
    const RoomView* view = room->views[0];
    // With a port 640 wide in a window 1280 wide, a mouse at 200 becomes 200 * 640 / 1280 = 100.
    if (room->viewsEnabled && view != nullptr && view->visible) {
      roomW = float(view->portWidth);
      roomH = float(view->portHeight);
    }
  }
  // A window size of zero is replaced by 1 to keep the divisions below defined.
  const float winW = g_Display.windowWidth > 0 ? float(g_Display.windowWidth) : 1.0f;
  const float winH = g_Display.windowHeight > 0 ? float(g_Display.windowHeight) : 1.0f;
  *x = float(g_GameWindow.mouseX) * roomW / winW;
  *y = float(g_GameWindow.mouseY) * roomH / winH;
}

}  // namespace

// Progress is kept between clicks in the one gestureStep counter, which both sequences share.
// DebugOverlay_HandleClick tries only one sequence for a click, chosen by whether the panel is
// showing.
bool DebugOverlay_CheckGesture(int32_t sequence, float x, float y) {
  const GestureStep* steps = sequence == 0 ? kShowPanel : kOpenMenu;
  const int32_t length = sequence == 0 ? 7 : 8;
  const float w = float(RenderWidth()), h = float(RenderHeight());
  if (w <= 0 || h <= 0) return false;
  const int column = int(x / w * 10), row = int(y / h * 10);
  // The signs are tested on x and y themselves, because a small negative value would be cut to
  // cell 0. A click outside the grid leaves the progress as it was.
  if (x < 0 || y < 0 || column > 9 || row > 9) return false;  // outside the grid: ignored
  int32_t& at = g_DebugOverlay.gestureStep;
  // The counter may have been left by the other, longer sequence, so it is brought into range
  // before it indexes the table.
  if (at < 0 || at >= length) at = 0;
  const GestureStep& s = steps[at];
  // With a tolerance of 1, the step {9, 0} accepts columns 8 and 9 and rows 0 and 1.
  if (Abs(column - s.column) <= s.tolerance && Abs(row - s.row) <= s.tolerance) {
    if (++at == length) {
      at = 0;
      return true;
    }
    return false;
  }
  // A wrong click starts the sequence over and is not itself tried as the first step.
  at = 0;
  return false;
}

void DebugOverlay_HandleClick(float x, float y) {
  const float w = float(RenderWidth());
  if ((DebugOverlay_Flags & kOverlayInfoPanel) != 0) {
    // The hit box of the CLOSE text that DebugOverlay_DrawInfoPanel puts at (w - 80, 80); the two
    // must move together. The menu bit is cleared as well, so a reopened panel starts without its
    // menu.
    if (x > w - 80 && x < w - 16 && y >= 81 && y <= 95) {
      DebugOverlay_Flags &= ~(kOverlayInfoPanel | kOverlayPanelMenu);
      return;
    }
    if ((DebugOverlay_Flags & kOverlayPanelMenu) != 0) {
      // These two boxes belong to the FPS and AUDIO lines drawn at (10, 10) and (10, 30).
      if (x >= 11 && x <= 73 && y >= 11 && y <= 25) DebugOverlay_Flags ^= kOverlayFrameRate;
      if (x >= 11 && x <= 73 && y >= 31 && y <= 45) DebugOverlay_Flags ^= kOverlayAudio;
    } else if (DebugOverlay_CheckGesture(1, x, y)) {
      DebugOverlay_Flags |= kOverlayPanelMenu;
    }
  } else if (DebugOverlay_CheckGesture(0, x, y)) {
    DebugOverlay_Flags |= kOverlayInfoPanel;
  }
}

void (*g_DebugOverlayAudioView)() = nullptr;
void (*g_DebugOverlaySyncGroupView)() = nullptr;

// Runs in a fixed order: timing and counters are closed first, so the overlay's own work is not in
// the figures; then the click is handled, so its effect shows in this same frame; the views are
// drawn last.
void DebugOverlay_EndFrame() {
  DebugOverlayState& o = g_DebugOverlay;
  // A scene that ended without a begin still gets a frame, holding just the "Total" bar.
  if (!o.frameOpen) DebugOverlay_BeginFrame();
  const int64_t now = Timing_Time();
  // Gives an end to the innermost open bar. When other modules have closed theirs, that is bar 0,
  // "Total".
  if (o.depth > 0) o.bars[o.stack[o.depth - 1]].end = now;
  o.depth = 0;
  ++o.frames;
  o.previousFrameRate = o.frameRate;
  // Bar 0 is the "Total" bar that DebugOverlay_BeginFrame opens, so its span is the frame's time.
  // 16667 microseconds give 59.99, shown as 59 because the figure is cut to a whole number. The
  // line drawn below shows the previous frame's rate.
  const int64_t span = o.barCount > 0 ? o.bars[0].end - o.bars[0].start : 0;
  o.frameRate = span > 0 ? 1000000.0f / float(span) : 0.0f;
  o.textureBinds = g_TextureBindCount;
  DebugOverlay_CloseBatchStatistics();

  if (IO_MouseButtonReleased(1, 0)) {
    float x = 0, y = 0;
    MouseInRoom(&x, &y);
    DebugOverlay_HandleClick(x, y);
  }
  // The menu bit is left out, since the menu is drawn only as part of the info panel. With none of
  // these bits set, no render state is touched.
  constexpr int32_t kViews = kOverlayFrameRate | kOverlayInfoPanel | kOverlayAudio | kOverlayAudioVoices |
                             kOverlayTextureGroups;
  if ((DebugOverlay_Flags & kViews) != 0) {
    DebugOverlay_Begin2D();
    if ((DebugOverlay_Flags & kOverlayFrameRate) != 0) {
      DebugOverlay_DrawTimingBars();
      DebugOverlay_DrawTextOutlined(0, 0, kBlack, kWhite, "%dfps\t\t(%d)(%d)", int32_t(o.previousFrameRate),
                                    o.textureBinds, o.drawCalls);
    }
    if ((DebugOverlay_Flags & kOverlayInfoPanel) != 0) DebugOverlay_DrawInfoPanel();
    if ((DebugOverlay_Flags & kOverlayAudio) != 0 && g_DebugOverlayAudioView) g_DebugOverlayAudioView();
    if ((DebugOverlay_Flags & kOverlayAudioVoices) != 0 && g_DebugOverlaySyncGroupView) g_DebugOverlaySyncGroupView();
    if ((DebugOverlay_Flags & kOverlayTextureGroups) != 0) TextureGroup_DebugDraw();
    DebugOverlay_End2D();
  }
  // From here the next DebugOverlay_BeginTiming opens a new frame by itself if nobody has done so.
  o.frameOpen = false;
}

void DebugOverlay_DrawInfoPanel() {
  const float w = float(RenderWidth());
  // The backdrop is black at about three quarters opacity (alpha 0xC0, 192 of 255) and has to be
  // drawn before the text that lies on it.
  DebugOverlay_FillRect(0, 0, w, 100, 0xC0000000u);
  DebugOverlay_DrawTextCentred(40, w, kWhite, "Vexo Games Runner v%d.%d(%d)[%s]%c", 2023, 1, 0, "r76", ' ');
  if (g_WadHeader.header != nullptr) {
    const char* name = g_WadHeader.displayName != nullptr ? g_WadHeader.displayName : "";
    DebugOverlay_DrawTextCentred(54, w, kWhite, "Game : %s v%d.%d", name, 1, 0);
  }
  DebugOverlay_DrawTextFormatted(w - 80, 80, kWhite, "CLOSE");
  if ((DebugOverlay_Flags & kOverlayPanelMenu) != 0) {
    DebugOverlay_DrawTextFormatted(10, 10, kWhite, (DebugOverlay_Flags & kOverlayFrameRate) ? "FPS : ON" : "FPS : OFF");
    DebugOverlay_DrawTextFormatted(10, 30, kWhite, (DebugOverlay_Flags & kOverlayAudio) ? "AUDIO : ON" : "AUDIO : OFF");
  }
}

// Walks the groups twice: once to find the widest name, once to draw the rows. Indices run from 0
// until TextureGroup_Get answers null.
void TextureGroup_DebugDraw() {
  const float h = g_DebugOverlay.lineHeight;
  DebugOverlay_DrawTextOutlined(10, 100, kBlack, kWhite, "Texture Group Info");
  int32_t widest = 0;
  for (int32_t i = 0; TextureGroup_Get(i) != nullptr; ++i) {
    const TextureGroup* g = TextureGroup_Get(i);
    // The loop below must skip the same groups, or the status column would be placed for names
    // that are not drawn.
    if (g->name == nullptr || std::strncmp(g->name, "__KV__", 6) == 0) continue;
    const int32_t w = DebugOverlay_TextWidth(g->name, 0x7FFFFFFF);
    if (w > widest) widest = w;
  }
  // The status column starts at 210 or further right. A widest name of 150 gives 170, raised to
  // 200, plus 10; one of 250 gives 270 plus 10, so 280.
  const float s = float((widest + 20 > 200 ? widest + 20 : 200) + 10);
  float y = 100 + 2 * h;
  DebugOverlay_DrawTextOutlined(10, y, kBlack, kWhite, "Name:");
  DebugOverlay_DrawTextOutlined(s, y, kBlack, kWhite, "Status:");
  for (int32_t i = 0; TextureGroup_Get(i) != nullptr; ++i) {
    const TextureGroup* g = TextureGroup_Get(i);
    if (g->name == nullptr || std::strncmp(g->name, "__KV__", 6) == 0) continue;
    y += h;
    const int32_t status = TextureGroup_GetStatus(i, false);
    const char* text = status == 3 ? "Fetched" : status == 2 ? "Loaded" : status == 1 ? "Loading"
                                               : status == 0 ? "Unloaded" : "Unknown";
    DebugOverlay_DrawTextOutlined(10, y, kBlack, kWhite, "%s", g->name);
    DebugOverlay_DrawTextOutlined(s, y, kBlack, kWhite, "%s", text);
  }
}
