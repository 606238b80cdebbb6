// save_bank_items(): the bank's window container back into current_bank_items, one saved item
// number per slot; -1 when the container has no slots.
#include "game/save/Save.h"

KV_GLOBAL(current_bank_items);
KV_GLOBAL(g_inv_size);
KV_GLOBAL(g_e_inv);
KV_DECLARE_SCRIPT(write_items_data);

namespace {
constexpr int32_t kBankContainer = 1;
}  // namespace

KV_SCRIPT(save_bank_items) {
  ksl.global[v_current_bank_items] = -1;
  const int32_t slots = ksl.global[v_g_inv_size][kBankContainer].Get().Int();
  const ksl::Value container = ksl.global[v_g_e_inv].Get();
  for (int32_t slot = 0; slot < slots; ++slot) {
    ksl.global[v_current_bank_items][slot] = ksl.Call(ksl_Script_write_items_data, slot, container);
  }
  return ksl::Value();
}
