/*
 * Draws integers, floats and colours from one generator, so each draw shifts the results of later
 * ones.
 */
#include "engine/random.h"

namespace tess {

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both ends, hence the minus one: range(0, 3) yields 0, 1 or 2.
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(gen_);
}

float Random::value() { return std::uniform_real_distribution<float>(0.f, 1.f)(gen_); }

Color Random::colorHSV(float hMin, float hMax, float sMin, float sMax, float vMin, float vMax) {
  float h = hMin + (hMax - hMin) * value();
  float s = sMin + (sMax - sMin) * value();
  float v = vMin + (vMax - vMin) * value();
  return hsvToRgb(h, s, v);
}

}  // namespace tess
