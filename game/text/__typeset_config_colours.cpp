// The game's eight scheme colours and the text library's colour table. The colour-scheme script
// rewrites the globals and the table entries taken from them when the scheme changes.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_cc_yellow);
KV_GLOBAL(g_cc_blue);
KV_GLOBAL(g_cc_green);
KV_GLOBAL(g_cc_white);
KV_GLOBAL(g_cc_red);
KV_GLOBAL(g_cc_pink);
KV_GLOBAL(g_cc_lt_green);
KV_GLOBAL(g_cc_trap_lt);

void Typeset_SetColourTable(ksl::Context& ksl);  // TypesetTagTables.cpp

KV_SCRIPT(__typeset_config_colours) {
  ksl.global[v_g_cc_yellow] = 0x21C8FF;
  ksl.global[v_g_cc_blue] = 0xCF7961;
  ksl.global[v_g_cc_green] = 0x57C448;
  ksl.global[v_g_cc_white] = 0xF4D7D6;
  ksl.global[v_g_cc_red] = 0x3260EA;
  ksl.global[v_g_cc_pink] = 0xCD87D9;
  ksl.global[v_g_cc_lt_green] = 0x5EDE8C;
  ksl.global[v_g_cc_trap_lt] = 0x0888F7;
  Typeset_SetColourTable(ksl);
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(__typeset_config_colours) { return ksl.Call(ksl_Script___typeset_config_colours); }
