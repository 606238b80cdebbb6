// Background assets (also the tilesets of the tilemaps) and the table that holds them.
//
// A background is an image (its texture-page entry in the data file, or a run-time texture made
// from a bitmap) with the tile layout and per-tile animation of a tileset. The table is filled
// once per data-file load from the "BGND" chunk; indices are the asset indices compiled into the
// game. The frame table and a data-file page entry point into the data-file image and are never
// freed here. Main thread only.
#pragma once
#include <cstdint>

class CBitmap32;
struct TPageEntry;
struct WadChunk;

class CBackground {
 public:
  CBackground() = default;
  ~CBackground() { Clear(); }
  CBackground(const CBackground&) = delete;
  CBackground& operator=(const CBackground&) = delete;

  // Reads a record of the background chunk at file offset `at` (the chunk has checked that the
  // fixed part lies inside the file); false (reported) when an offset or the frame table does not.
  bool LoadFromChunk(const WadChunk& chunk, uint32_t at);
  // Releases bitmap, owned page entry and texture; zeroes size, flags and tile geometry.
  void Clear();
  // The run-time texture from the bitmap (-1 without one), loaded at once when preloading.
  void CreateTexture();
  // A page entry covering the whole bitmap when the data file gave none.
  void BuildPageEntry();
  void FreeTexture();

  int32_t GetWidth() const { return width; }
  int32_t GetHeight() const { return height; }
  // The texture the drawers use: the page entry's page when there is an entry, else the id.
  int32_t TextureIndex() const;
  // For an animated tile (first frame not 0, some non-zero frame another tile) the count of its
  // frames up to the first 0, pointed at by *frames; 0 for a still tile.
  int32_t AnimatedFrames(int32_t tile, const uint32_t** frames) const;
  // The tile drawn for tile index `index` at animation frame `frame` (0 <= frame < frameCount);
  // 0 (nothing drawn) for an index or frame whose entry lies outside the frame table.
  uint32_t FrameTile(uint32_t index, int32_t frame) const {
    if (frameTable == nullptr || index >= uint32_t(tileCount) || frame < 0 || frame >= frameCount) return 0;
    return frameTable[int64_t(index) * frameCount + frame];
  }

  // The part (left, top, width, height) of the image at (x, y), unturned, in one colour.
  void DrawPart(float left, float top, float partWidth, float partHeight, float x, float y,
                float xScale, float yScale, uint32_t colour, float alpha);
  // The image at (x, y) repeated over the area (the view rectangle) along the chosen axes.
  void DrawTiled(float x, float y, float xScale, float yScale, bool tileHorizontal,
                 bool tileVertical, float areaLeft, float areaTop, float areaWidth,
                 float areaHeight, uint32_t colour, float alpha);
  // The part turned by `angle` degrees with four corner colours (top-left, top-right,
  // bottom-right, bottom-left).
  void DrawGeneral(float left, float top, float partWidth, float partHeight, float x, float y,
                   float xScale, float yScale, float angle, uint32_t colour1, uint32_t colour2,
                   uint32_t colour3, uint32_t colour4, float alpha);

  int32_t width = 0, height = 0;
  uint8_t transparent = 0, smooth = 0, preload = 0;
  int32_t textureId = -1;
  CBitmap32* bitmap = nullptr;
  TPageEntry* pageEntry = nullptr;
  uint8_t ownsPageEntry = 0;
  int32_t tileWidth = 0, tileHeight = 0;
  int32_t tileSeparatorX = 0, tileSeparatorY = 0;
  int32_t tileColumns = 0;
  int32_t frameCount = 0;
  int32_t tileCount = 0;
  int64_t frameLength = 0;  // microseconds
  const uint32_t* frameTable = nullptr;  // tileCount x frameCount tile numbers in the image
};

// --- The table ---------------------------------------------------------------------------------

// Reads the "BGND" chunk: int32 count, then count uint32 file offsets of records (0: empty).
bool Background_ReadChunk(const WadChunk& chunk);
CBackground* Background_Get(int32_t index);
bool Background_Exists(int32_t index);
// The first non-empty slot whose name equals the text exactly, or -1.
int32_t Background_Find(const char* name);
// The name, or "<undefined>" for an index outside the table or an empty slot.
const char* Background_GetName(int32_t index);
int32_t Background_Count();
// After the graphics device exists: every background's texture, then its page entry.
void Background_PrepareAll();
// Destroys every background and both arrays (before the data file is read again).
void Background_FreeAll();
// Shutdown: names, then every texture, then the backgrounds and the arrays.
void Background_Shutdown();
// Registers the "BGND" reader with the data-file loader and answers the room code's background
// size and tileset animation questions from the table.
void Background_InstallChunkReader();
