// The typewriter as far as the element needs it before the typewriter itself is built: it stays
// off (tw_do false), so drawing never advances it and a page change has nothing to refresh.
#include "game/text/TypesetRecords.h"

KV_VARIABLE(tw_do);

KV_SCRIPT(__typeset_element_typewriter_off) {
  ksl.self[v_tw_do] = false;
  return typeset::Self(ksl);
}

KV_SCRIPT(__update_typewriter) { return ksl::Value(); }

KV_SCRIPT(__refresh_typewriter_for_page) { return ksl::Value(); }
