/*
 * Turns touch or mouse input into swaps, candy rolls and clicks on the board. Update hands the
 * pointer to Press on the first frame of a touch or click and to Hold afterwards; both find what
 * lies under it with PickChip and pass the movement since pressPoint to CheckSwap, which decides
 * the action. The selected piece is kept between frames and outlives the press, so a second tap
 * can complete a swap. It is dropped after a drag, a refusal, a pointer off the board or the time
 * limit.
 */
#include "play/ControlAssistant.h"

#include <algorithm>
#include <cmath>

#include "board/BoardHooks.h"
#include "board/BoardManager.h"
#include "board/ChipKinds.h"
#include "board/Chip.h"
#include "board/Slot.h"
#include "board/SpawnString.h"
#include "board/combination/BombMixEffect.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"
#include "engine/Time.h"
#include "play/AnimationAssistant.h"
#include "play/GameMain.h"
#include "play/InputRules.h"
#include "play/PlayHost.h"

namespace zoble {

using namespace zoble::engine;

namespace {
using inputrules::kStraightSides;
}  // namespace

void ControlAssistant::Awake() { main = this; }

void ControlAssistant::OnDestroy() {
    if (main.get() == this) main.reset();
}

Slot* ControlAssistant::SlotAtWorld(Vector3 world) const {
    BoardManager* bm = BoardManager::main;
    if (!bm || !bm->slotGroup) return nullptr;
    const float scale = bm->slotGroup->transform()->lossyScale().x;
    // Half a cell's side in world units: at a board scale of 0.5 this is a quarter of slotoffset.
    const float half = BoardManager::slotoffset * 0.5f * (scale > 0 ? scale : 1.f);
    // A point on the border between two cells lies in both squares (give or take rounding): it goes to
    // the nearer centre, the first cell found among equals, so no point of the board picks nothing.
    const float reach = half * 1.0001f;
    Slot* best = nullptr;
    float bestDistance = 0;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            Slot* s = bm->GetSlot(x, y);
            if (!s) continue;
            const Vector3 c = s->transform()->position();
            // The larger of the two axis distances makes the test a square: with a half side of
            // 0.5, a point 0.4 off in x and 0.4 off in y is inside, though it lies about 0.57 from
            // the centre.
            const float d = std::max(std::fabs(world.x - c.x), std::fabs(world.y - c.y));
            if (d <= reach && (!best || d < bestDistance)) {
                best = s;
                bestDistance = d;
            }
        }
    return best;
}

Chip* ControlAssistant::PickChip(Vector2 screen, bool* hit, Slot** cell) {
    if (hit) *hit = false;
    if (cell) *cell = nullptr;
    Camera* cam = controlCamera ? controlCamera.get() : Camera::main();
    if (!cam) return nullptr;
    const Vector3 world = cam->ScreenToWorldPoint(Vector3(screen.x, screen.y, 0));
    // A collider wins over the cell squares, which are tried only when the point meets none. A
    // collider on an object with neither Chip nor Slot ends the search without a hit.
    Collider2D* col = Physics2D::OverlapPoint(Vector2(world.x, world.y));
    GameObject* go = col ? col->gameObject() : nullptr;
    if (!go) {
        // Cells are squares of one pitch: a point inside a cell's square picks that cell, as a cell
        // collider of that size would.
        if (Slot* s = SlotAtWorld(world)) go = s->gameObject();
    }
    if (!go) return nullptr;
    if (Chip* c = go->GetComponent<Chip>()) {
        if (hit) *hit = true;
        if (cell && c->parentSlot) *cell = c->parentSlot->slot;
        return c;
    }
    if (Slot* s = go->GetComponent<Slot>()) {
        // An empty cell is a hit as well, so callers can get true in `hit` together with a null
        // piece.
        if (hit) *hit = true;
        if (cell) *cell = s;
        return s->GetChip();
    }
    return nullptr;
}

void ControlAssistant::Update() {
    if (Time::timeScale() == 0) return;
    GameMain* gm = GameMain::main;
    if (gm && !gm->isGameResult) {
        if (isMobilePlatform) MobileUpdate2();
        else DecktopUpdate2();
    }
    // The count starts again with each press that selects a piece; with the default limit of 1 the
    // selection drops on the first frame whose total passes one second.
    if (firstTap && gm && gm->isPlaying) waitingTimeAfterFirstTap += Time::deltaTime();
    if (waitingTimeAfterFirstTap > waitingLimitTime) {
        firstTap = false;
        waitingTimeAfterFirstTap = 0;
        ReleasePressedChip();
    }
}

void ControlAssistant::Press(Vector2 at) {
    bool any = false;
    Chip* picked = PickChip(at, &any);
    if (!any) return;
    // With a piece already selected, a tap on an empty cell changes nothing, a tap on a straight
    // neighbour passes the distance between the two taps to CheckSwap, and another piece becomes
    // the new selection.
    if (pressedChip || pressedCandyChip) {
        if (!picked) return;
        Chip* pressed = pressedChip ? pressedChip.get() : pressedCandyChip.get();
        Slot* ps = pressed->parentSlot ? pressed->parentSlot->slot : nullptr;
        Slot* qs = picked->parentSlot ? picked->parentSlot->slot : nullptr;
        if (ps && qs) {
            for (Side side : kStraightSides)
                if ((*ps)[side] == qs) {
                    CheckSwap(at.x - pressPoint.x, at.y - pressPoint.y);
                    return;
                }
        }
    }
    pressedChip = picked;
    pressedCandyChip = picked && picked->chipType == ChipType::CandyChip ? picked : nullptr;
    pressPoint = at;
    if (pressedChip) {
        firstTap = true;
        waitingTimeAfterFirstTap = 0;
    }
}

void ControlAssistant::Hold(Vector2 at, bool mobile) {
    if (!pressedChip && !pressedCandyChip) return;
    if (mobile) CheckCantSwapOfMobile();
    else CheckCantSwapOfDesktop();
    bool any = false;
    PickChip(at, &any);
    if (any) CheckSwap(at.x - pressPoint.x, at.y - pressPoint.y);
    else ReleasePressedChip();
}

void ControlAssistant::MobileUpdate2() {
    if (Input::touchCount() < 1) return;
    // Only the first touch counts, and phases other than Began all go to Hold, so the position of
    // a lifting finger can still complete a drag.
    const Touch t = Input::GetTouch(0);
    if (t.phase == TouchPhase::Began) {
        Press(t.position);
        return;
    }
    Hold(t.position, true);
}

void ControlAssistant::DecktopUpdate2() {
    const Vector2 at = Vector2(Input::mousePosition());
    if (Input::GetMouseButtonDown(0)) {
        Press(at);
        return;
    }
    if (Input::GetMouseButton(0) && !Input::GetMouseButtonUp(0)) {
        Hold(at, false);
    } else if (Input::GetMouseButton(0) && Input::GetMouseButtonUp(0)) {
        ReleasePressedChip();
    }
}

void ControlAssistant::CheckSwap(float moveX, float moveY) {
    GameMain* gm = GameMain::main;
    auto& host = PlayHost::Get();
    // One failed condition drops the selection, so a drag held while the board is busy needs a new
    // press once it settles.
    const bool allowed = gm && gm->isPlaying && !gm->PauseControl && gm->CanIWait() && !gm->isConnectedTansymoor &&
                         !gm->isGameResult && gm->isTurnResultEnd && gm->MoveCount() != 0 && !gm->IsGameSuccess(true) &&
                         !gm->canBombCandyFactory && host.CurrentPopupType() == -1 && Slot::isFirstJellyComplete;
    if (!allowed) {
        ReleasePressedChip();
        return;
    }
    if (inputrules::IsDrag(moveX, moveY)) {
        for (Side side : kStraightSides) {
            if (!inputrules::IsWithinSide(moveX, moveY, side)) continue;
            Chip* candy = pressedCandyChip.get();
            if (candy && candy->parentSlot && candy->parentSlot->slot) {
                Slot* cs = candy->parentSlot->slot;
                if (cs->GetBlock()) continue;
                Slot* n = (*cs)[side];
                if (!n || !n->canBeControl || (n->GetChip() && n->GetChip()->chipType == ChipType::MouseChip)) continue;
                Chip* other = n->GetChip();
                // Only a neighbour with a piece, no block and a matching pair of types gets a
                // swap; an empty or blocked neighbour makes the candy roll too.
                if (other && !n->GetBlock() && BombMixEffect::ContainsPair(candy->chipType, other->chipType)) {
                    candy->Swap(side);
                } else {
                    // A candy dragged where it combines with nothing rolls away.
                    gm->TurnStart();
                    // The position is read before the crush, so placing the rolling effect does
                    // not depend on the crushed piece. The cast below relies on Press setting
                    // pressedCandyChip only for ChipType::CandyChip.
                    const Vector3 pos = candy->transform()->position();
                    static_cast<CandyChip*>(candy)->CrushCandyChip();
                    GameObject* roll = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::SmallCandyMixEffect);
                    if (roll) {
                        roll->transform()->position(pos + Vector3(0, 0, -1));
                        if (Chip* rc = roll->GetComponent<Chip>()) cs->SetChip(rc);
                        if (BoardHooks::smallCandyRolling) BoardHooks::smallCandyRolling(roll, cs, side);
                    }
                    gm->TurnEnd(false);
                }
                break;  // acting once is enough when a diagonal drag qualifies two sides
            }
            Chip* pc = pressedChip.get();
            if (pc && pc->parentSlot && pc->parentSlot->slot) {
                Slot* n = (*pc->parentSlot->slot)[side];
                if (!n || n->canBeControl) pc->Swap(side);
            }
        }
        // With the selection gone, Hold returns at once while the pointer stays down, so one drag
        // is acted on once.
        ReleasePressedChip();
        return;
    }
    // Short of a drag the piece is clicked and this path leaves it selected, which is what lets a
    // second tap on a neighbour follow.
    Chip* pc = pressedChip.get();
    if (!pc) return;
    Slot* s = pc->parentSlot ? pc->parentSlot->slot : nullptr;
    if (!s || s->canBeControl) pc->OnClick();
    else ReleasePressedChip();
}

void ControlAssistant::CheckCantSwapOfMobile() {
    if (Input::touchCount() < 1) return;
    bool any = false;
    Slot* cell = nullptr;
    PickChip(Input::GetTouch(0).position, &any, &cell);
    if ((any && cell && cell->GetBlock()) || !any) {
        Chip* c = pressedChip ? pressedChip.get() : pressedCandyChip.get();
        if (AnimationAssistant::main) AnimationAssistant::main->ShakeChip(c);
    }
}

void ControlAssistant::CheckCantSwapOfDesktop() {
    bool any = false;
    Slot* cell = nullptr;
    PickChip(Vector2(Input::mousePosition()), &any, &cell);
    // The selected piece shakes when the pointer is over a blocked cell or over nothing. Hold
    // calls this before it releases the selection, while there is still a piece to shake.
    if ((any && cell && cell->GetBlock()) || !any) {
        Chip* c = pressedChip ? pressedChip.get() : pressedCandyChip.get();
        if (AnimationAssistant::main) AnimationAssistant::main->ShakeChip(c);
    }
}

Slot* ControlAssistant::GetSlotFromTouch() {
    Vector2 at;
    if (isMobilePlatform) {
        if (Input::touchCount() < 1) return nullptr;
        at = Input::GetTouch(0).position;
    } else {
        at = Vector2(Input::mousePosition());
    }
    bool any = false;
    Slot* cell = nullptr;
    Chip* c = PickChip(at, &any, &cell);
    // PickChip can report a cell whose piece has no parentSlot; such a cell counts as none here,
    // while an empty cell is returned.
    if (c && !c->parentSlot) return nullptr;
    return cell;
}

// Only the references go: firstTap and its timer run on until the next selecting press restarts
// them or the limit resets them.
void ControlAssistant::ReleasePressedChip() {
    pressedChip.reset();
    pressedCandyChip.reset();
}

}  // namespace zoble
