// The placeholder pictures by family: a sprite name (or a slot's "picture") goes to its family,
// an unknown one to the plain shape; a die face shows as many pips as its value in every frame a
// face is seen; figures differ by character and by pose, the story's people and conversation
// portraits by who they are and how they feel; items show what their names say on their
// rarity's ground, every item of the game's sheet with a picture of its own kind; tiles
// repeat on the map's tile size, so that neighbours join; the battle's ground pieces (the tray's
// shadow, a trap, the finale's gateway) show what the game draws them for.
#include <gtest/gtest.h>
#include <json-c/json.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/kvdgen/KvdgenCanvas.h"
#include "tools/kvdgen/KvdgenFamilies.h"
#include "tests/support/TestPaths.h"
#include "tools/kvdgen/KvdgenImage.h"
#include "tools/kvdgen/KvdgenItemLooks.h"
#include "tools/kvdgen/KvdgenPaint.h"

namespace {

using kvdgen::Family;

struct Rgba {
  uint8_t r, g, b, a;
  bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

Rgba At(const kvdgen::Image& image, int32_t x, int32_t y) {
  const uint8_t* p = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

kvdgen::SpriteSlot Slot(const std::string& name, int32_t w, int32_t h, int32_t frames) {
  kvdgen::SpriteSlot slot;
  slot.name = name;
  slot.width = w, slot.height = h, slot.frames = frames;
  return slot;
}

// The dark blobs (4-connected) of one frame: the pips of a die face.
int32_t DarkBlobs(const kvdgen::Image& image, int32_t left, int32_t w) {
  std::vector<char> seen(size_t(w) * size_t(image.height), 0);
  auto dark = [&](int32_t x, int32_t y) {
    const Rgba p = At(image, left + x, y);
    return p.a > 0 && p.r < 80 && p.g < 80 && p.b < 80;
  };
  int32_t blobs = 0;
  for (int32_t y = 0; y < image.height; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      if (seen[size_t(y * w + x)] || !dark(x, y)) continue;
      ++blobs;
      std::vector<std::pair<int32_t, int32_t>> stack{{x, y}};
      seen[size_t(y * w + x)] = 1;
      while (!stack.empty()) {
        auto [cx, cy] = stack.back();
        stack.pop_back();
        const int32_t next[4][2] = {{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}};
        for (const auto& n : next) {
          if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= image.height) continue;
          if (seen[size_t(n[1] * w + n[0])] || !dark(n[0], n[1])) continue;
          seen[size_t(n[1] * w + n[0])] = 1;
          stack.push_back({n[0], n[1]});
        }
      }
    }
  }
  return blobs;
}

// The mean colour and the opaque pixels of one frame.
struct Look {
  double r = 0, g = 0, b = 0;
  std::vector<bool> mask;
};
Look LookOf(const kvdgen::Image& image, int32_t frame, int32_t w) {
  Look look;
  int32_t n = 0;
  for (int32_t y = 0; y < image.height; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const Rgba p = At(image, frame * w + x, y);
      look.mask.push_back(p.a > 0);
      if (p.a == 0) continue;
      look.r += p.r, look.g += p.g, look.b += p.b, ++n;
    }
  }
  if (n > 0) look.r /= n, look.g /= n, look.b /= n;
  return look;
}
double Distance(const Look& a, const Look& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST(KvdgenFamilies, ANameGoesToItsFamilyAndAnUnknownOneToThePlainShape) {
  const struct {
    const char* name;
    const char* picture;
    const char* label;
    Family family;
    int32_t value;
    const char* subject;
    const char* motion;
    bool appear;
  } kCases[] = {
      {"spr_die_3", "", "", Family::DieFace, 3, "", "", false},
      {"spr_die_4_reroll_appear", "", "", Family::DieFace, 4, "", "reroll", true},
      {"spr_die_2_arabic_degrade", "", "", Family::DieNumeral, 2, "", "degrade", false},
      {"spr_die_8_arabic_spawn", "", "", Family::DieNumeral, 8, "", "spawn", false},
      {"spr_die_spawn", "", "", Family::DieBody, 0, "", "spawn", false},
      {"spr_die", "", "", Family::DieBody, 0, "", "", false},
      {"spr_die_shadow_frozen", "", "", Family::DieBody, 0, "shadow", "frozen", false},
      {"spr_die_palette_2", "", "", Family::DicePalette, 2, "", "", false},
      {"spr_fleet_idle_1", "", "", Family::Figure, 0, "fleet", "idle", false},
      {"spr_corrupted_water_digger_hurt", "", "", Family::Figure, 0, "corrupted_water_digger", "hurt", false},
      {"spr_greed_death2", "", "", Family::Figure, 0, "greed", "death", false},
      {"spr_icon_atk_sm", "", "", Family::StatIcon, 0, "", "", false},
      {"spr_icon_hp_sm", "", "", Family::Heart, 5, "", "", false},
      {"spr_buff_2", "", "", Family::Icon, 2, "buff", "", false},
      {"spr_bg_objects_3", "", "", Family::Backdrop, 3, "bg", "", false},
      {"spr_lock_1", "", "", Family::Lock, 1, "", "", false},
      {"spr_nest_area", "", "", Family::Socket, 0, "", "", false},
      {"", "heart", "", Family::Heart, 0, "heart", "", false},
      {"", "stat icon", "2", Family::StatIcon, 2, "stat icon", "", false},
      // The map's and the interface's pictures, by name or by the record's picture and label.
      {"spr_gp_prompts_nx_alt", "", "", Family::Prompt, 0, "nx", "", false},
      {"spr_gp_prompts_deck", "", "", Family::Prompt, 0, "pad", "", false},
      {"spr_mouse_prompt", "", "", Family::Prompt, 0, "mouse", "", false},
      {"spr_logo", "", "", Family::Logo, 0, "", "", false},
      {"spr_hamir_chibi_back", "", "", Family::MapFigure, 0, "hamir", "back", false},
      {"spr_corrupted_lava_digger_chibi", "", "", Family::MapFigure, 0, "corrupted_lava_digger", "chibi", false},
      {"spr_fleet_whirlpool", "", "", Family::MapFigure, 0, "fleet", "whirlpool", false},
      {"spr_door_lock_caves_vertical", "", "", Family::MapPiece, 0, "lock", "vertical", false},
      {"spr_drawbridge_oasis", "", "", Family::MapPiece, 0, "drawbridge", "", false},
      {"spr_wall_corners_crypts", "", "", Family::MapPiece, 0, "wall corner", "", false},
      {"spr_map_decorations_3", "", "", Family::Prop, 3, "", "", false},
      {"spr_slade_portrait", "", "", Family::Portrait, 0, "slade", "", false},
      {"", "structure", "chest", Family::Structure, 0, "chest", "", false},
      {"", "map figure", "fleet heal", Family::MapFigure, 0, "fleet", "heal", false},
      {"", "figure", "chest", Family::Figure, 0, "chest", "idle", false},
      {"", "effect", "glow", Family::Effect, 0, "glow", "", false},
      {"", "map figure", "fleet_shadow investigate", Family::MapFigure, 0, "fleet_shadow", "investigate", false},
      {"", "map figure", "corrupted_mineral_digger", Family::MapFigure, 0, "corrupted_mineral_digger", "", false},
      {"", "talk", "sister_ada", Family::Talk, 0, "sister_ada", "", false},
      {"", "icon", "corner", Family::Icon, 0, "corner", "", false},
      {"", "unused", "", Family::Unused, 0, "unused", "", false},
      // No family: the plain shape of the kind word.
      {"spr_die_face", "", "", Family::Plain, 0, "", "", false},
      {"spr_widget_big", "", "", Family::Plain, 0, "", "", false},
      {"", "", "", Family::Plain, 0, "", "", false},
      {"", "no such family", "", Family::Plain, 0, "no such family", "", false},
  };
  for (const auto& c : kCases) {
    kvdgen::SpriteSlot slot = Slot(c.name, 16, 16, 1);
    slot.picture = c.picture;
    slot.label = c.label;
    const kvdgen::Picture p = kvdgen::Classify(slot);
    const std::string what = std::string(c.name) + "/" + c.picture;
    EXPECT_EQ(kvdgen::FamilyName(p.family), std::string(kvdgen::FamilyName(c.family))) << what;
    EXPECT_EQ(p.value, c.value) << what;
    EXPECT_EQ(p.subject, c.subject) << what;
    EXPECT_EQ(p.motion, c.motion) << what;
    EXPECT_EQ(p.appear, c.appear) << what;
  }
  kvdgen::SpriteSlot white = Slot("spr_die_3", 4, 4, 1);
  white.white = true;
  EXPECT_EQ(kvdgen::Classify(white).family, Family::White) << "a white slot stays a white block";
  EXPECT_TRUE(kvdgen::Classify(Slot("spr_fleet_attack_gem", 64, 64, 1)).gem);
  EXPECT_TRUE(kvdgen::IsFamilyName("map figure"));
  EXPECT_FALSE(kvdgen::IsFamilyName("no such family"));
}

// A pad sheet shows a different button in each of its twelve frames; a mouse prompt lights its
// left button in frame 0 and its right one in frame 1; an unused slot is left clear.
TEST(KvdgenFamilies, PromptFramesDifferByButtonAndAnUnusedSlotIsClear) {
  const kvdgen::Image pad = kvdgen::DrawSpriteStrip(Slot("spr_gp_prompts", 16, 16, 12));
  std::set<std::vector<uint8_t>> frames;
  for (int32_t f = 0; f < 12; ++f) {
    std::vector<uint8_t> frame;
    for (int32_t y = 0; y < 16; ++y) {
      for (int32_t x = 0; x < 16; ++x) frame.push_back(At(pad, f * 16 + x, y).r);
    }
    frames.insert(frame);
  }
  EXPECT_EQ(frames.size(), 12u) << "one button a frame";
  const kvdgen::Image mouse = kvdgen::DrawSpriteStrip(Slot("spr_mouse_prompt", 16, 16, 2));
  const Rgba leftInFrame0 = At(mouse, 5, 3), leftInFrame1 = At(mouse, 16 + 5, 3);
  EXPECT_GT(leftInFrame0.r, leftInFrame0.g + 60) << "the left button lit";
  EXPECT_LT(std::abs(int(leftInFrame1.r) - int(leftInFrame1.g)), 30) << "the left button dark in frame 1";
  kvdgen::SpriteSlot unused = Slot("", 8, 8, 2);
  unused.picture = "unused";
  const kvdgen::Image clear = kvdgen::DrawSpriteStrip(unused);
  for (size_t i = 3; i < clear.rgba.size(); i += 4) ASSERT_EQ(clear.rgba[i], 0) << "a clear frame";
}

// At the game's size (11 x 11, centred on the point the caption starts 6 pixels right of) each
// pad button's sign keeps three columns clear of the cap's right edge, as a key cap's name does:
// a sign reaching the rim reads run into its caption. The menu button shows a sign of its own, not
// its name cut to the cap ("MN").
TEST(KvdgenFamilies, APadButtonsSignKeepsClearOfTheCaptionBesideIt) {
  for (const char* sheet : {"spr_gp_prompts", "spr_gp_prompts_nx", "spr_gp_prompts_deck"}) {
    const kvdgen::Image pad = kvdgen::DrawSpriteStrip(Slot(sheet, 11, 11, 12));
    std::set<std::vector<bool>> signs;
    for (int32_t f = 0; f < 12; ++f) {
      std::vector<bool> sign;
      for (int32_t y = 0; y < 11; ++y) {
        for (int32_t x = 0; x < 11; ++x) {
          const Rgba p = At(pad, f * 11 + x, y);
          const bool white = p.a > 0 && p.r > 200 && p.g > 200 && p.b > 200;
          sign.push_back(white);
          if (white) {
            EXPECT_LT(x, 8) << sheet << " frame " << f << ": the sign at column " << x << ", row " << y;
          }
        }
      }
      signs.insert(sign);
    }
    EXPECT_EQ(signs.size(), 12u) << sheet << ": a sign of its own on every button";
  }
}

// A framed panel's pieces (and a caption's, laid as a key cap's): the game stretches an edge piece
// along its side, so every column of it is alike (a bevelled box stretched shows its side bevels as bars across the frame), and its
// outer row is the rim; the corners and the panel's black fill meet it.
TEST(KvdgenFamilies, APanelFramesEdgePiecesStretchWithoutBars) {
  struct Frame {
    const char* label;
    std::vector<int32_t> edges;
  };
  const Frame kFrames[] = {{"panel frame", {1, 4, 5}}, {"button frame", {1, 3, 5}}, {"bubble frame", {1, 4, 5}},
                            {"cap pieces", {1}}};
  for (const Frame& frame : kFrames) {
    kvdgen::SpriteSlot slot = Slot("", 8, 8, 6);
    slot.picture = "panel";
    slot.label = frame.label;
    const kvdgen::Image strip = kvdgen::DrawSpriteStrip(slot);
    for (const int32_t f : frame.edges) {
      for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 1; x < 8; ++x) {
          ASSERT_EQ(At(strip, f * 8 + x, y), At(strip, f * 8, y)) << frame.label << " edge " << f << ": column " << x << ", row " << y;
        }
      }
    }
  }
  kvdgen::SpriteSlot panel = Slot("", 8, 8, 6);
  panel.picture = "panel";
  panel.label = "panel frame";
  const kvdgen::Image pieces = kvdgen::DrawSpriteStrip(panel);
  const Rgba inside = At(pieces, 8 + 4, 6), corner = At(pieces, 6, 6);
  EXPECT_LT(inside.r + inside.g + inside.b, 60) << "the edge's inner part the panel's black";
  EXPECT_EQ(inside, corner) << "the corner's inner part as the edge's";
  EXPECT_GT(At(pieces, 8 + 4, 1).r, 150) << "a light rim inside the ink";
}

TEST(KvdgenFamilies, EveryFrameOfADieFaceThatShowsItsFaceShowsAsManyPipsAsItsValue) {
  for (int32_t value = 1; value <= 6; ++value) {
    int32_t grid = 0;
    for (uint16_t g = kvdgen::PipGrid(value); g; g &= uint16_t(g - 1)) ++grid;
    EXPECT_EQ(grid, value);
    for (const char* motion : {"", "_spawn", "_despawn", "_degrade", "_frozen"}) {
      const std::string name = "spr_die_" + std::to_string(value) + motion;
      const kvdgen::Image strip = kvdgen::DrawSpriteStrip(Slot(name, 16, 16, 6));
      for (int32_t f = 0; f < 6; ++f) {
        // A die shrunk to less than half its size at the ends of a spawn or despawn may merge
        // its pips; the frames a player sees at rest count exactly.
        const bool small = (std::string(motion) == "_spawn" && f < 3) || (std::string(motion) == "_despawn" && f > 2);
        if (small) continue;
        EXPECT_EQ(DarkBlobs(strip, f * 16, 16), value) << name << " frame " << f;
      }
    }
  }
  // A numeral face holds light pixels, no dark ones: the game draws its shadow itself.
  const kvdgen::Image numeral = kvdgen::DrawSpriteStrip(Slot("spr_die_5_arabic_degrade", 16, 16, 6));
  EXPECT_EQ(DarkBlobs(numeral, 0, 16), 0);
  EXPECT_EQ(At(numeral, 7, 7).a + At(numeral, 8, 7).a + At(numeral, 7, 8).a + At(numeral, 8, 8).a > 0, true);
}

TEST(KvdgenFamilies, FiguresDifferByCharacterAndByPose) {
  const kvdgen::Image heroIdle = kvdgen::DrawSpriteStrip(Slot("spr_fleet_idle_1", 64, 64, 8));
  const kvdgen::Image heroHurt = kvdgen::DrawSpriteStrip(Slot("spr_fleet_hurt", 64, 64, 6));
  const kvdgen::Image foeIdle = kvdgen::DrawSpriteStrip(Slot("spr_weasel_idle_1", 64, 64, 8));
  const kvdgen::Image foeDeath = kvdgen::DrawSpriteStrip(Slot("spr_weasel_death", 64, 64, 15));
  const Look idle = LookOf(heroIdle, 0, 64), hurt = LookOf(heroHurt, 0, 64), foe = LookOf(foeIdle, 0, 64);
  EXPECT_GT(Distance(idle, foe), 60) << "the hero and the enemy in colours of their own";
  EXPECT_GT(Distance(idle, hurt), 40) << "a hurt figure flushes";
  EXPECT_NE(idle.mask, hurt.mask) << "and recoils";
  EXPECT_NE(idle.mask, foe.mask) << "the enemy faces the other way";
  EXPECT_NE(LookOf(foeDeath, 0, 64).mask, LookOf(foeDeath, 14, 64).mask) << "a death falls over";
  // The gem overlay holds the gem alone, far fewer pixels than the figure.
  const Look gem = LookOf(kvdgen::DrawSpriteStrip(Slot("spr_fleet_idle_1_gem", 64, 64, 8)), 0, 64);
  size_t figure = 0, gemPixels = 0;
  for (size_t i = 0; i < idle.mask.size(); ++i) figure += idle.mask[i], gemPixels += gem.mask[i];
  EXPECT_GT(gemPixels, 0u);
  EXPECT_LT(gemPixels * 4, figure);
}

// The story's people on the map tell apart by who they are and by what they do; a conversation
// portrait stands on its frame's bottom edge with the view clear round it, a face a frame that
// changes with the emote, and two speakers look apart.
TEST(KvdgenFamilies, StoryFiguresAndConversationPortraitsShowWhoAndHow) {
  auto figure = [](const char* label) {
    kvdgen::SpriteSlot slot = Slot("", 24, 24, 4);
    slot.picture = "map figure";
    slot.label = label;
    return LookOf(kvdgen::DrawSpriteStrip(slot), 0, 24);
  };
  const Look shadow = figure("fleet_shadow");
  EXPECT_EQ(shadow.mask, figure("fleet").mask) << "Fleet's shadow stands in Fleet's own shape";
  EXPECT_GT(Distance(shadow, figure("fleet")), 40) << "darkened by the corruption";
  for (const char* other : {"necromancer", "greed", "wick", "kohler"}) {
    EXPECT_GT(Distance(shadow, figure(other)), 40) << other << " in colours of its own";
  }
  for (const char* pose : {"fleet_shadow hurt", "fleet_shadow investigate", "fleet_shadow cheer", "fleet_shadow slain"}) {
    EXPECT_NE(shadow.mask, figure(pose).mask) << pose;
  }
  auto talk = [](const char* who) {
    kvdgen::SpriteSlot slot = Slot("", 160, 240, 8);
    slot.picture = "talk";
    slot.label = who;
    return kvdgen::DrawSpriteStrip(slot);
  };
  const kvdgen::Image mayor = talk("mayor");
  std::set<std::vector<uint8_t>> faces;
  for (int32_t f = 0; f < 8; ++f) {
    EXPECT_GT(At(mayor, f * 160 + 80, 239).a, 0) << "frame " << f << " stands on the bottom edge";
    EXPECT_EQ(At(mayor, f * 160 + 2, 2).a, 0) << "frame " << f << " is no box: the scene shows round it";
    std::vector<uint8_t> face;  // the face's rows
    for (int32_t y = 60; y < 150; ++y) {
      for (int32_t x = 40; x < 120; ++x) face.push_back(At(mayor, f * 160 + x, y).r);
    }
    faces.insert(face);
  }
  EXPECT_EQ(faces.size(), 8u) << "one expression an emote";
  EXPECT_GT(Distance(LookOf(mayor, 0, 160), LookOf(talk("fleet_shadow"), 0, 160)), 40) << "two speakers look apart";
}

TEST(KvdgenFamilies, ItemsTakeTheirRaritysGroundAndTilesRepeatOnTheTileSize) {
  kvdgen::SpriteSlot items = Slot("", 16, 16, 4);
  items.picture = "items";
  items.rarities = "0123";
  items.frameLabels = {"Frost Gem", "Bread", "Big ATK Die", "Royal Crown"};
  const kvdgen::Image sheet = kvdgen::DrawSpriteStrip(items);
  std::set<std::string> grounds;
  for (int32_t f = 0; f < 4; ++f) {
    const Rgba g = At(sheet, f * 16 + 1, 12);  // the ground's edge beside the picture
    grounds.insert(std::to_string(g.r) + "," + std::to_string(g.g) + "," + std::to_string(g.b));
  }
  EXPECT_EQ(grounds.size(), 4u) << "four rarities, four grounds";
  kvdgen::SpriteSlot water = Slot("spr_water", 72, 48, 2);
  const kvdgen::Image tiles = kvdgen::DrawSpriteStrip(water);
  for (int32_t y = 0; y < 48; ++y) {
    for (int32_t x = 0; x < 48; ++x) ASSERT_EQ(At(tiles, x, y), At(tiles, x + 24, y)) << x << "," << y;
    ASSERT_EQ(At(tiles, 0, y % 24), At(tiles, 0, y % 24 + 24));
  }
}

// An item named as a key shows a key (its bow and its shaft in one metal), each key's metal its
// own, so that the counter's key of each zone reads apart; any other item keeps its initials.
TEST(KvdgenFamilies, AKeyItemShowsAKeyInAMetalOfItsOwn) {
  const std::vector<std::string> names = {"Cave Key", "Water Key", "Fire Key", "Deep Key", "Chest Key", "Mirror"};
  kvdgen::SpriteSlot items = Slot("", 16, 16, int32_t(names.size()));
  items.picture = "items";
  items.rarities = "000000";
  items.frameLabels = names;
  const kvdgen::Image sheet = kvdgen::DrawSpriteStrip(items);
  const Rgba ground = At(sheet, 5 * 16 + 13, 13);
  std::set<std::string> metals;
  for (int32_t f = 0; f < 5; ++f) {
    const Rgba bow = At(sheet, f * 16 + 5, 3), shaft = At(sheet, f * 16 + 11, 5), hole = At(sheet, f * 16 + 5, 5);
    EXPECT_EQ(bow, shaft) << names[size_t(f)] << ": bow and shaft one metal";
    EXPECT_FALSE(bow == ground) << names[size_t(f)] << ": the key stands off its ground";
    EXPECT_EQ(hole, At(sheet, f * 16 + 13, 13)) << names[size_t(f)] << ": the ground shows through the bow";
    metals.insert(std::to_string(bow.r) + "," + std::to_string(bow.g) + "," + std::to_string(bow.b));
  }
  EXPECT_EQ(metals.size(), 5u) << "five keys, five metals";
  const Rgba mirror = At(sheet, 5 * 16 + 5, 3);
  EXPECT_EQ(metals.count(std::to_string(mirror.r) + "," + std::to_string(mirror.g) + "," + std::to_string(mirror.b)), 0u)
      << "the mirror's frame shows no key's bow";
}

// How many pixels of two 16-pixel frames differ plainly in colour.
int32_t PixelsApart(const kvdgen::Image& sheet, int32_t a, int32_t b) {
  int32_t apart = 0;
  for (int32_t y = 0; y < 16; ++y) {
    for (int32_t x = 0; x < 16; ++x) {
      const Rgba p = At(sheet, a * 16 + x, y), q = At(sheet, b * 16 + x, y);
      apart += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60 ? 1 : 0;
    }
  }
  return apart;
}

// An item's picture is what its name says it is: the thing (the last word that names one, so a
// ruby ring is a ring, a polish cloth a cloth), the stat a die names, a pair of rings; items of
// different kinds draw different pictures, each standing off its ground.
TEST(KvdgenFamilies, AnItemShowsAPictureOfWhatItsNameSaysItIs) {
  const struct {
    const char* name;
    const char* pictogram;
  } kCases[] = {
      {"Frost Gem", "gem"},        {"Ruby", "gem"},           {"Water Crystal", "crystal"}, {"Bread", "bread"},
      {"Big ATK Die", "die"},      {"Copper Ring", "ring"},   {"Ruby Ring", "ring"},        {"Focus Tonic", "flask"},
      {"Stamina Flask", "flask"},  {"Gem Polish", "jar"},     {"Polish Cloth", "cloth"},    {"Knight Helm", "helm"},
      {"Mage Hat", "hat"},         {"Leather Boots", "boot"}, {"Chain Vest", "armour"},     {"Crab Shell", "armour"},
      {"Shell", "shell"},          {"Greed's Coat", "cloak"}, {"Map Scroll", "map"},        {"Quest Scroll", "scroll"},
      {"Lucky Charm", "amulet"},   {"Lucky Coin", "coin"},    {"Quest Item", "parcel"},     {"ATK Training", "hammer"},
      {"Cave Key", "key"},         {"Glowing Thingamajig", "initials"},
  };
  for (const auto& c : kCases) EXPECT_STREQ(kvdgen::PictogramName(kvdgen::LookOfItem(c.name).pictogram), c.pictogram) << c.name;
  const kvdgen::ItemLook die = kvdgen::LookOfItem("Big SPD Die");
  EXPECT_EQ(die.stat, 3) << "SPD";
  EXPECT_TRUE(die.big);
  EXPECT_TRUE(kvdgen::LookOfItem("Twin Ring").pair);
  EXPECT_FALSE(kvdgen::LookOfItem("Gold Ring").pair);

  const std::vector<std::string> kinds = {"Frost Gem", "Bread", "Copper Ring", "Focus Tonic", "Knight Helm",
                                          "Leather Boots", "Map Scroll", "Chain Vest", "ATK Die", "Lantern", "Empty"};
  const int32_t empty = int32_t(kinds.size()) - 1;  // the empty slot's faint ring: the ground all but bare
  kvdgen::SpriteSlot items = Slot("", 16, 16, int32_t(kinds.size()));
  items.picture = "items";
  items.rarities = std::string(kinds.size(), '0');
  items.frameLabels = kinds;
  const kvdgen::Image sheet = kvdgen::DrawSpriteStrip(items);
  for (int32_t f = 0; f < empty; ++f) {
    EXPECT_GE(PixelsApart(sheet, f, empty), 40) << kinds[size_t(f)] << " shows a picture on its ground";
    for (int32_t g = f + 1; g < empty; ++g) {
      EXPECT_GE(PixelsApart(sheet, f, g), 30) << kinds[size_t(f)] << " and " << kinds[size_t(g)] << " draw different pictures";
    }
  }
}

// The English names of the game's item sheet (its record's "labelTexts" and "frameTexts" in
// data/LOC_EN.txt).
std::vector<std::string> GameItemNames() {
  json_object* root = json_object_from_file(test_paths::Source("data/sprites.json").c_str());
  std::vector<std::string> names;
  if (root == nullptr) return names;
  json_object* list = nullptr;
  json_object_object_get_ex(root, "sprites", &list);
  int32_t first = -1, step = 0, frames = 0;
  std::map<int32_t, int32_t> renamed;  // "frameTexts": frame -> text id
  for (size_t i = 0; list != nullptr && i < json_object_array_length(list); ++i) {
    json_object* e = json_object_array_get_idx(list, i);
    json_object *index = nullptr, *labels = nullptr, *count = nullptr, *others = nullptr;
    if (!json_object_object_get_ex(e, "index", &index) || json_object_get_int(index) != 146) continue;
    if (json_object_object_get_ex(e, "labelTexts", &labels) && json_object_object_get_ex(e, "frames", &count)) {
      first = json_object_get_int(json_object_array_get_idx(labels, 0));
      step = json_object_get_int(json_object_array_get_idx(labels, 1));
      frames = json_object_get_int(count);
    }
    for (size_t k = 0; json_object_object_get_ex(e, "frameTexts", &others) && k < json_object_array_length(others); ++k) {
      json_object* pair = json_object_array_get_idx(others, k);
      renamed[json_object_get_int(json_object_array_get_idx(pair, 0))] = json_object_get_int(json_object_array_get_idx(pair, 1));
    }
  }
  json_object_put(root);
  std::map<int32_t, std::string> texts;
  std::ifstream in(test_paths::Source("data/LOC_EN.txt"));
  for (std::string line; std::getline(in, line);) {
    const size_t eq = line.find(" = \"");
    if (eq != std::string::npos && std::isdigit(static_cast<unsigned char>(line[0])))
      texts[std::atoi(line.c_str())] = line.substr(eq + 4, line.rfind('"') - eq - 4);
  }
  for (int32_t f = 0; f < frames; ++f) names.push_back(texts[renamed.count(f) ? renamed[f] : first + f * step]);
  return names;
}

// Every item of the game's sheet finds its picture in the word table: none falls back to its
// initials (a new item's name needs a word there, or its own).
TEST(KvdgenFamilies, EveryItemOfTheGamesSheetHasAPicture) {
  const std::vector<std::string> names = GameItemNames();
  ASSERT_GE(names.size(), 119u) << "the item sheet's names from data/sprites.json and data/LOC_EN.txt";
  std::string fallbacks;
  for (size_t f = 0; f < names.size(); ++f) {
    if (kvdgen::LookOfItem(names[f]).pictogram == kvdgen::Pictogram::Initials)
      fallbacks += " " + std::to_string(f) + " \"" + names[f] + "\"";
  }
  EXPECT_EQ(fallbacks, "") << "items shown by their initials:" << fallbacks;
}

// The rows the item table makes epic among the plain foods and bag treasures are named, and so
// drawn, as rare things of their kind: a golden fruit, a golden relic, not an everyday apple or a
// handful of coins.
TEST(KvdgenFamilies, TheGamesEpicFoodAndTreasureAreNamedAndDrawnAsRareThings) {
  const std::vector<std::string> names = GameItemNames();
  ASSERT_GE(names.size(), 119u);
  const struct {
    size_t row;
    const char* pictogram;
  } kCases[] = {{12, "fruit"}, {73, "chalice"}};
  for (const auto& c : kCases) {
    const kvdgen::ItemLook look = kvdgen::LookOfItem(names[c.row]);
    EXPECT_STREQ(kvdgen::PictogramName(look.pictogram), c.pictogram) << c.row << " \"" << names[c.row] << "\"";
    EXPECT_EQ(look.material, "golden") << c.row << " \"" << names[c.row] << "\" in gold";
  }
}

// The opaque pixels of rows [top, bottom) of one frame.
int32_t Opaque(const kvdgen::Image& image, int32_t frame, int32_t w, int32_t top, int32_t bottom) {
  int32_t n = 0;
  for (int32_t y = top; y < bottom; ++y) {
    for (int32_t x = 0; x < w; ++x) n += At(image, frame * w + x, y).a > 0 ? 1 : 0;
  }
  return n;
}

TEST(KvdgenFamilies, TheBattlesGroundPiecesShowWhatTheGameDrawsThemFor) {
  // The tray's shadow is drawn from a battle's first frame: nothing before the dice come, at its
  // fullest where the roll's clock stops (frame 12), smaller again as it goes.
  kvdgen::SpriteSlot shadow = Slot("", 120, 24, 18);
  shadow.picture = "panel";
  shadow.label = "tray shadow";
  const kvdgen::Image shadows = kvdgen::DrawSpriteStrip(shadow);
  EXPECT_EQ(Opaque(shadows, 0, 120, 0, 24), 0) << "no shadow before the first roll";
  EXPECT_LT(Opaque(shadows, 6, 120, 0, 24), Opaque(shadows, 12, 120, 0, 24));
  EXPECT_LT(Opaque(shadows, 17, 120, 0, 24), Opaque(shadows, 12, 120, 0, 24));
  const Rgba middle = At(shadows, 12 * 120 + 60, 12);
  EXPECT_TRUE(middle.r < 40 && middle.g < 40 && middle.b < 40) << "a shadow is dark, not a grey panel";

  // The trap's two bands, the one behind the combatant and the one over it, both show its jaws;
  // open jaws stand taller than shut ones.
  kvdgen::SpriteSlot trap = Slot("", 116, 38, 33);
  trap.picture = "panel";
  trap.label = "trap";
  const kvdgen::Image traps = kvdgen::DrawSpriteStrip(trap);
  for (int32_t f : {0, 10, 32}) {
    EXPECT_GT(Opaque(traps, f, 116, 0, 19), 0) << "the back band, frame " << f;
    EXPECT_GT(Opaque(traps, f, 116, 19, 38), 0) << "the front band, frame " << f;
  }
  EXPECT_GT(Opaque(traps, 10, 116, 0, 19), Opaque(traps, 32, 116, 0, 19));
  EXPECT_FALSE(At(traps, 10 * 116 + 1, 1).a > 0) << "clear round the jaws: the scene shows through";

  // The finale's back layer: open in the gate's arch, a stone rim round it, the sky over it.
  kvdgen::SpriteSlot finale = Slot("", 640, 360, 7);
  finale.picture = "backdrop";
  finale.label = "finale";
  const kvdgen::Image layers = kvdgen::DrawSpriteStrip(finale);
  EXPECT_EQ(At(layers, 320, 240).a, 0) << "the arch is open where the gate stands";
  EXPECT_EQ(At(layers, 320, 160).a, 0);
  EXPECT_EQ(At(layers, 228, 240).a, 255) << "the gateway's pillar";
  EXPECT_EQ(At(layers, 236, 150).a, 255) << "the arch's corner is the wall's, not the opening's";
  EXPECT_EQ(At(layers, 320, 100).a, 255) << "the sky over the gateway";

  // The final gate fills that arch (its box at (232, 147) of the layer): shut while it idles, its
  // padlock high on the leaves' meeting line, breathing; light between the leaves as it opens and
  // filling the arch once open; clear beyond the arch, where the gateway's stones are.
  kvdgen::SpriteSlot gate = Slot("", 176, 128, 26);
  gate.picture = "map piece";
  gate.label = "gate";
  const kvdgen::Image gates = kvdgen::DrawSpriteStrip(gate);
  auto gateAt = [&](int32_t frame, int32_t x, int32_t y) { return At(gates, frame * 176 + x, y); };
  for (const auto& [x, y] : {std::pair{88, 20}, std::pair{20, 120}, std::pair{156, 70}}) {
    EXPECT_EQ(At(layers, 232 + x, 147 + y).a, 0) << "in the arch: " << x << "," << y;
    for (int32_t f : {0, 9, 19, 22}) EXPECT_EQ(gateAt(f, x, y).a, 255) << "the gate fills its arch, frame " << f;
  }
  for (int32_t f : {0, 22}) {
    EXPECT_EQ(gateAt(f, 1, 1).a, 0) << "the arch's corner is the gateway's stone, frame " << f;
    EXPECT_EQ(gateAt(f, 2, 120).a, 0) << "the pillar, frame " << f;
  }
  const Rgba lock = gateAt(0, 82, 30), leaf = gateAt(0, 40, 90);
  EXPECT_GT(lock.r, 180) << "the padlock's gold";
  EXPECT_GT(lock.g, 120);
  EXPECT_LT(leaf.r, 120) << "dark planks round it";
  EXPECT_FALSE(gateAt(0, 76, 28) == gateAt(9, 76, 28)) << "the lock's glow breathes as the gate idles";
  auto bright = [](const Rgba& p) { return p.r > 200 && p.g > 180 && p.b > 120; };
  EXPECT_FALSE(bright(gateAt(0, 88, 90))) << "shut: no light on the meeting line";
  EXPECT_TRUE(bright(gateAt(19, 88, 90))) << "opening: light between the leaves";
  EXPECT_FALSE(bright(gateAt(19, 40, 90))) << "the leaves still stand";
  EXPECT_TRUE(bright(gateAt(22, 40, 90))) << "open: light fills the arch";
}

// Pictures the game prints on: the leaderboard's value boxes hold their figure (a general one
// right-aligned 80 columns in, a character's 22 in, beside the next column's icon); a key cap's
// body, stretched to its key's name, is alike in every column (no light patch to stand over a
// letter) and dark under the white name, its ends rounded; the caps' letters read apart from
// the digits they resemble.
TEST(KvdgenFamilies, ValueBoxesAndKeyCapsHoldTheirTextsAndCapLettersReadApart) {
  kvdgen::SpriteSlot boxes = Slot("", 84, 10, 2);
  boxes.picture = "panel";
  boxes.label = "widths 84 40";
  const kvdgen::Image values = kvdgen::DrawSpriteStrip(boxes);
  EXPECT_EQ(At(values, 80, 5).a, 255) << "a general figure's last digit lies in its box";
  EXPECT_EQ(At(values, 84 + 22, 5).a, 255) << "a character's figure lies in its box";
  EXPECT_EQ(At(values, 84 + 50, 5).a, 0) << "the character's box ends before the next column's icon";

  const kvdgen::Image cap = kvdgen::DrawSpriteStrip(Slot("spr_keycap", 3, 11, 3));
  for (int32_t y = 0; y < 11; ++y) {
    EXPECT_EQ(At(cap, 3, y), At(cap, 4, y)) << "the body's row " << y;
    EXPECT_EQ(At(cap, 4, y), At(cap, 5, y)) << "the body's row " << y;
  }
  const Rgba face = At(cap, 4, 5);
  EXPECT_LT(face.r + face.g + face.b, 3 * 120) << "a dark face under the white name";
  EXPECT_EQ(At(cap, 0, 0).a, 0) << "the left end's corner is round";
  EXPECT_EQ(At(cap, 8, 10).a, 0) << "the right end's corner is round";
  EXPECT_EQ(At(cap, 0, 5).a, 255) << "the left end's rim";

  auto glyph = [](const char* text) {
    kvdgen::Image image;
    image.width = 3, image.height = 5;
    image.rgba.assign(3 * 5 * 4, 0);
    kvdgen::Canvas c(image, 0, 3, 5);
    c.Text(0, 0, text, 1, {255, 255, 255}, false);
    std::vector<bool> lit;
    for (int32_t y = 0; y < 5; ++y) {
      for (int32_t x = 0; x < 3; ++x) lit.push_back(At(image, x, y).a > 0);
    }
    return lit;
  };
  const std::vector<bool> s = glyph("S");
  EXPECT_TRUE(s[6] && s[7] && s[8]) << "an S's spine crosses it, where a single pixel read as a dollar sign";
  const std::pair<const char*, const char*> kLookAlikes[] = {{"S", "5"}, {"O", "0"}, {"Z", "2"}, {"B", "8"}};
  for (const auto& [letter, digit] : kLookAlikes) {
    EXPECT_NE(glyph(letter), glyph(digit)) << letter << " and " << digit;
  }
}

}  // namespace

// The sound test's media buttons show what they do, one picture a frame: the play wedge points
// right (its tall side on the left), previous and next point apart, pause is two bars, and each
// of the four reads apart from the others; the frame the game leaves unused is clear.
TEST(KvdgenFamilies, TheSoundTestsMediaButtonsShowWhatTheyDo) {
  kvdgen::SpriteSlot media = Slot("", 34, 29, 12);
  media.picture = "panel";
  media.label = "media";
  const kvdgen::Image strip = kvdgen::DrawSpriteStrip(media);
  auto column = [&](int32_t frame, int32_t x) {
    int32_t n = 0;
    for (int32_t y = 0; y < 29; ++y) n += At(strip, frame * 34 + x, y).a > 0 ? 1 : 0;
    return n;
  };
  // The icon's leftmost and rightmost lit columns: a wedge's tall side is at its back.
  auto ends = [&](int32_t frame) {
    int32_t first = -1, last = -1;
    for (int32_t x = 0; x < 34; ++x) {
      if (column(frame, x) == 0) continue;
      if (first < 0) first = x;
      last = x;
    }
    return std::pair{column(frame, first), column(frame, last)};
  };
  const auto play = ends(0);
  EXPECT_GT(play.first, play.second) << "play points right";
  EXPECT_GT(Opaque(strip, 2, 34, 0, 29), 0) << "previous";
  EXPECT_GT(Opaque(strip, 3, 34, 0, 29), 0) << "next";
  for (int32_t a = 0; a < 4; ++a) {
    for (int32_t b = a + 1; b < 4; ++b) {
      EXPECT_NE(LookOf(strip, a, 34).mask, LookOf(strip, b, 34).mask) << "media frames " << a << " and " << b;
    }
  }
  int32_t bars = 0;  // pause: two runs of lit columns
  for (int32_t x = 1; x < 34; ++x) bars += column(1, x) > 0 && column(1, x - 1) == 0 ? 1 : 0;
  EXPECT_EQ(bars, 2) << "pause is two bars";
  EXPECT_EQ(Opaque(strip, 10, 34, 0, 29), 0) << "frame 10 is not drawn";
}

// The journal's book is drawn in two parts, its top 70 rows 6 pixels right of the rest: from the
// frame so drawn on, its top is painted that far left, so that the two parts meet as one book;
// a frame drawn whole keeps its top in place.
TEST(KvdgenFamilies, TheJournalsBookMeetsItsOwnTopWhereTheGameDrawsItInTwoParts) {
  kvdgen::SpriteSlot book = Slot("", 120, 100, 2);
  book.picture = "panel";
  book.label = "book 30 6 1";
  const kvdgen::Image strip = kvdgen::DrawSpriteStrip(book);
  for (int32_t x = 0; x + 6 < 120; ++x) {
    EXPECT_EQ(At(strip, 120 + x, 20), At(strip, 120 + x + 6, 60)) << "the drawn top meets the rest at column " << x + 6;
    EXPECT_EQ(At(strip, x, 20), At(strip, x, 60)) << "a frame drawn whole, column " << x;
  }
  EXPECT_EQ(At(strip, 120 + 2, 60).a, 0) << "the book stands in the columns both parts cover";
}

// An attack row's number shows the row it stands beside: each frame a number of its own.
TEST(KvdgenFamilies, AnAttackRowsNumberDiffersFromFrameToFrame) {
  kvdgen::SpriteSlot numbers = Slot("", 12, 17, 8);
  numbers.picture = "socket";
  numbers.label = "numbers";
  const kvdgen::Image strip = kvdgen::DrawSpriteStrip(numbers);
  auto bright = [&](int32_t frame) {  // the number's white pixels
    std::vector<bool> lit;
    for (int32_t y = 0; y < 17; ++y) {
      for (int32_t x = 0; x < 12; ++x) lit.push_back(At(strip, frame * 12 + x, y).r > 200);
    }
    return lit;
  };
  for (int32_t f = 1; f < 8; ++f) EXPECT_NE(bright(f), bright(f - 1)) << "rows " << f - 1 << " and " << f << " look alike";
  const std::vector<bool> one = bright(1);
  EXPECT_GT(std::count(one.begin(), one.end(), true), 4) << "the number stands out of its plate";
}
