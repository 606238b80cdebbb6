// The inputs of a rollback game: which names stand for which input codes, the packing of the
// local devices into a few bytes per player each frame, the previous and current frame's bytes
// of every player, and their decoding into a struct of named values. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class KVObjectBase;

struct RollbackInputDef {
  std::string name;
  int32_t code;
};

struct RollbackInputRecord {
  std::vector<uint8_t> data;
  // The code's width of bits at the cursor, most significant first; the cursor moves on.
  uint32_t ReadBits(int32_t code, int32_t* cursor) const;
};

// Bits an input code takes in the packed bytes.
int32_t RollbackInput_Width(int32_t code);
// Writes `value`'s low `width` bits at the cursor, most significant first.
void RollbackInput_PutBits(uint8_t* bytes, int32_t cursor, int32_t width, uint32_t value);
// The packed values of the analogue inputs.
uint32_t RollbackInput_PackTrigger(float value);
uint32_t RollbackInput_PackAxis(float value);

void RollbackInput_Define(KVObjectBase* definition);
void RollbackInput_DefineMock(int32_t playerId, KVObjectBase* definition);
void RollbackInput_SetDefaults();
void RollbackInput_Allocate(int32_t players);
const std::vector<uint8_t>& RollbackInput_Capture();
void RollbackInput_Rotate();
// A new struct of the player's inputs; out of range reports and answers an empty struct.
KVObjectBase* RollbackInput_GetStruct(int32_t playerId, bool syncTest);
void RollbackInput_Clear();

int32_t RollbackInput_BytesPerPlayer();
int32_t RollbackInput_PlayerCount();
const std::vector<RollbackInputDef>& RollbackInput_Definition();
std::vector<uint8_t>& RollbackInput_CurrentBlock();
std::vector<uint8_t>& RollbackInput_PreviousBlock();
// Drops the definition too (tests start from nothing).
void RollbackInput_ForgetDefinition();
