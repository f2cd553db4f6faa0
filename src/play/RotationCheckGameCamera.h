#pragma once
// Fits the level scene's main camera to how the device is held: the portrait view, or a closer view
// when the device is turned on its side (so the board fills the lower landscape screen).

#include "engine/Component.h"

namespace zoble {

class RotationCheckGameCamera : public engine::Component {
public:
    /// View half-heights in world units: portrait (and face up), and landscape at 3.4 / 5.7 of it.
    float portraitSize = 640.f;
    float landscapeSize = 640.f * 3.4f / 5.7f;

protected:
    void Update() override;
};

}  // namespace zoble
