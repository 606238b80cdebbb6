// Skeletons off-screen: per frame, the pose update (animation state, world transform, bounds) and
// the draw of 200 instances of a 30-bone, 20-slot skeleton whose regions share one page; a frame
// is the batch reset, the updates and draws, the flush and the wait for the frame to finish.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/OffscreenDevice.h"
#include "runtime/Files/Animation/SkeletonAnimation_Class.h"
#include "runtime/Files/Animation/SkeletonKit.h"
#include "runtime/Files/Animation/SkeletonPages.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"

namespace {

// Slot i hangs on bone i + 5, so the 20 slots use b5 to b24; kSlots may be at most kBones - 5, or
// a slot would name a bone that does not exist.
constexpr int kBones = 30, kSlots = 20;

// A chain of bones, each turning through a looping "wave"; every second bone holds a region.
std::string SkeletonText() {
  // The root has no parent, so it is written here and the loop starts at 1. The bone and slot
  // arrays stay open until the return closes them.
  std::string bones = R"([{"name": "b0"})", slots = "[", skin, timelines;
  for (int i = 1; i < kBones; ++i) {
    bones += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string(i - 1) + R"(", "x": 6, "rotation": 3})";
  }
  for (int i = 0; i < kSlots; ++i) {
    const std::string n = std::to_string(i);
    slots += std::string(i ? ", " : "") + R"({"name": "s)" + n + R"(", "bone": "b)" + std::to_string(i + 5) + R"(", "attachment": "r"})";
    skin += std::string(i ? ", " : "") + R"("s)" + n + R"(": {"r": {"width": 8, "height": 8}})";
  }
  for (int i = 0; i < kBones; ++i) {
    // The first and last keys hold the same angle, so the loop has no jump. The curve belongs to
    // the middle key: the way back from 10 to 0 is eased, the way up is linear.
    timelines += std::string(i ? ", " : "") + R"("b)" + std::to_string(i) +
                 R"(": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 10, "curve": [0.25, 0, 0.75, 1]}, {"time": 1, "angle": 0}]})";
  }
  return R"({"bones": )" + bones + R"(], "slots": )" + slots + R"(], "skins": {"default": {)" + skin +
         R"(}}, "animations": {"wave": {"bones": {)" + timelines + "}}}}";
}

void BM_PoseAndDrawSkeletons(benchmark::State& state) {
  const int count = int(state.range(0));
  if (!bench_device::Start(state)) return;
  TextureTable_InstallHooks();
  std::vector<uint32_t> pixels(16 * 16, 0xFF00FFFFu);
  const int32_t texture = Texture_CreateFromImage(16, 16, pixels.data(), pixels.size() * 4);
  // The page size matches the 16 x 16 texture, and the region's name must stay the "r" that the
  // skeleton text's attachments use, since the loader finds regions by name.
  const char* atlas = "page.png\nsize: 16,16\nr\n  xy: 0, 0\n  size: 8, 8\n";
  CSkeletonSprite sprite;
  sprite.atlas = spAtlas_create(atlas, int(std::strlen(atlas)), "", nullptr);
  SkeletonPageTexture record{nullptr, texture, 1};
  // The atlas only borrows this record, which lives on the stack.
  sprite.atlas->pages[0].rendererObject = &record;
  sprite.json = spSkeletonJson_create(sprite.atlas);
  const std::string text = SkeletonText();
  sprite.data = spSkeletonJson_readSkeletonData(sprite.json, text.c_str(), int(text.size()));
  if (sprite.data == nullptr) {
    state.SkipWithError(sprite.json->error.c_str());
    bench_device::Stop();
    return;
  }
  auto instances = std::make_unique<CSkeletonInstance[]>(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) instances[size_t(i)].Init(&sprite);
  float frame = 0;
  for (auto _ : state) {
    VertexBuilder_FrameReset();
    frame += 1;
    for (int i = 0; i < count; ++i) {
      CSkeletonInstance& s = instances[size_t(i)];
      // Adding i gives each instance its own frame number, so they are not all in one pose.
      // Positions fill rows of 20: instance 45 is in column 5, row 2, at (170, 100).
      s.UpdatePose(frame + float(i), float(20 + (i % 20) * 30), float(20 + (i / 20) * 40), 1, 1, 0, nullptr, nullptr);
      Skeleton_DrawSlots(&sprite, s.skeleton, 0xFFFFFF, 1);
    }
    bench_device::FinishFrame();
  }
  state.SetItemsProcessed(state.iterations() * count);
  instances.reset();
  // The record is declared after the sprite and so destroyed before it; cleared here, the atlas
  // keeps no pointer to it.
  sprite.atlas->pages[0].rendererObject = nullptr;
  Texture_FreeAll();
  bench_device::Stop();
}
BENCHMARK(BM_PoseAndDrawSkeletons)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
