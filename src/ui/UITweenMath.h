#pragma once

namespace zoble {

/// Elastic punch of amplitude `a` at eased factor `f`: rests at 0 for f 0 and 1,
/// decays as 2^(-10 f) while it oscillates with period `period` (in factor units).
float PunchValue(float a, float f, float period = 0.3f);

/// How many coins the coin-gain effect flies for a gain of `getCoin` (0 flies none).
int CoinGainFlightCount(int getCoin);

}  // namespace zoble
