/*
 * Defines the one shared set of platform facts, starting at its defaults.
 */
#include "runtime/Files/Function/OsFacts.h"

OsFacts g_OsFacts;
