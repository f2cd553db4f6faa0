#pragma once
// The player's input on the board: a press selects a piece, a drag of at least 30 screen pixels or a
// second tap on a straight neighbour asks for a swap, a press that stays put is a tap.

#include "engine/Component.h"
#include "engine/Math.h"
#include "foundation/Side.h"

namespace zoble {

class Chip;
class CandyChip;
class Slot;
namespace engine {
class Camera;
}

class ControlAssistant : public engine::Component {
public:
    static inline engine::Ref<ControlAssistant> main;


    engine::Ref<engine::Camera> controlCamera;  ///< screen points to board positions (the main camera when none)
    bool isMobilePlatform = false;
    float waitingLimitTime = 1.f;  ///< how long a press waits for a second tap, seconds

    engine::Ref<Chip> pressedChip;
    engine::Ref<Chip> pressedCandyChip;
    engine::Vector2 pressPoint;
    bool firstTap = false;
    float waitingTimeAfterFirstTap = 0;

    /// Decides what a press that moved by (moveX, moveY) screen pixels means.
    void CheckSwap(float moveX, float moveY);
    void CheckCantSwapOfMobile();
    void CheckCantSwapOfDesktop();
    /// The cell under the pointer, or none.
    Slot* GetSlotFromTouch();
    void ReleasePressedChip();
    void MobileUpdate2();
    void DecktopUpdate2();

    /// The piece under a screen point (its own collider or its cell's), or none; `hit` says whether any
    /// piece or cell collider was under the point.
    Chip* PickChip(engine::Vector2 screen, bool* hit = nullptr, Slot** cell = nullptr);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Slot* SlotAtWorld(engine::Vector3 world) const;
    void Press(engine::Vector2 at);
    void Hold(engine::Vector2 at, bool mobile);
};


}  // namespace zoble
