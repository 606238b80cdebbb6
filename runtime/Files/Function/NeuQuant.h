// The colour quantiser of GIF recording: a neural network of 256 neurons (three reserved:
// black, white and the first sample) learns a palette from one pixel in 30 of a frame, then maps
// pixels through a green-sorted colour map. Pixel words hold red in bits 0-7, green 8-15, blue
// 16-23; the network's channel order is (bits 16-23, 8-15, 0-7).
#pragma once
#include <cstdint>

class NeuQuant {
 public:
  NeuQuant(const uint32_t* picture, int32_t pixelCount);
  void Learn();
  // Rounds the neurons into the colour map and sorts it by green with its index.
  void BuildIndex();
  // The colour-map position nearest (c0, c1, c2), -1 when none is within 1000.
  int32_t Search(int32_t c0, int32_t c1, int32_t c2) const;
  // Colour-map entry j: channel values (c0, c1, c2) and the neuron number.
  const int32_t* Entry(int32_t j) const { return colourMap_[j]; }

 private:
  int32_t Contest(double c0, double c1, double c2);
  void MoveNeighbours(int32_t rad, int32_t winner, double alpha, double c0, double c1, double c2);

  double network_[256][3];
  int32_t colourMap_[256][4];
  int32_t greenIndex_[256];
  double bias_[256];
  double frequency_[256];
  const uint32_t* picture_;
  int32_t pixelCount_;
};
