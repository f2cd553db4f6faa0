#pragma once
// A cell of the board: position, neighbours and walls, drop direction, obstacle and piece, the tile
// layers (rock candy, jelly, milk) and the per-cell pause of gravity.

#include <array>
#include <string>
#include <vector>

#include "board/BoardEnums.h"
#include "board/GravityInputs.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace zoble {

class BlockInterface;
class Chip;

/// The corners of a cell's background, as bits.
namespace BackgroundCorner {
constexpr int TopLeft = 1, TopRight = 2, BottomLeft = 4, BottomRight = 8;
}
class SlotForChip;
class SlotGravity;

/// The rock candy layer of a cell: a level that hits peel away, counted once at 0.
class RockCandy : public engine::Component {
public:
    int level = 0;
    /// Sprite names, one per level (level n shows entry n - 1).
    std::vector<std::string> sprites;
    float effSpeed = 0.5f;
    engine::Ref<engine::GameObject> effSr;  ///< overlay shown while a level changes

    int Level() const { return level; }
    void Level(int v);
    /// One hit: true when the layer has just reached 0 (one goal item counted).
    bool Crush();
    /// Takes the layer away without counting.
    void Remove();

private:
    engine::Routine ChangeRoutine(bool overlay, int shownLevel);
    void ShowLevel();
    engine::Coroutine change_;
};

/// The cell itself.
class Slot : public engine::Component {
public:
    /// The opening jelly of a jelly level has landed (set at session start in other levels).
    static inline bool isFirstJellyComplete = false;

    GravityInput<bool> gravity{true};
    bool canBeCrush = true;
    bool canBeControl = true;
    GravityInput<bool> isPausingGravity{false};
    bool isInfinityPauseGravity = false;
    bool generator = false;
    bool teleportTarget = false;
    bool isRailRoad = false;
    engine::Ref<Slot> railNextSlot;
    bool isSafeObs = false;
    bool IsControlLock = false;
    engine::Ref<BlockInterface> block;
    bool initialized = false;
    int x = 0;
    int y = 0;
    engine::Ref<RockCandy> rockCandy;
    GravityInput<DropDirection> dropDirection{DropDirection::Down};
    /// Set at construction on the cell that would close a circle of fall directions: it falls nowhere.
    GravityInput<bool> fallCut{false};
    GravityInput<bool> dropLock{false};
    bool isFillSweet = false;
    bool IsFilledSweet = false;
    std::vector<Side> fillingSide;
    int fillMilkFrameCount = 0;
    float fillingMilkEffectTime = 1.017f;
    engine::Ref<engine::GameObject> MilkLayer;
    bool IsPaintedJelly = false;
    engine::Ref<engine::GameObject> JellyLayer;
    float delayPaintJellyTime = 1.4f;
    float jellyEffectSpeed = 1.f;
    /// Neighbours by `Side` (index 0 unused); none where there is no cell or a wall cuts the link.
    /// Gravity reads them: a write must be followed by GravityInputs::Changed().
    std::array<engine::Ref<Slot>, 9> nearSlot{};
    std::array<bool, 5> wallMask{};
    std::array<bool, 5> dropWallMask{};
    SlotForChip* slotForChip = nullptr;
    SlotGravity* slotGravity = nullptr;
    bool bringDownEndSlot = false;

    /// Links to the neighbours, wall masks and the milk layer; runs once.
    void Initialize();
    /// The neighbour on a side.
    Slot* operator[](Side side) const { return nearSlot[std::size_t(side)].get(); }
    Slot* Near(Side side) const { return nearSlot[std::size_t(side)].get(); }

    Chip* GetChip() const;
    void SetChip(Chip* c);
    BlockInterface* GetBlock() const { return block.get(); }
    void SetBlock(BlockInterface* b);

    void SetDropDirection(DropDirection dir) { dropDirection = dir; }
    void SetDropLock(bool lock) { dropLock = lock; }
    DropDirection DropDir() const { return dropDirection; }
    bool DropLock() const { return dropLock; }

    Slot* GetNearSlotDropUp() const;
    Slot* GetNearSlotDropDown() const;
    Slot* GetNearSlotDropDownLeft() const;
    Slot* GetNearSlotDropDownRight() const;
    Slot* GetNearSlotDropHead() const;

    void SetWall(Side side);
    void SetDropWall(Side side);
    bool IsExistDropWall() const;
    void SetSlotBackground(int index);
    /// Corners of the cell's background rounded to follow the board frame's outer turns (bits of
    /// BackgroundCorner); 0 gives the plain square. Only the look changes.
    void SetBackgroundCorners(int corners);
    int BackgroundCorners() const { return backgroundCorners_; }

    void GenerateRockCandy(int level);
    void RockCandyCrush();
    void RockCandyRemove();
    bool IsExistRockCandy() const;

    void GenerateJellyLayer();
    void PaintJelly(bool decreaseCollect);
    void PaintJellyFirst();

    void FillMilkTile();
    void FillMilk();
    bool IsEnableContinuousDiagonalFill() const { return fillMilkFrameCount > 0; }

    void PauseGravity(float time);
    void ResumeGravity();

    /// The board-wide shading flag as this cell's gravity component holds it.
    bool GetShadow() const;
    /// Some piece lies upstream of this cell (it can be reached by a straight fall).
    bool GetChipShadow() const;

    /// World position of the cell (cached per frame by callers that need it often).
    engine::Vector3 Position() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine PauseEnd(float time, int token);
    engine::Routine PaintJellyLayerLater();
    engine::Routine PaintJellyFirstRoutine();
    engine::Routine FillRoutine();
    engine::Routine MarkFillSweet();
    void ShowBackground();
    int backgroundIndex_ = -1;  // none set: a rail cell shows no background
    int backgroundCorners_ = 0;
    int pauseToken_ = 0;
    engine::Coroutine pauseEnd_;
    bool fillStarted_ = false;
};

/// The piece a cell holds (none once the piece is destroyed); every write counts in
/// GravityInputs::Pieces().
class HeldPiece {
public:
    HeldPiece() = default;
    HeldPiece(const HeldPiece& o) : ref_(o.ref_) {}
    HeldPiece& operator=(const HeldPiece& o) { return *this = o.get(); }
    HeldPiece& operator=(Chip* c);
    Chip* get() const { return ref_.get(); }
    operator Chip*() const { return ref_.get(); }  // NOLINT
    Chip* operator->() const { return ref_.get(); }

    /// A cell asleep until this cell's piece changes: the next write wakes it (SlotGravity).
    struct Sleeper {
        engine::Ref<SlotGravity> cell;
        unsigned ticket = 0;
    };
    void Watch(SlotGravity* cell, unsigned ticket);

private:
    engine::Ref<Chip> ref_;
    std::vector<Sleeper> sleepers_;
};

/// The piece holder of a cell.
class SlotForChip : public engine::Component {
public:
    HeldPiece chip;
    Slot* slot = nullptr;

    Chip* GetChip() const { return chip.get(); }
    void SetChip(Chip* c);
    Slot* operator[](Side side) const;
    Slot* Near(Side side) const;

protected:
    void Awake() override;
};

// Asked for by every cell many times a frame.
inline Chip* Slot::GetChip() const { return slotForChip ? slotForChip->GetChip() : nullptr; }

}  // namespace zoble
