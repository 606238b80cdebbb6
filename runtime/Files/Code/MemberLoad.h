// Loading an object's members into the caches before code reads them one by one. After the
// frame wait the caches hold little of the game's: each member read would wait for its map cell,
// then for the member that cell names, one read after another. Touching the whole map in one
// loop lets those loads overlap (one wait for them all), and the members it names are loaded
// meanwhile, into the second-level cache (the first keeps what the running code uses).
#pragma once

class KVObjectBase;

// Loads the member map's cells of `object` and asks for the members they name; nothing is read
// or changed that code sees. Maps over kMemberLoadMostCells cells are left to load as read.
void Object_LoadMembers(const KVObjectBase* object);

constexpr int kMemberLoadMostCells = 256;
