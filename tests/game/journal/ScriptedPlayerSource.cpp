// The road's scripted player, built into this area's test program as well: the journal is played
// by the same hand.
#include "tests/game/playthrough/ScriptedPlayer.cpp"  // NOLINT(bugprone-suspicious-include)
