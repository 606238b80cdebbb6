#include "tests/game/harness/TextOverlap.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

namespace playthrough {
namespace {

constexpr float kScreenWidth = 480, kScreenHeight = 270;
// Boxes include the line's blank rows: a shared pixel row or column is no overlap.
constexpr float kTouch = 1.5f;
// A copy of a text this close to it is its shadow or outline.
constexpr float kShadow = 2.5f;

float Across(float a0, float a1, float b0, float b1) { return std::min(a1, b1) - std::max(a0, b0); }

bool Overlap(const DrawnText& a, const DrawnText& b) {
  return Across(a.left, a.right, b.left, b.right) > kTouch && Across(a.top, a.bottom, b.top, b.bottom) > kTouch;
}

bool ShadowOf(const DrawnText& a, const DrawnText& b) {
  return a.words == b.words && std::fabs(a.left - b.left) <= kShadow && std::fabs(a.top - b.top) <= kShadow &&
         std::fabs(a.right - b.right) <= kShadow && std::fabs(a.bottom - b.bottom) <= kShadow;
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
  return a.left >= box.left - kTouch && a.right <= box.right + kTouch && a.top >= box.top - kTouch &&
         a.bottom <= box.bottom + kTouch;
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

// The lines of one wrapped text, each told as its own box with the whole text, may share their
// leading: one stands over the other, overlapping by less than half a line.
bool LinesOfOneText(const DrawnText& a, const DrawnText& b) {
  const float line = std::min(a.bottom - a.top, b.bottom - b.top);
  return a.words == b.words && Across(a.top, a.bottom, b.top, b.bottom) <= line / 2;
}

bool Starts(const std::string& text, const char* words) { return text.rfind(words, 0) == 0; }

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
    if (text[i] == '[') {
      const size_t close = text.find(']', i);
      if (close != std::string_view::npos) {
        i = close;
        continue;
      }
    }
    const char c = text[i] == '\n' || text[i] == '\r' ? ' ' : text[i];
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
                      size_t panelCount, std::vector<TextFinding>* out) {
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
    o.left = std::min(o.left, texts[i].left);
    o.top = std::min(o.top, texts[i].top);
    o.right = std::max(o.right, texts[i].right);
    o.bottom = std::max(o.bottom, texts[i].bottom);
  }
  for (size_t i = 0; i < kept; ++i) {
    const DrawnText& a = texts[i];
    for (size_t j = i + 1; j < kept; ++j) {
      if (!LinesOfOneText(a, texts[j]) && Overlap(a, texts[j])) out->push_back({"overlap", "", 0, Quoted(a.words) + Box(a), Quoted(texts[j].words) + Box(texts[j])});
    }
    for (size_t k = 0; k < panelCount; ++k) {
      const DrawnText& box = panels[k];
      if (!Overlap(a, box) || Inside(a, box) || OnAPanelOver(a, box, panels, panelCount)) continue;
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
    const bool onScreen = a.right > 0 && a.left < kScreenWidth && a.bottom > 0 && a.top < kScreenHeight;
    const bool within = a.left >= -kTouch && a.right <= kScreenWidth + kTouch && a.top >= -kTouch &&
                        a.bottom <= kScreenHeight + kTouch;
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

void TextOverlap::Add(std::vector<DrawnText>* list, size_t* count, std::string_view text, const DrawRecord& r,
                      int32_t order) {
  if (*count == list->size()) list->emplace_back();
  DrawnText& t = (*list)[(*count)++];
  TextWords(text, &t.words);
  t.left = r.left;
  t.top = r.top;
  t.right = r.right;
  t.bottom = r.bottom;
  t.order = order;
}

void TextOverlap::Drew(const DrawRecord& r) {
  if (!r.boxed || r.alpha <= 0.05f || r.right - r.left < 1 || r.bottom - r.top < 1) return;
  if (r.text == nullptr) {
    Add(&panels_, &panelCount_, {}, r, drawn_++);
    hash_ = Mix(hash_, panels_[panelCount_ - 1]);
    return;
  }
  // A word drawn a letter at a time (a wave, a pop, each letter with its outline copies) is not
  // read: its letters' boxes overlap by design.
  if (std::isalpha(static_cast<unsigned char>(r.text[0])) && r.text[1] == '\0') return;
  Add(&texts_, &textCount_, r.text, r, drawn_++);
  DrawnText& added = texts_[textCount_ - 1];
  if (added.words.empty()) {
    --textCount_;
    return;
  }
  hash_ = Mix(hash_, texts_[textCount_ - 1]);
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
  FindTextFindings(&texts_, texts, panels_, panels, &found_);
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
      return f.kind == k.kind && matches(f.first, k.first) && (*k.second == '\0' || matches(f.second, k.second));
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
