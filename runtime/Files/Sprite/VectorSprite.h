// Vector sprites (kind 1): art that the authoring tool already turned into triangles. Items are
// shapes (groups of fill and line styles and subshapes with fill and outline triangles and the
// edges and offsets of an anti-aliasing fringe) and bitmaps; frames place copies of items with a
// matrix, a colour transform, a depth and an optional clip depth (a stencil mask over the
// objects up to that depth). Coordinates are twips; 0.05 turns them into pixels.
//
// The reader checks every count, length and index against the data and its tables; bad data
// stops it with "invalid vector data in <name>" and leaves the sprite without vector data.
// Main thread only.
#pragma once
#include <cstdint>

#include "runtime/Files/Graphics_API/Matrix.h"

class CSprite;
struct TexturePage;
struct WadChunk;

constexpr int32_t kVectorItemShape = 1;
constexpr int32_t kVectorItemBitmap = 2;
constexpr int32_t kVectorFillSolid = 1;
constexpr int32_t kVectorFillGradient = 2;
constexpr int32_t kVectorFillBitmap = 3;
constexpr int32_t kVectorMaxVertices = 65536;

struct VectorGradientRecord {
  int32_t ratio;
  uint32_t colour;
};

struct VectorFillStyle {
  int32_t type = 0;
  uint32_t colour = 0;
  // Gradients.
  int32_t gradientKind = 0;
  int32_t pageEntry = -1;
  int32_t recordCount = 0;
  VectorGradientRecord* records = nullptr;
  int32_t gradientTexture = -1;
  TexturePage* gradientPage = nullptr;
  // Bitmaps.
  int32_t bitmapKind = 0, bitmapId = 0, bitmapItem = -1;
  Matrix4 matrix;
};

struct VectorSubshape {
  int32_t fillStyle = -1, lineStyle = -1;
  int32_t fillVertexCount = 0, edgeCount = 0, fillTriangleCount = 0, outlineVertexCount = 0, outlineTriangleCount = 0;
  int32_t fillFringeEdgeCount = 0, fillFringeOffsetCount = 0, outlineFringeEdgeCount = 0, outlineFringeOffsetCount = 0;
  float* fillVertices = nullptr;  // x, y pairs
  uint16_t* edges = nullptr;
  uint16_t* fillTriangles = nullptr;
  float* outlineVertices = nullptr;
  uint16_t* outlineTriangles = nullptr;
  uint16_t* fillFringeEdges = nullptr;
  float* fillFringeOffsets = nullptr;
  uint16_t* outlineFringeEdges = nullptr;
  float* outlineFringeOffsets = nullptr;
};

struct VectorShapeGroup {
  int32_t fillCount = 0, lineCount = 0, subshapeCount = 0;
  VectorFillStyle* fills = nullptr;
  uint32_t* lines = nullptr;
  VectorSubshape* subshapes = nullptr;
};

struct VectorItem {
  int32_t type = 0, id = 0;
  // Shapes.
  float bounds[4] = {};
  int32_t groupCount = 0;
  VectorShapeGroup* groups = nullptr;
  // Bitmaps.
  int32_t texture = -1;
  TexturePage* page = nullptr;
  int32_t pageEntry = -1;
  int32_t width = 0, height = 0;
};

struct VectorPlacedObject {
  int32_t present = 0, item = 0, depth = 0, clipDepth = 0;
  int32_t multiply[4] = {}, add[4] = {}, fringeAdd[4] = {};  // by vertex-colour channel
  float extra[4] = {};
  Matrix4 matrix;
};

struct VectorFrame {
  float bounds[4] = {};
  int32_t objectCount = 0;
  VectorPlacedObject* objects = nullptr;
};

// Everything the reader made, with every block it allocated (freed together).
struct VectorData {
  int32_t version = 4;
  uint32_t stored = 0;
  int32_t frameCount = 0;
  float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  int32_t itemCount = 0;
  VectorItem* items = nullptr;
  VectorFrame* frames = nullptr;
  int32_t maskCount = 0, maskWidth = 0, maskHeight = 0;
  void** blocks = nullptr;
  int32_t blockCount = 0, blockCapacity = 0;
};

// Frees the data, its blocks and every texture it made.
void VectorData_Free(VectorData* data);

// Reads `size` bytes of vector data into the sprite (kind set by the caller); false, with the
// message and the sprite left without vector data, for bad data. `fromDataFile` keeps the
// record's box and masks as the data file describes them.
bool Vector_Load(CSprite* sprite, const uint8_t* data, uint32_t size, int32_t xOrigin, int32_t yOrigin,
                 bool fromDataFile);
// The SPRT kind-1 part: version, page entries (version 8 and up), then the vector data.
bool Vector_ReadRecordPart(CSprite* sprite, const WadChunk& chunk, uint32_t at);
// The colour of a gradient at ratio t (0..255).
uint32_t VectorGradient_Sample(const VectorGradientRecord* records, int32_t count, int32_t t);

// Drawing (VectorSpriteDraw.cpp). Colour 0xBBGGRR, alpha 0..1, angle in degrees.
void Vector_DrawFrame(const CSprite* sprite, int32_t frame, float xOrigin, float yOrigin, float x, float y,
                      float xscale, float yscale, float angle, uint32_t colour, float alpha);
void Vector_DrawTiled(const CSprite* sprite, int32_t frame, float x, float y, float xscale, float yscale,
                      bool tileHorizontal, bool tileVertical, float left, float top, float width, float height,
                      uint32_t colour, float alpha);

