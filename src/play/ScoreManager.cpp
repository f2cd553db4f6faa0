/*
 * Looks up an event's points with the enum value as table index, bounds-checked at both ends.
 */
#include "play/ScoreManager.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace zoble {

using namespace zoble::engine;

int ScoreManager::GetScoreUnit(ScoreType type) const {
    const int i = int(type);
    if (i < 0 || i >= int(scoreArray.size())) return 0;
    return scoreArray[std::size_t(i)];
}

}  // namespace zoble
