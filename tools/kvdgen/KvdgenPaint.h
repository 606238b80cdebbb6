// The painters of the picture families (KvdgenFamilies.h): one frame of a strip at a time, drawn
// on the frame's canvas from the picture, the frame's number and the strip's frame count.
#pragma once
#include <cstdint>
#include <string>

#include "tools/kvdgen/KvdgenCanvas.h"
#include "tools/kvdgen/KvdgenCharacters.h"
#include "tools/kvdgen/KvdgenFamilies.h"

namespace kvdgen {

struct FrameAt {
  int32_t index;  // 0-based
  int32_t count;  // frames in the strip
  // How far the animation is, 0 at the first frame, 1 at the last.
  float Progress() const { return count > 1 ? float(index) / float(count - 1) : 0.0f; }
};

// The die colours 0-5 (ATK, DEF, ACC, SPD, STA, pink) of colour scheme 0..4, as the palette rows.
Colour DieColour(int32_t scheme, int32_t colour);
// Where the pips of face 1..6 sit on a 3 x 3 grid: bit (row * 3 + column), row 0 at the top.
uint16_t PipGrid(int32_t face);

// A character's own colour (corrupted creatures tinted violet); `hero` tells a hero from an enemy.
Colour FigureColour(const std::string& who, bool* hero = nullptr);
// The colour of item rarity 0..3 (grey, green, blue, purple).
Colour RarityColour(int32_t rarity);

void PaintPlain(Canvas& c, const SpriteSlot& slot, FrameAt f);
void PaintDieBody(Canvas& c, const Picture& p, FrameAt f);
void PaintDieFace(Canvas& c, const Picture& p, FrameAt f);
void PaintDicePalette(Canvas& c, const Picture& p);
void PaintFigure(Canvas& c, const Picture& p, FrameAt f);
void PaintSymbol(Canvas& c, const Picture& p, FrameAt f);  // hearts, stamina, stat icons, icons, locks
void PaintSocket(Canvas& c, const SpriteSlot& slot, FrameAt f);
void PaintBevel(Canvas& c, const Picture& p, const SpriteSlot& slot, FrameAt f);  // buttons, panels
void PaintBands(Canvas& c, FrameAt f);  // side panels over a clear view
void PaintMist(Canvas& c, FrameAt f);   // a low mist band, drawn row by row across a scene
void PaintMeter(Canvas& c, const SpriteSlot& slot, FrameAt f);  // level meters: slots, then solid fills
void PaintMark(Canvas& c, FrameAt f);  // nothing at frame 0, then a chevron growing in
void PaintTrayShadow(Canvas& c, FrameAt f);  // nothing at frame 0, darkening in, then fading out
void PaintTrap(Canvas& c, FrameAt f);        // iron jaws opening, waiting, snapping shut
void PaintItem(Canvas& c, const SpriteSlot& slot, FrameAt f);
void PaintTiles(Canvas& c, const Picture& p, const SpriteSlot& slot, FrameAt f);
void PaintHouse(Canvas& c, const SpriteSlot& slot, FrameAt f);
void PaintBackdrop(Canvas& c, const Picture& p, const SpriteSlot& slot, FrameAt f);
void PaintFilm(Canvas& c, FrameAt f);         // the title film's panels, one scene of its lines a frame
void PaintFilmOverlay(Canvas& c, FrameAt f);  // the film's tiled near ground: rocks, then the corruption's edge
void PaintStructure(Canvas& c, const Picture& p, const SpriteSlot& slot, FrameAt f);
void PaintMapFigure(Canvas& c, const Picture& p, FrameAt f);
void PaintMapPiece(Canvas& c, const Picture& p, const SpriteSlot& slot, FrameAt f);
void PaintGate(Canvas& c, FrameAt f);  // the finale's gate in its gateway's arch: shut, opening, open
void PaintProp(Canvas& c, const Picture& p, const SpriteSlot& slot, FrameAt f);
void PaintPrompt(Canvas& c, const Picture& p, FrameAt f);
void PaintLogo(Canvas& c, const SpriteSlot& slot, FrameAt f);
void PaintEffect(Canvas& c, const Picture& p, FrameAt f);
void PaintPointer(Canvas& c, const Picture& p, FrameAt f);
void PaintPortrait(Canvas& c, const Picture& p, FrameAt f, int32_t inset);  // inset: a card's frame, 0 none
void PaintTalk(Canvas& c, const Picture& p, FrameAt f);  // conversation portraits, one emote a frame
// The head and shoulders of `who` on `bottom`, `u` pixels a unit of a 160-wide portrait, face `emote`
// (0 calm, 1 glad, 2 sad, 3 angry, 4 surprised, 5 worried, 6 sly, 7 eyes shut).
void PaintBust(Canvas& c, const std::string& who, float cx, float bottom, float u, int32_t emote);

// The map's ground patterns, repeating on the 24-pixel tile so that neighbouring tiles join, in
// two colours: slabs light and dark, bricks stone and mortar, waves deep and light, lava hot and
// hotter (its crust a dark `a`), planks from `a` to `b` (their gaps a dark `a`).
enum class Ground { Slabs, Bricks, Waves, Lava, Planks };
Colour GroundAt(Ground ground, Colour a, Colour b, int32_t x, int32_t y, int32_t frame);

struct TileSetKind;
// A tile set's picture: `count` tiles of w x h, `columns` to a row, each painted as what it is.
Image PaintTileSet(const TileSetKind& kind, int32_t w, int32_t h, int32_t columns, int32_t count);

}  // namespace kvdgen
