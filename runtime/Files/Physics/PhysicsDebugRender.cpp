/*
 * Turns physics geometry in metres into drawing calls in pixels, by two routes. The
 * CPhysicsDebugRender methods take world-space geometry and divide it by the world's scale;
 * PhysicsObject_DrawDebug walks one body's fixtures and joints itself and multiplies by an inverse
 * scale handed in. The first route can change the draw colour and does not put it back, while the
 * second draws in whatever colour is current.
 */
#include "runtime/Files/Physics/PhysicsDebugRender.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_pulley_joint.h>

#include <algorithm>

#include "runtime/Files/Graphics/DrawShapes.h"
#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Physics/PhysicsJoint.h"
#include "runtime/Files/Physics/PhysicsObject.h"
#include "runtime/Files/Physics/PhysicsParticleSystem.h"
#include "runtime/Files/Physics/PhysicsWorld_Class.h"

namespace {

// A component of 1.0 would give 256, whose low byte is 0: it is kept at 255.
int32_t Channel(float component) { return std::clamp(static_cast<int32_t>(component * 256.0f), 0, 255); }

void SetColour(const b2Color& colour) { Draw_SetColour(PhysicsDebug_Colour(colour)); }

void Line(const b2Vec2& a, const b2Vec2& b, float inverseScale) {
  Draw_Line(a.x * inverseScale, a.y * inverseScale, b.x * inverseScale, b.y * inverseScale);
}

// A joint on the body: revolute an X at anchor A, prismatic to the body, distance between the
// anchors, pulley the body's side and the line between the ground anchors.
void DrawJoint(b2Joint* joint, const b2Body* body, float inverseScale) {
  const CPhysicsJoint* record = CPhysicsJoint::FindByJoint(joint);
  // The record's own kind comes first; the library's type number is used only for a joint without
  // a record.
  const int32_t kind = record != nullptr ? record->kind : static_cast<int32_t>(joint->GetType());
  const b2Vec2 a = joint->GetAnchorA();
  switch (kind) {
    case PHYSICS_JOINT_REVOLUTE: {
      // The anchor is scaled before the 2 is added, so the cross stays 4 pixels wide at every
      // scale.
      const float x = a.x * inverseScale, y = a.y * inverseScale;
      Draw_Line(x - 2, y - 2, x + 2, y + 2);
      Draw_Line(x + 2, y - 2, x - 2, y + 2);
      break;
    }
    case PHYSICS_JOINT_PRISMATIC:
      Line(a, body->GetPosition(), inverseScale);
      break;
    case PHYSICS_JOINT_DISTANCE:
      Line(a, joint->GetAnchorB(), inverseScale);
      break;
    case PHYSICS_JOINT_PULLEY: {
      auto* pulley = static_cast<b2PulleyJoint*>(joint);
      // The library lists a joint under both its bodies, so each body draws its own side, and the
      // line between the ground anchors is drawn twice when both bodies are.
      if (joint->GetBodyA() == body) Line(a, pulley->GetGroundAnchorA(), inverseScale);
      else Line(joint->GetAnchorB(), pulley->GetGroundAnchorB(), inverseScale);
      Line(pulley->GetGroundAnchorA(), pulley->GetGroundAnchorB(), inverseScale);
      break;
    }
    default:
      break;
  }
}

}  // namespace

int32_t PhysicsDebug_Colour(const b2Color& colour) {
  return static_cast<int32_t>(Colour_FromBytes(Channel(colour.r), Channel(colour.g), Channel(colour.b)));
}

// The bits are mapped one by one because the two sets differ: 4 from a script is the centre of
// mass, while the library's own 4 is the bounding boxes. Bits not tested here are dropped.
uint32_t PhysicsDebug_LibraryFlags(uint32_t scriptFlags) {
  uint32_t flags = 0;
  if (scriptFlags & 1) flags |= b2Draw::e_shapeBit;
  if (scriptFlags & 2) flags |= b2Draw::e_jointBit;
  if (scriptFlags & 4) flags |= b2Draw::e_centerOfMassBit;
  if (scriptFlags & 8) flags |= b2Draw::e_aabbBit;
  if (scriptFlags & 64) flags |= b2Draw::e_pairBit;
  return flags;
}

// The scale is in metres per pixel and must not be 0: at 0.1, 3 metres become 30 pixels.
float CPhysicsDebugRender::Pixels(float metres) const { return metres / world_->scale; }

void CPhysicsDebugRender::DrawPolygon(const b2Vec2* v, int32 count, const b2Color& colour) {
  SetColour(colour);
  for (int32 i = 0; i < count; ++i) {
    // The remainder closes the outline: with 4 corners the last edge runs from corner 3 back to 0.
    const b2Vec2& next = v[(i + 1) % count];
    Draw_Line(Pixels(v[i].x), Pixels(v[i].y), Pixels(next.x), Pixels(next.y));
  }
}

void CPhysicsDebugRender::DrawSolidPolygon(const b2Vec2* v, int32 count, const b2Color& colour) {
  SetColour(colour);
  // A fan around corner 0: 4 corners give triangles 0-1-2 and 0-2-3, and fewer than 3 give none.
  // It relies on the polygon being convex, as the library's polygon shapes are.
  for (int32 i = 1; i + 1 < count; ++i) {
    Draw_Triangle(Pixels(v[0].x), Pixels(v[0].y), Pixels(v[i].x), Pixels(v[i].y), Pixels(v[i + 1].x),
                  Pixels(v[i + 1].y), false);
  }
}

void CPhysicsDebugRender::DrawCircle(const b2Vec2& c, float radius, const b2Color& colour) {
  SetColour(colour);
  // The ellipse is given by its bounding box: at scale 0.1, centre 5 and radius 1 span 40 to 60
  // pixels.
  Draw_Ellipse(Pixels(c.x - radius), Pixels(c.y - radius), Pixels(c.x + radius), Pixels(c.y + radius), true);
}

// The unnamed axis argument is not drawn, so a solid circle does not show its rotation.
void CPhysicsDebugRender::DrawSolidCircle(const b2Vec2& c, float radius, const b2Vec2&, const b2Color& colour) {
  SetColour(colour);
  Draw_Ellipse(Pixels(c.x - radius), Pixels(c.y - radius), Pixels(c.x + radius), Pixels(c.y + radius), false);
}

void CPhysicsDebugRender::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour) {
  SetColour(colour);
  Draw_Line(Pixels(p1.x), Pixels(p1.y), Pixels(p2.x), Pixels(p2.y));
}

void CPhysicsDebugRender::DrawTransform(const b2Transform& t) {
  const b2Vec2 o = t.p;
  // The axes are 0.4 metres long, so their pixel length follows the scale: 4 pixels at 0.1.
  const b2Vec2 xAxis = o + 0.4f * t.q.GetXAxis();
  const b2Vec2 yAxis = o + 0.4f * t.q.GetYAxis();
  Draw_SetColour(0x0000FF);  // red
  Draw_Line(Pixels(o.x), Pixels(o.y), Pixels(xAxis.x), Pixels(xAxis.y));
  Draw_SetColour(0xFF0000);  // blue
  Draw_Line(Pixels(o.x), Pixels(o.y), Pixels(yAxis.x), Pixels(yAxis.y));
}

// The library's point size is ignored.
void CPhysicsDebugRender::DrawPoint(const b2Vec2& p, float, const b2Color& colour) {
  SetColour(colour);
  Draw_Point(Pixels(p.x), Pixels(p.y));
}

void CPhysicsDebugRender::DrawParticles(const b2Vec2* centres, float radius, const PhysicsParticleColour* colours,
                                        int32 count) {
  for (int32 i = 0; i < count; ++i) {
    // Without a colour array the particles take the draw colour already set.
    if (colours != nullptr) Draw_SetColour(static_cast<int32_t>(Colour_FromBytes(colours[i].r, colours[i].g, colours[i].b)));
    const b2Vec2& c = centres[i];
    Draw_Ellipse(Pixels(c.x - radius), Pixels(c.y - radius), Pixels(c.x + radius), Pixels(c.y + radius), true);
  }
}

void PhysicsObject_DrawDebug(const CPhysicsObject* object, float inverseScale) {
  const b2Body* body = object->body;
  if (body == nullptr) return;
  const b2Transform& t = body->GetTransform();
  // Shapes other than circles and polygons, such as edges and chains, draw nothing.
  for (const b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
    const b2Shape* shape = f->GetShape();
    if (shape->GetType() == b2Shape::e_circle) {
      const float r = shape->m_radius;
      Draw_Ellipse((t.p.x - r) * inverseScale, (t.p.y - r) * inverseScale, (t.p.x + r) * inverseScale,
                   (t.p.y + r) * inverseScale, true);
    } else if (shape->GetType() == b2Shape::e_polygon) {
      const auto* polygon = static_cast<const b2PolygonShape*>(shape);
      for (int32 i = 0; i < polygon->m_count; ++i) {
        // Polygon corners are stored relative to the body, so the transform turns and moves them
        // into the world before scaling.
        const b2Vec2 a = b2Mul(t, polygon->m_vertices[i]);
        const b2Vec2 b = b2Mul(t, polygon->m_vertices[(i + 1) % polygon->m_count]);
        Line(a, b, inverseScale);
      }
    }
  }
  for (const b2JointEdge* edge = body->GetJointList(); edge != nullptr; edge = edge->next) {
    DrawJoint(edge->joint, body, inverseScale);
  }
}
