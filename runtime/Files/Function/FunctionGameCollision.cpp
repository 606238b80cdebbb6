// collision_point, collision_rectangle, collision_circle, collision_ellipse, collision_line and
// their list forms. Targets -1 and -2 are passed on untranslated, so they find nothing.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Function/FunctionGame.h"
#include "runtime/Files/Function/FunctionGameListForm.h"
#include "runtime/Files/Function/FunctionGameSupport.h"
#include "runtime/Files/Run/RunCommandCollision.h"

namespace game_builtins {

namespace {

// The four corners of a rectangle-shaped query and its flags, as every rectangle form reads them.
struct BoxArguments {
  float x1, y1, x2, y2;
  int32_t target;
  bool precise;
  bool notMe;
};

BoxArguments ReadBox(RValue* args) {
  return {KVGF(args, 0), KVGF(args, 1), KVGF(args, 2), KVGF(args, 3), KVGI32(args, 4), KVGB(args, 5), KVGB(args, 6)};
}

using BoxCommand = CInstance* (*)(KVObjectBase*, float, float, float, float, int32_t, bool, bool, CDS_List*);

void SingleBoxQuery(RValue* result, KVObjectBase* self, RValue* args, BoxCommand command) {
  const BoxArguments a = ReadBox(args);
  Game_SetInstanceOrNoone(result, command(self, a.x1, a.y1, a.x2, a.y2, a.target, a.precise, a.notMe, nullptr));
}

void ListBoxQuery(RValue* result, KVObjectBase* self, RValue* args, BoxCommand command, bool originAtCentre) {
  const BoxArguments a = ReadBox(args);
  const float originX = originAtCentre ? (a.x1 + a.x2) / 2 : a.x1;
  const float originY = originAtCentre ? (a.y1 + a.y2) / 2 : a.y1;
  RunListForm(result, args, 7, originX, originY, [&](CDS_List* found) {
    command(self, a.x1, a.y1, a.x2, a.y2, a.target, a.precise, a.notMe, found);
  });
}

}  // namespace

KV_BUILTIN(F_CollisionPoint) {
  const float x = KVGF(args, 0), y = KVGF(args, 1);
  Game_SetInstanceOrNoone(result,
                          Command_CollisionPoint(self, x, y, KVGI32(args, 2), KVGB(args, 3), KVGB(args, 4), nullptr));
}

KV_BUILTIN(F_CollisionPointList) {
  const float x = KVGF(args, 0), y = KVGF(args, 1);
  const int32_t target = KVGI32(args, 2);
  const bool precise = KVGB(args, 3), notMe = KVGB(args, 4);
  RunListForm(result, args, 5, x, y,
              [&](CDS_List* found) { Command_CollisionPoint(self, x, y, target, precise, notMe, found); });
}

KV_BUILTIN(F_CollisionRectangle) { SingleBoxQuery(result, self, args, &Command_CollisionRectangle); }
KV_BUILTIN(F_CollisionRectangleList) { ListBoxQuery(result, self, args, &Command_CollisionRectangle, true); }

KV_BUILTIN(F_CollisionCircle) {
  const float x = KVGF(args, 0), y = KVGF(args, 1), r = KVGF(args, 2);
  Game_SetInstanceOrNoone(result, Command_CollisionEllipse(self, x - r, y - r, x + r, y + r, KVGI32(args, 3),
                                                           KVGB(args, 4), KVGB(args, 5), nullptr));
}

KV_BUILTIN(F_CollisionCircleList) {
  const float x = KVGF(args, 0), y = KVGF(args, 1), r = KVGF(args, 2);
  const int32_t target = KVGI32(args, 3);
  const bool precise = KVGB(args, 4), notMe = KVGB(args, 5);
  RunListForm(result, args, 6, x, y, [&](CDS_List* found) {
    Command_CollisionEllipse(self, x - r, y - r, x + r, y + r, target, precise, notMe, found);
  });
}

KV_BUILTIN(F_CollisionEllipse) { SingleBoxQuery(result, self, args, &Command_CollisionEllipse); }
KV_BUILTIN(F_CollisionEllipseList) { ListBoxQuery(result, self, args, &Command_CollisionEllipse, true); }

KV_BUILTIN(F_CollisionLine) { SingleBoxQuery(result, self, args, &Command_CollisionLine); }
KV_BUILTIN(F_CollisionLineList) { ListBoxQuery(result, self, args, &Command_CollisionLine, false); }

}  // namespace game_builtins
