// Least stand-ins of the sound test's functions that the collection file `tq_bgm_functions`
// declares, until the sound test is built: each records its call and answers undefined.
#include "runtime/Files/Code/KSL.h"

KV_STAND_IN(modn);
KV_STAND_IN(stt_init);
KV_STAND_IN(bgm_save_ini);
KV_STAND_IN(bgm_open_ini);
