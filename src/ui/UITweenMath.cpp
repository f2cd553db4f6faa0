/*
 * Holds the plain arithmetic behind the punch tweens and the coin effect, without engine state.
 */
#include "ui/UITweenMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zoble {

float PunchValue(float a, float f, float period) {
  if (f == 0.f || f == 1.f) return 0.f;
  constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;
  const float s = period / kTwoPi * std::asin(0.f);
  return a * std::pow(2.f, -10.f * f) * std::sin(kTwoPi * (f - s) / period);
}

int CoinGainFlightCount(int getCoin) {
  if (getCoin <= 0) return 0;
  // Gives 1 for 9, 3 for 35 and 10 from 100 upwards.
  if (getCoin < 10) return 1;
  return std::min(getCoin / 10, 10);
}

}  // namespace zoble
