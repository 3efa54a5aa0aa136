// Random numbers for the game: ranges, unit floats and colours from HSV ranges.
#pragma once

#include <cstdint>
#include <random>

#include "engine/math.h"

namespace tess {

class Random {
 public:
  explicit Random(std::uint32_t seed = std::random_device{}()) : gen_(seed) {}
  void seed(std::uint32_t s) { gen_.seed(s); }
  int range(int minInclusive, int maxExclusive);
  float value();  // 0..1 inclusive
  // Hue, saturation and value each drawn uniformly in its range, in that order; alpha 1.
  Color colorHSV(float hMin = 0, float hMax = 1, float sMin = 0, float sMax = 1, float vMin = 0,
                 float vMax = 1);

 private:
  std::mt19937 gen_;
};

}  // namespace tess
