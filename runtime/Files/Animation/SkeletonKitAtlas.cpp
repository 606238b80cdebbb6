// The atlas text: pages (a name line, then "key: value" lines), each followed by its regions (a
// name line, then indented "key: value" lines); a blank line ends a page's regions.
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "runtime/Files/Animation/SkeletonKit.h"

// Both hooks are optional and may stay null. They are shared by every atlas: spAtlas_create calls
// the first once per page after the whole text has parsed, and spAtlas_dispose calls the second
// once per page before freeing the atlas.
void (*spAtlas_createPageTexture)(spAtlasPage* page, const char* path) = nullptr;
void (*spAtlas_disposePageTexture)(spAtlasPage* page) = nullptr;

namespace {

// The result is a view into the caller's text, so nothing is copied. The carriage return is cut at
// the end so that files with Windows line ends parse alike.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Up to 4 comma-separated integers; false when a field is not a number.
bool Ints(std::string_view value, int* out, int wanted) {
  for (int i = 0; i < wanted; ++i) {
    const size_t comma = value.find(',');
    // strtol needs a terminated string, which a view into the text does not give, hence the copy.
    const std::string field(Trim(value.substr(0, comma)));
    char* end = nullptr;
    const long v = std::strtol(field.c_str(), &end, 10);
    // An empty field needs its own test, since strtol reads it as 0 and stops at the terminator as
    // if all went well. The limits also reject overflowing numbers and keep later sums such as x
    // plus width within an int.
    if (field.empty() || *end != 0 || v < -1000000 || v > 1000000) return false;
    out[i] = int(v);
    // Without a further comma this must be the last wanted field: for two numbers "1,2" passes and
    // "1" fails. Fields beyond the wanted count are ignored.
    if (comma == std::string_view::npos) return i == wanted - 1;
    value.remove_prefix(comma + 1);
  }
  return true;
}

// Returning false lets a caller store the message and fail in one statement. The error string may
// be null.
bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

bool RegionKey(spAtlasRegion& r, std::string_view key, std::string_view value, std::string* error) {
  int v[4] = {};
  bool ok = true;
  if (key == "rotate") {
    r.degrees = value == "true" || value == "90" ? 90 : 0;
    // Only these four spellings are accepted, so any other angle rejects the whole atlas.
    ok = value == "true" || value == "false" || value == "90" || value == "0";
  } else if (key == "xy") {
    ok = Ints(value, v, 2) && v[0] >= 0 && v[1] >= 0;
    r.x = v[0], r.y = v[1];
  } else if (key == "size") {
    ok = Ints(value, v, 2) && v[0] >= 0 && v[1] >= 0;
    r.width = v[0], r.height = v[1];
  } else if (key == "orig") {
    ok = Ints(value, v, 2);
    r.originalWidth = v[0], r.originalHeight = v[1];
  } else if (key == "offset") {
    ok = Ints(value, v, 2);
    r.offsetX = v[0], r.offsetY = v[1];
  } else if (key == "index") {
    ok = Ints(value, v, 1);
    r.index = v[0];
  }
  // A key that matched no branch leaves ok true and is skipped. Values may already have been
  // written on failure, which does no harm because spAtlas_create then deletes the atlas.
  if (!ok) return Fail(error, "atlas region \"" + r.name + "\": bad \"" + std::string(key) + "\"");
  return true;
}

bool PageKey(spAtlasPage& p, std::string_view key, std::string_view value, std::string* error) {
  if (key == "size") {
    int v[2] = {};
    if (!Ints(value, v, 2) || v[0] < 0 || v[1] < 0) return Fail(error, "atlas page \"" + p.name + "\": bad \"size\"");
    p.width = v[0], p.height = v[1];
  } else if (key == "pma") {
    p.pma = value == "true";
  }
  return true;  // format, filter and repeat are the renderer's choice here
}

void FinishRegion(spAtlas* atlas, spAtlasRegion& r) {
  // A region without an "orig" line counts as untrimmed. The size is filled in only while both
  // values are 0, so running this again for the same region changes only the uvs.
  if (r.originalWidth == 0 && r.originalHeight == 0) r.originalWidth = r.width, r.originalHeight = r.height;
  const spAtlasPage& page = atlas->pages[size_t(r.page)];
  const float w = page.width > 0 ? float(page.width) : 1, h = page.height > 0 ? float(page.height) : 1;
  // A region turned by 90 degrees covers height by width pixels on the page. At xy 64,32 with size
  // 32,16 on a 256 by 128 page it spans 16 by 32, so u runs from 0.25 to 0.3125 and v from 0.25 to
  // 0.5.
  const int sw = r.degrees == 90 ? r.height : r.width, sh = r.degrees == 90 ? r.width : r.height;
  r.u = float(r.x) / w, r.v = float(r.y) / h;
  r.u2 = float(r.x + sw) / w, r.v2 = float(r.y + sh) / h;
}

}  // namespace

spAtlas* spAtlas_create(const char* text, int length, const char* folder, void* /*rendererObject*/,
                        std::string* error) {
  auto* atlas = new spAtlas();
  std::string_view all(text, length > 0 ? size_t(length) : 0);
  bool pageOpen = false, regionOpen = false;
  while (!all.empty()) {
    const size_t nl = all.find('\n');
    std::string_view line = all.substr(0, nl);
    all.remove_prefix(nl == std::string_view::npos ? all.size() : nl + 1);
    line = Trim(line);
    if (line.empty()) {
      if (regionOpen) FinishRegion(atlas, atlas->regions.back());
      pageOpen = regionOpen = false;
      continue;
    }
    const size_t colon = line.find(':');
    if (colon != std::string_view::npos && (pageOpen || regionOpen)) {
      const std::string_view key = Trim(line.substr(0, colon)), value = Trim(line.substr(colon + 1));
      // Once a region is open, key lines go to it and no longer to the page.
      const bool ok = regionOpen ? RegionKey(atlas->regions.back(), key, value, error)
                                 : PageKey(atlas->pages.back(), key, value, error);
      if (!ok) {
        // A plain delete is enough here, as no page texture has been created yet.
        delete atlas;
        return nullptr;
      }
      continue;
    }
    if (colon != std::string_view::npos) {
      delete atlas;
      Fail(error, "atlas: a \"key: value\" line outside a page");
      return nullptr;
    }
    // A line without a colon is a name: of a page when none is open, otherwise of a region on that
    // page.
    if (!pageOpen) {
      // A new page: its callback runs once its size is known, at the first region or the end.
      atlas->pages.push_back(spAtlasPage{std::string(line)});
      pageOpen = true;
      continue;
    }
    if (regionOpen) FinishRegion(atlas, atlas->regions.back());
    spAtlasRegion r;
    r.name = std::string(line);
    // The page is kept as an index because a pointer could dangle when the page list grows.
    r.page = int(atlas->pages.size() - 1);
    atlas->regions.push_back(r);
    regionOpen = true;
  }
  // The text may end without a blank line, which leaves the last region open.
  if (regionOpen) FinishRegion(atlas, atlas->regions.back());
  for (spAtlasPage& p : atlas->pages) {
    // Folder and name are joined as they are, so the folder must bring its own trailing separator.
    const std::string path = std::string(folder ? folder : "") + p.name;
    if (spAtlas_createPageTexture) spAtlas_createPageTexture(&p, path.c_str());
  }
  // A callback may have changed a page's size: the uvs follow it.
  for (spAtlasRegion& r : atlas->regions) FinishRegion(atlas, r);
  return atlas;
}

void spAtlas_dispose(spAtlas* atlas) {
  if (atlas == nullptr) return;
  for (spAtlasPage& p : atlas->pages) {
    if (spAtlas_disposePageTexture) spAtlas_disposePageTexture(&p);
  }
  delete atlas;
}

const spAtlasRegion* spAtlas_findRegion(const spAtlas* atlas, const char* name) {
  if (atlas == nullptr || name == nullptr) return nullptr;
  for (const spAtlasRegion& r : atlas->regions) {
    // The match is exact, and of several regions with one name the first in the text is returned.
    if (r.name == name) return &r;
  }
  return nullptr;
}

void spColor_setFromFloats(spColor* c, float r, float g, float b, float a) { *c = spColor{r, g, b, a}; }

void spColor_clamp(spColor* c) {
  auto clamp = [](float& v) { v = v < 0 ? 0 : v > 1 ? 1 : v; };
  clamp(c->r), clamp(c->g), clamp(c->b), clamp(c->a);
}
