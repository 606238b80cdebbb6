// The shape queries behind collision_point, collision_rectangle, collision_circle, collision_ellipse
// and collision_line. Rectangles and lines search the spatial index when the target is held there;
// points and ellipses walk the target.
#include "runtime/Files/Run/RunCollisionQuery.h"

using collision_query::AreaOf;

namespace {

// Gives the query the instance to leave out: the caller itself with notMe, otherwise null, which
// leaves nobody out.
const KVObjectBase* Skipped(KVObjectBase* self, bool notMe) { return notMe ? self : nullptr; }

}  // namespace

CInstance* Command_CollisionPoint(KVObjectBase* self, float x, float y, int32_t target, bool precise, bool notMe,
                                  CDS_List* list) {
  // A point is handed over as an area whose corners coincide, and false keeps the query off the
  // spatial index. CollidesWithPoint alone decides the hit.
  return collision_query::Run(target, Skipped(self, notMe), list, false, AreaOf(x, y, x, y),
                              [=](CInstance* instance) { return instance->CollidesWithPoint(x, y, precise); });
}

CInstance* Command_CollisionRectangle(KVObjectBase* self, float x1, float y1, float x2, float y2, int32_t target,
                                      bool precise, bool notMe, CDS_List* list) {
  // Passing true lets the query use the index when the target is held there. The area only narrows
  // the candidates; CollidesWithRectangle settles each one.
  return collision_query::Run(target, Skipped(self, notMe), list, true, AreaOf(x1, y1, x2, y2),
                              [=](CInstance* instance) {
                                return instance->CollidesWithRectangle(x1, y1, x2, y2, precise);
                              });
}

CInstance* Command_CollisionEllipse(KVObjectBase* self, float x1, float y1, float x2, float y2, int32_t target,
                                    bool precise, bool notMe, CDS_List* list) {
  return collision_query::Run(target, Skipped(self, notMe), list, false, AreaOf(x1, y1, x2, y2),
                              [=](CInstance* instance) {
                                return instance->CollidesWithEllipse(x1, y1, x2, y2, precise);
                              });
}

CInstance* Command_CollisionLine(KVObjectBase* self, float x1, float y1, float x2, float y2, int32_t target,
                                 bool precise, bool notMe, CDS_List* list) {
  // The search area is the box spanned by the two ends, far wider than the line: for (0, 0) to
  // (100, 100) it covers (90, 10), which the line misses, so CollidesWithLine has to decide.
  return collision_query::Run(target, Skipped(self, notMe), list, true, AreaOf(x1, y1, x2, y2),
                              [=](CInstance* instance) { return instance->CollidesWithLine(x1, y1, x2, y2, precise); });
}
