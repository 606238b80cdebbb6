// Matching the calls of the kept record and the next one (GpuFrameDamageInternal.h).
#include "host/gpu/GpuFrameDamageInternal.h"

namespace host::gpu::damage {

void Match(std::vector<Call>& old, std::vector<Call>& now) {
  constexpr size_t kLookAhead = 48;
  size_t i = 0, j = 0;
  while (i < old.size() && j < now.size()) {
    if (old[i].hash != now[j].hash) {
      size_t skipOld = 0, skipNew = 0;
      for (size_t k = 1; k <= kLookAhead; ++k) {
        if (j + k < now.size() && now[j + k].hash == old[i].hash) {
          skipNew = k;
          break;
        }
        if (i + k < old.size() && old[i + k].hash == now[j].hash) {
          skipOld = k;
          break;
        }
      }
      if (!skipOld && !skipNew) {
        // Drawn over the same state from other vertices, or (all its outputs captured) over the
        // same state but what feeds only the vertex stage: it differs where its triangles do.
        const Call& a = old[i];
        const Call& b = now[j];
        const bool sameVertices = a.vertexBytes && b.vertexBytes && a.stateHash == b.stateHash &&
                                  a.stride == b.stride;
        const bool sameOutputs = a.allOutputs && b.allOutputs && a.pixelHash == b.pixelHash &&
                                 a.floats == b.floats && a.kind == Call::Kind::Draw && b.kind == Call::Kind::Draw;
        // Of lists of triangles, one may hold more than the other (a batch that gained a sprite).
        const bool lists = a.topologyGl == GL_TRIANGLES && a.vertexCount % 3 == 0 && b.vertexCount % 3 == 0;
        const bool alike = (sameVertices || sameOutputs) && (a.vertexCount == b.vertexCount || lists) &&
                           a.mode == GL_TRIANGLES && b.mode == GL_TRIANGLES && a.topologyGl == b.topologyGl;
        if (alike) {
          old[i].substitute = int(j);
          now[j].substitute = int(i);
        }
        ++i;
        ++j;
        continue;
      }
      i += skipOld;
      j += skipNew;
    }
    old[i].partner = int(j);
    now[j].partner = int(i);
    ++i;
    ++j;
  }
}

bool Reads(const Call& call, const std::vector<TextureUse>& textures) {
  for (uint32_t k = 0; k < call.readCount; ++k) {
    for (const TextureUse& x : textures) {
      if (x.texture == call.reads[k] && x.written) return true;
    }
  }
  return false;
}

}  // namespace host::gpu::damage
