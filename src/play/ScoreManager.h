#pragma once
// The fixed score unit of every scoring event of a level, and the bonus per extra piece.

#include <array>

#include "board/BoardEnums.h"
#include "engine/Component.h"

namespace zoble {

class ScoreManager : public engine::Component {
public:
    /// Score of each extra piece of a special piece's match.
    static constexpr int baseBlockScore = 20;

    /// The instance: the registered one, else one found in the loaded scenes, else a new hidden one.
    static ScoreManager& Instance();

    /// The unit of a score type; 0 for `None` and for values outside the table.
    int GetScoreUnit(ScoreType type) const;

    std::array<int, 22> scoreArray{};

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Fill();
};

}  // namespace zoble
