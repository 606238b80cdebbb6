// The tutorial's shared numbers: the objects, rooms, buttons, texts and sounds its lessons, its
// pointer boxes and its highlights reach.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KSL.h"

namespace tutorial {

constexpr int32_t kObjTutorial = 6;
constexpr int32_t kObjDialogPointer = 12;
constexpr int32_t kObjDialog = 46;
constexpr int32_t kObjControl = 76;
constexpr int32_t kObjBattle = 77;
constexpr int32_t kObjBtn = 84;
constexpr int32_t kObjTutorialHighlight = 95;

constexpr int32_t kRoomTown = 2;
constexpr int32_t kRoomBattle = 4;
constexpr int32_t kRoomSpoils = 5;

// The lesson's conversations: the opening story, the battle lesson, the spoils' line and the
// closing words.
constexpr int32_t kOpeningStory = 0, kLesson = 1, kSpoilsLine = 68, kClosingWords = 2;

constexpr int32_t kBtnNext = 161;       // moves the conversation on
constexpr int32_t kBtnTwoPages = 2010;  // shows a hint's second page, then moves on
constexpr int32_t kHintConversation = 94;
constexpr int32_t kCharacterHintConversation = 80;
constexpr int32_t kTextFirstBattleHeadline = 3500;

constexpr int32_t kSoundClick = 19;
constexpr int32_t kKeySpace = 32;

// An instance id that names a live instance (not -1, not a destroyed one).
bool Live(ksl::Context& ksl, const ksl::Value& instance);

}  // namespace tutorial
