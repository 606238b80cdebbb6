// The manifest's objects: the same file as the library builds, and bad entries named.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/tools/kvdpack/KvdManifestTestSupport.h"
#include "tools/kvdpack/KvdData.h"

namespace {

// Describes the same objects twice, as manifest text and as kvd::Object values filled in by hand,
// and expects Build to give identical bytes for both. Since both sides go through Build, a
// difference points at how the manifest was read. Bad entries are checked apart, by their error
// text.
TEST(KvdObjects, ManifestObjectsBuildTheSameFileAsTheLibrary) {
  kvd::DataFile fromManifest;
  std::string error;
  ASSERT_TRUE(kvd_test::LoadManifestText(R"({"objects": [
      {"name": "obj_base", "sprite": 4, "solid": true, "depth": -10, "mask": 2,
       "physics": {"uses": true, "density": 1.5, "friction": 0.25, "awake": false,
                   "vertices": [[0, 0], [16, 8.5]]},
       "events": [{"type": 3, "number": 0, "code": 5}, {"type": 4, "number": 1}]},
      null,
      {"name": "obj_kid", "parent": 0, "visible": false, "managed": true, "persistent": true}]})",
                                         &fromManifest, &error))
      << error;

  kvd::Object base;
  base.name = "obj_base";
  base.sprite = 4;
  base.solid = true;
  base.depth = -10;
  base.mask = 2;
  base.usesPhysics = true;
  base.density = 1.5f;
  base.friction = 0.25f;
  base.awake = false;
  base.vertices = {{0.0f, 0.0f}, {16.0f, 8.5f}};
  // An event is type, number and code. The second one has no code in the manifest, which must read
  // as an empty optional rather than as code 0.
  base.events = {{3, 0, 5}, {4, 1, std::nullopt}};
  kvd::Object kid;
  kid.name = "obj_kid";
  kid.parent = 0;
  kid.visible = false;
  kid.managed = true;
  kid.persistent = true;
  kvd::DataFile d;
  // The null entry keeps its slot, so obj_kid stays at index 2. Keys left out of the manifest must
  // end up with the defaults of kvd::Object, or the bytes would differ.
  d.objects = std::vector<std::optional<kvd::Object>>{base, std::nullopt, kid};
  EXPECT_EQ(kvd::Build(fromManifest), kvd::Build(d));
}

TEST(KvdObjects, BadObjectEntriesNameWhereTheyAre) {
  // Misspelled keys are refused instead of being skipped, so a typing error cannot quietly leave a
  // field at its default.
  kvd_test::ExpectManifestErrors({
      {R"({"objects": {}})", "objects: expected an array"},
      {R"({"objects": [{"nmae": "x"}]})", "objects[0]: unknown key \"nmae\""},
      {R"({"objects": [{"depth": "deep"}]})", "objects[0].depth: expected an integer"},
      {R"({"objects": [{"events": [{"number": 0}]}]})", "objects[0].events[0]: an event needs a type"},
      {R"({"objects": [{"physics": {"vertices": [[1]]}}]})", "objects[0].physics.vertices[0]: expected [x, y]"},
  });
}

}  // namespace
