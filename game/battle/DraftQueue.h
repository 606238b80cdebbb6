// The draft queue's contract: every tag a producer may put on `g_new_draft_queue`, with the number
// of payload values that follow it. Producers enqueue through EnqueueDraft and the battle
// controller takes entries through DequeueDraft, so both read the same table.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "runtime/Files/Code/KSL.h"

namespace battle {

struct DraftTag {
  const char* tag;
  int32_t payload;  // values dequeued behind the tag
};

inline constexpr DraftTag kDraftTags[] = {
    {"FX", 3},  // set_icon_shine's arguments: item flag, id, side
    {"FX_ID", 1},
    {"ITEM", 1},
    {"DROP_OF_NOURISHMENT", 1},
    {"STA_DRAIN", 0},
    {"LIGHTNING_REFLEXES", 0},
    {"FLEET", 0},
    {"FLEET_MON", 0},
    {"ARTEMIS1", 0},
    {"ARTEMIS2", 0},
    {"END_TURN_FX", 0},
    {"GREED_TEMPT", 0},
    {"CRABS_CLAW", 0},
    {"GEM_OF_GROWTH", 0},
    {"GRANTED_DICE", 0},
    {"CHARACTER_SWAP", 0},
    {"YELLOW_TO_STA", 0},
    {"GEM_OF_WIND", 0},
    {"NECROMANCER", 0},
    {"VORACITY", 0},
    {"AI_PICK_DIE", 0},
    {"STUN", 0},
    {"MAGIC MIRROR", 0},
    {"END", 0},
};

// The payload count of a tag; -1 for a tag the table does not hold.
int32_t DraftPayloadCount(const char* tag);

// Puts the tag and its payload on the queue. A tag the table does not hold, or a payload of
// another length, is refused with a debug line (false): the consumer would read it out of step.
bool EnqueueDraft(ksl::Context& ksl, const char* tag, std::initializer_list<ksl::Value> payload = {});

struct DraftEntry {
  ksl::Value tag;  // undefined when the queue was empty
  std::vector<ksl::Value> payload;
};
// Takes the head tag and the payload the table gives it (none for a tag it does not hold).
DraftEntry DequeueDraft(ksl::Context& ksl);

}  // namespace battle
