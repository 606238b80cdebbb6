// The journal screen's shared numbers: its objects, tabs, animation states, colours, sounds and
// sprites, and the few reads its events share.
#pragma once
#include <cstdint>

#include <initializer_list>

#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

namespace journal {

using assets::kObjBtn, assets::kObjControl, assets::kObjGp, assets::kObjHearts, assets::kObjInvBtn,
      assets::kObjJournal, assets::kObjJournalBtn, assets::kObjJournalNew, assets::kObjMap,
      assets::kObjMenuSlider, assets::kRoomMap, assets::kSoundClick, assets::kSoundHover,
      assets::kSoundOpenJournal, assets::kSoundRowHover, assets::kSprCountIcon, assets::kSprFill;

// Animation states.
constexpr int32_t kIdle = -1, kAppear = 0, kOpen = 1, kTurn = 2, kClose = 3, kDisappear = 4;

// Button types.
constexpr int32_t kTypeSlider = 158, kTypeQuestTab = 159, kTypeEntry = 160;
constexpr int32_t kTypeBack = 167, kTypeLeft = 168, kTypeRight = 169, kTypeClose = 174;

// Everything of the journal's own is drawn in front of everything else.
constexpr double kFront = -10000001;

// Ink: a found note and every tutorial page; a note not yet found.
constexpr double kInkFound = 5742519;    // "#B79F57"
constexpr double kInkUnfound = 11721190;  // "#E6D9B2"
constexpr double kWhite = 0xFFFFFF;
constexpr double kBlack = 0;
constexpr double kGrey = 8421504;

constexpr int32_t kJapanese = 1;

// Rows of the entry list shown at a time, and their pitch.
constexpr int32_t kRowsShown = 6;
constexpr double kRowTop = 74, kRowPitch = 17;

// Sprites.
constexpr int32_t kSprBook = 1031, kSprBookTop = 893, kSprOpening = 711, kSprOpeningLayer = 834,
                  kSprOpeningCover = 266, kSprTurningPage = 138, kSprArrow = 769, kSprTutorialPicture = 1058,
                  kSprTitlePlate = 1039, kSprWindowPanel = 1030;

// An instance id that names a live instance.
bool Live(ksl::Context& ksl, const ksl::Value& instance);
// Destroys the instance when it is live; each live instance of an array of them.
void DestroyIfLive(ksl::Context& ksl, const ksl::Value& instance);
void DestroyEach(ksl::Context& ksl, const ksl::Value& instances);
// The map camera's view corner (0, 0 where there is no map).
void MapView(ksl::Context& ksl, double* x, double* y);
// Whether the language is Japanese.
bool Japanese(ksl::Context& ksl);

// The open tab's title (the page header's and the page turn's).
ksl::Value TabTitle(ksl::Context& ksl);
// The tab title centred over the right page and the grey rule under the heading (self the journal).
void DrawTabTitle(ksl::Context& ksl, const ksl::Value& title);
void DrawRule(ksl::Context& ksl);
// The book's sprite drawn in its two parts: the top strip shifted by `xshift` from frame `topFrame`,
// the rest from `frame`.
void DrawBookInParts(ksl::Context& ksl, int32_t sprite, double topFrame, double frame);
// The idle content of the open tab and the page header (self the journal).
void DrawFrontPage(ksl::Context& ksl);
void DrawTabPage(ksl::Context& ksl);
void DrawPageHeader(ksl::Context& ksl);

}  // namespace journal
