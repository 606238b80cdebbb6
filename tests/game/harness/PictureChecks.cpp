#include "tests/game/harness/PictureChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "tests/game/harness/TextOverlap.h"
#include "tests/game/setup/SetupTestSupport.h"

namespace game_test::screen {
namespace {

constexpr int32_t kRoomBattle = 4, kObjBattle = 77, kSprBlock = 25, kSprFill = 1074;
constexpr int32_t kHero = 0, kEnemy = 1;
constexpr float kViewWidth = 480, kViewHeight = 270;

// The panels the game centres on the view.
constexpr std::string_view kCentredPanels[] = {"pause panel", "quest board"};

// A box on the screen (the GUI's units: the 480 x 270 view).
struct Box {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool Holds(const Box& b) const { return b.left >= left - 1 && b.right <= right + 1 && b.top >= top - 1 && b.bottom <= bottom + 1; }
  bool Covers(float width, float height) const { return left <= 0 && top <= 0 && right >= width && bottom >= height; }
};

Box OnScreen(const DrawRecord& r, float left, float top, float right, float bottom) {
  return {r.originX + left * r.toTargetX, r.originY + top * r.toTargetY, r.originX + right * r.toTargetX,
          r.originY + bottom * r.toTargetY};
}

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", std::round(v * 10) / 10);
  return text;
}

std::string Describe(const Box& b) {
  return "x " + Number(b.left) + "-" + Number(b.right) + ", y " + Number(b.top) + "-" + Number(b.bottom);
}

// The screen's size in the GUI's units (the view's, unless the record tells another).
float Width(const DrawRecord& r) { return r.screenWidth > 0 ? r.screenWidth : kViewWidth; }
float Height(const DrawRecord& r) { return r.screenHeight > 0 ? r.screenHeight : kViewHeight; }

// A sprite drawn on the screen, its size as drawn (scaled; its angle not taken in).
struct SpriteDraw {
  int32_t sprite;
  Box box;
};

bool SpriteBox(const DrawRecord& r, SpriteDraw* out) {
  if (r.sprite < 0 || r.target != -1 || r.surface >= 0 || r.angle != 0) return false;
  const std::string_view call = r.call;
  if (call != "draw_sprite" && call != "draw_sprite_ext" && call != "draw_sprite_stretched" &&
      call != "draw_sprite_stretched_ext") {
    return false;
  }
  const double w = CallBuiltin("sprite_get_width", {r.sprite}).Real(), h = CallBuiltin("sprite_get_height", {r.sprite}).Real();
  const double ox = CallBuiltin("sprite_get_xoffset", {r.sprite}).Real(), oy = CallBuiltin("sprite_get_yoffset", {r.sprite}).Real();
  const bool stretched = call.starts_with("draw_sprite_stretched");
  const double left = stretched ? r.x : r.x - ox * r.xScale, top = stretched ? r.y : r.y - oy * r.yScale;
  const double right = left + w * r.xScale, bottom = top + h * r.yScale;
  *out = {r.sprite, OnScreen(r, float(std::min(left, right)), float(std::min(top, bottom)), float(std::max(left, right)),
                             float(std::max(top, bottom)))};
  return true;
}

void Add(std::vector<PictureFault>* out, PictureFault fault) {
  for (const PictureFault& f : *out) {
    if (f.kind == fault.kind && f.picture == fault.picture && f.what == fault.what) return;
  }
  out->push_back(std::move(fault));
}

std::string SpriteName(int32_t sprite) {
  return "sprite " + std::to_string(sprite) + " (" + std::string(CallBuiltin("sprite_get_name", {sprite}).Text()) + ")";
}

// Both combatants of a fight have a figure of their own drawn.
void CheckFigures(const std::vector<RecordedDraw>& draws, const std::vector<std::string>& fighters,
                  const std::string& picture, std::vector<PictureFault>* out) {
  for (size_t side = 0; side < fighters.size(); ++side) {
    const std::string& name = fighters[side];
    if (name.empty()) continue;
    const std::string own = "spr_" + name + "_";
    // Before Greed stands in his place the necromancer fights there.
    const bool greed = name == "greed";
    bool drawn = false;
    for (const RecordedDraw& d : draws) {
      if (d.record.sprite < 0) continue;
      const ksl::Value spriteName = CallBuiltin("sprite_get_name", {d.record.sprite});  // holds the text read
      const std::string_view drawnName = spriteName.Text();
      // A chest stands in its bare name ("spr_chest"), its idle state having none.
      drawn = drawnName.starts_with(own) || drawnName == own.substr(0, own.size() - 1) ||
              (greed && drawnName.starts_with("spr_necromancer_"));
      if (drawn) break;
    }
    if (!drawn) {
      Add(out, {"fight figure", picture, std::string(side == kHero ? "the hero " : "the enemy ") + name + ": no sprite \"" + own + "...\" drawn"});
    }
  }
}

// The panels the game centres lie centred on the view.
void CheckCentred(const std::vector<RecordedDraw>& draws, const std::string& picture, std::vector<PictureFault>* out) {
  for (const RecordedDraw& d : draws) {
    const DrawRecord& r = d.record;
    if (!r.boxed || r.text != nullptr || !d.text.empty() || r.target != -1) continue;
    if (std::find(std::begin(kCentredPanels), std::end(kCentredPanels), std::string_view(r.call)) == std::end(kCentredPanels)) continue;
    const Box b = OnScreen(r, r.left, r.top, r.right, r.bottom);
    // Measured in the view's pixels (the title's screen is drawn at twice the view's size).
    const float scale = Width(r) / kViewWidth;
    const float dx = ((b.left + b.right) / 2 - Width(r) / 2) / scale, dy = ((b.top + b.bottom) / 2 - Height(r) / 2) / scale;
    if (std::abs(dx) > 1 || std::abs(dy) > 1) {
      Add(out, {"off centre", picture,
                std::string(r.call) + " at " + Describe(b) + ": " + Number(dx) + " px right, " + Number(dy) + " px down of the middle"});
    }
  }
}

// A panel or a filled block smaller than the view that holds a text drawn after it is as opaque as
// the text (a prompt that fades as a whole, text and plate, is no see-through panel).
void CheckOpaque(const std::vector<RecordedDraw>& draws, const std::string& picture, std::vector<PictureFault>* out) {
  for (size_t i = 0; i < draws.size(); ++i) {
    const DrawRecord& r = draws[i].record;
    if (r.target != -1 || r.alpha >= 0.999f || r.alpha <= 0.001f) continue;
    Box box;
    std::string name;
    SpriteDraw s;
    if (r.boxed && r.text == nullptr && draws[i].text.empty()) {
      box = OnScreen(r, r.left, r.top, r.right, r.bottom);
      name = r.call;
    } else if (r.sprite == kSprBlock && SpriteBox(r, &s)) {
      box = s.box;
      name = "a filled block (sprite 25)";
    } else {
      continue;
    }
    if (box.Covers(Width(r), Height(r)) || box.right - box.left < 8 || box.bottom - box.top < 8) continue;
    for (size_t k = i + 1; k < draws.size(); ++k) {
      const DrawRecord& t = draws[k].record;
      if (!t.boxed || t.target != -1 || t.floating || t.alpha <= r.alpha + 0.01f) continue;
      const std::string words = playthrough::TextWords(draws[k].text);
      if (words.find_first_not_of(' ') == std::string::npos) continue;
      if (!box.Holds(OnScreen(t, t.left, t.top, t.right, t.bottom))) continue;
      Add(out, {"see-through", picture,
                name + " at " + Describe(box) + " drawn at alpha " + Number(r.alpha) + " under \"" + words + "\""});
      break;
    }
  }
}

// No sprite drawn as the backdrop, over the whole view, is drawn elsewhere at another size.
void CheckBackdrop(const std::vector<RecordedDraw>& draws, const std::string& picture, std::vector<PictureFault>* out) {
  std::vector<SpriteDraw> sprites;
  for (const RecordedDraw& d : draws) {
    SpriteDraw s;
    if (SpriteBox(d.record, &s) && d.record.alpha > 0) sprites.push_back(s);
  }
  for (const SpriteDraw& backdrop : sprites) {
    // The plain blocks fill any box: no backdrop of their own.
    if (!backdrop.box.Covers(kViewWidth, kViewHeight) || backdrop.sprite == kSprBlock || backdrop.sprite == kSprFill) continue;
    const float w = backdrop.box.right - backdrop.box.left, h = backdrop.box.bottom - backdrop.box.top;
    for (const SpriteDraw& s : sprites) {
      if (s.sprite != backdrop.sprite) continue;
      if (std::abs(s.box.right - s.box.left - w) <= 1 && std::abs(s.box.bottom - s.box.top - h) <= 1) continue;
      Add(out, {"backdrop copy", picture, SpriteName(s.sprite) + " drawn at " + Describe(s.box) + " beside the backdrop at " +
                                              Describe(backdrop.box)});
    }
  }
}

}  // namespace

void CheckPicture(const GameRun& run, const std::string& picture, std::vector<PictureFault>* out) {
  const std::vector<RecordedDraw> draws = run.DrawsOfFrame(run.FrameCount());
  if (draws.empty()) return;
  std::vector<std::string> fighters;
  const std::vector<CInstance*> battles = run.Instances(kObjBattle);
  if (run.Room() == kRoomBattle && !battles.empty() && run.Variable(battles.front(), "init").Truth()) {
    const ksl::Value names = run.Global("g_character_name");
    for (const int32_t side : {kHero, kEnemy}) {
      const ksl::Value name = CallBuiltin("array_get", {names, side});
      fighters.emplace_back(name.IsNumber() || name.Text() == nullptr ? "" : name.Text());
    }
  }
  CheckDraws(draws, fighters, picture, out);
}

void CheckDraws(const std::vector<RecordedDraw>& draws, const std::vector<std::string>& fighters,
                const std::string& picture, std::vector<PictureFault>* out) {
  CheckFigures(draws, fighters, picture, out);
  CheckCentred(draws, picture, out);
  CheckOpaque(draws, picture, out);
  CheckBackdrop(draws, picture, out);
}

bool KnownPictureFault::Matches(const PictureFault& f) const {
  return f.kind == kind && f.picture.rfind(picture, 0) == 0 && f.what.rfind(what, 0) == 0;
}

std::string UnknownPictureFaults(const std::vector<PictureFault>& found, const std::vector<KnownPictureFault>& known) {
  std::string out;
  for (const PictureFault& f : found) {
    if (std::none_of(known.begin(), known.end(), [&](const KnownPictureFault& k) { return k.Matches(f); })) {
      out += f.Line() + "\n";
    }
  }
  return out;
}

}  // namespace game_test::screen
