#pragma once
// The combinations with a rainbow piece: with a plain piece (every piece of one colour is cleared),
// with a bomb (every plain piece of one colour becomes that bomb and all are set off) and with another
// rainbow piece (the board is cleared in growing rings).

#include <functional>

#include "board/combination/BombMixEffect.h"

namespace zoble {

class RainbowChipMixEffect : public BombMixEffect {
public:
    int loopSound = 0;
    void StartMixEffect() override;
    void StartMixEffectWithoutRainbowEffect();

protected:
    void OnDespawned() override;

private:
    engine::Routine MixEffect(bool useObject);
    engine::Routine ScaleLater(engine::GameObject* e, float delay, float duration);
};

class RainbowBombMixEffect : public BombMixEffect {
public:
    /// Kind of bomb to make (`Powerup`): set by the template.
    Powerup targetBomb = Powerup::SimpleBomb;
    void StartMixEffect() override;

private:
    engine::Routine MixEffect();
};

class RainbowRainbowMixEffect : public BombMixEffect {
public:
    int sx = 0, sy = 0;
    void StartMixEffect() override;
    void StartMixEffectRoundCrush();
    engine::Routine BoosterKingCandyEffect();
    void ProcessWorkingBlock(Slot* targetSlot);
    /// `CandyFactory.SpewCandyByBooster` for the candy-pack booster (set by the candy factory).
    static inline std::function<void(class BlockInterface*)> spewCandyByBooster;

private:
    engine::Routine MixEffect();
    engine::Routine RoundCrushMixEffect();
    engine::Routine Rings(bool jelly, int mode);
    bool OccupyHolderCell(bool& jelly);
};

/// The colour a rainbow clears when it was given none: the colour with most candidates, the lowest id
/// among equals; -1 when no candidate has a colour. `plainOnly` looks at plain pieces only.
int ChooseRainbowColour(bool plainOnly);

}  // namespace zoble
