/*
 * Holds the program's one script argument vector, which starts out empty.
 */
#include "runtime/Files/Code/ScriptArguments.h"

ScriptArgumentVector g_ScriptArguments;
