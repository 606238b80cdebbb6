/*
 * Learns a palette of 256 colours from a sparse walk over a picture, then finds the palette entry
 * nearest a given colour. The calls must come in the order constructor, Learn, BuildIndex, Search:
 * Learn moves the neurons in network_, BuildIndex rounds them into colourMap_ and greenIndex_, and
 * Search reads those two tables. The constructor leaves both tables unset, so neither Search nor
 * Entry has anything to read before BuildIndex. The picture is borrowed, not copied, and must stay
 * alive until Learn returns.
 */
#include "runtime/Files/Function/NeuQuant.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

constexpr int32_t kCycles = 100, kSpecials = 3, kBackground = 2, kSampling = 30;
constexpr int32_t kInitialBiasedRadius = 2048, kRadiusBiasShift = 6, kRadiusDecrease = 30;
constexpr double kBeta = 1.0 / 1024, kBetaGamma = 1.0;

// Turns the scaled radius into whole neurons: 2048 gives 32. A radius of 1 becomes 0 because it
// would reach no neighbour, and 0 makes Learn skip MoveNeighbours.
int32_t Radius(int32_t biased) {
  const int32_t rad = biased >> kRadiusBiasShift;
  return rad <= 1 ? 0 : rad;
}

}  // namespace

// The free neurons start as an even grey ramp, from 0 at neuron 3 to about 254 at neuron 255.
// Neuron 1 is then set to white, while 0 and 2 stay black.
NeuQuant::NeuQuant(const uint32_t* picture, int32_t pixelCount) : picture_(picture), pixelCount_(pixelCount) {
  for (int32_t i = 0; i < 256; ++i) {
    const double v = i < kSpecials ? 0 : double(i - 3) * 255 / 253;
    network_[i][0] = network_[i][1] = network_[i][2] = v;
    frequency_[i] = 1.0 / 256;
    bias_[i] = 0;
  }
  network_[1][0] = network_[1][1] = network_[1][2] = 255;
}

// Finds two winners: the neuron nearest the colour by summed channel differences, and the nearest
// once each bias is taken off. The first is charged for winning, but the second is returned and
// learns the colour, so neurons that seldom win get their turn.
int32_t NeuQuant::Contest(double c0, double c1, double c2) {
  double best = 3.4028234663852886e38, bestBiased = best;
  int32_t bestPos = -1, bestBiasedPos = -1;
  for (int32_t i = kSpecials; i < 256; ++i) {
    const double d = std::fabs(network_[i][0] - c0) + std::fabs(network_[i][1] - c1) + std::fabs(network_[i][2] - c2);
    if (d < best) {
      best = d;
      bestPos = i;
    }
    // A neuron at distance 10 with bias 3 counts as 7 and beats one at distance 8 with bias 0.
    const double biased = d - bias_[i];
    if (biased < bestBiased) {
      bestBiased = biased;
      bestBiasedPos = i;
    }
    // Each free neuron gains bias equal to its frequency per contest, about 1/256 at the start,
    // while a win costs 1.
    frequency_[i] -= kBeta * frequency_[i];
    bias_[i] += kBetaGamma * frequency_[i];
  }
  frequency_[bestPos] += kBeta;
  bias_[bestPos] -= kBetaGamma;
  return bestBiasedPos;
}

// Pulls the neurons on both sides of the winner towards the colour, less with distance. Both
// bounds are exclusive, so the reserved neurons 0 to 2 never move. `rad` must not be 0, as its
// square is a divisor.
void NeuQuant::MoveNeighbours(int32_t rad, int32_t winner, double a, double c0, double c1, double c2) {
  const int32_t high = winner + rad < 256 ? winner + rad : 256;
  const int32_t low = winner - rad > 2 ? winner - rad : 2;
  const double rr = double(rad) * rad;
  for (int32_t k = 1;; ++k) {
    const int32_t up = winner + k, down = winner - k;
    const bool upOk = up < high, downOk = down > low;
    if (!upOk && !downOk) break;
    // With rad 32 the adjacent neurons (k = 1) move by the full `a`, and those at k = 17 by (1024
    // - 256) / 1024, or 0.75 of it.
    const double f = a * (rr - double(k - 1) * (k - 1)) / rr;
    for (int32_t n : {up, down}) {
      if ((n == up && !upOk) || (n == down && !downOk)) continue;
      network_[n][0] -= (network_[n][0] - c0) * f;
      network_[n][1] -= (network_[n][1] - c1) * f;
      network_[n][2] -= (network_[n][2] - c2) * f;
    }
  }
}

void NeuQuant::Learn() {
  const int32_t samples = pixelCount_ / kSampling;
  // Below 3,000 pixels samples / cycles is 0: the schedule then steps after every sample.
  int32_t delta = samples / kCycles;
  // `delta` is a divisor in the loop below, so it must be at least 1.
  if (delta < 1) delta = 1;
  int32_t alpha = 1024, biased = kInitialBiasedRadius;
  int32_t rad = Radius(biased);
  const int32_t alphaDecrement = 30 + (kSampling - 1) / 3;
  // A prime step that does not divide the pixel count reaches each pixel once before repeating.
  // For 307200 pixels the remainder by 499 is 315, so 499 is taken.
  int32_t step = 503;
  if (pixelCount_ % 499 != 0) {
    step = 499;
  } else if (pixelCount_ % 491 != 0) {
    step = 491;
  } else if (pixelCount_ % 487 != 0) {
    step = 487;
  }
  int32_t position = 0;
  for (int32_t i = 0; i < samples; ++i) {
    const uint32_t word = picture_[position];
    const double c0 = (word >> 16) & 0xFF, c1 = (word >> 8) & 0xFF, c2 = word & 0xFF;
    if (i == 0) {
      network_[kBackground][0] = c0;
      network_[kBackground][1] = c1;
      network_[kBackground][2] = c2;
    }
    int32_t winner = -1;
    // A sample equal to a reserved colour teaches nothing. The first sample always ends here,
    // having just been stored in neuron 2.
    for (int32_t s = 0; s < kSpecials && winner < 0; ++s) {
      if (network_[s][0] == c0 && network_[s][1] == c1 && network_[s][2] == c2) winner = s;
    }
    if (winner < 0) winner = Contest(c0, c1, c2);
    if (winner >= kSpecials) {
      const double a = double(alpha) / 1024;
      network_[winner][0] -= (network_[winner][0] - c0) * a;
      network_[winner][1] -= (network_[winner][1] - c1) * a;
      network_[winner][2] -= (network_[winner][2] - c2) * a;
      if (rad > 0) MoveNeighbours(rad, winner, a, c0, c1, c2);
    }
    position += step;
    while (position >= pixelCount_) position -= pixelCount_;
    // Learning rate and radius shrink in integer steps: the first takes alpha from 1024 to 998 and
    // the radius from 32 to 30.
    if ((i + 1) % delta == 0) {
      alpha -= alpha / alphaDecrement;
      biased -= biased / kRadiusDecrease;
      rad = Radius(biased);
    }
  }
}

void NeuQuant::BuildIndex() {
  for (int32_t i = 0; i < 256; ++i) {
    for (int32_t c = 0; c < 3; ++c) {
      int32_t v = int32_t(network_[i][c] + 0.5);
      colourMap_[i][c] = v < 0 ? 0 : v > 255 ? 255 : v;
    }
    // Keeps the neuron number with its colour, since the sort below changes the positions.
    colourMap_[i][3] = i;
  }
  int32_t previous = 0, start = 0;
  for (int32_t i = 0; i < 256; ++i) {
    int32_t smallest = i;
    for (int32_t j = i + 1; j < 256; ++j) {
      if (colourMap_[j][1] < colourMap_[smallest][1]) smallest = j;
    }
    if (smallest != i) {
      for (int32_t c = 0; c < 4; ++c) std::swap(colourMap_[i][c], colourMap_[smallest][c]);
    }
    const int32_t green = colourMap_[i][1];
    // A green value in use points to the middle of its run, and unused values below the next green
    // point to that green's first entry. With sorted greens 0, 0, 5, value 0 gets position 1 and
    // values 1 to 4 get position 2.
    if (green != previous) {
      greenIndex_[previous] = (start + i) / 2;
      for (int32_t g = previous + 1; g < green; ++g) greenIndex_[g] = i;
      previous = green;
      start = i;
    }
  }
  greenIndex_[previous] = (start + 255) / 2;
  for (int32_t g = previous + 1; g < 256; ++g) greenIndex_[g] = 255;
}

// Walks outwards from the green index in both directions. As the map is sorted by green, a
// direction ends once its green difference alone reaches the best distance. On equal distances the
// entry met first is kept.
int32_t NeuQuant::Search(int32_t c0, int32_t c1, int32_t c2) const {
  int32_t best = 1000, found = -1;
  int32_t up = greenIndex_[c1 & 0xFF], down = up - 1;
  while (up < 256 || down >= 0) {
    if (up < 256) {
      const int32_t* p = colourMap_[up];
      int32_t d = std::abs(p[1] - c1);
      if (d >= best) {
        up = 256;
      } else {
        ++up;
        d += std::abs(p[0] - c0);
        if (d < best) {
          d += std::abs(p[2] - c2);
          if (d < best) {
            best = d;
            // `up` has already moved on, so the entry just measured is one back; the downward walk
            // adds one likewise.
            found = up - 1;
          }
        }
      }
    }
    if (down >= 0) {
      const int32_t* p = colourMap_[down];
      int32_t d = std::abs(p[1] - c1);
      if (d >= best) {
        down = -1;
      } else {
        --down;
        d += std::abs(p[0] - c0);
        if (d < best) {
          d += std::abs(p[2] - c2);
          if (d < best) {
            best = d;
            found = down + 1;
          }
        }
      }
    }
  }
  return found;
}
