// The map as the player sees it, on the default data through the real start-up, played by the
// mouse: a new game's hero on a seeded floor, walked by clicks until an enemy stands in the lit
// room beside him, the pointer then on that room. The frame shows the hero's room lit at its
// light's centre, the dark beyond every light, the half-dark rim at a light's edge, the hero
// figure at its spot and the enemy's room outlined in yellow; in the lava zone the lit areas show
// the frame undistorted. In a window too.
#include <gtest/gtest.h>

#include <optional>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/game/map/SeededFloorRun.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestPng.h"

namespace {

namespace fs = std::filesystem;
using namespace map_run;

constexpr int32_t kObjLight = 40, kObjLightning = 7, kObjMapObject = 57, kObjDecoration = 51;
constexpr int32_t kOutline = 876;
// A floor whose enemy is a walk of clicks away: the view follows the hero there.
constexpr uint32_t kWalkedFloorSeed = 11;
constexpr uint32_t kLavaFloorSeed = 16;

struct Rgb {
  int32_t r, g, b;
};

// A frame read back, in view pixels.
struct Frame {
  std::vector<uint8_t> rgba;
  int32_t width = 0, height = 0;
  Rgb At(double vx, double vy) const {
    const double scale = width / 480.0;
    const uint8_t* p = &rgba[(size_t(vy * scale) * size_t(width) + size_t(vx * scale)) * 4];
    return {p[0], p[1], p[2]};
  }
};

// One frame of a placeholder sprite as the build drew it.
struct SpritePicture {
  std::vector<uint8_t> rgba;
  int32_t width = 0, height = 0;
  Rgb At(int32_t frame, int32_t frames, int32_t x, int32_t y) const {
    const int32_t w = width / frames;
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t((frame % frames) * w + x)) * 4];
    return {p[0], p[1], p[2]};
  }
};

SpritePicture PlaceholderOf(int32_t sprite) {
  char name[16];
  std::snprintf(name, sizeof name, "%04d.png", sprite);
  SpritePicture s;
  s.rgba = test_png::Read(fs::path(game_test::DefaultDataFile()).parent_path() / "placeholder" / "sprites" / name, &s.width, &s.height);
  return s;
}

bool Near(const Rgb& a, const Rgb& b, int32_t within) {
  return std::abs(a.r - b.r) <= within && std::abs(a.g - b.g) <= within && std::abs(a.b - b.b) <= within;
}
std::string Text(const Rgb& c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }

class MapDrawingRun : public SeededFloorRun {
 protected:
  MapDrawingRun() : SeededFloorRun("kv_map_drawing") {}

  double ViewX() const { return CallBuiltin("camera_get_view_x", {run->Variable(Controller(), "camera")}).Real(); }
  double ViewY() const { return CallBuiltin("camera_get_view_y", {run->Variable(Controller(), "camera")}).Real(); }
  Frame Shot(const char* name) const {
    const fs::path path = dir / name;
    Frame f;
    EXPECT_TRUE(run->WriteFramePng(path.string())) << name;
    f.rgba = test_png::Read(path, &f.width, &f.height);
    return f;
  }
  // The alpha of the darkness at a view point, as the lighting object laid it this frame; the
  // lava zone lays none.
  int32_t Darkness(double vx, double vy) const {
    CInstance* lightning = run->Instances(kObjLightning).at(0);
    const Value surface = run->Variable(lightning, "lights_surf");
    if (!CallBuiltin("surface_exists", {surface}).Truth()) return 0;
    return (uint32_t(CallBuiltin("surface_getpixel_ext", {surface, int32_t(vx), int32_t(vy)}).Real()) >> 24) & 0xFF;
  }
  struct Light {
    double x, y, radius;
  };
  std::vector<Light> LitLights() const {
    std::vector<Light> out;
    for (CInstance* l : run->Instances(kObjLight)) {
      const Value room = run->Variable(l, "parent_room");
      if (room.Real() >= 0 && Field(room, "lit").Truth()) out.push_back({l->x, l->y, run->Variable(l, "radius").Real()});
    }
    return out;
  }
  // The hero's room, read from his figure drawn.
  Value HerosRoom() const {
    const screen::Cell hero = screen::HeroCell(*run);
    CInstance* room = screen::RoomAt(*run, hero);
    return room == nullptr ? Value(-1) : Value(room->id);
  }
  CInstance* LightOf(const Value& room) const {
    for (CInstance* l : run->Instances(kObjLight)) {
      if (run->Variable(l, "parent_room") == room) return l;
    }
    return nullptr;
  }
  // The hero's figure as the frame drew it.
  CInstance* Figure() const { return screen::HeroFigureSeen(*run); }
  // Whether nothing but floor (no structure, prop or other tile) covers the room point.
  bool PlainFloor(double x, double y) const {
    for (int32_t object : {kObjStructure, kObjDecoration}) {
      if (CallBuiltin("instance_position", {x, y, object}).Real() >= 0) return false;
    }
    const Value tile = CallBuiltin("instance_position", {x, y, kObjMapObject});
    return tile.Real() >= 0 && CallBuiltin("variable_instance_get", {tile, "object_index"}).Real() == kObjFloor;
  }

  // The pointer off every room: on a view point with no tile that hovers.
  bool PointerOffTheRooms() {
    for (int32_t vy = 4; vy < 270; vy += 16) {
      for (int32_t vx = 4; vx < 480; vx += 16) {
        const double x = ViewX() + vx, y = ViewY() + vy;
        const Value tile = CallBuiltin("instance_position", {x, y, kObjMapObject});
        if (tile.Real() >= 0 && Field(tile, "can_hover").Truth()) continue;
        run->MouseMove(int32_t(x), int32_t(y));
        return true;
      }
    }
    return false;
  }

  // The player's road: the floor, a walk to an enemy, the figure at rest; the frame without a
  // hover and the frame with the pointer on the enemy's room.
  void PlayToAnEnemy(int32_t zone) {
    StartOnAFloor(zone, kWalkedFloorSeed);
    ASSERT_FALSE(HasFatalFailure());
    enemyRoom = WalkToAnEnemy();
    ASSERT_GE(enemyRoom.Real(), 0) << "an enemy beside the hero";
    for (int32_t i = 0; i < 300 && run->Variable(Controller(), "teleporting").Truth(); ++i) run->Frames(1);
    ASSERT_TRUE(PointerOffTheRooms());
    run->Frames(2);
    ASSERT_EQ(run->Global("room_hover").Real(), -1);  // checks: the map hovers no room
    plain = Shot("map_plain.png");
    ASSERT_TRUE(PointAt(enemyRoom)) << "the enemy's room is hovered";
    run->Frames(1);
    hovered = Shot("map_hovered.png");
    ASSERT_GT(hovered.width, 0);
  }

  // The hero's room is lit at its light's centre; beyond every light the map is black; a
  // light's edge is half dark.
  void CheckTheLight() {
    const double vx = ViewX(), vy = ViewY();
    CInstance* light = LightOf(HerosRoom());
    ASSERT_NE(light, nullptr);
    const Rgb centre = hovered.At(light->x - vx, light->y - vy);
    EXPECT_GT(centre.r + centre.g + centre.b, 60) << "the hero's room is lit: " << Text(centre);
    EXPECT_EQ(Darkness(light->x - vx, light->y - vy), 0);
    const std::vector<Light> lit = LitLights();
    bool darkFound = false;
    for (int32_t y = 8; y < 262 && !darkFound; y += 8) {
      for (int32_t x = 8; x < 472 && !darkFound; x += 8) {
        bool outside = true;
        for (const Light& l : lit) outside &= std::hypot(l.x - vx - x, l.y - vy - y) > l.radius + 4;
        if (!outside) continue;
        darkFound = true;
        const Rgb c = hovered.At(x, y);
        EXPECT_EQ(c.r + c.g + c.b, 0) << "black beyond the lights at " << x << "," << y << ": " << Text(c);
      }
    }
    EXPECT_TRUE(darkFound) << "some of the view lies beyond the lights";
    // Inside the rim of the hero's light, away from every other light's clear centre.
    const double r = run->Variable(light, "radius").Real();
    for (double angle = 0; angle < 6.28; angle += 0.3) {
      const double x = light->x - vx + (r - 10) * std::cos(angle), y = light->y - vy + (r - 10) * std::sin(angle);
      if (x < 0 || y < 0 || x >= 480 || y >= 270) continue;
      bool alone = true;
      for (const Light& l : lit) {
        if (l.x != light->x || l.y != light->y) alone &= std::hypot(l.x - vx - x, l.y - vy - y) > l.radius + 4;
      }
      if (!alone) continue;
      EXPECT_NEAR(Darkness(x, y), 128, 3) << "half dark at the light's rim";
      const Rgb c = hovered.At(x, y);
      EXPECT_GT(c.r + c.g + c.b, 0) << "the rim still shows the map";
      return;
    }
    ADD_FAILURE() << "no rim point of the hero's light in view";
  }

  // The hero figure stands at its spot, as its sprite's picture, undimmed.
  void CheckTheFigure() {
    CInstance* figure = Figure();
    ASSERT_NE(figure, nullptr);
    const double vx = ViewX(), vy = ViewY();
    const double fx = figure->x - vx, fy = figure->y + run->Variable(figure, "y_shift").Real() - vy;
    // The sprite and frame its Draw chose in this frame.
    // A copy: the frame's draws are a temporary list.
    std::optional<DrawRecord> drawn;
    for (const auto& d : run->DrawsOfFrame(run->FrameCount())) {
      if (std::string(d.record.call) == "draw_sprite_ext" && d.record.x == float(figure->x + (d.record.xScale < 0 ? 24 : 0)) &&
          d.record.y == float(figure->y + run->Variable(figure, "y_shift").Real())) {
        drawn = d.record;
      }
    }
    ASSERT_TRUE(drawn.has_value()) << "the figure is drawn";
    const SpritePicture picture = PlaceholderOf(drawn->sprite);
    ASSERT_GT(picture.width, 0);
    const int32_t frames = picture.width / 24;
    EXPECT_EQ(Darkness(fx + 2, fy + 2), 0) << "the figure's spot is in its room's light";
    // A point of the figure's body, in the middle of its picture (mirrored when it faces left).
    const int32_t px = drawn->xScale < 0 ? 11 : 12, py = 14;
    EXPECT_TRUE(Near(hovered.At(fx + 12, fy + py), picture.At(drawn->frame, frames, px, py), 2))
        << "the figure's picture at its spot: " << Text(hovered.At(fx + 12, fy + py)) << " against "
        << Text(picture.At(drawn->frame, frames, px, py));
  }

  // The hovered enemy's room: its floors outlined, the outline tinted yellow at half alpha.
  void CheckTheOutline() {
    const double vx = ViewX(), vy = ViewY();
    CInstance* light = LightOf(enemyRoom);
    ASSERT_NE(light, nullptr);
    const double clear = run->Variable(light, "radius").Real() - 20;
    const SpritePicture outline = PlaceholderOf(kOutline);
    ASSERT_GT(outline.width, 0);
    const int32_t frame = int32_t(std::floor(run->Variable(Controller(), "hover_time").Real() / 3));
    const uint32_t yellow = uint32_t(run->Global("g_cc_yellow").Real());
    const Rgb tint = {int32_t(yellow & 0xFF), int32_t((yellow >> 8) & 0xFF), int32_t((yellow >> 16) & 0xFF)};
    for (CInstance* tile : run->Instances(kObjFloor)) {
      if (tile->object_index != kObjFloor || run->Variable(tile, "parent_room") != enemyRoom) continue;
      const double x = tile->x + 2, y = tile->y + 2;
      if (std::hypot(x - light->x, y - light->y) > clear - 4 || !PlainFloor(x, y)) continue;
      if (x - vx < 0 || y - vy < 0 || x - vx >= 480 || y - vy >= 270) continue;
      const Rgb base = plain.At(x - vx, y - vy), o = outline.At(frame, 16, 2, 2);
      const Rgb want = {(base.r + o.r * tint.r / 255) / 2, (base.g + o.g * tint.g / 255) / 2, (base.b + o.b * tint.b / 255) / 2};
      EXPECT_TRUE(Near(hovered.At(x - vx, y - vy), want, 3))
          << "the outline over the floor: " << Text(hovered.At(x - vx, y - vy)) << " against " << Text(want);
      return;
    }
    ADD_FAILURE() << "no plain floor of the enemy's room in its light";
  }

  // In the lava zone the copy of the frame that the shader redraws holds the frame beyond the
  // lights and nothing in their clear centres, which show the frame as drawn; no darkness.
  void CheckTheLavaLight() {
    CInstance* light = LightOf(HerosRoom());
    ASSERT_NE(light, nullptr);
    const double vx = ViewX(), vy = ViewY();
    const Value copy = run->Variable(run->Instances(kObjLightning).at(0), "lava_surf");
    ASSERT_TRUE(CallBuiltin("surface_exists", {copy}).Truth()) << "the shader's copy";
    const auto copyAlpha = [&](double x, double y) {
      return (uint32_t(CallBuiltin("surface_getpixel_ext", {copy, int32_t(x), int32_t(y)}).Real()) >> 24) & 0xFF;
    };
    EXPECT_EQ(copyAlpha(light->x - vx, light->y - vy), 0u) << "the light's centre cut from the copy";
    bool outside = false;
    const std::vector<Light> lit = LitLights();
    for (int32_t y = 8; y < 262 && !outside; y += 8) {
      for (int32_t x = 8; x < 472 && !outside; x += 8) {
        bool beyond = true;
        for (const Light& l : lit) beyond &= std::hypot(l.x - vx - x, l.y - vy - y) > l.radius + 4;
        if (!beyond) continue;
        outside = true;
        EXPECT_EQ(copyAlpha(x, y), 255u) << "the copy holds the frame beyond the lights at " << x << "," << y;
        const Rgb c = hovered.At(x, y);
        EXPECT_GT(c.r + c.g + c.b, 0) << "lava lays no darkness: " << Text(c);
      }
    }
    EXPECT_TRUE(outside) << "some of the view lies beyond the lights";
  }

  Value enemyRoom;
  Frame plain, hovered;
};

TEST_F(MapDrawingRun, TheMapShowsTheLitRoomTheDarkTheHeroAndTheYellowOutlineOfTheEnemyBeside) {
  PlayToAnEnemy(0);
  ASSERT_FALSE(HasFatalFailure());
  // The game's cell type checks the enemy the screen showed.
  EXPECT_EQ(Cell("g_types", Field(enemyRoom, "xpos").Int(), Field(enemyRoom, "ypos").Int()).Real(), 30);
  CheckTheLight();
  CheckTheFigure();
  CheckTheOutline();
}

// In the lava zone the frame outside the lights is redrawn through the distortion shader; the
// lit areas show the frame as it was drawn.
TEST_F(MapDrawingRun, InTheLavaZoneTheLitAreasShowTheFrameUndistorted) {
  StartOnAFloor(2, kLavaFloorSeed);
  ASSERT_FALSE(HasFatalFailure());
  for (int32_t i = 0; i < 300 && run->Variable(Controller(), "teleporting").Truth(); ++i) run->Frames(1);
  // The view panned by the keys to the hero's light.
  CInstance* light = LightOf(HerosRoom());
  ASSERT_NE(light, nullptr);
  ASSERT_TRUE(floor_test::PanTheViewTo(*run, light->x, light->y));
  run->Frames(1);
  hovered = Shot("map_lava.png");
  ASSERT_GT(hovered.width, 0);
  CheckTheLavaLight();
  CheckTheFigure();  // in the light's centre: its picture, undistorted
}

TEST_F(MapDrawingRun, TheMapShowsTheSameInAWindowOnADisplay) {
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  PlayToAnEnemy(0);
  ASSERT_FALSE(HasFatalFailure());
  CheckTheLight();
  CheckTheFigure();
  CheckTheOutline();
}

}  // namespace
