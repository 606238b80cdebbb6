// The battle's direction rules share these: the press's values, the area lists of this press and
// the named ways into another area. Each entry rule answers whether its list had a target (and
// then took it); an empty list leaves the cursor for the next alternative.
#pragma once
#include "game/cursor/BattleAreas.h"
#include "game/cursor/NavigationStep.h"

namespace cursor::battle_moves {

constexpr int32_t kAreaTray = 2, kAreaHeroWounds = 3, kAreaItems = 4, kAreaEnemySide = 5, kAreaHeroIcons = 6;
constexpr int32_t kAreaRowButtons = 7, kAreaRoll = 8, kAreaBar = 9, kAreaOtherItems = 10, kAreaLeft = 11;
constexpr int32_t kAreaAbilities = 12, kAreaAnyOther = 13;

struct Press {
  ksl::Context& ksl;
  StepLocals& step;
  Value lists;  // gp_battle_menu_items as this press rebuilt it
};

Value List(const Press& p, int32_t area);
int32_t Length(const Press& p, int32_t area);
void Select(const Press& p, const Value& target);
bool FirstOf(const Press& p, int32_t area);
bool LastOf(const Press& p, int32_t area);
bool TrayTarget(const Press& p);
bool ConsumableTarget(const Press& p);
bool WoundTarget(const Press& p);
bool NestRowEntry(const Press& p);
bool LeftExit(const Press& p);
// The first non-empty area of the chain, by the chain's own entries; only while the hold rule lets
// a down press leave the upper areas.
bool DescentChainA(const Press& p);
bool DescentChainB(const Press& p);
// gp_find_dice_placed_item with the arguments given.
bool FindPlaced(const Press& p, const Value& row, const Value& column, bool downward, bool keepColumn);
bool FindPlacedFrom(const Press& p, const Value& row);
bool FindPlacedAnywhere(const Press& p);

void NestRowsMove(const Press& p);
void TrayMove(const Press& p);
void HeroWoundsMove(const Press& p);
void ItemsMove(const Press& p);
void RowButtonsMove(const Press& p);
void EnemySideMove(const Press& p);
void RollButtonMove(const Press& p);
void BarButtonsMove(const Press& p);
void HeroIconsMove(const Press& p);
void OtherItemsMove(const Press& p);
void LeftButtonMove(const Press& p);
void AbilitiesMove(const Press& p);
void AnyOtherMove(const Press& p);

}  // namespace cursor::battle_moves
