// The built-in variable set: the instance variables (x, sprite_index, alarm ...) and the global
// ones (room, score, mouse_x, argument0 ...), registered once per start-up in one fixed order, so
// that a variable's id (its position in the table) is the same in every run. The getters and
// setters live in the family files beside this one; the game state that only these variables
// keep (score, lives, health, captions ...) is here.
//
// Invariants: the instance set comes first and ends at the instance boundary; the global set
// follows, then the operating-system and rollback variables; registering again after
// Variable_ClearBuiltIns gives every name the same id.
#pragma once
#include <cstdint>

#include "runtime/Platform/PointerList.h"

class CInstance;
struct CountedString;

// Runtime initialisation: empties the table, registers the instance set, records the boundary,
// registers the global set (ending with the operating-system and rollback variables) and resets
// the game state below.
void Variable_BuiltIn_Init();
void Variable_RegisterInstanceBuiltIns();
void Variable_RegisterGlobalBuiltIns();
// The variables that the rollback module appends to the global set (the OS services append
// theirs with Vexo_Functions_RegisterVariables).
void Rollback_RegisterVariables();

// Entries below this index are instance variables, the rest global ones.
extern int32_t g_BuiltinInstanceBoundary;

// Run-wide game state read and written through score, lives, health and their display settings.
struct VariableGameState {
  int32_t score = 0;
  int32_t lives = -1;
  double health = 100;
  bool showScore = true;
  bool showLives = false;
  bool showHealth = false;
  bool scoreDisplaySet = false;  // show_score was written (the game save records it)
  CountedString* captionScore = nullptr;  // each holds a reference; null reads as ""
  CountedString* captionLives = nullptr;
  CountedString* captionHealth = nullptr;
  int32_t cursorSprite = -1;
  int32_t transitionKind = 0;
};
extern VariableGameState g_VariableGameState;
// Back to the start values (captions released; caption_health "Health: ").
void Variable_ResetGameState();

// Instances whose depth a script changed; the frame moves each to the layer of its new depth (or
// re-sorts the room) after the current group of events, then empties the list.
PointerList<CInstance>& Variable_DepthChangedList();
