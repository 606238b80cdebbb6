/*
 * Decides what kind of picture a sprite slot gets, and with which subject, motion and number. A
 * slot's own settings win over its name: the white flag first, then the picture word with its
 * label, and only then the sprite name, cut into words at its underscores. The name rules are
 * tried in a fixed order and the first match wins, so moving one can change what a name means.
 * Each matcher writes to the Picture only after it has accepted the name, so a refusal leaves it
 * untouched for the next.
 */
#include "tools/kvdgen/KvdgenFamilies.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "tools/kvdgen/KvdgenImage.h"

namespace kvdgen {
namespace {

struct Named {
  Family family;
  const char* name;
};
// Read in both directions, word to family and family to word, so each family and each word should
// appear once. The words are what a slot's picture setting must spell exactly, and some differ
// from the enumerator, as "items" does for ItemSheet. A family without a row is reported as
// "plain".
constexpr Named kNames[] = {
    {Family::Plain, "plain"},        {Family::White, "white"},        {Family::DieBody, "die body"},
    {Family::DieFace, "die face"},   {Family::DieNumeral, "die numeral"}, {Family::DicePalette, "dice palette"},
    {Family::Figure, "figure"},      {Family::Heart, "heart"},        {Family::Stamina, "stamina"},
    {Family::StatIcon, "stat icon"}, {Family::Icon, "icon"},          {Family::Socket, "socket"},
    {Family::Button, "button"},      {Family::Panel, "panel"},        {Family::ItemSheet, "items"},
    {Family::Tile, "tiles"},         {Family::House, "house"},        {Family::Backdrop, "backdrop"},
    {Family::Lock, "lock"},          {Family::Bands, "bands"},
    {Family::Meter, "meter"},        {Family::Prompt, "prompt"},      {Family::Logo, "logo"},
    {Family::Structure, "structure"}, {Family::MapFigure, "map figure"}, {Family::MapPiece, "map piece"},
    {Family::Prop, "prop"},          {Family::Effect, "effect"},      {Family::Pointer, "pointer"},
    {Family::Portrait, "portrait"},  {Family::Unused, "unused"},    {Family::Mark, "mark"},
    {Family::Talk, "talk"},
};

// The parts of a name between its underscores, without the leading "spr".
std::vector<std::string> Words(const std::string& name) {
  std::vector<std::string> words;
  // Skips the prefix when it is there: "spr_die_3" gives "die" and "3", and so does "die_3".
  size_t start = name.rfind("spr_", 0) == 0 ? 4 : 0;
  // The <= lets an empty remainder count as a word, so a trailing underscore adds an empty one and
  // even an empty name gives one word. The result is therefore never empty, which NamedPicture
  // relies on when it reads w[0].
  while (start <= name.size()) {
    const size_t end = name.find('_', start);
    words.push_back(name.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return words;
}

Picture Of(Family family, int32_t value = 0) {
  Picture p;
  p.family = family;
  p.value = value;
  return p;
}

// Digits only, so a sign or a mixed word such as "death2" is no number.
bool IsNumber(const std::string& word) {
  if (word.empty()) return false;
  for (unsigned char c : word) {
    if (!std::isdigit(c)) return false;
  }
  return true;
}

// Joins the words from `from` up to but not including `to`: "water", "digger", "idle" with 0 and 2
// give "water_digger".
std::string Join(const std::vector<std::string>& words, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < to; ++i) out += (out.empty() ? "" : "_") + words[i];
  return out;
}

// The motions of dice only; the poses of figures are checked in FigurePicture.
bool IsMotion(const std::string& word) {
  return word == "spawn" || word == "despawn" || word == "reroll" || word == "degrade" || word == "frozen";
}

// spr_die...: a body, a face of pips, a base die's numeral or a palette.
bool DiePicture(const std::vector<std::string>& w, Picture* p) {
  if (w.empty() || w[0] != "die") return false;
  // Without a number after it, "palette" falls through to the body test below, which refuses it.
  if (w.size() >= 3 && w[1] == "palette" && IsNumber(w[2])) {
    *p = Of(Family::DicePalette, std::atoi(w[2].c_str()));
    return true;
  }
  if (w.size() >= 2 && IsNumber(w[1])) {
    // "spr_die_6" is the face with value 6; "spr_die_6_arabic_spawn" is the numeral 6 with the
    // motion "spawn".
    const bool numeral = w.size() >= 3 && w[2] == "arabic";
    p->family = numeral ? Family::DieNumeral : Family::DieFace;
    p->value = std::atoi(w[1].c_str());
    // Starts after the words already used. Unknown words are passed over, and of several motions
    // the last one stays.
    for (size_t i = numeral ? 3 : 2; i < w.size(); ++i) {
      if (w[i] == "appear") p->appear = true;
      if (IsMotion(w[i])) p->motion = w[i];
    }
    return true;
  }
  // The body: "spr_die", "spr_die_<motion>", "spr_die_shadow[_<motion>]"; any other die word
  // is no body of the dice.
  const bool shadow = w.size() >= 2 && w[1] == "shadow";
  // The index where a motion may stand. It has to be the last word and a known motion, so
  // "spr_die_shadow_spawn" is a body, while "spr_die_box" is refused and left to the later rules.
  const size_t motion = shadow ? 2 : 1;
  if (w.size() > motion + 1 || (w.size() == motion + 1 && !IsMotion(w[motion]))) return false;
  p->family = Family::DieBody;
  p->subject = shadow ? "shadow" : "";
  if (w.size() == motion + 1) p->motion = w[motion];
  return true;
}

// spr_<character>_<pose>[_<n>][_gem]: a combatant's animation.
bool FigurePicture(const std::vector<std::string>& w, Picture* p) {
  // end is one past the last word still in play. The endings come off from the right in the order
  // gem, number, cart, so "spr_fleet_attack_2_gem" shrinks to "fleet", "attack". What remains
  // before the pose is the subject, however many words it has.
  size_t end = w.size();
  bool gem = false;
  if (end > 0 && w[end - 1] == "gem") gem = true, --end;
  if (end > 0 && IsNumber(w[end - 1])) --end;
  if (end > 2 && w[end - 1] == "cart") --end;  // a hero's pose in the cart against Kohler
  // Greed's temptation: "tempt_start", "tempt", "tempt_end", each a stance of its own.
  std::string phase;
  // "spr_greed_tempt_start" drops its last word here and gets it back below as the pose
  // "tempt_start", with "greed" as subject.
  if (end > 2 && w[end - 2] == "tempt" && (w[end - 1] == "start" || w[end - 1] == "end")) phase = "_" + w[end - 1], --end;
  // A figure needs a subject as well as a pose, so a lone "attack" is refused here and becomes a
  // panel in Classify.
  if (end < 2) return false;
  std::string pose = w[end - 1];
  // A second death animation shares the pose of the first.
  if (pose == "death2") pose = "death";
  if (pose == "tempt") pose += phase;
  if (pose != "idle" && pose != "attack" && pose != "hurt" && pose != "parry" && pose != "dodge" && pose != "death" &&
      pose.rfind("tempt", 0) != 0)
    return false;
  p->family = Family::Figure;
  p->subject = Join(w, 0, end - 1);
  p->motion = pose;
  p->gem = gem;
  return true;
}

// Compares whole words: "lock" is not found in "locked".
bool Has(const std::vector<std::string>& w, const char* word) {
  for (const std::string& x : w) {
    if (x == word) return true;
  }
  return false;
}

// The map's small figures: spr_<who>_chibi[_back|_heal|_stamina_down], spr_<who>_<motion> for the
// map's motions, spr_<kind>_caught (a fishing spot's catch).
bool MapFigurePicture(const std::vector<std::string>& w, Picture* p) {
  static const char* const kMotions[] = {"chibi", "teleport", "fishing", "swim", "whirlpool", "caught", "steal"};
  // Starts at 1 so that there is always a word left for the subject. The leftmost motion word in
  // the name decides, whatever its place in the list.
  for (size_t i = 1; i < w.size(); ++i) {
    for (const char* m : kMotions) {
      if (w[i] != m) continue;
      p->family = Family::MapFigure;
      p->subject = Join(w, 0, i);
      // After "chibi" the motion is what follows it: "spr_fleet_chibi_back" gives "back", a bare
      // "spr_fleet_chibi" gives "chibi". The next line replaces this for the other motions, which
      // keep their own word, as in "fishing_start".
      p->motion = i + 1 < w.size() ? Join(w, i + 1, w.size()) : std::string(m);
      if (w[i] != "chibi") p->motion = Join(w, i, w.size());
      return true;
    }
  }
  return false;
}

// The pictures of the map and the interface known by their names.
bool NamedPicture(const std::vector<std::string>& w, Picture* p) {
  const std::string& kind = w[0];
  // The comma operator runs the assignments from left to right and returns the final true; the
  // same form is used for the other short rules here.
  if (kind == "gp" && Has(w, "prompts")) return p->family = Family::Prompt, p->subject = Has(w, "nx") ? "nx" : "pad", true;
  if (kind == "mouse" && Has(w, "prompt")) return p->family = Family::Prompt, p->subject = "mouse", true;
  if (kind == "logo") return p->family = Family::Logo, true;
  if (kind == "door" || kind == "drawbridge") {
    p->family = Family::MapPiece;
    p->subject = kind == "drawbridge" ? "drawbridge" : Has(w, "lock") ? "lock" : "door";
    p->motion = Has(w, "vertical") ? "vertical" : "";
    return true;
  }
  if ((kind == "wall" || kind == "floor") && Has(w, "corners")) {
    p->family = Family::MapPiece;
    p->subject = kind + " corner";
    return true;
  }
  if (Has(w, "portrait") || Has(w, "victory")) {
    p->family = Family::Portrait;
    p->subject = w[0];
    p->motion = Has(w, "victory") ? "victory" : "";
    return true;
  }
  if ((kind == "map" && Has(w, "decorations")) || Has(w, "props")) {
    p->family = Family::Prop;
    // A trailing number picks the variant; without one it is 0.
    p->value = IsNumber(w.back()) ? std::atoi(w.back().c_str()) : 0;
    return true;
  }
  if (Has(w, "shine") || Has(w, "spinner")) return p->family = Family::Effect, p->subject = w.back(), true;
  return false;
}

// The position in the list is the stat's number, and Classify relies on 4 being "sta" and 5 being
// "hp", so new stats must not shift these.
int32_t StatOf(const std::string& word) {
  static const char* const kStats[] = {"atk", "def", "acc", "spd", "sta", "hp"};
  for (int32_t i = 0; i < 6; ++i) {
    if (word == kStats[i]) return i;
  }
  return -1;
}

}  // namespace

// Lets a picture word be checked beforehand, since Classify accepts an unknown one silently. The
// comparison is case-sensitive.
bool IsFamilyName(const std::string& name) {
  for (const Named& n : kNames) {
    if (name == n.name) return true;
  }
  return false;
}

const char* FamilyName(Family family) {
  for (const Named& n : kNames) {
    if (n.family == family) return n.name;
  }
  return "plain";
}

Picture Classify(const SpriteSlot& slot) {
  Picture p;
  if (slot.white) return Of(Family::White);
  // A picture word settles the matter even if it matches no family; the sprite name is then not
  // consulted.
  if (!slot.picture.empty()) {
    for (const Named& n : kNames) {
      if (slot.picture == n.name) p.family = n.family;
    }
    p.subject = slot.picture;
    // An icon's label names its badge ("buff", "debuff", "gem", "coins") as a sprite name would.
    if (p.family == Family::Icon && !slot.label.empty() && !std::isdigit(static_cast<unsigned char>(slot.label[0]))) {
      p.subject = slot.label;
    }
    // atoi stops at the first non-digit, so a label "3 red" gives 3. The cast keeps isdigit
    // defined for bytes above 127.
    if (!slot.label.empty() && std::isdigit(static_cast<unsigned char>(slot.label[0]))) p.value = std::atoi(slot.label.c_str());
    // The families drawn from a word name what the label says: "<who> <motion>" for a figure,
    // what a structure, a map piece, an effect or a pointer is.
    switch (p.family) {
      case Family::Figure: case Family::MapFigure: case Family::Portrait: case Family::Structure: case Family::MapPiece:
      case Family::Effect: case Family::Pointer: case Family::Prompt: case Family::Prop: case Family::Talk: {
        // Splits at the first space only, so "fleet attack" gives subject "fleet" and motion
        // "attack", and any later words stay in the motion. Families other than the three in `two`
        // take the whole label, spaces included, as their subject.
        const size_t space = slot.label.find(' ');
        const bool two = p.family == Family::Figure || p.family == Family::MapFigure || p.family == Family::Portrait;
        p.subject = two && space != std::string::npos ? slot.label.substr(0, space) : slot.label;
        p.motion = two && space != std::string::npos ? slot.label.substr(space + 1) : "";
        // A figure needs a pose to be drawn in; the other families keep an empty motion.
        if (p.family == Family::Figure && p.motion.empty()) p.motion = "idle";
        break;
      }
      default: break;
    }
    return p;
  }
  const std::vector<std::string> w = Words(slot.name);
  if (slot.name.empty() || w.empty()) return p;
  // The || stops at the first matcher that accepts, and the rules below see only names that all
  // four refused.
  if (DiePicture(w, &p) || FigurePicture(w, &p) || MapFigurePicture(w, &p) || NamedPicture(w, &p)) return p;
  const std::string& kind = w[0];
  // Must come before the general icon rule, which would take these names too. "spr_icon_hp"
  // becomes a Heart with value 5, "spr_icon_atk" a StatIcon with value 0.
  if (kind == "icon" && w.size() >= 2 && StatOf(w[1]) >= 0) {
    p.family = StatOf(w[1]) == 5 ? Family::Heart : StatOf(w[1]) == 4 ? Family::Stamina : Family::StatIcon;
    p.value = StatOf(w[1]);
    return p;
  }
  if (kind == "buff" || kind == "debuff" || kind == "gem" || kind == "icon" || kind == "coins" || kind == "counter") {
    p.family = Family::Icon;
    p.subject = kind;
    if (w.size() >= 2 && IsNumber(w[1])) p.value = std::atoi(w[1].c_str());
    // The later number wins: "spr_buff_2_5" gives 5, and "spr_gem_red_3" gives 3.
    if (w.size() >= 3 && IsNumber(w[2])) p.value = std::atoi(w[2].c_str());
    return p;
  }
  if (kind == "bg" || kind == "bgkohler") {
    p.family = Family::Backdrop;
    p.subject = kind;
    for (const std::string& word : w) {
      // Of several numbers in the name the last one stays.
      if (IsNumber(word)) p.value = std::atoi(word.c_str());
    }
    return p;
  }
  if (kind == "water" || kind == "waterfall" || kind == "bridge" || kind == "lava") {
    p.family = Family::Tile;
    p.subject = kind == "waterfall" ? "water" : kind;
    return p;
  }
  // atoi answers 0 when the second word does not start with a number. A bare "lock" has no such
  // word and falls through to the end.
  if (kind == "lock" && w.size() >= 2) return Of(Family::Lock, std::atoi(w[1].c_str()));
  if (kind == "nest" || kind == "room") return Of(Family::Socket);
  if (kind == "keycap") {  // not a button's states but a key cap's pieces
    p.family = Family::Button;
    p.subject = "keycap";
    return p;
  }
  if (kind == "pause" || kind == "quest" || kind == "attack") return Of(Family::Panel);
  if (kind == "bunker") {
    p.family = Family::House;
    p.subject = "bunker";
    return p;
  }
  return p;
}

}  // namespace kvdgen
