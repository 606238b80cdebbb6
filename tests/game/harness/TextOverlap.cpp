#include "tests/game/harness/TextOverlap.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <sstream>

namespace playthrough {
namespace {

// Boxes include the line's blank rows: a shared pixel row or column is no overlap.
constexpr float kTouch = 1.5f;
// A copy of a text this close to it is its shadow or outline.
constexpr float kShadow = 2.5f;
// The game's pixel in the screen's units: the tolerances above are in game pixels, and a screen
// wider than the game's 480 (a room drawn at 2x) has more units to the pixel.
constexpr float kGameWidth = 480;
float g_pixel = 1;

float Across(float a0, float a1, float b0, float b1) { return std::min(a1, b1) - std::max(a0, b0); }

bool Overlap(const DrawnText& a, const DrawnText& b) {
  const float touch = kTouch * g_pixel;
  return Across(a.left, a.right, b.left, b.right) > touch && Across(a.top, a.bottom, b.top, b.bottom) > touch;
}

bool ShadowOf(const DrawnText& a, const DrawnText& b) {
  const float shadow = kShadow * g_pixel;
  return a.words == b.words && std::fabs(a.left - b.left) <= shadow && std::fabs(a.top - b.top) <= shadow &&
         std::fabs(a.right - b.right) <= shadow && std::fabs(a.bottom - b.bottom) <= shadow;
}

std::string Quoted(const std::string& words) {
  constexpr size_t kShown = 48;
  return "\"" + (words.size() > kShown ? words.substr(0, kShown) + "..." : words) + "\"";
}

std::string Box(const DrawnText& t) {
  std::ostringstream out;
  out << " at (" << t.left << ", " << t.top << ")-(" << t.right << ", " << t.bottom << ")";
  return out.str();
}

bool Inside(const DrawnText& a, const DrawnText& box) {
  const float touch = kTouch * g_pixel;
  return a.left >= box.left - touch && a.right <= box.right + touch && a.top >= box.top - touch &&
         a.bottom <= box.bottom + touch;
}

// The text lies within a panel drawn over `under` and under the text itself (its own button on a
// bubble's corner): it is read on that panel, which covers the edge of the one beneath.
bool OnAPanelOver(const DrawnText& a, const DrawnText& under, const std::vector<DrawnText>& panels, size_t count) {
  for (size_t k = 0; k < count; ++k) {
    const DrawnText& own = panels[k];
    if (own.order > under.order && own.order < a.order && Inside(a, own)) return true;
  }
  return false;
}

// A text drawn after a panel, starting within its columns on its last row and running down past
// it (a list row under the window it belongs to), hangs from the panel's bottom edge: its box
// shares the edge's row and no more, so the overlap alone does not tell it.
bool HangsFrom(const DrawnText& a, const DrawnText& box) {
  const float touch = kTouch * g_pixel;
  return a.order > box.order && a.left >= box.left - touch && a.left < box.right - touch && a.top < box.bottom &&
         a.top >= box.bottom - touch && a.bottom > box.bottom + touch;
}

// The lines of one wrapped text, each told as its own box with the whole text, may share their
// leading: one stands over the other, overlapping by less than half a line.
bool LinesOfOneText(const DrawnText& a, const DrawnText& b) {
  const float line = std::min(a.bottom - a.top, b.bottom - b.top);
  return a.words == b.words && Across(a.top, a.bottom, b.top, b.bottom) <= line / 2;
}

bool Starts(const std::string& text, const char* words) { return text.rfind(words, 0) == 0; }

// A surface drawn over and over without a clear keeps only its latest texts.
constexpr size_t kMostKeptOnASurface = 1024;

}  // namespace

std::string TextFinding::Line() const {
  std::ostringstream out;
  out << kind << " on the " << screen << " (frame " << frame << "): " << first << " / " << second;
  return out.str();
}

void TextWords(std::string_view text, std::string* out) {
  out->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '[' && i + 1 < text.size() && text[i + 1] == '[') {  // a literal "["
      out->push_back('[');
      ++i;
      continue;
    }
    char c = text[i] == '\n' || text[i] == '\r' ? ' ' : text[i];
    if (text[i] == '[') {
      const size_t close = text.find(']', i);
      if (close != std::string_view::npos) {
        // A non-breaking space's tag reads as the space it shows; other tags show no letters.
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        i = close;
        if (tag != "nbsp" && tag != "&nbsp" && tag != "nbsp;" && tag != "&nbsp;") continue;
        c = ' ';
      }
    }
    if (c != ' ' || (!out->empty() && out->back() != ' ')) out->push_back(c);
  }
  while (!out->empty() && out->back() == ' ') out->pop_back();
}

std::string TextWords(std::string_view text) {
  std::string out;
  TextWords(text, &out);
  return out;
}

void FindTextFindings(std::vector<DrawnText>* all, size_t count, const std::vector<DrawnText>& panels,
                      size_t panelCount, std::vector<TextFinding>* out, float screenWidth, float screenHeight) {
  g_pixel = std::max(1.0f, screenWidth / kGameWidth);
  // Texts drawn over themselves become one, their boxes joined (in place: the strings keep their
  // buffers).
  std::vector<DrawnText>& texts = *all;
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    size_t same = 0;
    while (same < kept && !ShadowOf(texts[same], texts[i])) ++same;
    if (same == kept) {
      if (i != kept) std::swap(texts[kept], texts[i]);
      ++kept;
      continue;
    }
    DrawnText& o = texts[same];
    o.floating = o.floating && texts[i].floating;
    o.left = std::min(o.left, texts[i].left);
    o.top = std::min(o.top, texts[i].top);
    o.right = std::max(o.right, texts[i].right);
    o.bottom = std::max(o.bottom, texts[i].bottom);
  }
  for (size_t i = 0; i < kept; ++i) {
    const DrawnText& a = texts[i];
    for (size_t j = i + 1; j < kept; ++j) {
      if (a.floating && texts[j].floating) continue;
      if (!LinesOfOneText(a, texts[j]) && Overlap(a, texts[j])) out->push_back({"overlap", "", 0, Quoted(a.words) + Box(a), Quoted(texts[j].words) + Box(texts[j])});
    }
    for (size_t k = 0; k < panelCount && !a.floating; ++k) {
      const DrawnText& box = panels[k];
      if (!(Overlap(a, box) || HangsFrom(a, box)) || Inside(a, box) || OnAPanelOver(a, box, panels, panelCount)) continue;
      // On a panel drawn over this one, the text lies over its edge, which that panel hides.
      bool onTop = false;
      for (size_t j = k + 1; j < panelCount && !onTop; ++j) onTop = Inside(a, panels[j]);
      if (onTop) continue;
      // The panel is named by the first text drawn wholly inside it (its caption), if any.
      std::string name = "panel";
      for (size_t c = 0; c < kept; ++c) {
        const DrawnText& t = texts[c];
        if (t.left >= box.left && t.right <= box.right && t.top >= box.top && t.bottom <= box.bottom) {
          name += " of " + Quoted(t.words);
          break;
        }
      }
      out->push_back({"panel edge", "", 0, Quoted(a.words) + Box(a), name + Box(box)});
    }
    // A text wholly off the screen is not seen; one that starts on it and runs past its edge is cut.
    const bool onScreen = a.right > 0 && a.left < screenWidth && a.bottom > 0 && a.top < screenHeight;
    const float touch = kTouch * g_pixel;
    const bool within = a.left >= -touch && a.right <= screenWidth + touch && a.top >= -touch &&
                        a.bottom <= screenHeight + touch;
    if (onScreen && !within) out->push_back({"screen edge", "", 0, Quoted(a.words) + Box(a), "the screen's edge"});
  }
}

TextOverlap::TextOverlap(game_test::GameRun& run, const ScriptedPlayer& player, std::vector<KnownTextFinding> known)
    : run_(run), player_(player), known_(std::move(known)) {
  run_.AddDrawWatcher(this);
  run_.AfterEachFrame(alive_, [this] { Frame(); });
}

namespace {

constexpr uint64_t kFnvPrime = 1099511628211ull;

uint64_t Mix(uint64_t hash, std::string_view bytes) {
  for (const char c : bytes) hash = (hash ^ uint8_t(c)) * kFnvPrime;
  return (hash ^ 0xFF) * kFnvPrime;
}

uint64_t Mix(uint64_t hash, const DrawnText& t) {
  for (const float v : {t.left, t.top, t.right, t.bottom}) hash = (hash ^ uint64_t(int64_t(std::lround(v * 4)))) * kFnvPrime;
  return Mix(hash, t.words);
}

}  // namespace

TextOverlap::SurfaceContent* TextOverlap::Content(int32_t surface, bool make) {
  for (SurfaceContent& c : surfaces_) {
    if (c.id == surface) return &c;
  }
  if (!make) return nullptr;
  surfaces_.emplace_back();
  surfaces_.back().id = surface;
  return &surfaces_.back();
}

namespace {

DrawnText& Next(std::vector<DrawnText>* list, size_t* count) {
  if (*count == list->size()) list->emplace_back();
  return (*list)[(*count)++];
}

}  // namespace

namespace {

// A panel is filled: what was drawn before it wholly inside it is hidden under it.
void Hide(std::vector<DrawnText>* list, size_t* count, const DrawnText& panel) {
  size_t kept = 0;
  for (size_t i = 0; i < *count; ++i) {
    if (Inside((*list)[i], panel)) continue;
    if (i != kept) std::swap((*list)[kept], (*list)[i]);
    ++kept;
  }
  *count = kept;
}

}  // namespace

void TextOverlap::Put(int32_t target, const DrawnText& t) {
  const bool panel = t.words.empty();
  if (panel) {
    if (target < 0) {
      Hide(&texts_, &textCount_, t);
      Hide(&panels_, &panelCount_, t);
    } else {
      SurfaceContent& c = *Content(target, true);
      Hide(&c.texts, &c.textCount, t);
      Hide(&c.panels, &c.panelCount, t);
    }
  }
  if (target < 0) {
    DrawnText& o = panel ? Next(&panels_, &panelCount_) : Next(&texts_, &textCount_);
    o.words.assign(t.words);
    o.left = t.left, o.top = t.top, o.right = t.right, o.bottom = t.bottom, o.floating = t.floating;
    o.order = drawn_++;
    hash_ = Mix(hash_, o);
    return;
  }
  SurfaceContent& c = *Content(target, true);
  size_t& count = panel ? c.panelCount : c.textCount;
  if (count >= kMostKeptOnASurface) count = 0;
  DrawnText& o = Next(panel ? &c.panels : &c.texts, &count);
  o.words.assign(t.words);
  o.left = t.left, o.top = t.top, o.right = t.right, o.bottom = t.bottom, o.floating = t.floating;
  o.order = t.order;
}

void TextOverlap::PutWords(int32_t target, std::string_view text, bool floating, float left, float top, float right,
                           float bottom) {
  TextWords(text, &scratch_.words);
  scratch_.left = left, scratch_.top = top, scratch_.right = right, scratch_.bottom = bottom;
  scratch_.floating = floating;
  Put(target, scratch_);
}

// A surface drawn: its texts and panels, cut to the part drawn, at their place on the target.
void TextOverlap::DrewSurface(const DrawRecord& r) {
  if (r.alpha <= 0.05f || r.surface == r.target) return;
  if (r.target >= 0) Content(r.target, true);  // made first: making it may move the others
  const SurfaceContent* c = Content(r.surface, false);
  if (c == nullptr) return;
  const float partRight = r.partLeft + r.partWidth, partBottom = r.partTop + r.partHeight;
  const auto place = [&](const DrawnText& t) {
    const float l = std::max(t.left, r.partLeft), rt = std::min(t.right, partRight);
    const float tp = std::max(t.top, r.partTop), b = std::min(t.bottom, partBottom);
    if (rt - l < 1 || b - tp < 1) return;  // not in the part drawn
    float x0 = r.x + (l - r.partLeft) * r.xScale, x1 = r.x + (rt - r.partLeft) * r.xScale;
    float y0 = r.y + (tp - r.partTop) * r.yScale, y1 = r.y + (b - r.partTop) * r.yScale;
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    DrawnText& o = scratch_;
    o.words.assign(t.words);
    o.floating = t.floating;
    o.left = r.originX + x0 * r.toTargetX, o.right = r.originX + x1 * r.toTargetX;
    o.top = r.originY + y0 * r.toTargetY, o.bottom = r.originY + y1 * r.toTargetY;
    Put(r.target, o);
  };
  // Put adds to the target's content, never to this one's (a surface is not drawn into itself).
  for (size_t i = 0; i < c->panelCount; ++i) place(c->panels[i]);
  for (size_t i = 0; i < c->textCount; ++i) place(c->texts[i]);
}

void TextOverlap::Drew(const DrawRecord& r) {
  if (r.screenWidth > 0 && r.screenHeight > 0) screenWidth_ = r.screenWidth, screenHeight_ = r.screenHeight;
  if (r.surface >= 0) {
    DrewSurface(r);
    return;
  }
  if (r.target >= 0 && (std::strcmp(r.call, "draw_clear_alpha") == 0 || std::strcmp(r.call, "draw_clear") == 0)) {
    if (SurfaceContent* c = Content(r.target, false)) c->textCount = c->panelCount = 0;
    return;
  }
  if (!r.boxed || r.alpha <= 0.05f || r.right - r.left < 1 || r.bottom - r.top < 1) return;
  const float left = r.originX + r.left * r.toTargetX, right = r.originX + r.right * r.toTargetX;
  const float top = r.originY + r.top * r.toTargetY, bottom = r.originY + r.bottom * r.toTargetY;
  if (r.text == nullptr) {
    PutWords(r.target, {}, false, left, top, right, bottom);
    return;
  }
  // A word drawn a letter at a time (a wave, a pop, each letter with its outline copies) is not
  // read: its letters' boxes overlap by design.
  if (std::isalpha(static_cast<unsigned char>(r.text[0])) && r.text[1] == '\0') return;
  TextWords(r.text, &scratch_.words);
  if (scratch_.words.empty()) return;
  scratch_.left = left, scratch_.top = top, scratch_.right = right, scratch_.bottom = bottom;
  scratch_.floating = r.floating;
  Put(r.target, scratch_);
}

void TextOverlap::Frame() {
  // A screen is read once it stands still: a frame drawn as the frame before it (not mid-slide,
  // mid-pop or mid-typing), and unlike the last frame checked.
  const bool settled = hash_ == previousHash_, checkedAlready = hash_ == checkedHash_;
  previousHash_ = hash_;
  if (settled && !checkedAlready) checkedHash_ = hash_;
  hash_ = 0;
  const size_t texts = textCount_, panels = panelCount_;
  textCount_ = panelCount_ = 0;
  drawn_ = 0;
  if (!settled || checkedAlready || texts == 0) return;
  ++checked_;
  found_.clear();
  FindTextFindings(&texts_, texts, panels_, panels, &found_, screenWidth_, screenHeight_);
  for (TextFinding& f : found_) {
    // A finding is told once: by its texts' words, wherever they moved.
    const std::string key = f.kind + "|" + player_.ScreenName() + "|" + f.first.substr(0, f.first.find(" at (")) + "|" +
                            f.second.substr(0, f.second.find(" at ("));
    if (std::find(seen_.begin(), seen_.end(), key) != seen_.end()) continue;
    seen_.push_back(key);
    f.screen = player_.ScreenName();
    f.frame = run_.FrameCount();
    findings_.push_back(std::move(f));
  }
}
std::vector<TextFinding> TextOverlap::Unexpected() const {
  std::vector<TextFinding> out;
  for (const TextFinding& f : findings_) {
    const bool known = std::any_of(known_.begin(), known_.end(), [&](const KnownTextFinding& k) {
      const auto matches = [](const std::string& text, const char* words) {
        return Starts(text, (std::string("\"") + words).c_str()) || Starts(text, (std::string("panel of \"") + words).c_str());
      };
      const auto pair = [&](const std::string& a, const std::string& b) {
        return matches(a, k.first) && (*k.second == '\0' || matches(b, k.second));
      };
      // An overlap has no order: the two texts come in the order they were drawn.
      return f.kind == k.kind && (pair(f.first, f.second) || (f.kind == "overlap" && pair(f.second, f.first)));
    });
    if (!known) out.push_back(f);
  }
  return out;
}

std::string TextOverlap::Report() const {
  std::string out;
  for (const TextFinding& f : Unexpected()) out += f.Line() + "\n";
  return out;
}

}  // namespace playthrough
