// The map's tile sets painted by meaning (KvdgenTileMeanings.h), in each zone's colours: walls
// with their faces toward the walkable side, floors, doors in their walls, bridges, abysses with
// their rims, webs, deep floors, the islands in their sea, corals and the minimap's rooms and
// symbols. The ground patterns repeat on the 24-pixel map tile, so neighbouring tiles join.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/rules/AbyssRim.h"
#include "tools/kvdgen/KvdgenPaint.h"
#include "tools/kvdgen/KvdgenTileMeanings.h"

namespace kvdgen {
namespace {

constexpr float kTurn = 2 * 3.14159265f;  // a full wave, in radians
constexpr int32_t kMapTile = 24;
constexpr Colour kBlack{0, 0, 0};
constexpr int32_t kUp = 1, kLeft = 2, kRight = 4, kDown = 8;

// A zone's colours. A colour left out is black: the oasis and the lava have no wall top or face,
// the dungeons no islands.
struct Palette {
  TileZone zone;
  Colour floorA, floorB;         // floor slabs
  Colour top{}, face{}, rim{};   // a wall's top, its face toward the floor, the lit edge
  Colour seaA, seaB;             // the islands' sea, or a dungeon's water
  Ground sea = Ground::Waves;    // the sea's pattern
  Colour foam{}, cliff{};        // the islands' shore and their faces
};

constexpr Colour kWaterA{40, 90, 170}, kWaterB{120, 180, 235};  // a dungeon's water
constexpr Palette kPalettes[] = {
    {.zone = TileZone::Caves, .floorA = {122, 106, 88}, .floorB = {108, 94, 78},
     .top = {56, 46, 42}, .face = {132, 112, 94}, .rim = {176, 156, 134}, .seaA = kWaterA, .seaB = kWaterB},
    {.zone = TileZone::Oasis, .floorA = {222, 196, 130}, .floorB = {208, 182, 118}, .rim = {240, 226, 176},
     .seaA = {36, 104, 186}, .seaB = {86, 164, 222}, .foam = {226, 242, 250}, .cliff = {150, 112, 70}},
    {.zone = TileZone::Lava, .floorA = {96, 84, 80}, .floorB = {84, 74, 70}, .rim = {140, 118, 104},
     .seaA = {206, 64, 16}, .seaB = {255, 176, 44}, .foam = {255, 226, 130}, .cliff = {54, 42, 40}},
    {.zone = TileZone::Mineral, .floorA = {98, 88, 122}, .floorB = {86, 78, 110},
     .top = {44, 34, 74}, .face = {132, 100, 182}, .rim = {196, 166, 244}, .seaA = kWaterA, .seaB = kWaterB},
    {.zone = TileZone::Crypts, .floorA = {106, 114, 106}, .floorB = {94, 102, 94},
     .top = {36, 44, 42}, .face = {112, 126, 118}, .rim = {166, 182, 170}, .seaA = kWaterA, .seaB = kWaterB},
    {.zone = TileZone::Corrupted, .floorA = {98, 76, 102}, .floorB = {86, 66, 90},
     .top = {40, 14, 44}, .face = {124, 62, 134}, .rim = {196, 116, 206}, .seaA = kWaterA, .seaB = kWaterB},
};

// The zone's palette; the caves' for a set of no zone.
const Palette& PaletteOf(TileZone zone) {
  for (const Palette& palette : kPalettes) {
    if (palette.zone == zone) return palette;
  }
  return kPalettes[0];
}

uint32_t Noise(int32_t x, int32_t y, int32_t salt) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(salt) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// One tile being painted: its canvas, the set's colours, and the zone's look of a few grounds.
struct TilePainter {
  Canvas& c;
  const Palette& p;
  bool islands;

  int32_t W() const { return c.Width(); }
  int32_t H() const { return c.Height(); }

  template <class F>
  void Each(F&& colourAt) {
    for (int32_t y = 0; y < H(); ++y) {
      for (int32_t x = 0; x < W(); ++x) c.Put(x, y, colourAt(x, y));
    }
  }
  void Slabs() { Each([&](int32_t x, int32_t y) { return GroundAt(Ground::Slabs, p.floorA, p.floorB, x, y, 0); }); }
  void SeaGround(Colour a, Colour b) { Each([&](int32_t x, int32_t y) { return GroundAt(p.sea, a, b, x, y, 0); }); }
  Colour Void() const { return Mix(p.top, kBlack, 0.75f); }

  // Bands `width` pixels wide along the sides of `mask`, from `edge` at the side to `inner`.
  void SideBands(int32_t mask, int32_t width, Colour edge, Colour inner) {
    for (int32_t y = 0; y < H(); ++y) {
      for (int32_t x = 0; x < W(); ++x) {
        int32_t d = width;
        if (mask & kUp) d = std::min(d, y);
        if (mask & kLeft) d = std::min(d, x);
        if (mask & kRight) d = std::min(d, W() - 1 - x);
        if (mask & kDown) d = std::min(d, H() - 1 - y);
        if (d < width) c.Put(x, y, Mix(edge, inner, float(d) / float(width)));
      }
    }
  }

  void WallTop(int32_t variant) {
    const Colour mortar = Mix(p.top, kBlack, 0.3f);
    Each([&](int32_t x, int32_t y) { return GroundAt(Ground::Bricks, p.top, mortar, x, y, 0); });
    if (variant == 1) {  // cracked stones
      c.Line(4, 3, 9, 9, 1, mortar), c.Line(9, 9, 7, 15, 1, mortar), c.Line(15, 14, 20, 19, 1, mortar);
    } else if (variant == 2) {  // the corruption's glowing veins
      const Colour vein = Mix(p.rim, {255, 120, 255}, 0.4f);
      c.Line(2, 20, 10, 12, 1, vein), c.Line(10, 12, 21, 9, 1, vein), c.Line(10, 12, 12, 3, 1, vein);
    }
  }
  // The face a wall shows toward the floor below it, from row `from` down.
  void WallFace(int32_t from) {
    const Colour mortar = Mix(p.face, kBlack, 0.5f);
    for (int32_t y = from; y < H(); ++y) {
      for (int32_t x = 0; x < W(); ++x) {
        const Colour brick = GroundAt(Ground::Bricks, p.face, mortar, x, y, 0);
        c.Put(x, y, Mix(brick, kBlack, 0.3f * float(y - from) / float(H())));  // darker toward its foot
      }
    }
    c.Fill(0, from, W(), 1, p.rim);
  }
  void Wall(int32_t mask, int32_t variant) {
    WallTop(variant);
    if (mask & kDown) WallFace(H() / 2);
    if (mask & kUp) c.Fill(0, 0, W(), 2, p.rim);
    if (mask & kLeft) c.Fill(0, 0, 2, mask & kDown ? H() / 2 : H(), p.rim);
    if (mask & kRight) c.Fill(W() - 2, 0, 2, mask & kDown ? H() / 2 : H(), p.rim);
  }
  void TallWall(int32_t upper) {
    if (upper) {
      WallTop(0);
      WallFace(H() / 2);
      return;
    }
    WallFace(0);
    c.Fill(0, 0, W(), 1, Mix(p.face, kBlack, 0.5f));  // it goes on from the half above
    c.RoundBox(8, 4, 8, 16, 3, Mix(p.top, kBlack, 0.4f));  // a dark niche
  }

  // An island's ground with its shore where the sea (a wall) lies beside it; a dungeon floor.
  void Floor(int32_t mask) {
    Slabs();
    if (islands) {
      SideBands(mask, 3, Mix(p.rim, kBlack, 0.25f), p.rim);
    } else {
      SideBands(mask, 3, Mix(p.floorB, kBlack, 0.4f), p.floorB);
    }
  }
  // A dungeon floor's shadows along its walls, over the plain floor it is drawn on.
  void FloorShade(int32_t mask) {
    for (int32_t y = 0; y < H(); ++y) {
      for (int32_t x = 0; x < W(); ++x) {
        float a = 0;
        if (mask & kUp) a = std::max(a, 1.0f - float(y) / 7.0f);
        if (mask & kLeft) a = std::max(a, 1.0f - float(x) / 4.0f);
        if (mask & kRight) a = std::max(a, 1.0f - float(W() - 1 - x) / 4.0f);
        if (mask & kDown) a = std::max(a, 1.0f - float(H() - 1 - y) / 3.0f);
        if (a > 0) c.Put(x, y, kBlack, uint8_t(120.0f * a));
      }
    }
  }
  void WaterFloor(int32_t mask) {
    SeaGround(Mix(p.seaA, kBlack, 0.3f), p.seaA);
    SideBands(mask, 2, Mix(p.floorA, kBlack, 0.2f), p.seaA);
  }
  void Sea(int32_t mask) {
    SeaGround(p.seaA, p.seaB);
    SideBands(mask, 3, p.foam, p.seaA);
  }
  // The face of the island above, on the sea cell below it: rounded where that floor meets the sea
  // at its sides.
  void Cliff(int32_t mask, int32_t lower) {
    const int32_t height = lower ? 5 : 10;
    const bool leftEnd = mask & kLeft, rightEnd = mask & kRight;
    for (int32_t y = 0; y < height; ++y) {
      const int32_t round = 3 + y * 2 / height;  // the face narrows at the island's sides
      const int32_t x0 = leftEnd ? round : 0, x1 = rightEnd ? W() - round : W();
      c.Fill(x0, y, x1 - x0, 1, Mix(p.cliff, kBlack, 0.45f * float(y) / float(height)));
    }
    c.Fill(leftEnd ? 4 : 1, height, W() - (leftEnd ? 4 : 1) - (rightEnd ? 4 : 1), 2, p.foam);
  }

  // A doorway through its wall: the wall's ends on two sides, a wooden frame, the floor through it.
  void Door(int32_t along) {
    Slabs();
    const Colour wood{124, 82, 42}, sill{92, 60, 30};
    const Colour stub = islands ? p.cliff : p.face;
    if (along == 0) {  // walls above and below, walked through left to right
      c.Fill(0, 0, W(), 4, stub), c.Fill(0, H() - 4, W(), 4, stub);
      c.Fill(3, 4, W() - 6, 2, wood), c.Fill(3, H() - 6, W() - 6, 2, wood);
      c.Fill(W() / 2 - 2, 6, 4, H() - 12, sill);
    } else {  // walls left and right, walked through top to bottom
      c.Fill(0, 0, 4, H(), stub), c.Fill(W() - 4, 0, 4, H(), stub);
      c.Fill(4, 3, 2, H() - 6, wood), c.Fill(W() - 6, 3, 2, H() - 6, wood);
      c.Fill(6, H() / 2 - 2, W() - 12, 4, sill);
    }
  }
  // Planks over the doorway, with a rail along each side; `on`: the bridge goes on past the cell.
  void DoorBridge(int32_t along, bool on) {
    const Colour rail{70, 44, 24};
    const Colour a{150, 104, 60}, b{176, 126, 74};
    c.Fill(0, 0, W(), H(), Void());
    for (int32_t y = 0; y < H(); ++y) {
      for (int32_t x = 0; x < W(); ++x) {
        const int32_t across = along ? x : y, lengthwise = along ? y : x;
        if (across < 3 || across > 20) continue;
        c.Put(x, y, lengthwise % 6 == 0 ? Colour{60, 40, 25} : Mix(a, b, float(across % 12) / 12.0f));
      }
    }
    const int32_t end = on ? kMapTile : kMapTile - 2;
    if (along) {
      c.Fill(3, 0, 2, end, rail), c.Fill(19, 0, 2, end, rail);
    } else {
      c.Fill(0, 3, end, 2, rail), c.Fill(0, 19, end, 2, rail);
    }
  }

  void Abyss(int32_t rim) {
    const Colour dark = Void();
    Each([&](int32_t x, int32_t y) { return Noise(x, y, 7) % 23 == 0 ? Mix(dark, p.rim, 0.25f) : dark; });
    const Colour face = Mix(islands ? p.cliff : p.face, kBlack, 0.35f);
    if (rim & abyss_rim::kLeftSide) {
      for (int32_t x = 0; x < 5; ++x) c.Fill(x, 0, 1, H(), Mix(face, dark, float(x) / 5.0f));
    }
    if (rim & abyss_rim::kRightSide) {
      for (int32_t x = 0; x < 5; ++x) c.Fill(W() - 1 - x, 0, 1, H(), Mix(face, dark, float(x) / 5.0f));
    }
    if (rim & abyss_rim::kTop) {  // the back wall's face falling away into the dark
      const bool toLeft = rim & abyss_rim::kToLeftEdge, toRight = rim & abyss_rim::kToRightEdge;
      for (int32_t y = 0; y < 9; ++y) {
        const int32_t round = std::max(0, y - 5);  // a free end rounds off toward its foot
        const int32_t x0 = toLeft ? 0 : 5 + round, x1 = toRight ? W() : W() - 5 - round;
        c.Fill(x0, y, x1 - x0, 1, Mix(face, dark, float(y) / 9.0f));
      }
    }
  }
  void DeepAbyss(int32_t missing) {
    Each([](int32_t, int32_t) { return Colour{4, 3, 6}; });
    SideBands(missing, 5, Void(), Colour{4, 3, 6});
  }
  // A sunken patch: the floor (or the sea) darker, its edge lit where the patch ends.
  void DeepFloor(int32_t present) {
    const int32_t missing = ~present & 15;
    if (islands) {
      SeaGround(Mix(p.seaA, kBlack, 0.45f), Mix(p.seaB, kBlack, 0.45f));
      SideBands(missing, 4, p.seaA, Mix(p.seaA, kBlack, 0.45f));
      return;
    }
    Each([&](int32_t x, int32_t y) {
      return GroundAt(Ground::Slabs, Mix(p.floorA, kBlack, 0.35f), Mix(p.floorB, kBlack, 0.35f), x, y, 0);
    });
    SideBands(missing, 3, p.rim, Mix(p.floorB, kBlack, 0.35f));
  }
  // The island's path over the abyss: stones across (0) or along (1), or the round isle at its end.
  void Walkway(int32_t variant) {
    c.Fill(0, 0, W(), H(), Void());
    if (variant == 2) {
      c.Disc(12, 12, 10.5f, Mix(p.floorB, kBlack, 0.3f));
      c.Disc(12, 11, 10, p.floorA);
      return;
    }
    for (int32_t i = 0; i < kMapTile; ++i) {
      const int32_t wobble = int32_t(Noise(i / 3, variant, 3) % 3);
      for (int32_t j = 5 + wobble; j < 19 - wobble / 2; ++j) {
        const Colour stone = GroundAt(Ground::Slabs, p.floorA, p.floorB, i, j, 0);
        if (variant == 0) {
          c.Put(i, j, stone);
        } else {
          c.Put(j, i, stone);
        }
      }
    }
  }
  // Strands from the middle toward the joined sides, a ring round it, and short ends elsewhere.
  void Web(int32_t mask) {
    if (islands) {
      Floor(0);
    } else {
      Slabs();
    }
    const Colour silk{228, 228, 236};
    const float m = 11.5f;
    c.Line(m, m, m, mask & kUp ? -1.0f : 5.0f, 1, silk);
    c.Line(m, m, mask & kLeft ? -1.0f : 5.0f, m, 1, silk);
    c.Line(m, m, mask & kRight ? 24.0f : 18.0f, m, 1, silk);
    c.Line(m, m, m, mask & kDown ? 24.0f : 18.0f, 1, silk);
    c.Line(m, m, 2, 2, 1, silk), c.Line(m, m, 21, 2, 1, silk), c.Line(m, m, 2, 21, 1, silk), c.Line(m, m, 21, 21, 1, silk);
    for (int32_t r : {4, 8}) {
      for (int32_t k = 0; k < 4 * r; ++k) {  // a diamond ring of radius r
        const int32_t side = k / r, t = k % r;
        const int32_t dx = side == 0 ? t : side == 1 ? r - t : side == 2 ? -t : -(r - t);
        const int32_t dy = side == 0 ? -(r - t) : side == 1 ? t : side == 2 ? r - t : -t;
        c.Put(12 + dx, 12 + dy, Mix(silk, p.floorB, 0.3f));
      }
    }
  }

  void Coral(int32_t mask, int32_t variant) {
    static constexpr Colour kCorals[3] = {{236, 110, 150}, {242, 160, 60}, {150, 110, 230}};
    const Colour colour = kCorals[variant % 3];
    const int32_t w = W(), h = H(), q = w / 4;
    if (variant >= 3) {  // the lower piece: a body that grows into the joined sides
      const Colour dark = Mix(colour, kBlack, 0.45f);
      c.RoundBox(q - 1, q - 1, w - 2 * q + 2, h - 2 * q + 2, 2, dark);
      c.RoundBox(q, q, w - 2 * q, h - 2 * q, 2, colour);
      if (mask & kUp) c.Fill(q, 0, w - 2 * q, q + 1, colour);
      if (mask & kLeft) c.Fill(0, q, q + 1, h - 2 * q, colour);
      if (mask & kRight) c.Fill(w - q - 1, q, q + 1, h - 2 * q, colour);
      if (mask & kDown) c.Fill(q, h - q - 1, w - 2 * q, q + 1, colour);
      return;
    }
    // The top piece: light branches toward the joined sides, bright tips in the middle.
    const Colour light = Mix(colour, {255, 255, 255}, 0.35f);
    const float m = float(w) / 2.0f;
    if (mask & kUp) c.Line(m, m, m, 0, 2, light);
    if (mask & kLeft) c.Line(m, m, 0, m, 2, light);
    if (mask & kRight) c.Line(m, m, float(w), m, 2, light);
    if (mask & kDown) c.Line(m, m, m, float(h), 2, light);
    c.Disc(m - 2, m - 1, 1.6f, light), c.Disc(m + 2, m - 2, 1.6f, light), c.Disc(m, m + 2, 1.6f, light);
  }

  void MiniRoom(bool visited) {
    c.Fill(2, 2, 12, 12, {28, 28, 34});
    c.Fill(3, 3, 10, 10, visited ? Colour{200, 190, 164} : Colour{104, 104, 114});
  }
  void MiniPassage(int32_t side, bool visited) {
    const Colour colour = visited ? Colour{200, 190, 164} : Colour{104, 104, 114};
    if (side == kUp) c.Fill(6, 0, 4, 3, colour);
    if (side == kLeft) c.Fill(0, 6, 3, 4, colour);
    if (side == kRight) c.Fill(13, 6, 3, 4, colour);
    if (side == kDown) c.Fill(6, 13, 4, 3, colour);
  }
  void MiniSymbol(int32_t symbol) {
    const Colour ink{32, 30, 36}, gold{255, 200, 33};
    switch (symbol) {
      case kMiniEnemy:  // a red face
        c.Disc(8, 8, 4, ink), c.Disc(8, 8, 3.3f, {234, 96, 50});
        c.Fill(6, 7, 1, 2, ink), c.Fill(9, 7, 1, 2, ink);
        break;
      case kMiniShop:  // a gold coin
        c.Disc(8, 8, 4, ink), c.Disc(8, 8, 3.3f, gold), c.Fill(7, 6, 2, 4, {196, 140, 20});
        break;
      case kMiniChest:  // a chest with its lock
        c.Fill(4, 5, 8, 7, ink), c.Fill(5, 6, 6, 5, {156, 96, 42}), c.Fill(5, 8, 6, 1, ink), c.Fill(7, 8, 2, 2, gold);
        break;
      case kMiniChallenge:  // crossed swords
        c.Line(4.5f, 4.5f, 11.5f, 11.5f, 1.5f, {224, 224, 232}), c.Line(11.5f, 4.5f, 4.5f, 11.5f, 1.5f, {224, 224, 232});
        c.Fill(4, 10, 2, 2, {242, 140, 40}), c.Fill(10, 10, 2, 2, {242, 140, 40});
        break;
      case kMiniStart:  // a green flag
        c.Fill(5, 4, 1, 8, ink), c.Fill(6, 4, 5, 1, {72, 196, 87}), c.Fill(6, 5, 4, 1, {72, 196, 87}),
            c.Fill(6, 6, 3, 1, {72, 196, 87}), c.Fill(6, 7, 2, 1, {72, 196, 87});
        break;
      case kMiniStairs:  // a flight of steps, each lit along its tread
        for (int32_t s = 0; s < 4; ++s) {
          c.Fill(4 + 2 * s, 10 - 2 * s, 8 - 2 * s, 2 + 2 * s, ink);
          c.Fill(4 + 2 * s, 10 - 2 * s, 2, 1, {236, 236, 240});
        }
        break;
      default: break;
    }
  }
  void MiniHero() {
    c.Frame(1, 1, 14, 14, {255, 255, 255});
    c.Frame(2, 2, 12, 12, {255, 255, 255});
  }

  void Paint(const TileMeaning& m) {
    switch (m.tile) {
      case Tile::Empty: break;
      case Tile::Wall: Wall(m.mask, m.variant); break;
      case Tile::TallWall: TallWall(m.variant); break;
      case Tile::Sea: Sea(m.mask); break;
      case Tile::Floor: Floor(m.mask); break;
      case Tile::FloorShade: FloorShade(m.mask); break;
      case Tile::WaterFloor: WaterFloor(m.mask); break;
      case Tile::Cliff: Cliff(m.mask, m.variant); break;
      case Tile::Door: Door(m.variant); break;
      case Tile::DoorBridge: DoorBridge(m.variant, m.mask != 0); break;
      case Tile::DeepAbyss: DeepAbyss(m.mask); break;
      case Tile::Abyss: Abyss(m.mask); break;
      case Tile::Web: Web(m.mask); break;
      case Tile::DeepFloor: DeepFloor(m.mask); break;
      case Tile::Walkway: Walkway(m.variant); break;
      case Tile::Coral: Coral(m.mask, m.variant); break;
      case Tile::MiniRoom: MiniRoom(m.variant == 0); break;
      case Tile::MiniPassage: MiniPassage(m.mask, m.variant == 0); break;
      case Tile::MiniSymbol: MiniSymbol(m.variant); break;
      case Tile::MiniHero: MiniHero(); break;
    }
  }
};

}  // namespace

Colour GroundAt(Ground ground, Colour a, Colour b, int32_t x, int32_t y, int32_t frame) {
  const float u = float(x % kMapTile) / kMapTile, v = float(y % kMapTile) / kMapTile;
  switch (ground) {
    case Ground::Waves: {
      const float wave = std::sin(kTurn * (u * 2 + v + float(frame) * 0.125f));
      return Mix(a, b, 0.5f + 0.4f * wave);
    }
    case Ground::Lava: {
      const float crust = std::sin(kTurn * u * 2) * std::sin(kTurn * (v * 2 + float(frame) * 0.1f));
      return crust > 0.4f ? Mix(a, kBlack, 0.7f) : Mix(a, b, 0.5f + 0.5f * crust);
    }
    case Ground::Planks:
      return y % 6 == 0 ? Mix(a, kBlack, 0.6f) : Mix(a, b, float(x % 12) / 12.0f);
    case Ground::Bricks: {
      const int32_t row = y / 8, shift = (row % 2) * 6;
      return y % 8 == 0 || (x + shift) % 12 == 0 ? b : a;
    }
    case Ground::Slabs: break;
  }
  return ((x / 12) + (y / 12)) % 2 == 0 ? a : b;
}

Image PaintTileSet(const TileSetKind& kind, int32_t w, int32_t h, int32_t columns, int32_t count) {
  const int32_t rows = (count + columns - 1) / columns;
  Image grid{columns * w, rows * h, {}};
  grid.rgba.assign(size_t(grid.width) * size_t(grid.height) * 4, 0);
  Image tile{w, h, {}};
  const Palette& palette = PaletteOf(kind.zone);
  for (int32_t k = 0; k < count; ++k) {
    tile.rgba.assign(size_t(w) * size_t(h) * 4, 0);
    Canvas canvas(tile, 0, w, h);
    TilePainter{canvas, palette, kind.style == TileStyle::Islands}.Paint(MeaningOf(kind, k));
    const int32_t gx = k % columns * w, gy = k / columns * h;
    for (int32_t y = 0; y < h; ++y) {
      std::memcpy(&grid.rgba[(size_t(gy + y) * size_t(grid.width) + size_t(gx)) * 4], &tile.rgba[size_t(y) * size_t(w) * 4],
                  size_t(w) * 4);
    }
  }
  return grid;
}

}  // namespace kvdgen
