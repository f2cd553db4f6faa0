// Moving one board cell with everything on it to another board place: the cell table, the level
// grids and the cell's own position follow at once, its object slides after them.

#include <cmath>
#include <string>

#include "board/BoardManager.h"
#include "board/MatchInputs.h"
#include "board/Slot.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "leveldata/MapBoardData.h"

namespace zoble {

using namespace zoble::engine;

float BoardManager::MoveSlot(int fromX, int fromY, int targetX, int targetY, float movingTime, const char* easeType) {
    Slot* s = GetSlot(fromX, fromY);
    if (!s || !boardData) return movingTime;
    MapBoardData& d = *boardData;
    // A place outside the cell table or the level grids cannot hold the cell: nothing moves.
    if (!d.slots.Inside(targetX, targetY) || targetX < 0 || targetX >= 9 || targetY < 0 || targetY >= 9)
        return movingTime;
    if (fromX != targetX || fromY != targetY) {
        slots[std::size_t(targetY + 9 * targetX)] = s;
        slots[std::size_t(fromY + 9 * fromX)] = nullptr;
        d.slots.Set(targetX, targetY, true);
        d.slots.Set(fromX, fromY, false);
        MatchInputs::Note();
        d.chips.Set(targetX, targetY, d.chips.Get(fromX, fromY, 0));
        d.chips.Set(fromX, fromY, 0);
        d.blocks.Set(targetX, targetY, d.blocks.Get(fromX, fromY, IBlockType::None));
        d.blocks.Set(fromX, fromY, IBlockType::None);
        d.tunnel.Set(targetX, targetY, d.tunnel.Get(fromX, fromY, 0));
        d.tunnel.Set(fromX, fromY, 0);
        d.safeObsSlot.Set(targetX, targetY, d.safeObsSlot.Get(fromX, fromY, false));
    }
    s->x = targetX;
    s->y = targetY;
    Transform* t = s->transform();
    const Vector3 to = GetSlotPosition(targetX, targetY);
    const float dist = (to - t->position()).magnitude();
    const float time = movingTime * std::pow(dist / slotoffset, 0.33333334f);
    // A cell moved again mid-slide leaves its first slide behind: only the newest target counts.
    DOTween::Kill(t);
    if (time > 0) {
        DOMove(t, to, time).SetEase(std::string(easeType ? easeType : "Linear"));
    } else {
        t->position(to);
    }
    return time;
}

}  // namespace zoble
