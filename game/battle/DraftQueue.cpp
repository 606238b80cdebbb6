/*
 * Writes and reads the draft queue as a flat run of values, a tag and then its payload, with
 * nothing to mark where an entry ends. Both directions take the length from DraftPayloadCount, so
 * a wrong count would shift every later entry.
 */
#include "game/battle/DraftQueue.h"

#include <cstring>
#include <string>

KV_GLOBAL(g_new_draft_queue);
KV_FUNCTION(ds_queue_enqueue);
KV_FUNCTION(ds_queue_dequeue);
KV_FUNCTION(ds_queue_size);
KV_FUNCTION(show_debug_message);

namespace battle {

int32_t DraftPayloadCount(const char* tag) {
  if (tag == nullptr) return -1;
  for (const DraftTag& known : kDraftTags) {
    if (std::strcmp(known.tag, tag) == 0) return known.payload;
  }
  return -1;
}

bool EnqueueDraft(ksl::Context& ksl, const char* tag, std::initializer_list<ksl::Value> payload) {
  const int32_t expected = DraftPayloadCount(tag);
  // A null or unknown tag gives -1, which no payload size equals, so this one test refuses both
  // cases before anything is queued.
  if (expected != int32_t(payload.size())) {
    ksl.Call(f_show_debug_message, (std::string("draft queue: refused tag ") + (tag ? tag : "(none)") + " with " +
                                    std::to_string(payload.size()) + " values")
                                       .c_str());
    return false;
  }
  const ksl::Value queue = ksl.global[v_g_new_draft_queue];
  ksl.Call(f_ds_queue_enqueue, queue, tag);
  for (const ksl::Value& value : payload) ksl.Call(f_ds_queue_enqueue, queue, value);
  return true;
}

DraftEntry DequeueDraft(ksl::Context& ksl) {
  DraftEntry entry;
  const ksl::Value queue = ksl.global[v_g_new_draft_queue];
  if (!(ksl.Call(f_ds_queue_size, queue) > ksl::Value(0))) return entry;
  entry.tag = ksl.Call(f_ds_queue_dequeue, queue);
  const int32_t count = DraftPayloadCount(entry.tag.Text());
  // For an unknown tag the count is -1 and the loop does not run.
  for (int32_t i = 0; i < count; ++i) entry.payload.push_back(ksl.Call(f_ds_queue_dequeue, queue));
  return entry;
}

}  // namespace battle
