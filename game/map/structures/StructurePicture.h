// What one map structure draws this frame: the picture its kind chooses, where and how, and the
// black shading copy of a used structure. Set afresh each Draw; the kinds' choosers fill it.
#pragma once
#include "runtime/Files/Code/KSL.h"

namespace map_structures {

constexpr int32_t kSheet = 609;        // the sheet of structure frames, every kind's default
constexpr int32_t kHeroFigure = 33;
constexpr int32_t kFleetFlash = 382;   // the story figure's teleport flash

struct Picture {
  ksl::Value sprite = kSheet;  // -1: nothing
  ksl::Value frame = 0;
  double dx = 0, dy = 0;       // added to the structure's position
  double xScale = 1;
  double shadeAlpha = 0;       // the shading copy shows only above 0
  ksl::Value shade = kSheet;
  bool looksAtCursor = false;  // the hero figure turns toward the pointer
};

// floor(counter / speed) of the structure's counter; with `advance`, the counter then grows by 1.
ksl::Value CounterFrame(ksl::Context& ksl, const ksl::Name& counter, double speed, bool advance);
// draw_sprite of the picture at the tile position of the structure's room (its floor picture).
void DrawRoomFloor(ksl::Context& ksl, const ksl::Value& sprite, const ksl::Value& frame);
// The kind's picture and frame, advancing its counters; the hero figure is HeroFigure's.
void ChooseStructurePicture(ksl::Context& ksl, Picture& p);

// The hero figure (kind 33): the quest picture under it, its state's picture, the follower
// beside it and its turn toward the pointer.
void DrawQuestPicture(ksl::Context& ksl);
void ChooseHeroFigure(ksl::Context& ksl, Picture& p);
void DrawFollower(ksl::Context& ksl, const Picture& p);
void TurnToCursor(ksl::Context& ksl, Picture& p);

}  // namespace map_structures
