#pragma once
// The pooled score pop-up shown for every scored cell.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace zoble {

class ScoreEffect : public engine::Component {
public:
    static constexpr float TweenTimeValue = 1.2f;
    float TweenPosYValue = 60.f;
    /// Digit places, index 0 the ones digit (at most 6 are used).
    std::vector<engine::Ref<engine::GameObject>> ImageScoresDigit;

    /// Shows one pop-up of `score` at a world position, in the digits of a piece colour.
    static void SetScoreEffect(int score, engine::Vector3 position, int colorId);
    void StartScoreEffect(int score, int colorId);
    /// Sprite name of a digit in the colour of a colour id (1 orange ... 5 purple, anything else red).
    static std::string DigitSprite(int digit, int colorId);
    /// The digits shown for a score, ones digit first (at most six).
    static std::vector<int> ShownDigits(int score);
};

}  // namespace zoble
