// The default data's figures and faces, painted as kvdgen paints them: two different characters
// never look nearly alike (their idle frames, their portraits), and a figure's animations are
// pictures of their own (an attack is no copy of the idle, a death no copy of the hurt).
#include <gtest/gtest.h>
#include <json-c/json.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/support/TestPaths.h"
#include "tools/kvdgen/KvdgenFamilies.h"
#include "tools/kvdgen/KvdgenImage.h"

namespace {

using kvdgen::Family;

struct Painted {
  kvdgen::SpriteSlot slot;
  kvdgen::Picture picture;
  kvdgen::Image strip;
};

std::string Text(json_object* e, const char* key) {
  json_object* v = nullptr;
  return json_object_object_get_ex(e, key, &v) && json_object_is_type(v, json_type_string) ? json_object_get_string(v) : "";
}

int32_t Number(json_object* e, const char* key, int32_t fallback) {
  json_object* v = nullptr;
  return json_object_object_get_ex(e, key, &v) && json_object_is_type(v, json_type_int) ? json_object_get_int(v) : fallback;
}

// Every slot of data/sprites.json drawn as a figure, a portrait or a conversation face.
std::vector<Painted> PaintFiguresAndFaces() {
  std::vector<Painted> out;
  json_object* root = json_object_from_file(test_paths::Source("data/sprites.json").c_str());
  if (root == nullptr) return out;
  json_object* list = nullptr;
  json_object_object_get_ex(root, "sprites", &list);
  for (size_t i = 0; list != nullptr && i < json_object_array_length(list); ++i) {
    json_object* e = json_object_array_get_idx(list, i);
    kvdgen::SpriteSlot slot;
    slot.index = Number(e, "index", 0);
    slot.name = Text(e, "name");
    slot.width = Number(e, "width", 64), slot.height = Number(e, "height", 64), slot.frames = Number(e, "frames", 1);
    slot.picture = Text(e, "picture"), slot.label = Text(e, "label");
    if (slot.name.empty() && slot.picture.empty()) continue;
    const kvdgen::Picture p = kvdgen::Classify(slot);
    if (p.gem || (p.family != Family::Figure && p.family != Family::Portrait && p.family != Family::Talk)) continue;
    out.push_back({slot, p, kvdgen::DrawSpriteStrip(slot)});
  }
  json_object_put(root);
  return out;
}

const std::vector<Painted>& All() {
  static const std::vector<Painted> all = PaintFiguresAndFaces();
  return all;
}

// The share of the pixels either frame covers in which the two differ.
double Differing(const kvdgen::Image& a, int32_t fa, const kvdgen::Image& b, int32_t fb, int32_t w, int32_t h) {
  int32_t covered = 0, differ = 0;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t* p = &a.rgba[(size_t(y) * size_t(a.width) + size_t(fa * w + x)) * 4];
      const uint8_t* q = &b.rgba[(size_t(y) * size_t(b.width) + size_t(fb * w + x)) * 4];
      if (p[3] == 0 && q[3] == 0) continue;
      ++covered;
      int32_t d = std::abs(int32_t(p[3] > 0) - int32_t(q[3] > 0)) * 255;
      for (int32_t k = 0; k < 3; ++k) d += std::abs(int32_t(p[k]) - int32_t(q[k]));
      differ += d > 24 ? 1 : 0;
    }
  }
  return covered == 0 ? 0.0 : double(differ) / double(covered);
}

// One frame of one picture of a character.
struct Shown {
  std::string who;
  const Painted* painted;
  int32_t frame;
};

// Each character's first idle frame, each portrait's and conversation face's first frame (a strip
// of several characters, a frame each), by size: pictures of one size are seen side by side.
std::map<std::pair<int32_t, int32_t>, std::vector<Shown>> Likenesses() {
  std::map<std::pair<int32_t, int32_t>, std::vector<Shown>> bySize;
  std::map<std::pair<int32_t, int32_t>, std::vector<std::string>> seen;
  for (const Painted& p : All()) {
    std::vector<Shown> shown;
    if (p.picture.family == Family::Figure) {
      if (p.picture.motion == "idle") shown.push_back({p.picture.subject, &p, 0});
    } else if (p.slot.label.find(' ') != std::string::npos || p.picture.subject == "keeper") {
      for (int32_t f = 0; f < p.slot.frames; ++f) shown.push_back({p.slot.label + " #" + std::to_string(f), &p, f});
    } else {
      shown.push_back({p.picture.subject, &p, 0});
    }
    const std::pair<int32_t, int32_t> size{p.slot.width, p.slot.height};
    for (const Shown& s : shown) {
      std::vector<std::string>& whos = seen[size];
      if (std::find(whos.begin(), whos.end(), s.who) != whos.end()) continue;
      whos.push_back(s.who);
      bySize[size].push_back(s);
    }
  }
  return bySize;
}

TEST(KvdgenFigures, TheGamesFiguresAndFacesAreThere) {
  std::map<Family, int32_t> families;
  for (const Painted& p : All()) ++families[p.picture.family];
  EXPECT_GT(families[Family::Figure], 0) << "data/sprites.json read";
  EXPECT_GT(families[Family::Portrait], 0);
  EXPECT_GT(families[Family::Talk], 0);
}

TEST(KvdgenFigures, TwoCharactersIdleFramesAndFacesDifferInAFifthOfTheirPixelsAtLeast) {
  for (const auto& [size, shown] : Likenesses()) {
    for (size_t i = 0; i < shown.size(); ++i) {
      for (size_t j = i + 1; j < shown.size(); ++j) {
        const double share = Differing(shown[i].painted->strip, shown[i].frame, shown[j].painted->strip, shown[j].frame, size.first, size.second);
        EXPECT_GE(share, 0.2) << shown[i].who << " (sprite " << shown[i].painted->slot.index << ") and " << shown[j].who << " (sprite "
                              << shown[j].painted->slot.index << ") at " << size.first << " x " << size.second;
      }
    }
  }
}

// One animation's frames all found among another's: a copy of it, not a pose of its own (a
// lead-in may end on the frame its loop starts from, as Greed's temptation does).
bool CopiesItsFramesFrom(const Painted& a, const Painted& b) {
  for (int32_t fa = 0; fa < a.slot.frames; ++fa) {
    bool found = false;
    for (int32_t fb = 0; fb < b.slot.frames && !found; ++fb) found = Differing(a.strip, fa, b.strip, fb, a.slot.width, a.slot.height) <= 0.02;
    if (!found) return false;
  }
  return true;
}

TEST(KvdgenFigures, NoAnimationOfAFigureIsTheSamePicturesAsAnother) {
  std::map<std::string, std::vector<const Painted*>> byWho;
  for (const Painted& p : All()) {
    if (p.picture.family == Family::Figure) byWho[p.picture.subject].push_back(&p);
  }
  for (const auto& [who, strips] : byWho) {
    for (size_t i = 0; i < strips.size(); ++i) {
      for (size_t j = 0; j < strips.size(); ++j) {
        const Painted& a = *strips[i];
        const Painted& b = *strips[j];
        if (i == j || a.picture.motion == b.picture.motion || a.slot.width != b.slot.width || a.slot.height != b.slot.height) continue;
        EXPECT_FALSE(CopiesItsFramesFrom(a, b)) << who << ": every frame of " << a.picture.motion << " (sprite " << a.slot.index
                                                << ") is a frame of " << b.picture.motion << " (sprite " << b.slot.index << ")";
      }
    }
  }
}

}  // namespace
