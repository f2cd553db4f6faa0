#pragma once
// The base of every piece: its life from pool spawn to despawn, the fall toward its cell, the
// immunity after a combination, matchability, swapping, tapping, the merge step and the hint.

#include "board/AnimationObject.h"
#include "board/BoardEnums.h"
#include "board/MatchInputs.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace zoble {

class MagicalCrow;
class Slot;
class SlotForChip;

enum class SwapDiagonalType : int { None = 0, Right = 1, Left = 2 };

class Chip : public AnimationObject {
public:
    static constexpr float velocityLimit = 1000.f;
    static inline const engine::Vector3 dropScale{1.05f, 1.2f, 1.f};
    static inline const engine::Vector3 baseScale{1.1f, 1.1f, 1.f};
    /// Tint colours by colour id (the teleport lightning uses them).
    static inline const engine::Color colors[6] = {{0.75f, 0.3f, 0.3f}, {0.3f, 0.75f, 0.3f}, {0.3f, 0.5f, 0.75f},
                                                   {0.75f, 0.75f, 0.3f}, {0.75f, 0.3f, 0.75f}, {0.75f, 0.6f, 0.3f}};

    float acceleration = 2000.f;
    MatchInput<bool, FieldTurn::ToTrue> canMove{true};
    ChipType chipType = ChipType::SimpleChip;
    MatchInput<bool, FieldTurn::ToFalse> destroing{false};
    bool destroyable = true;
    MatchInput<int, FieldTurn::Any> id{-1};
    bool isBouncePlaying = false;
    bool isCandyMix = false;
    MatchInput<bool, FieldTurn::ToFalse> isCombineBomb{false};
    bool isLockOnCrowMove = false;
    bool isMuteki = false;
    bool isPlayingClickAnimation = false;
    engine::Vector3 lastPosition{};
    MatchInput<bool, FieldTurn::ToFalse> move{false};
    int movementID = 0;
    engine::Vector3 moveVector{};
    float mutekiDurationTime = 0;
    float mutekiSetTime = 0;
    engine::Ref<SlotForChip> parentSlot;
    int powerId = 0;
    SwapDiagonalType swapDirection = SwapDiagonalType::None;
    engine::Ref<MagicalCrow> targetAttakMagicCrow;
    MatchInput<float, FieldTurn::ToZero> velocity{1.f};
    /// Child reset to local zero at every spawn and despawn (from the template), or none.
    engine::Ref<engine::Transform> baseBlockAnimatedObject;

    bool IsMatching() const { return isMatching_; }
    void IsMatching(bool value);
    bool IsMuteki() const { return isMuteki; }

    virtual void ShowCreateEffect();
    bool IsMatchable() const;
    /// The part of IsMatchable that reads only the piece's own flags, given whether pieces are falling
    /// on the board (the match pre-test asks it of every cell each frame).
    bool FlagsAllowMatch(bool falling) const {
        return id >= 0 && !destroing && !isCombineBomb && canMove && (!falling || (!move && velocity == 0));
    }
    int GetPotential() const { return GetPotential(powerId); }
    static int GetPotential(int power);
    /// Starts the swap with the neighbour on `side`.
    void Swap(Side side);
    virtual void OnClick();
    void ParentRemove();
    void CommonCrush(bool enableCollect);
    void HideChip(bool enableCollect);
    void CombineBomb(int toX, int toY);
    /// Hit after `delayTime` seconds (second scheduler); a recycled piece is left alone.
    void DestroyChip(float delayTime, bool showScoreEffect);
    /// The piece's reaction to a hit.
    void DestroyChip(int fromCrushId, Side crushDir, bool ignoreBlockCrush);
    void SetMutekiTime(float sec);
    void LookAtMe(int eventCount);
    void EndOfClickAnimation() { isPlayingClickAnimation = false; }
    bool StopBounceEffect();

    /// The cell the piece belongs to, or none.
    Slot* GetSlot() const;

    /// Whether this piece is a combination effect.
    virtual bool IsBombMixEffect() const { return false; }

protected:
    void Awake() override;
    void Update() override;
    void OnSpawned() override;
    void OnDespawned() override;
    void OnDestroy() override;

    /// Started when the piece is crushed, on the piece's own routines.
    virtual engine::Routine DestroyChipFunction();
    /// Unlinks the piece and returns it to the "Blocks" pool (when it is spawned there).
    void ReturnToPool();

    void RunDrop();
    void SetBoundEffect();

private:
    bool isMatching_ = false;
    // At rest in its cell: the last drop step found the piece on its cell's position, not moving.
    // Until the piece or the cell moves (their placements' versions), the piece gets another cell or
    // starts a move, a drop step would find the same and do nothing, so it is not taken.
    bool atRest_ = false;
    engine::Ref<SlotForChip> restHolder_;
    const engine::Transform* restSelf_ = nullptr;
    const engine::Transform* restHolderPlace_ = nullptr;
    unsigned restSelfVersion_ = 0, restHolderVersion_ = 0;
    bool AtRest() const;
    void NoteRest(SlotForChip* holder);
};

}  // namespace zoble
