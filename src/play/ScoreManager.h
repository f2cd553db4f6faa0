#pragma once
// The fixed score unit of every scoring event of a level, and the bonus per extra piece.

#include <array>

#include "board/BoardEnums.h"
#include "engine/Component.h"
#include "foundation/MonoSingleton.h"

namespace zoble {

class ScoreManager : public MonoSingleton<ScoreManager> {
public:
    /// Score of each extra piece of a special piece's match.
    static constexpr int baseBlockScore = 20;

    /// The instance: the registered one, else one found in the loaded scenes, else a new hidden one.
    static ScoreManager& Instance() { return *MonoSingleton<ScoreManager>::Instance(); }

    /// The unit of a score type; 0 for `None` and for values outside the table.
    int GetScoreUnit(ScoreType type) const;

    /// Units by `ScoreType` 0 to 21.
    std::array<int, 22> scoreArray{60,  60,  120, 200, 120, 200, 120, 200, 120, 200,  240,
                                   240, 320, 520, 320, 240, 520, 400, 600, 800, 3000, 4000};

};

}  // namespace zoble
