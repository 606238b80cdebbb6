// The abyss rim's cases, shared by the map's tile test (the tile an abyss under a back wall
// takes) and the tile generator's (the shape it paints on that tile): the back walls beside the
// cell and diagonally above it, and the tile they give.
#pragma once
#include <cstdint>

namespace abyss_rim_cases {

struct Case {
  bool left, right, upLeft, upRight;
  int32_t tile;
};

// Every one of the sixteen wall sets: a wall beside the cell hides the diagonal above it.
inline constexpr Case kCases[] = {
    {false, false, false, false, 70}, {false, false, true, false, 66}, {false, false, false, true, 68},
    {false, false, true, true, 65},   {true, false, false, false, 67}, {true, false, true, false, 67},
    {true, false, false, true, 75},   {true, false, true, true, 75},   {false, true, false, false, 69},
    {false, true, false, true, 69},   {false, true, true, false, 77},  {false, true, true, true, 77},
    {true, true, false, false, 71},   {true, true, true, false, 71},   {true, true, false, true, 71},
    {true, true, true, true, 71},
};

}  // namespace abyss_rim_cases
