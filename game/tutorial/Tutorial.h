// The tutorial's shared numbers: the objects, rooms, buttons, texts and sounds its lessons, its
// pointer boxes and its highlights reach.
#pragma once
#include <cstdint>

#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

namespace tutorial {

using assets::kObjBattle, assets::kObjBtn, assets::kObjControl, assets::kObjDialog, assets::kObjDialogPointer,
      assets::kObjTutorial, assets::kObjTutorialHighlight, assets::kRoomBattle, assets::kRoomSpoils,
      assets::kRoomTown, assets::kSoundClick;

// The lesson's conversations: the opening story, the battle lesson, the spoils' line and the
// closing words.
constexpr int32_t kOpeningStory = 0, kLesson = 1, kSpoilsLine = 68, kClosingWords = 2;

constexpr int32_t kBtnNext = 161;       // moves the conversation on
constexpr int32_t kBtnTwoPages = 2010;  // shows a hint's second page, then moves on
constexpr int32_t kHintConversation = 94;
constexpr int32_t kCharacterHintConversation = 80;
constexpr int32_t kTextFirstBattleHeadline = 3500;

constexpr int32_t kKeySpace = 32;

// An instance id that names a live instance (not -1, not a destroyed one).
bool Live(ksl::Context& ksl, const ksl::Value& instance);

}  // namespace tutorial
