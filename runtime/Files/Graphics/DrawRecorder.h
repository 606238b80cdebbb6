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
};

struct DrawRecordSink {
  virtual ~DrawRecordSink() = default;
  virtual void Drew(const DrawRecord& record) = 0;
};

extern DrawRecordSink* g_DrawRecordSink;

inline void DrawRecorder_Record(const DrawRecord& record) {
  if (g_DrawRecordSink != nullptr) [[unlikely]] g_DrawRecordSink->Drew(record);
}

// A tile set drawn: a tile map layer (`call` "tilemap") or one tile ("draw_tile").
inline void DrawRecorder_RecordTiles(const char* call, int32_t tileset, float x, float y) {
  if (g_DrawRecordSink == nullptr) [[likely]] return;
  DrawRecord record;
  record.call = call;
  record.tileset = tileset;
  record.x = x;
  record.y = y;
  g_DrawRecordSink->Drew(record);
}
