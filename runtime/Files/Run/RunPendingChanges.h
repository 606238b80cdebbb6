// The instance work the frame applies after each group of events, and the detaching of an
// instance from that work.
#pragma once

class CInstance;

// Moves every instance of the activation-change list to the room list its deactivated flag asks
// for (relinking it with its object's lists), applies every queued object change, empties the
// layer re-sync list (no layers yet), and empties all three lists.
void Run_ApplyPendingChanges();

// Takes an instance off the activation-change, layer re-sync and object-change lists.
void Run_RemoveFromPendingLists(CInstance* instance);
