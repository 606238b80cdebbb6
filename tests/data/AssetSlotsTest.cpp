// Every sprite, sound and font that the game's code names by number has its slot in data/: the
// named constants of game/ (kSpr..., kSnd... / kSound... / ...Sound, kFont...) and the numbers
// passed straight to the drawing, sound and font calls, each checked against its manifest, where
// a slot that no code used is left as {"index": n, "unused": true}; a sound must be packed too
// (a slot without its sound plays nothing and says so on every call).
#include <gtest/gtest.h>
#include <json-c/json.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestPaths.h"

namespace fs = std::filesystem;

namespace {

const std::string kRoot = test_paths::Source("");

// One number the code names, and where.
struct Use {
  int index;
  std::string where;  // file and the name or call that names it
};

// A pattern and the words it can start with: the pattern is tried only where one of them stands
// (a search of every file's whole text took half a minute under the sanitizers).
struct Pattern {
  std::regex regex;
  std::vector<std::string> starts;
};

struct Kind {
  const char* manifest;  // data/<manifest>.json, its list under the same key
  Pattern constant;      // constexpr ... <name> = <number>;
  Pattern literal;       // <call>, <number>
  const char* held = nullptr;  // a flag a held slot must carry as well
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<Use> UsesIn(const Kind& kind) {
  std::vector<Use> uses;
  for (const auto& entry : fs::recursive_directory_iterator(kRoot + "game")) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    const std::string text = ReadFile(entry.path());
    const std::string file = fs::relative(entry.path(), kRoot).string();
    for (const Pattern* pattern : {&kind.constant, &kind.literal}) {
      for (const std::string& start : pattern->starts) {
        for (size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1)) {
          std::smatch m;
          if (std::regex_search(text.cbegin() + at, text.cend(), m, pattern->regex, std::regex_constants::match_continuous)) {
            uses.push_back({std::stoi(m[2]), file + " " + m[1].str()});
          }
        }
      }
    }
  }
  return uses;
}

// The slots of the manifest that hold an asset: present, not marked unused, and carrying the
// flag when one is named.
std::set<int> HeldSlots(const char* manifest, const char* flag) {
  std::set<int> held;
  json_object* root = json_object_from_file((kRoot + "data/" + manifest + ".json").c_str());
  EXPECT_NE(root, nullptr) << manifest;
  json_object* list = nullptr;
  if (root == nullptr || !json_object_object_get_ex(root, manifest, &list)) return held;
  for (size_t i = 0; i < json_object_array_length(list); ++i) {
    json_object* slot = json_object_array_get_idx(list, i);
    json_object* unused = nullptr;
    if (json_object_object_get_ex(slot, "unused", &unused) && json_object_get_boolean(unused)) continue;
    json_object* carried = nullptr;
    if (flag != nullptr && !(json_object_object_get_ex(slot, flag, &carried) && json_object_get_boolean(carried))) {
      continue;
    }
    held.insert(int(i));
  }
  json_object_put(root);
  return held;
}

constexpr const char* kConstant = R"(constexpr\s+int32_t\s+()";
constexpr const char* kValue = R"()\s*=\s*(\d+)\s*;)";

TEST(AssetSlots, EverySpriteSoundAndFontTheCodeNamesHasItsSlot) {
  const Kind kinds[] = {
      {"sprites", {std::regex(std::string(kConstant) + R"(kSpr[A-Z]\w*)" + kValue), {"constexpr"}},
       {std::regex(R"((DrawSprite\w*\(ksl|f_draw_sprite\w*|f_sprite_get_\w+)\s*,\s*(\d+)\b)"),
        {"DrawSprite", "f_draw_sprite", "f_sprite_get_"}}},
      {"sounds", {std::regex(std::string(kConstant) + R"(k(?:Snd|Sound)[A-Z]\w*|k\w+Sound)" + kValue), {"constexpr"}},
       {std::regex(R"(((?:sound_play|sound_stop|audio_play_sound|audio_stop_sound)\w*)\s*,\s*(\d+)\b)"),
        {"sound_play", "sound_stop", "audio_play_sound", "audio_stop_sound"}},
       "packed"},
      {"fonts", {std::regex(std::string(kConstant) + R"(kFont(?!IndexLimit)[A-Z]?\w*)" + kValue), {"constexpr"}},
       {std::regex(R"(((?:font_set|draw_set_font)\w*)\s*,\s*(\d+)\b)"), {"font_set", "draw_set_font"}}},
  };
  for (const Kind& kind : kinds) {
    const std::set<int> held = HeldSlots(kind.manifest, kind.held);
    const std::vector<Use> uses = UsesIn(kind);
    EXPECT_FALSE(uses.empty()) << "no " << kind.manifest << " found in the code: the patterns went stale";
    for (const Use& use : uses) {
      EXPECT_TRUE(held.count(use.index)) << kind.manifest << " slot " << use.index << " (" << use.where
                                         << ") is unused, missing or not packed in data/" << kind.manifest << ".json";
    }
  }
}

}  // namespace
