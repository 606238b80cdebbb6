// A whole run of kvrun in a child process with a sprite that takes its frames from a sequence:
// kvdpack packs the sprite's strip with its sequence (a frame track of four keys, looping, two
// frames per game frame, a message at frame 2). The instance's image index follows the frame
// track, each loop ends with Animation End, and the message reaches the object's broadcast
// event as a "sprite event" after the Step events.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Files/Variable/VariableSeams.h"
#include "tests/runtime/Files/Sound/SoundRunTestSupport.h"
#include "tools/kvdgen/KvdgenImage.h"
#include "tools/kvdpack/KvdData.h"

namespace {

int32_t g_Frame = -1;
std::string g_Seen;

std::string MapText(const char* key) {
  CDS_Map* map = DS_FindMap(Event_DataMap);
  if (map == nullptr) return "none";
  RValue k{};
  RValue_InitString(&k, key);
  CDS_MapEntry* entry = map->Find(&k);
  RValue_FreeIfRef(&k);
  return entry != nullptr ? RValue_AsStringOrEmpty(&entry->value) : "none";
}

std::string Report() { return g_Seen.empty() ? g_Seen : g_Seen.substr(0, g_Seen.size() - 1); }

}  // namespace

KV_OBJECT_EVENT(obj_spinner, Step, 0) {
  ++g_Frame;
  char text[64];
  std::snprintf(text, sizeof text, "f%d i%.1f ", g_Frame, double(static_cast<CInstance*>(ksl.self.Object())->image_index));
  g_Seen += text;
}

KV_OBJECT_EVENT(obj_spinner, Other, 7) { g_Seen += "end "; }

KV_OBJECT_EVENT(obj_spinner, Other, 76) { g_Seen += MapText("event_type") + ":" + MapText("message") + " "; }

namespace {

TEST(SpriteSequenceRunTest, AnInstanceOfASequenceSpriteFollowsItsFrameTrackAndHearsItsMessages) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const sound_run::fs::path dir = sound_run::FreshDir("kv_sprite_sequence_run");
  std::string error;
  kvdgen::SpriteSlot slot;
  slot.name = "spr_spin";
  slot.width = slot.height = 8;
  slot.frames = 4;
  ASSERT_TRUE(kvdgen::WritePng((dir / "spin.png").string(), kvdgen::DrawSpriteStrip(slot), &error)) << error;
  const std::string manifest = (dir / "game.json").string();
  const std::string text = R"({"options": {"layout": "new", "version": 2},
      "sprites": [{"name": "spr_spin", "strip": {"file": "spin.png", "count": 4},
        "sequence": {"name": "spr_spin", "loopmode": 1, "speed": 2, "speedType": 1, "length": 4,
          "tracks": [{"type": "SpriteFramesTrack", "name": "frames", "keyframes": [
            {"frame": 0, "length": 1, "channels": {"0": {"image": 0}}},
            {"frame": 1, "length": 1, "channels": {"0": {"image": 1}}},
            {"frame": 2, "length": 1, "channels": {"0": {"image": 2}}},
            {"frame": 3, "length": 1, "channels": {"0": {"image": 3}}}]}],
          "messages": [{"frame": 2, "channels": {"0": ["half"]}}]}}]})";
  ASSERT_TRUE(kvd::WriteFile(manifest, std::vector<uint8_t>(text.begin(), text.end())));
  kvd::DataFile packed;
  ASSERT_TRUE(kvd::LoadManifest(manifest, &packed, &error)) << error;
  const std::string data = sound_run::WriteProbeGame(dir, "obj_spinner",
                                                     {{EVENT_STEP, 0, "ksl_Object_obj_spinner_Step_0"},
                                                      {EVENT_OTHER, 7, "ksl_Object_obj_spinner_Other_7"},
                                                      {EVENT_OTHER, 76, "ksl_Object_obj_spinner_Other_76"}},
                                                     [&](kvd::DataFile& d) {
                                                       d.header.layoutGeneration = 2;
                                                       d.options = packed.options;
                                                       d.sprites = packed.sprites;
                                                       d.textures = packed.textures;
                                                       (*d.objects)[0]->sprite = 0;
                                                     });
  const std::string log = (dir / "run.log").string();
  // 0 -> 2 -> 4 (wrapped to 0: the end passed, the message at 2 met) -> 2 -> 0 ...
  EXPECT_EXIT(sound_run::RunKvrun({"-game", data, "-testframes", "4", "-output", log, "-debugoutput", log}, Report),
              ::testing::ExitedWithCode(0),
              "f0 i2.0 end f1 i0.0 sprite event:half f2 i2.0 end f3 i0.0 sprite event:half leaks 0");
  if (!HasFailure()) sound_run::fs::remove_all(dir);
}

}  // namespace
