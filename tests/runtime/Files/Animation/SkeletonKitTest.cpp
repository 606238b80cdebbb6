// The skeleton kit over small hand-written skeletons: world positions per inherit mode, curves,
// a mix between two animations, event keys, weighted meshes, bounds and clipping, and bad texts
// failing with an error that names the key.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/Files/Animation/SkeletonKit.h"
#include "runtime/Files/Animation/SkeletonTextScramble.h"

namespace {

// Skeletons are read from short JSON texts, posed or animated, and compared with numbers worked
// out by hand. Loaded builds the chain from atlas to reader to data to skeleton, and world values
// are valid only after spSkeleton_updateWorldTransform has run. The direction of the y axis is one
// setting shared by all skeletons, so the tests on world geometry set it and the one that turns it
// over puts it back. A text that is refused leaves null data and a message in the reader, which
// the test of bad texts relies on.
const char* const kAtlas =
    "page.png\nsize: 16,8\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n"
    "red\n  rotate: false\n  xy: 0, 0\n  size: 8, 8\n  orig: 8, 8\n  offset: 0, 0\n  index: -1\n";

// Owns all four objects, so a copy would dispose them twice. A refused text leaves both data and
// skeleton null while the reader's error stays readable, which is why tests check data before they
// touch the skeleton.
struct Loaded {
  spAtlas* atlas = nullptr;
  spSkeletonJson* json = nullptr;
  spSkeletonData* data = nullptr;
  spSkeleton* skeleton = nullptr;
  explicit Loaded(const std::string& text) {
    atlas = spAtlas_create(kAtlas, int(std::strlen(kAtlas)), "", nullptr);
    json = spSkeletonJson_create(atlas);
    data = spSkeletonJson_readSkeletonData(json, text.c_str(), int(text.size()));
    if (data) skeleton = spSkeleton_create(data);
  }
  // Goes against the order of creation, because each object is built on those before it. After a
  // refused text the first two pointers are null.
  ~Loaded() {
    spSkeleton_dispose(skeleton);
    spSkeletonData_dispose(data);
    spSkeletonJson_dispose(json);
    spAtlas_dispose(atlas);
  }
  // The name must exist: the result is dereferenced without a check.
  const spBone& Bone(const char* name) { return *spSkeleton_findBone(skeleton, name); }
};

// A two-bone arm: the root turned 90 degrees and scaled 2 in x; the forearm 10 along it.
std::string Arm(const char* mode) {
  // Only the forearm's mode varies. Its offset of 10 is doubled by the root's x scale and turned
  // upwards by the root's 90 degrees, so it stands at (0, 20) in each mode.
  return std::string(R"({"bones": [{"name": "root", "rotation": 90, "scaleX": 2},
    {"name": "fore", "parent": "root", "x": 10, "rotation": 0, "transform": ")") + mode + R"("}],
    "slots": [], "animations": {}})";
}

TEST(SkeletonKitTest, WorldPositionsFollowEachInheritMode) {
  spBone_setYDown(0);
  struct Case {
    const char* mode;
    // The position is the same in each row; the rotation and the x scale are what tell the modes
    // apart.
    float worldX, worldY, rotationX, scaleX;
  } cases[] = {
      {"normal", 0, 20, 90, 2},                   // turned and scaled with the root
      {"onlyTranslation", 0, 20, 0, 1},           // only the position
      {"noRotationOrReflection", 0, 20, 0, 1},    // unturned: the parent's x scale lies on the y axis
      {"noScale", 0, 20, 90, 1},                  // rotation kept, scale not
      {"noScaleOrReflection", 0, 20, 90, 1},
  };
  for (const Case& c : cases) {
    Loaded l(Arm(c.mode));
    ASSERT_NE(l.data, nullptr) << c.mode << ": " << l.json->error;
    spSkeleton_updateWorldTransform(l.skeleton);
    const spBone& fore = l.Bone("fore");
    EXPECT_NEAR(fore.worldX, c.worldX, 1e-4) << c.mode;
    EXPECT_NEAR(fore.worldY, c.worldY, 1e-4) << c.mode;
    EXPECT_NEAR(spBone_getWorldRotationX(&fore), c.rotationX, 1e-3) << c.mode;
    EXPECT_NEAR(spBone_getWorldScaleX(&fore), c.scaleX, 1e-4) << c.mode;
  }
}

TEST(SkeletonKitTest, YDownMirrorsTheVerticalAxis) {
  Loaded l(Arm("normal"));
  spBone_setYDown(1);
  // The axis setting acts when the transform is computed, not when the text is read, so the
  // skeleton loaded before the switch is mirrored too: 20 becomes -20.
  spSkeleton_updateWorldTransform(l.skeleton);
  EXPECT_NEAR(l.Bone("fore").worldY, -20, 1e-4);
  // The setting outlives the test, so it is put back. The check above does not end the test when
  // it fails, so this line is still reached.
  spBone_setYDown(0);
}

// "bezier" and "bezierOld" hold the same curve written in two forms. "far" stays at 100
// throughout, so the weight of a mix can be read from x. The event key gives no values of its own
// and so takes 3 and "s" from the event's definition.
const char* const kMoves = R"({"bones": [{"name": "root"}], "slots": [],
  "events": {"hit": {"int": 3, "string": "s"}},
  "animations": {
    "linear": {"bones": {"root": {"translate": [{"time": 0, "x": 0}, {"time": 1, "x": 10}]}},
               "events": [{"time": 0.5, "name": "hit"}]},
    "stepped": {"bones": {"root": {"translate": [{"time": 0, "x": 0, "curve": "stepped"}, {"time": 1, "x": 10}]}}},
    "bezier": {"bones": {"root": {"translate": [{"time": 0, "x": 0, "curve": [0.5, 0, 1, 0.5]}, {"time": 1, "x": 10}]}}},
    "bezierOld": {"bones": {"root": {"translate": [{"time": 0, "x": 0, "curve": 0.5, "c2": 0, "c3": 1, "c4": 0.5}, {"time": 1, "x": 10}]}}},
    "far": {"bones": {"root": {"translate": [{"time": 0, "x": 100}, {"time": 1, "x": 100}]}}}}})";

TEST(SkeletonKitTest, CurvesShapeTheValueBetweenKeys) {
  Loaded l(kMoves);
  ASSERT_NE(l.data, nullptr) << l.json->error;
  // Starts from the setup pose each time, so that one sample does not build on the last. It
  // returns the bone's local x, for which no world transform is needed.
  auto at = [&](const char* name, float t) {
    spSkeleton_setBonesToSetupPose(l.skeleton);
    spAnimation_apply(spSkeletonData_findAnimation(l.data, name), l.skeleton, -1, t, false, nullptr, 1);
    return l.skeleton->bones[0].x;
  };
  EXPECT_NEAR(at("linear", 0.25f), 2.5f, 1e-4);
  // A stepped key holds its value until the next key's time: still 0 at 0.9, and 10 only at 1.
  EXPECT_NEAR(at("stepped", 0.9f), 0, 1e-6);
  EXPECT_NEAR(at("stepped", 1), 10, 1e-6);
  // This bezier is slow to start: well under the linear value at a quarter, exact at the ends.
  EXPECT_LT(at("bezier", 0.25f), 1.0f);
  EXPECT_NEAR(at("bezier", 1), 10, 1e-4);
  EXPECT_NEAR(at("bezier", 0.4f), at("bezierOld", 0.4f), 1e-5) << "both curve forms read alike";
}

std::vector<std::string> g_Fired;
void Listen(spAnimationState*, spEventType type, spTrackEntry*, const spEvent* e) {
  // Other notices from the state are passed over. The event "hit" with its number 3 and text "s"
  // is kept as "hit:3s".
  if (type == SP_ANIMATION_EVENT) g_Fired.push_back(e->data->name + ":" + std::to_string(e->intValue) + e->stringValue);
}

TEST(SkeletonKitTest, EventKeysFireOncePerPassAndMixesBlendOverTheirDuration) {
  Loaded l(kMoves);
  spAnimationStateData* mixes = spAnimationStateData_create(l.data);
  // Has to come before the animations are set, as the change from "linear" to "far" below takes
  // its duration from this table.
  ASSERT_TRUE(spAnimationStateData_setMixByName(mixes, "linear", "far", 0.25f));
  spAnimationState* state = spAnimationState_create(mixes);
  state->listener = Listen;
  g_Fired.clear();
  spAnimationState_setAnimation(state, 0, spSkeletonData_findAnimation(l.data, "linear"), true);
  // The event at 0.5 s is passed at 0.5 and again at 1.5. No apply runs in this loop, so the
  // updates alone deliver event keys.
  for (int i = 0; i < 20; ++i) spAnimationState_update(state, 0.1f);  // two passes of one second
  EXPECT_EQ(g_Fired, (std::vector<std::string>{"hit:3s", "hit:3s"}));
  // Half-way through the 0.25 s mix from "linear" (at 0: x 0) to "far" (x 100).
  spAnimationState_setAnimation(state, 0, spSkeletonData_findAnimation(l.data, "linear"), false);
  // Nothing has advanced since "linear" was set again, so the mix begins with that animation at
  // time 0.
  spAnimationState_setAnimation(state, 0, spSkeletonData_findAnimation(l.data, "far"), false);
  EXPECT_FLOAT_EQ(spAnimationState_getCurrent(state, 0)->mixDuration, 0.25f);
  spAnimationState_update(state, 0.125f);
  spSkeleton_setBonesToSetupPose(l.skeleton);
  spAnimationState_apply(state, l.skeleton);
  // The old animation keeps running while it fades: after 0.125 s it has reached 1.25. The weight
  // is 0.125 / 0.25 = 0.5, which gives 1.25 + 98.75 * 0.5 = 50.625.
  EXPECT_NEAR(l.skeleton->bones[0].x, 0.125f * 10 + (100 - 0.125f * 10) * 0.5f, 1e-3);
  // The mix has now had 0.325 s of its 0.25, so only "far" counts and the entry it came from is
  // dropped.
  spAnimationState_update(state, 0.2f);  // the mix is over
  spAnimationState_apply(state, l.skeleton);
  EXPECT_NEAR(l.skeleton->bones[0].x, 100, 1e-4);
  EXPECT_EQ(spAnimationState_getCurrent(state, 0)->mixingFrom, nullptr);
  // The state goes before the mix table it was created on, and both go before Loaded disposes the
  // skeleton data.
  spAnimationState_dispose(state);
  spAnimationStateData_dispose(mixes);
}

// Each mesh vertex lists a bone count and then, for each bone, its index, x, y and weight. The
// last one reads 2, then 0, 4, 4, 0.5, then 1, 4, 4, 0.5.
const char* const kShapes = R"({"bones": [{"name": "root"}, {"name": "b", "parent": "root", "x": 10}],
  "slots": [{"name": "mesh", "bone": "root", "attachment": "m"}, {"name": "box", "bone": "root", "attachment": "box"},
            {"name": "clip", "bone": "root", "attachment": "clip"}, {"name": "quad", "bone": "root", "attachment": "red"}],
  "skins": {"default": {
    "mesh": {"m": {"type": "mesh", "path": "red", "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2],
                   "vertices": [1, 0, 0, 0, 1, 1, 1, 1, 0, 1, 2, 0, 4, 4, 0.5, 1, 4, 4, 0.5]}},
    "box": {"box": {"type": "boundingbox", "vertexCount": 3, "vertices": [0, 0, 10, 0, 0, 10]}},
    "clip": {"clip": {"type": "clipping", "end": "quad", "vertexCount": 4, "vertices": [0, 0, 4, 0, 4, 4, 0, 4]}},
    "quad": {"red": {"width": 8, "height": 8}}}},
  "animations": {}})";

TEST(SkeletonKitTest, WeightedMeshesBoundsAndClippingGiveWorldGeometry) {
  spBone_setYDown(0);
  Loaded l(kShapes);
  ASSERT_NE(l.data, nullptr) << l.json->error;
  spSkeleton_updateWorldTransform(l.skeleton);
  // Vertex 2 is half on the root (4, 4) and half on bone b (at x 10: 14, 4): (9, 4).
  float mesh[6];
  spVertexAttachment_computeWorldVertices(l.skeleton->slots[0].attachment, l.skeleton, &l.skeleton->slots[0], mesh);
  EXPECT_NEAR(mesh[0], 0, 1e-5);
  // Vertex 1 is at (1, 0) on bone b alone, which stands at x 10, so it lands at 11.
  EXPECT_NEAR(mesh[2], 11, 1e-5);
  EXPECT_NEAR(mesh[4], 9, 1e-5);
  EXPECT_NEAR(mesh[5], 4, 1e-5);

  spSkeletonBounds* bounds = spSkeletonBounds_create();
  spSkeletonBounds_update(bounds, l.skeleton, 1);
  // Of the four slots only the bounding box gives a polygon; the clipping shape does not count as
  // one.
  ASSERT_EQ(bounds->polygons.size(), 1u);
  EXPECT_EQ(bounds->maxX, 10);
  EXPECT_NE(spSkeletonBounds_containsPoint(bounds, 2, 2), nullptr);
  // The triangle holds points whose x and y add up to at most 10. (8, 8) is within its enclosing
  // box but adds up to 16, so a test of the box alone would wrongly accept it.
  EXPECT_EQ(spSkeletonBounds_containsPoint(bounds, 8, 8), nullptr);
  // At height 5 the segment runs through the triangle from x 0 to x 5, although both its ends lie
  // outside.
  EXPECT_NE(spSkeletonBounds_intersectsSegment(bounds, -5, 5, 20, 5), nullptr);
  EXPECT_EQ(spSkeletonBounds_intersectsSegment(bounds, 20, 20, 30, 30), nullptr);
  spSkeletonBounds_dispose(bounds);

  // The 8 x 8 quad centred on the origin, clipped to the 4 x 4 square at the origin: one quarter.
  spSkeletonClipping* clipper = spSkeletonClipping_create();
  spSkeletonClipping_clipStart(clipper, l.skeleton, &l.skeleton->slots[2], l.skeleton->slots[2].attachment);
  float quad[8];
  const spAttachment* red = l.skeleton->slots[3].attachment;
  spRegionAttachment_computeWorldVertices(red, &l.skeleton->bones[0], quad);
  // Two triangles that share the diagonal between corners 0 and 2. The call below is given the
  // number of triangles, 2, not the number of indices, 6.
  const uint16_t triangles[6] = {0, 1, 2, 2, 3, 0};
  spSkeletonClipping_clipTriangles(clipper, quad, triangles, 2, red->uvs8);
  float area = 0, minX = 99, maxX = -99;
  const std::vector<float>& v = clipper->clippedVertices;
  for (size_t t = 0; t < clipper->clippedTriangles.size(); t += 3) {
    // Vertices are stored as x, y pairs, so vertex i begins at position 2 * i.
    const size_t a = clipper->clippedTriangles[t] * 2u, b = clipper->clippedTriangles[t + 1] * 2u,
                 c = clipper->clippedTriangles[t + 2] * 2u;
    // Half the cross product of two edges is a triangle's area; the absolute value keeps the order
    // of the corners from mattering.
    area += std::fabs((v[b] - v[a]) * (v[c + 1] - v[a + 1]) - (v[c] - v[a]) * (v[b + 1] - v[a + 1])) / 2;
  }
  for (size_t i = 0; i < v.size(); i += 2) minX = std::min(minX, v[i]), maxX = std::max(maxX, v[i]);
  // The quad covers -4 to 4 on both axes, so 4 x 4 = 16 of its 64 remain, however the clipper
  // divides them into triangles.
  EXPECT_NEAR(area, 16, 1e-3);
  // The area alone would also fit a piece of the same size in the wrong place, so the x range is
  // checked too.
  EXPECT_NEAR(minX, 0, 1e-5);
  EXPECT_NEAR(maxX, 4, 1e-5);
  // The slot passed is "quad", which the clipping attachment names as its end.
  spSkeletonClipping_clipEnd(clipper, &l.skeleton->slots[3]);
  EXPECT_FALSE(spSkeletonClipping_isClipping(clipper)) << "the end slot ends the clipping";
  spSkeletonClipping_dispose(clipper);
}

TEST(SkeletonKitTest, BadTextsFailWithAnErrorNamingTheKey) {
  // The second member is a fragment that the error must contain, not the whole message. Among the
  // cases, triangle index 7 goes past three vertices and bone index 9 past a single bone.
  struct Case {
    const char* json;
    const char* names;
  } cases[] = {
      {R"({"bones": [{"name": "a"}, {"name": "b", "parent": "zz"}]})", "parent"},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "nope"}]})", "bone"},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
          "skins": {"default": {"s": {"m": {"type": "mesh", "path": "red", "uvs": [0,0,1,0,1,1], "triangles": [0,1,7], "vertices": [0,0,1,0,1,1]}}}}})",
       "triangles"},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
          "skins": {"default": {"s": {"m": {"type": "mesh", "path": "red", "uvs": [0,0,1,0,1,1], "triangles": [0,1,2], "vertices": [1, 9, 0, 0, 1, 1,0,0,1, 1,0,0,1]}}}}})",
       "bone index"},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
          "skins": {"default": {"s": {"r": {"path": "missing"}}}}})", "region"},
      {R"({"bones": [{"name": "a"}], "animations": {"x": {"slots": {"none": {"attachment": []}}}}})", "slot"},
      {R"({"bones": [{"name": "a"}], "animations": {"x": {"events": [{"time": 0, "name": "nope"}]}}})", "event"},
      {"[1, 2", "JSON"},
      // Members of the wrong kind, and numbers no int holds.
      {R"({"bones": [{"name": "a"}], "animations": 7})", "\"animations\" is not an object"},
      {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": 5}}}})", "bone \"a\" is not an object"},
      {R"({"bones": [{"name": "a"}], "animations": {"x": {"slots": []}}})", "\"slots\" is not an object"},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
          "animations": {"x": {"drawOrder": [{"time": 0, "offsets": "s"}]}}})", "offsets"},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
          "animations": {"x": {"drawOrder": [{"offsets": [{"slot": "s", "offset": 3e9}]}]}}})", "offset"},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
          "skins": {"default": {"s": {"b": {"type": "boundingbox", "vertexCount": 3, "vertices": [1.8e19, 0, 0, 0, 0]}}}}})",
       "vertices"},
  };
  for (const Case& c : cases) {
    // A new reader for each text, so an error left by one case cannot satisfy the next.
    Loaded l(c.json);
    EXPECT_EQ(l.data, nullptr) << c.json;
    EXPECT_NE(l.json->error.find(c.names), std::string::npos) << l.json->error;
  }
  std::string error;
  const char* badAtlas = "page.png\nsize: 16,8\nr\n  xy: a, 0\n";
  // The error comes back through the last argument, as a refused atlas returns null and leaves no
  // object to hold it.
  EXPECT_EQ(spAtlas_create(badAtlas, int(std::strlen(badAtlas)), "", nullptr, &error), nullptr);
  EXPECT_NE(error.find("xy"), std::string::npos) << error;
}

TEST(SkeletonKitTest, ScramblingRoundTrips) {
  std::string text = "{\"bones\": []}";
  std::vector<uint8_t> bytes(text.begin(), text.end());
  // The bytes are changed in place and their number stays the same; true scrambles and false
  // undoes it.
  Skeleton_ScrambleText(bytes.data(), uint32_t(bytes.size()), true);
  // Without this check a function that changed nothing would pass the round trip.
  EXPECT_NE(std::string(bytes.begin(), bytes.end()), text);
  Skeleton_ScrambleText(bytes.data(), uint32_t(bytes.size()), false);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
}

}  // namespace
