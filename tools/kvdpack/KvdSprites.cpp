#include "tools/kvdpack/KvdSprites.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "runtime/Files/Animation/SkeletonTextScramble.h"
#include "tools/kvdpack/KvdCompactImage.h"
#include "tools/kvdpack/KvdSequences.h"

namespace kvd {

namespace {

constexpr int kPageSize = 1024;
constexpr int kGap = 1;  // keeps filtered samples of neighbours apart

struct Box {
  int left, top, right, bottom;  // inclusive; left > right when empty
};

uint8_t Alpha(const Sprite& s, const SpriteFrame& f, int x, int y) {
  return f.rgba[(size_t(y) * size_t(s.width) + size_t(x)) * 4 + 3];
}

Box OpaqueBox(const Sprite& s, const SpriteFrame& f) {
  Box b{s.width - 1, s.height - 1, 0, 0};
  bool any = false;
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      if (Alpha(s, f, x, y) == 0) continue;
      any = true;
      b.left = std::min(b.left, x);
      b.top = std::min(b.top, y);
      b.right = std::max(b.right, x);
      b.bottom = std::max(b.bottom, y);
    }
  }
  return any ? b : Box{1, 0, 0, 0};
}

// Shelf packing onto square pages; a frame larger than a page gets a page of its own size. Each
// page is cut down to the part its frames use, so a group's last page is no larger than it needs.
struct Packer {
  std::vector<Texture>* pages;
  std::vector<std::vector<uint8_t>> pixels;  // of the pages opened here
  std::vector<std::pair<int, int>> sizes;
  size_t firstPage;
  std::vector<std::pair<int, int>> used{};  // per page: the width and height its frames reach
  int x = 0, y = 0, row = 0;

  // Places w x h pixels; answers the page position and the top-left corner.
  int Place(int w, int h, int* px, int* py) {
    const bool fits = !pixels.empty() && sizes.back().first >= w && sizes.back().second >= h;
    if (fits && x + w > sizes.back().first) {
      x = 0;
      y += row + kGap;
      row = 0;
    }
    if (!fits || y + h > sizes.back().second) {
      const int side = std::max(kPageSize, std::max(w, h));
      pixels.emplace_back(size_t(side) * size_t(side) * 4, 0);
      sizes.emplace_back(side, side);
      used.emplace_back(1, 1);
      x = y = row = 0;
    }
    *px = x;
    *py = y;
    used.back() = {std::max(used.back().first, x + w), std::max(used.back().second, y + h)};
    x += w + kGap;
    row = std::max(row, h);
    return int(firstPage + pixels.size() - 1);
  }

  void Finish() {
    for (size_t i = 0; i < pixels.size(); ++i) {
      const auto [side, ignored] = sizes[i];
      const auto [w, h] = used[i];
      std::vector<uint8_t>& p = pixels[i];
      for (int r = 1; r < h && w < side; ++r) {  // rows move up in place: row r's start never passes its source
        std::memmove(&p[size_t(r) * size_t(w) * 4], &p[size_t(r) * size_t(side) * 4], size_t(w) * 4);
      }
      Texture t;
      t.width = int16_t(w);
      t.height = int16_t(h);
      t.data = EncodeCompactImage(p.data(), w, h);
      pages->push_back(std::move(t));
    }
  }
};

// One sprite's frames placed by `packer`, their TPAG records appended to `rects`.
void PackFrames(Packer& packer, const Sprite& s, std::vector<PageRect>* rects, std::vector<int32_t>* out) {
  for (const SpriteFrame& f : s.frames) {
    Box b{0, 0, s.width - 1, s.height - 1};
    if (s.trim && !s.skeleton) {
      b = OpaqueBox(s, f);
      if (b.left > b.right) b = Box{0, 0, 0, 0};  // nothing opaque: one clear pixel
    }
    const int w = b.right - b.left + 1, h = b.bottom - b.top + 1;
    int px = 0, py = 0;
    const int page = packer.Place(w, h, &px, &py);
    std::vector<uint8_t>& dest = packer.pixels[size_t(page) - packer.firstPage];
    const int side = packer.sizes[size_t(page) - packer.firstPage].first;
    for (int row = 0; row < h; ++row) {
      std::memcpy(&dest[(size_t(py + row) * size_t(side) + size_t(px)) * 4],
                  &f.rgba[(size_t(b.top + row) * size_t(s.width) + size_t(b.left)) * 4], size_t(w) * 4);
    }
    PageRect r;
    r.sourceX = int16_t(px);
    r.sourceY = int16_t(py);
    r.sourceWidth = r.targetWidth = int16_t(w);
    r.sourceHeight = r.targetHeight = int16_t(h);
    r.targetX = int16_t(b.left);
    r.targetY = int16_t(b.top);
    r.boundingWidth = int16_t(s.width);
    r.boundingHeight = int16_t(s.height);
    r.page = int16_t(page);
    out->push_back(int32_t(rects->size()));
    rects->push_back(r);
  }
}

// The group table position a sprite's group name stands for (the first of that name), -1 for none.
std::vector<int> GroupPositions(const std::vector<std::optional<Sprite>>& sprites,
                                const std::vector<TextureGroup>* groups) {
  std::map<std::string, int> byName;
  for (size_t g = 0; groups && g < groups->size(); ++g) byName.emplace((*groups)[g].name, int(g));
  std::vector<int> positions(sprites.size(), -1);
  for (size_t i = 0; i < sprites.size(); ++i) {
    if (!sprites[i] || sprites[i]->textureGroup.empty()) continue;
    const auto it = byName.find(sprites[i]->textureGroup);
    if (it != byName.end()) positions[i] = it->second;
  }
  return positions;
}

}  // namespace

std::vector<std::vector<int32_t>> PackSpriteFrames(const std::vector<std::optional<Sprite>>& sprites,
                                                   std::vector<Texture>* pages, std::vector<PageRect>* rects,
                                                   std::vector<TextureGroup>* groups,
                                                   std::vector<int32_t> TextureGroup::*listed) {
  std::vector<std::vector<int32_t>> out(sprites.size());
  const std::vector<int> position = GroupPositions(sprites, groups);
  // The sprites of no group first, then each group's on pages of its own, in table order.
  // A group's sprites go on its pages tallest first (in slot order among equals): the shelves
  // fill evenly, and the small pictures come together on the same pages.
  std::vector<size_t> order;
  for (size_t i = 0; i < sprites.size(); ++i) {
    if (sprites[i]) order.push_back(i);
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return sprites[a]->height > sprites[b]->height; });
  const int groupCount = groups ? int(groups->size()) : 0;
  for (int g = -1; g < groupCount; ++g) {
    Packer packer{pages, {}, {}, pages->size()};
    for (size_t i : order) {
      if (position[i] != g) continue;
      PackFrames(packer, *sprites[i], rects, &out[i]);
    }
    for (size_t i = 0; g >= 0 && i < sprites.size(); ++i) {
      if (position[i] == g) ((*groups)[size_t(g)].*listed).push_back(int32_t(i));
    }
    packer.Finish();
    for (size_t p = packer.firstPage; g >= 0 && p < pages->size(); ++p) {
      (*groups)[size_t(g)].textures.push_back(int32_t(p));
    }
  }
  return out;
}

bool CheckTextureGroupNames(const DataFile& d, std::string* error) {
  std::vector<std::optional<Sprite>> named = d.sprites.value_or(std::vector<std::optional<Sprite>>{});
  const size_t sprites = named.size();
  for (const auto& b : d.backgrounds.value_or(std::vector<std::optional<Background>>{})) {
    named.emplace_back();
    if (!b) continue;
    named.back().emplace();
    named.back()->name = b->name;
    named.back()->textureGroup = b->textureGroup;
  }
  const std::vector<int> position = GroupPositions(named, d.textureGroups ? &*d.textureGroups : nullptr);
  for (size_t i = 0; i < named.size(); ++i) {
    if (!named[i] || named[i]->textureGroup.empty() || position[i] >= 0) continue;
    const bool sprite = i < sprites;
    *error = std::string(sprite ? "sprite " : "background ") + std::to_string(sprite ? i : i - sprites) + " (" +
             named[i]->name + "): no texture group \"" + named[i]->textureGroup + "\" in textureGroups";
    return false;
  }
  return true;
}

namespace {

// The masks: one per frame, one shared (every frame's pixels ORed), or none.
std::vector<std::vector<uint8_t>> Masks(const Sprite& s) {
  std::vector<std::vector<uint8_t>> masks;
  if (s.masks == Sprite::Masks::None || s.frames.empty()) return masks;
  const size_t rowBytes = (size_t(s.width) + 7) >> 3;
  const size_t count = s.masks == Sprite::Masks::Shared ? 1 : s.frames.size();
  masks.assign(count, std::vector<uint8_t>(rowBytes * size_t(s.height), 0));
  for (size_t k = 0; k < s.frames.size(); ++k) {
    std::vector<uint8_t>& m = masks[count == 1 ? 0 : k];
    for (int y = 0; y < s.height; ++y) {
      for (int x = 0; x < s.width; ++x) {
        if (Alpha(s, s.frames[k], x, y) != 0) m[size_t(y) * rowBytes + size_t(x >> 3)] |= uint8_t(0x80 >> (x & 7));
      }
    }
  }
  return masks;
}

Box BoundingBox(const Sprite& s) {
  if (s.bboxMode == 2) return Box{s.bboxLeft, s.bboxTop, s.bboxRight, s.bboxBottom};
  if (s.bboxMode == 1 || s.frames.empty()) return Box{0, 0, s.width - 1, s.height - 1};
  Box box{s.width - 1, s.height - 1, 0, 0};
  for (const SpriteFrame& f : s.frames) {
    const Box b = OpaqueBox(s, f);
    if (b.left > b.right) continue;
    box = Box{std::min(box.left, b.left), std::min(box.top, b.top), std::max(box.right, b.right),
              std::max(box.bottom, b.bottom)};
  }
  return box;
}

// The kind-1 part: the vector data's version; from version 8 the page entries of its bitmaps and
// gradients (the sprite's frames); then the data itself.
void WriteVectorPart(ChunkWriter& c, const std::vector<uint8_t>& data, const std::vector<int32_t>& rects, int pageChunk,
                     uint32_t rectCount) {
  uint32_t first = 0, version = 4;
  std::memcpy(&first, data.data(), 4);
  if ((first & 0x80000000u) != 0 && data.size() >= 8) std::memcpy(&version, data.data() + 4, 4);
  c.U32(version);
  if (version >= 8) {
    c.U32(uint32_t(rects.size()));
    for (int32_t rect : rects) {
      if (pageChunk >= 0 && uint32_t(rect) < rectCount) {
        c.ChunkRef(pageChunk, 4 + rectCount * 4 + uint32_t(rect) * kPageRectRecordSize);
      } else {
        c.U32(0);
      }
    }
  }
  c.Raw(data.data(), data.size());
  while (c.Size() % 4) c.U8(0);
}

// Version 3: an unused word, the text lengths, the page count, the scrambled texts, then one
// (width, height, unused) record per page.
void WriteSkeletonRecord(ChunkWriter& c, const SpriteSkeleton& k) {
  c.U32(3);
  c.U32(0);
  c.U32(uint32_t(k.json.size()));
  c.U32(uint32_t(k.atlas.size()));
  c.U32(uint32_t(k.pageSizes.size()));
  for (const std::string* text : {&k.json, &k.atlas}) {
    std::vector<uint8_t> bytes(text->begin(), text->end());
    Skeleton_ScrambleText(bytes.data(), uint32_t(bytes.size()), true);
    c.Raw(bytes.data(), bytes.size());
  }
  for (const auto& [w, h] : k.pageSizes) {
    c.I32(w);
    c.I32(h);
    c.U32(0);
  }
}

}  // namespace

void WriteSprites(FileWriter& f, const std::vector<std::optional<Sprite>>& sprites,
                  const std::vector<std::vector<int32_t>>& frameRects, int pageChunk, uint32_t rectCount,
                  uint32_t layoutGeneration) {
  std::vector<uint32_t> names;
  for (const auto& s : sprites) names.push_back(s ? f.Intern(s->name) : FileWriter::kNoText);
  const int chunkIndex = f.AddChunk(Wad_Tag("SPRT"));
  ChunkWriter& c = f.Chunk(chunkIndex);
  c.U32(uint32_t(sprites.size()));
  const uint32_t offsets = c.Size();
  c.Zeros(sprites.size() * 4);
  const bool newer = layoutGeneration > 1;
  for (size_t i = 0; i < sprites.size(); ++i) {
    if (!sprites[i]) continue;
    const Sprite& s = *sprites[i];
    c.SetLocalRef(offsets + uint32_t(i) * 4, c.Size());
    const Box box = BoundingBox(s);
    c.TextRef(names[i]);
    for (int32_t v : {s.width, s.height, box.left, box.right, box.bottom, box.top, 1, 0, 1, s.bboxMode,
                      s.collision, s.originX, s.originY}) {
      c.I32(v);
    }
    const bool vector = !s.vector.empty();
    const int32_t version = vector       ? s.recordVersion.value_or(3)
                            : s.skeleton ? std::max(1, s.recordVersion.value_or(newer ? 3 : 1))
                                         : s.recordVersion.value_or(newer ? 3 : 0);
    const std::vector<int32_t>& rects = frameRects[i];
    bool countWord = newer;
    uint32_t nineField = 0, sequenceField = 0;
    uint32_t entries = uint32_t(rects.size());
    if (version == 0) {
      c.I32(int32_t(rects.size()));
      countWord = newer && rects.empty();
    } else {
      c.I32(-1);
      c.I32(version);
      c.I32(vector ? 1 : s.skeleton ? 2 : 0);  // kind: vector, skeletal or bitmap
      if (newer) {
        c.Raw(&s.speed, 4);
        c.I32(s.speedType);
        if (version >= 2) {
          sequenceField = c.Size();
          c.U32(0);  // filled below when the sprite has a sequence
        }
        if (version >= 3) {
          nineField = c.Size();
          c.U32(0);
        }
      } else if (!s.skeleton) {
        entries = 0;  // the older extended form carries no frame count
      }
    }
    if (vector) {
      WriteVectorPart(c, s.vector, rects, pageChunk, rectCount);
      continue;  // a vector record has no nine-slice or sequence block
    }
    if (countWord || s.skeleton) c.U32(entries);
    for (uint32_t k = 0; k < entries; ++k) {
      const uint32_t rect = uint32_t(rects[k]);
      if (pageChunk >= 0 && rect < rectCount) {
        c.ChunkRef(pageChunk, 4 + rectCount * 4 + rect * kPageRectRecordSize);
      } else {
        c.U32(0);
      }
    }
    if (s.skeleton) {
      WriteSkeletonRecord(c, *s.skeleton);
    } else {
      const auto masks = entries > 0 ? Masks(s) : std::vector<std::vector<uint8_t>>{};
      c.U32(uint32_t(masks.size()));
      for (const auto& m : masks) c.Raw(m.data(), m.size());
    }
    while (c.Size() % 4) c.U8(0);
    if (nineField != 0 && s.nineSlice) {
      c.SetLocalRef(nineField, c.Size());
      const SpriteNineSlice& n = *s.nineSlice;
      for (int32_t v : {n.left, n.top, n.right, n.bottom, n.enabled ? 1 : 0}) c.I32(v);
      for (int32_t mode : n.tileModes) c.I32(mode);
    }
    if (sequenceField != 0 && s.sequence) {
      // The block: a version word, then the sequence record.
      c.SetLocalRef(sequenceField, c.Size());
      c.U32(1);
      WriteSequenceRecord(f, c, f.PayloadOffset(chunkIndex), *s.sequence);
      while (c.Size() % 4) c.U8(0);
    }
  }
}

}  // namespace kvd
