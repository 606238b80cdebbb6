// The "TGIN" chunk: the texture groups, as the runtime's group reader expects them.
#pragma once
#include <vector>

#include "tools/kvdpack/KvdData.h"
#include "tools/kvdpack/KvdWriter.h"

namespace kvd {

// Version 1: count, record offsets, then each record (name, directory and extension texts, load
// type, offsets of the four lists) followed by its lists (count, indices); empty lists are 0.
void WriteTextureGroups(FileWriter& f, const std::vector<TextureGroup>& groups);

}  // namespace kvd
