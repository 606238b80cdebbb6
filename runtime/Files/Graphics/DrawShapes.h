// The untextured shapes, the clears and the user primitive, tessellated straight into the vertex
// batch. Each shape reserves exactly the vertices it writes (two reservations for arrows and
// outlined rectangles) and never allocates. Untextured shapes use vertex format 16; rectangles,
// rounded rectangles, triangles, arrow heads and the user primitive use format 24 on the white
// texture. Every vertex sits at the draw depth (g_TextureQuadDepth).
//
// The shape offset: 1.0 is added to x and y of every point, line, circle, triangle and arrow
// vertex, to the second corner of rectangles before they are ordered and to both corners of
// rounded rectangles. Colours "with draw alpha" take the draw alpha byte; "the draw colour" already has it.
// Main thread only.
#pragma once
#include <cstdint>

// --- Circle precision (24 after start-up; a multiple of 4 in 4..64) ----------------------------

void Draw_ResetCirclePrecision();
// P = max(n, 4); up to 64 rounded down to a multiple of 4, above it 64.
void Draw_SetCirclePrecision(int32_t n);
int32_t Draw_GetCirclePrecision();

// --- Shapes -------------------------------------------------------------------------------------

void Draw_Point(float x, float y);
void Draw_PointColour(float x, float y, int32_t colour);
void Draw_Line(float x1, float y1, float x2, float y2);
void Draw_LineColour(float x1, float y1, float x2, float y2, int32_t c1, int32_t c2);
void Draw_LineWidth(float x1, float y1, float x2, float y2, float width);
void Draw_LineWidthColour(float x1, float y1, float x2, float y2, float width, int32_t c1,
                          int32_t c2);
void Draw_Arrow(float x1, float y1, float x2, float y2, float size);
void Draw_Rectangle(float x1, float y1, float x2, float y2, bool outline);
// Corner colours top-left, top-right, bottom-right, bottom-left.
void Draw_RectangleColour(float x1, float y1, float x2, float y2, int32_t c1, int32_t c2,
                          int32_t c3, int32_t c4, bool outline);
void Draw_RoundRect(float x1, float y1, float x2, float y2, float xRadius, float yRadius,
                    bool outline);
void Draw_RoundRectColour(float x1, float y1, float x2, float y2, float xRadius, float yRadius,
                          int32_t centre, int32_t edge, bool outline);
void Draw_Triangle(float x1, float y1, float x2, float y2, float x3, float y3, bool outline);
void Draw_TriangleColour(float x1, float y1, float x2, float y2, float x3, float y3, int32_t c1,
                         int32_t c2, int32_t c3, bool outline);
void Draw_Ellipse(float x1, float y1, float x2, float y2, bool outline);
void Draw_EllipseColour(float x1, float y1, float x2, float y2, int32_t centre, int32_t edge,
                        bool outline);
void Draw_Circle(float x, float y, float r, bool outline);
void Draw_CircleColour(float x, float y, float r, int32_t centre, int32_t edge, bool outline);
void Draw_Button(float x1, float y1, float x2, float y2, bool up);
// Direction 0 (and any other value) grows from the left, 1 from the right, 2 from the top, 3
// from the bottom.
void Draw_Healthbar(float x1, float y1, float x2, float y2, float amount, int32_t back,
                    int32_t minColour, int32_t midColour, int32_t maxColour, int32_t direction,
                    bool showBack, bool showBorder);

// The shared tessellators; their colours come complete, alpha byte included.
void Draw_EllipseShape(float x1, float y1, float x2, float y2, uint32_t centre, uint32_t edge,
                       bool outline);
void Draw_RoundRectShape(float x1, float y1, float x2, float y2, float xRadius, float yRadius,
                         uint32_t centre, uint32_t edge, bool outline);

// --- Clears -------------------------------------------------------------------------------------

// Flushes the batch, then clears colour (with its alpha byte), depth 1 and stencil 0.
void Draw_Clear(uint32_t colour);
// As Draw_Clear with the alpha byte of `alpha` over the colour's low 24 bits.
void Draw_ClearAlpha(uint32_t colour, float alpha);

// --- The user primitive (at most 1001 vertices; later ones are dropped) -------------------------

// `texture` is -1, a texture index or a texture handle (TextureHandle.h); anything else is
// refused with "Illegal texture supplied." and the primitive is drawn untextured.
void Draw_PrimitiveBegin(int32_t kind, int64_t texture);
void Draw_Vertex(float x, float y);
void Draw_VertexColour(float x, float y, int32_t colour, float alpha);
void Draw_VertexTexture(float x, float y, float u, float v);
void Draw_VertexTextureColour(float x, float y, float u, float v, int32_t colour, float alpha);
void Draw_PrimitiveEnd();

uint32_t Colour_FromBytes(int32_t r, int32_t g, int32_t b);
