// The draw recorder: each draw built-in describes what it draws (sprite, frame, place, scale,
// angle, colour, alpha, blend, shader, text) to a sink that a test sets, so a test can check a
// Draw event without reading pixels. Null in a normal run: a draw then pays one pointer test.
// Main thread only.
#pragma once
#include <cstdint>

struct DrawRecord {
  const char* call = "";          // the built-in's name ("draw_sprite_ext")
  int32_t sprite = -1;            // sprite index; -1: none
  int32_t frame = 0;              // sub-image
  float x = 0, y = 0;             // room coordinates
  float xScale = 1, yScale = 1;
  float angle = 0;                // degrees
  uint32_t colour = 0xFFFFFF;     // 0xBBGGRR
  float alpha = 1;
  int32_t blend = 0;              // the blend mode in force
  int32_t shader = -1;            // the shader in force; -1: none
  int32_t font = -1;              // the font of a text draw
  const char* text = nullptr;     // a text draw's text, valid during the call only
  int32_t tileset = -1;           // a tile draw's tile set ("draw_tile", "tilemap"); -1: none
  // A text draw's laid-out box in the coordinates it is drawn in (alignment, scale and wrapping
  // applied, the angle not); `boxed` false: no box was computed.
  bool boxed = false;
  int32_t halign = 0, valign = 0;  // 0 left / top, 1 centre, 2 right / bottom
  float left = 0, top = 0, right = 0, bottom = 0;
  // Where the draw lands: the surface drawn into (-1: the screen, through the room's views or in
  // the GUI layer), and the draw's coordinates to that target's pixels (the GUI's units for the
  // screen): target x = originX + x * toTargetX.
  int32_t target = -1;
  float originX = 0, originY = 0, toTargetX = 1, toTargetY = 1;
  float screenWidth = 0, screenHeight = 0;  // the screen in the GUI's units; 0: no screen yet
  // A surface drawn ("draw_surface" and its kin): which, and the part of it drawn at (x, y) with
  // the scales; -1: no surface. A clear ("draw_clear", "draw_clear_alpha") empties `target`.
  int32_t surface = -1;
  float partLeft = 0, partTop = 0, partWidth = 0, partHeight = 0;
  // A text drawn as an effect that floats over the scene (a damage word, a rising number), not as
  // a caption of what it lies on.
  bool floating = false;
};

struct DrawRecordSink {
  virtual ~DrawRecordSink() = default;
  virtual void Drew(const DrawRecord& record) = 0;
};

extern DrawRecordSink* g_DrawRecordSink;
// Set while the game draws floating texts (DrawRecord::floating).
extern bool g_DrawRecordFloating;

// Tells the sink of the record, with where it lands (target, origin and scale) filled in. Only
// with a sink set.
void DrawRecorder_Send(DrawRecord& record);

inline void DrawRecorder_Record(DrawRecord record) {
  if (g_DrawRecordSink != nullptr) [[unlikely]] DrawRecorder_Send(record);
}

// A tile set drawn: a tile map layer (`call` "tilemap") or one tile ("draw_tile").
inline void DrawRecorder_RecordTiles(const char* call, int32_t tileset, float x, float y) {
  if (g_DrawRecordSink == nullptr) [[likely]] return;
  DrawRecord record;
  record.call = call;
  record.tileset = tileset;
  record.x = x;
  record.y = y;
  DrawRecorder_Send(record);
}
