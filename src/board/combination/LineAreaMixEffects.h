#pragma once
// The combinations of two bomb pieces: two area bombs (a 5 x 5 blast), an area bomb with a line
// bomb (a sweep three lines wide) and two line bombs (a full cross).

#include "board/combination/BombMixEffect.h"

namespace zoble {

/// Two area bombs: the 5 x 5 square around the cell.
class SimpleSimpleMixEffect : public BombMixEffect {
public:
    int sx = 0, sy = 0;
    void StartMixEffect() override;
    /// The crush direction for an offset from the centre.
    static Side FindRollingDirection(int x, int y);

private:
    engine::Routine MixEffect();
};

/// An area bomb with a horizontal line bomb: a band three rows high sweeping outward.
class SimpleHBombMixEffect : public BombMixEffect {
public:
    void StartMixEffect() override;

private:
    engine::Routine MixEffect();
};

/// An area bomb with a vertical line bomb: a band three columns wide sweeping up and down.
class SimpleVBombMixEffect : public BombMixEffect {
public:
    void StartMixEffect() override;

private:
    engine::Routine MixEffect();
};

/// Two line bombs: the whole row and the whole column.
class HVBombMixEffect : public BombMixEffect {
public:
    int sx = 0, sy = 0;
    bool isCompleteHLine = false, isCompleteVLine = false;
    void StartMixEffect() override;
    engine::Routine RemoveHLine(int sx, int sy, bool isPaintJelly);
    engine::Routine RemoveVLine(int sx, int sy, bool isPaintJelly);

private:
    engine::Routine MixEffect();
};

}  // namespace zoble
