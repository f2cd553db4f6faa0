#pragma once
// Refill generators (new pieces enter the board one cell upstream of their cell) and teleport
// sources (a resting piece is moved to a distant target cell, at most once every 0.15 s).

#include "engine/Component.h"
#include "engine/Math.h"

namespace zoble {

class Slot;
class SlotForChip;

class SlotGenerator : public engine::Component {
public:
    Slot* slot = nullptr;
    SlotForChip* slotForChip = nullptr;
    engine::Vector3 vCreateOffset{};
    int generatorDropIndex = 0;

protected:
    void Awake() override;
    void Update() override;
};

class SlotTeleport : public engine::Component {
public:
    float delay = 0.15f;
    float lastTime = -10.f;
    Slot* slot = nullptr;
    engine::Ref<Slot> target;
    int targetID = 0;

    void Initialize();
    /// The cell position of a teleport id: ids run row by row from the bottom left, twelve per row.
    static void ConvertIDtoPosition(int teleportID, int& x, int& y);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace zoble
