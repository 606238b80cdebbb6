// The road's scripted player, built into this area's test program as well.
#include "tests/game/playthrough/ScriptedPlayer.cpp"  // NOLINT(bugprone-suspicious-include)
