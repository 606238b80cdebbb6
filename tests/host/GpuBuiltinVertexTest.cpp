// A look at a changed frame computes on the processor the outputs of draws through the engine's
// own vertex stage, and captures only the rest: each draw's outputs, bounds, changed triangles and
// the areas it shows and samples are those the capture of all of them gives.
#include "host/gpu/GpuBuiltinVertex.h"
#include "host/gpu/GpuFrameDamageInternal.h"
#include "tests/host/GpuDeviceFixture.h"

namespace {

using look::Call;

// Draws small frames of sprites, lines and a strip, finds the vertex outputs of the same recorded
// draws twice, by capture alone and on the processor where possible, and holds the two answers
// against each other. Sprite and Quads build the vertices, Matrix and Transforms the constants,
// and DrawOf packs both into a Drawn that DrawFrame issues through the fixture's programs. The
// test first lets whole frames take the normal path, then reads the kept and the next record by
// hand. Make has to come before any drawing, and Drop before the next Make, which overwrites the
// pointers.
constexpr uint32_t kW = 64, kH = 48;

// 4 x 4 matrices applied to row vectors, rows in order.
struct Matrix {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // With row vectors the left factor acts first: in `view * PixelsToClip()` a point goes through
  // the view and then to clip space. Swapping the factors would turn and zoom in clip units
  // instead of texels.
  Matrix operator*(const Matrix& b) const {
    Matrix r;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += m[4 * i + k] * b.m[4 * k + j];
        r.m[4 * i + j] = s;
      }
    return r;
  }
};

// Texels of the target to clip space.
Matrix PixelsToClip() {
  // Clip x is 2x/64 - 1 and clip y is 1 - 2y/48, so texel (0, 0) goes to (-1, 1) and (64, 48) to
  // (1, -1). The minus on y makes y run down the target; z passes through and w stays 1.
  Matrix p;
  p.m[0] = 2.0f / kW;
  p.m[5] = -2.0f / kH;
  p.m[12] = -1;
  p.m[13] = 1;
  return p;
}

// A view turned by `angle` and scaled by `zoom` about the target's middle, then moved.
Matrix View(float angle, float zoom, float dx, float dy) {
  const float c = std::cos(angle) * zoom, s = std::sin(angle) * zoom;
  const float cx = kW / 2.0f, cy = kH / 2.0f;
  Matrix v;
  v.m[0] = c;
  v.m[1] = s;
  v.m[4] = -s;
  v.m[5] = c;
  // The last row puts the middle back after the turn and zoom, then adds the move: the terms in cx
  // and cy cancel for the point (32, 24), which lands on (32 + dx, 24 + dy). View(0.3, 1.5, 2, -1)
  // takes it to (34, 23).
  v.m[12] = cx - c * cx + s * cy + dx;
  v.m[13] = cy - s * cx - c * cy + dy;
  return v;
}

// The three transforms the built-in blocks hold: world, world-view, world-view-projection.
struct Transforms {
  // Uploaded as raw bytes into a 192-byte constant buffer (three matrices of 64 bytes), so the
  // order and the absence of other members matter.
  Matrix world, worldView, worldViewProjection;
};

// For views in the plane: the world is the identity, so world-view is the view itself and the
// projection is the plain texel mapping.
Transforms Flat(const Matrix& view) { return {Matrix{}, view, view * PixelsToClip()}; }

// Farther down the view (z from 0 to 1) shrinks towards its middle: w grows with z.
Transforms Perspective() {
  Matrix deep = PixelsToClip();
  // Row 2, column 3 feeds z into w, giving w = 1 + 1.5z: 1 at z = 0, 1.45 at z = 0.3 and 1.9 at z
  // = 0.6. Division by w pulls points towards clip (0, 0), the target's middle.
  deep.m[11] = 1.5f;
  return {Matrix{}, Matrix{}, deep};
}

// Also uploaded raw, as 16 bytes; the initialisers in the cases, such as {0, 1, 0.2f, 2.5f},
// follow this member order.
struct Material {
  int32_t lighting = 0, fog = 0;
  float fogStart = 0, rcpFogRange = 1;
};

// A sprite of the atlas: its corners turned by `angle` about its middle, at depth `z`.
struct Sprite {
  float x, y, w, h, angle = 0, z = 0;
  // Index into the atlas's 4 x 4 grid, counted along the rows; Quads takes the column from cell %
  // 4 and the row from cell / 4.
  int cell = 0;
  uint32_t colour = 0xFFFFFFFFu;
};

// Six vertices a sprite, two triangles sharing the diagonal from top right to bottom left, so that
// several sprites can go into one triangle list without an index buffer.
std::vector<TexturedVertex> Quads(const std::vector<Sprite>& sprites) {
  std::vector<TexturedVertex> v;
  for (const Sprite& s : sprites) {
    const float cx = s.x + s.w / 2, cy = s.y + s.h / 2, c = std::cos(s.angle), n = std::sin(s.angle);
    // fx and fy pick the corner and u and vv the place within the cell. For the sprite at (20, 10)
    // sized 7 x 12 with cell 2, the top-left corner is (-3.5, -6) from the middle (23.5, 16),
    // which gives (20, 10) when not turned, and u runs from 0.5 to 0.75.
    const auto at = [&](float fx, float fy, float u, float vv) {
      const float dx = (fx - 0.5f) * s.w, dy = (fy - 0.5f) * s.h;
      const float u0 = float(s.cell % 4) / 4, v0 = float(s.cell / 4) / 4;
      return TexturedVertex{u0 + u / 4, v0 + vv / 4, s.colour, cx + c * dx - n * dy, cy + n * dx + c * dy, s.z};
    };
    const TexturedVertex q[6] = {at(0, 0, 0, 0), at(1, 0, 1, 0), at(0, 1, 0, 1),
                                 at(1, 0, 1, 0), at(1, 1, 1, 1), at(0, 1, 0, 1)};
    v.insert(v.end(), q, q + 6);
  }
  return v;
}

class GpuBuiltinVertexTest : public GpuDeviceTest {
 protected:
  enum class Through { Textured, Colour, Game };
  // The values index `layouts`, so their order must follow the order in which Make creates them.
  enum class Layout { Textured, Colour, TexturedWithoutColour };
  // One draw of the frame.
  struct Drawn {
    Through program;
    Layout layout;
    PrimitiveTopology topology;
    // Kept as bytes because textured and colour vertices differ in size; Draw gets the vertex
    // count back by dividing by the stride.
    std::vector<uint8_t> vertices;
    uint32_t stride;
    Transforms transforms;
    Material material;
  };

  template <typename Vertex>
  static Drawn DrawOf(Through program, Layout layout, PrimitiveTopology topology, const std::vector<Vertex>& v,
                      const Transforms& t = Flat(Matrix{}), const Material& m = {}) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(v.data());
    return {program, layout, topology, {bytes, bytes + v.size() * sizeof(Vertex)}, uint32_t(sizeof(Vertex)), t, m};
  }

  // The test's objects on a device made afresh, its programs flipping y and depth themselves or
  // not (`emulatesClip`).
  void Make(bool emulatesClip) {
    // Set before the device is recreated, so that the new device is made under it.
    Faults().ignoreClipControl = emulatesClip;
    RecreateDevice();
    // The ring made below is new and empty; starting at 0 also makes the first Map a discard.
    ringAt = 0;
    target = MakeTexture(kW, kH, DXGI_FORMAT_R8G8B8A8_UNORM, kBindRenderTarget);
    ASSERT_EQ(CreateRenderTargetView(device, target, &view), S_OK);
    atlas = MakeTexture(16, 16, DXGI_FORMAT_R8G8B8A8_UNORM, kBindShaderResource);
    std::vector<uint32_t> texels(256);
    // Multiplying by an odd number keeps the low 24 bits distinct for all 256 texels, and the OR
    // makes each one opaque, so no two texels of the atlas are alike.
    for (uint32_t i = 0; i < 256; ++i) texels[i] = (i * 0x9E3779B1u) | 0xFF000000u;
    UpdateSubresource(context, atlas, 0, nullptr, texels.data(), 16 * 4);
    ASSERT_EQ(CreateShaderResourceView(device, atlas, &atlasView), S_OK);
    uint32_t count = 0;
    const ProgramBinding* bindings = BuiltinProgramBindings(&count);
    char log[512] = {};
    for (BuiltinProgram which : {BuiltinProgram::Textured, BuiltinProgram::Colour}) {
      Program*& p = which == BuiltinProgram::Textured ? textured : colour;
      ASSERT_EQ(CreateProgram(device, BuiltinVertexSource(which), BuiltinPixelSource(which), bindings, count, &p,
                              log, sizeof log),
                S_OK)
          << log;
    }
    // A game's vertex stage: the textured pair's, said otherwise.
    const std::string gameVertex = std::string(BuiltinVertexSource(BuiltinProgram::Textured)) + "// the game's\n";
    ASSERT_EQ(CreateProgram(device, gameVertex.c_str(), BuiltinPixelSource(BuiltinProgram::Textured), bindings,
                            count, &game, log, sizeof log),
              S_OK)
        << log;
    // The cases rest on this split: draws through the first two programs can be computed on the
    // processor, and those through the third have to be captured.
    ASSERT_TRUE(textured->captured.builtin && colour->captured.builtin);
    ASSERT_FALSE(game->captured.builtin);
    ASSERT_EQ(CreateBuffer(device, {192, Usage::Default, kBindConstantBuffer, 0}, nullptr, &constants[0]), S_OK);
    ASSERT_EQ(CreateBuffer(device, {16, Usage::Default, kBindConstantBuffer, 0}, nullptr, &constants[1]), S_OK);
    ASSERT_EQ(CreateBuffer(device, {32, Usage::Default, kBindConstantBuffer, 0}, nullptr, &constants[2]), S_OK);
    const InputElementDesc texturedElements[] = {{"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0},
                                                 {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 8},
                                                 {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 12}};
    const InputElementDesc colourElements[] = {{"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0},
                                               {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 12}};
    ASSERT_EQ(CreateInputLayout(device, texturedElements, 3, &layouts[0]), S_OK);
    ASSERT_EQ(CreateInputLayout(device, colourElements, 2, &layouts[1]), S_OK);
    // The two elements keep their offsets, 0 and 12, so the same 24-byte vertices are bound with
    // their colour bytes skipped.
    const InputElementDesc noColour[] = {texturedElements[0], texturedElements[2]};
    ASSERT_EQ(CreateInputLayout(device, noColour, 2, &layouts[2]), S_OK);
    ASSERT_EQ(CreateBuffer(device, {1 << 16, Usage::Dynamic, kBindVertexBuffer, kCpuAccessWrite}, nullptr, &ring),
              S_OK);
  }
  void Drop() {
    // The target, the texture and the program come off the context before they are released.
    OMSetRenderTargets(context, 0, nullptr, nullptr);
    PSSetShaderResource(context, 0, nullptr);
    SetProgram(context, nullptr);
    for (Buffer* b : constants) Release(b);
    for (InputLayout* l : layouts) Release(l);
    Release(ring);
    for (Program* p : {textured, colour, game}) Release(p);
    Release(atlasView);
    Release(atlas);
    Release(view);
    Release(target);
  }

  void Draw(const Drawn& d) {
    SetProgram(context, d.program == Through::Colour ? colour : d.program == Through::Game ? game : textured);
    VSSetConstantBuffer(context, 0, constants[0]);
    VSSetConstantBuffer(context, 1, constants[1]);
    PSSetConstantBuffer(context, 0, constants[2]);
    UpdateSubresource(context, constants[0], nullptr, &d.transforms);
    UpdateSubresource(context, constants[1], nullptr, &d.material);
    IASetInputLayout(context, layouts[int(d.layout)]);
    const uint32_t bytes = uint32_t(d.vertices.size());
    // A draw that does not fit in what is left starts again at the front; one draw must not be
    // larger than the whole ring of 65536 bytes. The position is kept from frame to frame, so a
    // repeated draw usually reads its vertices from another offset than before.
    if (ringAt + bytes > ring->desc.byteWidth) ringAt = 0;
    MappedSubresource m{};
    // At the front the old contents are discarded, since earlier draws may still read them.
    // Elsewhere the write promises not to touch bytes in use, which holds because it starts past
    // the last draw's vertices.
    ASSERT_EQ(Map(context, ring, ringAt == 0 ? MapType::WriteDiscard : MapType::WriteNoOverwrite, &m), S_OK);
    std::memcpy(static_cast<uint8_t*>(m.data) + ringAt, d.vertices.data(), bytes);
    Unmap(context, ring);
    // The position goes in as a byte offset, not as a first vertex, because it need not be a
    // multiple of the stride: after a colour draw of 4 x 16 = 64 bytes comes a textured one of
    // stride 24.
    IASetVertexBuffer(context, ring, d.stride, ringAt);
    IASetPrimitiveTopology(context, d.topology);
    // Qualified because the fixture's own Draw hides the device function.
    host::gpu::Draw(context, bytes / d.stride, 0);
    ringAt += bytes;
  }

  // Sets the target, viewport, scissor, blend and texture anew each time, so two recorded frames
  // open with the same calls and differ in their draws.
  void DrawFrame(const std::vector<Drawn>& frame) {
    const float dark[4] = {0.1f, 0.1f, 0.3f, 1};
    OMSetRenderTargets(context, 1, &view, nullptr);
    ClearRenderTargetView(context, view, dark);
    RSSetViewport(context, {0, 0, float(kW), float(kH), 0, 1});
    RSSetScissorRect(context, {0, 0, int32_t(kW), int32_t(kH)});
    SetBlendState(context, {true, Blend::SrcAlpha, Blend::InvSrcAlpha, Blend::One, Blend::InvSrcAlpha, 0xF});
    PSSetShaderResource(context, 0, atlasView);
    for (const Drawn& d : frame) Draw(d);
  }

  Texture2D* target = nullptr;
  RenderTargetView* view = nullptr;
  Texture2D* atlas = nullptr;
  ShaderResourceView* atlasView = nullptr;
  Program *textured = nullptr, *colour = nullptr, *game = nullptr;
  Buffer* constants[3] = {};
  InputLayout* layouts[3] = {};
  Buffer* ring = nullptr;
  uint32_t ringAt = 0;
};

// Exact, unlike the comparison of the floats: rounding within the tolerance there must not move an
// edge here.
bool SameRect(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// For both ways of handling y and depth, three moving frames first go through the normal path and
// the counters are checked. Then each case has its kept frame run, its next frame recorded and,
// before that frame ends, both records read and their outputs found twice.
TEST_F(GpuBuiltinVertexTest, OutputsOnTheProcessorBoundDrawsAsTheirCaptureDoes) {
  const std::vector<Sprite> sprites = {{4, 4, 10, 8, 0, 0, 1}, {20, 10, 7, 12, 0, 0, 2, 0x80FF80FFu},
                                       {36, 20, 16, 9, 0, 0, 3}};
  // Takes the list by value, so the shared `sprites` stay as they are for the other cases.
  const auto moved = [](std::vector<Sprite> s, size_t i, float dx, float angle = 0) {
    s[i].x += dx;
    s[i].angle += angle;
    return s;
  };
  const auto list = [](const std::vector<Sprite>& s, const Transforms& t = Flat(Matrix{}), const Material& m = {},
                       Layout layout = Layout::Textured, Through program = Through::Textured) {
    return DrawOf(program, layout, PrimitiveTopology::TriangleList, Quads(s), t, m);
  };
  // Each sprite a draw of its own, as a batch broken by each texture change would give.
  const auto apart = [&](const std::vector<Sprite>& s, const Transforms& t) {
    std::vector<Drawn> frame;
    for (const Sprite& one : s) frame.push_back(list({one}, t));
    return frame;
  };
  // As a list the four points make two lines, as a strip three. The bend shifts the third point,
  // from x 58.5 to 49.5 at -9, which changes one line of the list and two of the strip.
  const auto colourLines = [](PrimitiveTopology topology, float bend) {
    const std::vector<ColourVertex> v = {{3.5f, 40.5f, 0, 0xFF00FFFFu}, {30.5f, 3.5f, 0, 0xFF0000FFu},
                                         {58.5f + bend, 44.5f, 0, 0xFFFF0000u}, {12.25f, 20.75f, 0, 0xFFFFFFFFu}};
    return DrawOf(Through::Colour, Layout::Colour, topology, v);
  };
  const auto strip = [](float lift) {
    std::vector<TexturedVertex> v;
    // Even vertices form the top edge at y 14, odd ones the bottom at y 30, in columns at x 6, 13,
    // 20 and 27. The lift moves vertex 6 alone, to y 9 for a lift of 5, which changes the last two
    // of the six triangles.
    for (int i = 0; i < 8; ++i)
      v.push_back({float(i % 2), float(i) / 8, 0xFFFFFFFFu, 6.0f + 7 * float(i / 2), i % 2 ? 30.0f : 14.0f - lift * (i == 6), 0});
    return DrawOf(Through::Textured, Layout::Textured, PrimitiveTopology::TriangleStrip, v);
  };
  // This view also sends the first sprite off the target: its lowest corner, (14, 12), lands at a
  // y of about -2.2. Draws that lie wholly outside are compared too.
  const Transforms turned = Flat(View(0.3f, 1.5f, 2, -1));
  const struct Case {
    const char* name;
    std::vector<Drawn> kept, next;
    size_t captured;  // wanted draws of both frames the capture gives (a game's vertex stage)
  } cases[] = {
      {"sprites through a view turned and scaled, one of them moving", apart(sprites, turned),
       apart(moved(sprites, 1, 3), turned), 0},
      {"a batch of sprites, one of them turning", {list(sprites, turned)}, {list(moved(sprites, 2, 0, 0.4f), turned)}, 0},
      {"a view that moves and turns", apart(sprites, turned), apart(sprites, Flat(View(0.35f, 1.4f, 3, 0))), 0},
      {"lines and a line strip in colour, one bending",
       {colourLines(PrimitiveTopology::LineList, 0), colourLines(PrimitiveTopology::LineStrip, 0)},
       {colourLines(PrimitiveTopology::LineList, -9), colourLines(PrimitiveTopology::LineStrip, -9)}, 0},
      {"a triangle strip, a corner lifted", {strip(0)}, {strip(5)}, 0},
      {"sprites deep in a perspective, fogged, the fog moving",
       {list(moved(sprites, 0, 0), Perspective(), {0, 1, 0.2f, 2.5f})},
       {list([&] { auto s = sprites; for (size_t i = 0; i < s.size(); ++i) s[i].z = 0.3f * float(i); return s; }(),
             Perspective(), {0, 1, 0.1f, 2.5f})}, 0},
      {"a game's vertex stage beside the engine's, both moving",
       {list(sprites), list({sprites[1]}, Flat(Matrix{}), {}, Layout::Textured, Through::Game)},
       {list(moved(sprites, 0, 2)), list(moved({sprites[1]}, 0, -3), Flat(Matrix{}), {}, Layout::Textured, Through::Game)},
       2},
      {"a layout that gives no colour", {list(sprites, turned, {}, Layout::TexturedWithoutColour)},
       {list(moved(sprites, 1, -4), turned, {}, Layout::TexturedWithoutColour)}, 0},
  };
  for (const bool emulatesClip : {false, true}) {
    SCOPED_TRACE(emulatesClip ? "y and depth flipped by the programs" : "clip control");
    ASSERT_NO_FATAL_FAILURE(Make(emulatesClip));
    // Frames of the engine's draws alone: each look finds their outputs without running a capture.
    DrawChangedFramesInPart(true);
    // The counters are read first and compared as differences, so earlier counts do not matter.
    const int64_t looks = LookCaptureCount(context), inPart = RedrawnInPartFrameCount(context);
    for (int f = 0; f < 3; ++f) {
      BeginFrameRecord(context);
      // The middle sprite moves by one texel a frame. The first frame has no earlier one to be
      // compared with, so three frames give two looks and two redraws in part.
      DrawFrame(apart(moved(sprites, 1, float(f)), turned));
      EndFrameRecord(context);
      ReadBack(target);
    }
    EXPECT_EQ(RedrawnInPartFrameCount(context) - inPart, 2);
    EXPECT_EQ(LookCaptureCount(context) - looks, 2);
    // Has to be checked before the cases, which ask for captures outright.
    EXPECT_EQ(context->core->captureBuffer, 0u);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // The kept frame runs (read back), the next one is recorded and looked at both ways.
      BeginFrameRecord(context);
      DrawFrame(c.kept);
      EndFrameRecord(context);
      ReadBack(target);
      BeginFrameRecord(context);
      DrawFrame(c.next);
      FrameRecorder* r = context->recorder;
      ASSERT_TRUE(r && r->recording);
      // While the recorder is switched from recording to replaying, the look can use the same
      // context without adding its own calls to the frame it is reading. Both flags are put back
      // below, before EndFrameRecord.
      r->recording = false;
      r->replaying = true;
      std::vector<Call> old, now;
      std::vector<look::TextureUse> oldTextures, textures;
      bool unsettled = false;
      ASSERT_TRUE(look::ReadRecord(context, r->kept, &old, &oldTextures, &unsettled));
      ASSERT_TRUE(look::ReadRecord(context, r->current, &now, &textures, &unsettled));
      damage::Match(old, now);
      for (std::vector<Call>* calls : {&old, &now}) {
        // Overrides the choice left by Match: each draw with outputs is wanted, changed or not, so
        // that unchanged draws are compared as well.
        for (Call& call : *calls) call.wanted = call.kind == Call::Kind::Draw && call.captured > 0;
      }
      // CaptureBounds writes its results into the calls, so each way gets its own copies, taken
      // after the wanted marks are set.
      std::vector<Call> capturedOld = old, capturedNow = now, computedOld = old, computedNow = now;
      std::vector<float> captured, computed;
      ASSERT_TRUE(damage::CaptureBounds(context, r->kept, capturedOld, r->current, capturedNow, nullptr, &captured,
                                        damage::OutputsBy::CaptureAlone));
      ASSERT_TRUE(damage::CaptureBounds(context, r->kept, computedOld, r->current, computedNow, nullptr, &computed,
                                        damage::OutputsBy::ProcessorWherePossible));
      size_t capturedCalls = 0;
      const bool clipControl = context->core->clipControl;
      for (int side = 0; side < 2; ++side) {
        const std::vector<Call>& a = side ? capturedNow : capturedOld;
        const std::vector<Call>& b = side ? computedNow : computedOld;
        for (size_t i = 0; i < a.size(); ++i) {
          SCOPED_TRACE(testing::Message() << (side ? "next" : "kept") << " call " << i);
          if (!a[i].wanted) continue;
          EXPECT_FALSE(a[i].onProcessor);
          // Adds one for a draw the processor did not take, over both frames; the game's vertex
          // stage case comes to 1 + 1 = 2.
          capturedCalls += !b[i].onProcessor;
          const uint32_t floats = a[i].captured * a[i].floats;
          // The sizes must agree before the loop indexes both arrays. The start offsets are taken
          // from each side's own call and need not be equal.
          ASSERT_EQ(b[i].captured * b[i].floats, floats);
          for (uint32_t k = 0; k < floats; ++k) {
            const float x = captured[a[i].start + k], y = computed[b[i].start + k];
            // The tolerance is 1e-5 for values up to 1 and grows with larger ones, to 4e-4 at 40,
            // since the two processors may round differently.
            EXPECT_NEAR(x, y, 1e-5f * std::max(1.0f, std::fabs(x))) << "float " << k;
          }
          EXPECT_TRUE(SameRect(a[i].bounds, b[i].bounds));
          EXPECT_EQ(a[i].substituted, b[i].substituted);
          ASSERT_EQ(a[i].parts.count, b[i].parts.count);
          for (uint32_t k = 0; k < a[i].parts.count; ++k) EXPECT_TRUE(SameRect(a[i].parts.rects[k], b[i].parts.rects[k]));
          // Draws without texture coordinates, such as the colour lines, have no texture areas to
          // compare.
          if (!a[i].texCoord) continue;
          // Cuts across the 4-texel cells of the atlas: it takes a part of cell 1 (x from 4 to 8)
          // and of cell 2 (x from 8 to 12) and misses cell 3, so some sprites show it and others
          // do not.
          const Rect area{5, 3, 9, 8};
          EXPECT_TRUE(SameRect(damage::ShownArea(a[i], &captured[a[i].start], area, atlas, clipControl),
                               damage::ShownArea(b[i], &computed[b[i].start], area, atlas, clipControl)));
          EXPECT_TRUE(SameRect(damage::SampledArea(a[i], &captured[a[i].start], atlas, clipControl),
                               damage::SampledArea(b[i], &computed[b[i].start], atlas, clipControl)));
        }
      }
      EXPECT_EQ(capturedCalls, c.captured);
      // The recorder goes back to recording so that the frame ends as a normal one and the
      // read-back runs it, leaving the next case a finished frame to start from.
      r->replaying = false;
      r->recording = true;
      EndFrameRecord(context);
      ReadBack(target);
    }
    Drop();
  }
}

}  // namespace
