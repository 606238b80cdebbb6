// kvembeddedimages <output.cpp>: draws the 17 images compiled into the runtime and writes them as
// one table (count, then size and offset of each image, the images from byte 256 at multiples of
// 128, little-endian) in a C++ array. Image 0 is a plain white square, 1 to 14 are the particle
// shapes (pixel, disk, square, line, star, circle, ring, sphere, flare, spark, explosion, cloud,
// smoke, snow), all 64 x 64 "RAW " images of white pixels whose alpha draws the shape; 15 is the
// debug font sheet (256 x 128 "RAW ", from the sheet kvfontsheet renders); 16 is a 64 x 64 PNG
// of a soft, grainy glow. Every picture is computed, so the build needs no image files.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

extern const uint8_t g_DebugFontSheetAlpha[256 * 128];

namespace {

constexpr int kShapeSide = 64;
constexpr int kFontWidth = 256, kFontHeight = 128;
constexpr uint32_t kFirstImageOffset = 256, kImageAlignment = 128;
constexpr double kPi = 3.14159265358979323846;

using Bytes = std::vector<uint8_t>;

void PutLE32(Bytes* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out->push_back(uint8_t(value >> (8 * i)));
}

// A "RAW " image: magic, width, height, format 0 (32-bit pixels), then white pixels with alpha.
Bytes RawImage(int width, int height, const std::vector<uint8_t>& alpha) {
  Bytes out;
  out.reserve(16 + size_t(width) * height * 4);
  PutLE32(&out, 0x20574152u);
  PutLE32(&out, uint32_t(width));
  PutLE32(&out, uint32_t(height));
  PutLE32(&out, 0);
  for (uint8_t a : alpha) {
    out.insert(out.end(), {255, 255, 255, a});
  }
  return out;
}

uint8_t ToByte(double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

// Alpha of each texel from its centre's offset to the middle of the square, in texels.
std::vector<uint8_t> DrawShape(const std::function<double(double dx, double dy)>& coverage) {
  std::vector<uint8_t> alpha(size_t(kShapeSide) * kShapeSide);
  for (int y = 0; y < kShapeSide; ++y) {
    for (int x = 0; x < kShapeSide; ++x) {
      const double dx = x + 0.5 - kShapeSide / 2.0, dy = y + 0.5 - kShapeSide / 2.0;
      alpha[size_t(y) * kShapeSide + x] = ToByte(coverage(dx, dy));
    }
  }
  return alpha;
}

// An edge one texel wide: 1 well inside (distance below 0), 0 well outside.
double Edge(double distance) { return std::clamp(0.5 - distance, 0.0, 1.0); }

// Smooth value noise in 0..1 over a lattice of `cell` texels, the same for every build.
double Hash(int x, int y, int seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return double((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}
double Noise(double x, double y, double cell, int seed) {
  const double fx = x / cell, fy = y / cell;
  const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
  const double tx = fx - ix, ty = fy - iy;
  const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  const double top = Hash(ix, iy, seed) + (Hash(ix + 1, iy, seed) - Hash(ix, iy, seed)) * sx;
  const double bottom =
      Hash(ix, iy + 1, seed) + (Hash(ix + 1, iy + 1, seed) - Hash(ix, iy + 1, seed)) * sx;
  return top + (bottom - top) * sy;
}
double Turbulence(double x, double y, int seed) {
  return 0.5 * Noise(x, y, 16, seed) + 0.3 * Noise(x, y, 8, seed + 1) + 0.2 * Noise(x, y, 4, seed + 2);
}

// Distance from a point to the segment a-b.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  const double vx = bx - ax, vy = by - ay;
  const double t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
  return std::hypot(px - ax - t * vx, py - ay - t * vy);
}

// Inside the five-pointed star of outer radius 30 (inner 12), pointing up.
double Star(double dx, double dy) {
  double angle = std::atan2(dx, -dy);
  const double sector = 2 * kPi / 5;
  angle = std::fmod(angle + sector / 2 + 2 * kPi, sector) - sector / 2;  // -36..36 degrees from a point
  const double r = std::hypot(dx, dy);
  // The edge from the point (30 at 0 degrees) to the notch (12 at 36 degrees).
  const double px = r * std::cos(std::fabs(angle)), py = r * std::sin(std::fabs(angle));
  const double ax = 30, ay = 0, bx = 12 * std::cos(sector / 2), by = 12 * std::sin(sector / 2);
  const double cross = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
  const double inside = cross / std::hypot(bx - ax, by - ay);  // > 0 on the centre's side
  return Edge(-inside);
}

std::vector<std::vector<uint8_t>> ParticleShapes() {
  std::vector<std::vector<uint8_t>> shapes;
  // pixel: the middle 2 x 2 texels.
  shapes.push_back(DrawShape([](double dx, double dy) { return std::fabs(dx) < 1 && std::fabs(dy) < 1 ? 1.0 : 0.0; }));
  // disk
  shapes.push_back(DrawShape([](double dx, double dy) { return Edge(std::hypot(dx, dy) - 30); }));
  // square
  shapes.push_back(DrawShape([](double dx, double dy) { return Edge(std::max(std::fabs(dx), std::fabs(dy)) - 30); }));
  // line: a bar across the middle, 4 texels high
  shapes.push_back(DrawShape([](double dx, double dy) { return Edge(std::fabs(dy) - 2) * Edge(std::fabs(dx) - 31); }));
  // star
  shapes.push_back(DrawShape(Star));
  // circle: an outline 3 texels wide
  shapes.push_back(DrawShape([](double dx, double dy) { return Edge(std::fabs(std::hypot(dx, dy) - 28) - 1.5); }));
  // ring: a soft band
  shapes.push_back(DrawShape([](double dx, double dy) {
    const double d = (std::hypot(dx, dy) - 22) / 6;
    return std::exp(-d * d);
  }));
  // sphere: bright middle fading to the rim
  shapes.push_back(DrawShape([](double dx, double dy) {
    const double r = std::hypot(dx, dy) / 31;
    return r >= 1 ? 0.0 : std::sqrt(1 - r * r);
  }));
  // flare: a glow with a cross of rays
  shapes.push_back(DrawShape([](double dx, double dy) {
    const double r = std::hypot(dx, dy);
    const double glow = std::exp(-r * r / 120);
    const double rays = std::exp(-std::min(std::fabs(dx), std::fabs(dy)) / 1.5) * std::max(0.0, 1 - r / 31);
    return glow + 0.8 * rays;
  }));
  // spark: four thin points
  shapes.push_back(DrawShape([](double dx, double dy) {
    const double ax = std::fabs(dx), ay = std::fabs(dy);
    const double horizontal = std::max(0.0, 1 - ax / 30) * Edge(ay - (1 - ax / 30) * 3);
    const double vertical = std::max(0.0, 1 - ay / 30) * Edge(ax - (1 - ay / 30) * 3);
    return std::max(horizontal, vertical);
  }));
  // explosion: a ragged, bright blob
  shapes.push_back(DrawShape([](double dx, double dy) {
    const double r = std::hypot(dx, dy) / (18 + 12 * Turbulence(dx + 32, dy + 32, 11));
    return std::clamp(1.4 - r, 0.0, 1.0) * (0.6 + 0.4 * Noise(dx + 32, dy + 32, 4, 17));
  }));
  // cloud: soft overlapping puffs
  shapes.push_back(DrawShape([](double dx, double dy) {
    const double falloff = std::max(0.0, 1 - std::hypot(dx, dy) / 31);
    return falloff * (0.4 + 0.8 * Turbulence(dx + 32, dy + 32, 23));
  }));
  // smoke: a faint, grainy puff
  shapes.push_back(DrawShape([](double dx, double dy) {
    const double falloff = std::max(0.0, 1 - std::hypot(dx, dy) / 31);
    return falloff * falloff * (0.3 + 0.6 * Turbulence(dx + 32, dy + 32, 37));
  }));
  // snow: a flake of six arms with side branches
  shapes.push_back(DrawShape([](double dx, double dy) {
    double best = 1e9;
    for (int arm = 0; arm < 6; ++arm) {
      const double a = arm * kPi / 3, c = std::cos(a), s = std::sin(a);
      best = std::min(best, SegmentDistance(dx, dy, 0, 0, 28 * c, 28 * s));
      for (double along : {12.0, 20.0}) {
        const double bx = along * c, by = along * s;
        for (double turn : {kPi / 4, -kPi / 4}) {
          best = std::min(best, SegmentDistance(dx, dy, bx, by, bx + 7 * std::cos(a + turn), by + 7 * std::sin(a + turn)));
        }
      }
    }
    return Edge(best - 1.2);
  }));
  return shapes;
}

void AppendToPng(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// The grainy glow as an 8-bit RGBA PNG; empty on failure.
Bytes GlowPng() {
  const std::vector<uint8_t> alpha = DrawShape([](double dx, double dy) {
    const double falloff = std::max(0.0, 1 - std::hypot(dx, dy) / 31);
    return falloff * (0.55 + 0.45 * Hash(int(dx + 32), int(dy + 32), 41));
  });
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, AppendToPng, nullptr);
  png_set_IHDR(png, info, kShapeSide, kShapeSide, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(size_t(kShapeSide) * 4);
  for (int y = 0; y < kShapeSide; ++y) {
    for (int x = 0; x < kShapeSide; ++x) {
      uint8_t* p = &row[size_t(x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = alpha[size_t(y) * kShapeSide + x];
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kvembeddedimages <output.cpp>\n");
    return 2;
  }
  std::vector<Bytes> images;
  images.push_back(RawImage(kShapeSide, kShapeSide, std::vector<uint8_t>(size_t(kShapeSide) * kShapeSide, 255)));
  for (const std::vector<uint8_t>& shape : ParticleShapes()) images.push_back(RawImage(kShapeSide, kShapeSide, shape));
  images.push_back(RawImage(kFontWidth, kFontHeight,
                            std::vector<uint8_t>(g_DebugFontSheetAlpha, g_DebugFontSheetAlpha + kFontWidth * kFontHeight)));
  images.push_back(GlowPng());
  if (images.back().empty()) {
    std::fprintf(stderr, "kvembeddedimages: the PNG could not be written\n");
    return 1;
  }

  Bytes table;
  PutLE32(&table, uint32_t(images.size()));
  std::vector<uint32_t> offsets;
  uint32_t at = kFirstImageOffset, sizes = 0;
  for (const Bytes& image : images) {
    offsets.push_back(at);
    PutLE32(&table, uint32_t(image.size()));
    PutLE32(&table, at);
    sizes += uint32_t(image.size());
    at = (at + uint32_t(image.size()) + kImageAlignment - 1) / kImageAlignment * kImageAlignment;
  }
  // The runtime tells table data from other data by the span of the sizes' sum from the start:
  // every image must begin inside it.
  if (offsets.back() >= sizes) {
    std::fprintf(stderr, "kvembeddedimages: the last image starts past the sum of the sizes\n");
    return 1;
  }
  for (size_t i = 0; i < images.size(); ++i) {
    table.resize(offsets[i], 0);
    table.insert(table.end(), images[i].begin(), images[i].end());
  }

  FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) return 1;
  std::fprintf(out, "// Generated by kvembeddedimages.\n#include <cstdint>\n");
  std::fprintf(out, "extern const uint32_t g_EmbeddedImageTableSize = %zu;\n", table.size());
  std::fprintf(out, "alignas(16) extern const uint8_t g_EmbeddedImageTable[%zu] = {", table.size());
  for (size_t i = 0; i < table.size(); ++i) std::fprintf(out, "%s%u,", i % 40 ? "" : "\n", table[i]);
  std::fprintf(out, "\n};\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
