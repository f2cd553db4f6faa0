// End-of-level bonus, buff pieces and the fail-streak help.
#include <algorithm>

#include "board/BlockInterface.h"
#include "board/BoardManager.h"
#include "board/Chip.h"
#include "board/Slot.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Time.h"
#include "leveldata/MapData.h"
#include "play/GameMain.h"
#include "play/PlayBoardAccess.h"
#include "play/PlayHost.h"
#include "play/ScoreManager.h"

namespace zoble {

using namespace zoble::engine;

namespace {
PlayHost& Host() { return PlayHost::Get(); }

// Without a board or a slot group the list comes back empty, and callers take that as nothing to
// do, not as an error.
std::vector<Chip*> PiecesUnderBoard() {
    BoardManager* bm = BoardManager::main;
    if (!bm || !bm->slotGroup) return {};
    return bm->slotGroup->GetComponentsInChildren<Chip>();
}

bool IsSpecial(ChipType t) {
    return t == ChipType::SimpleBomb || t == ChipType::RainbowBomb || t == ChipType::HBomb || t == ChipType::VBomb ||
           t == ChipType::CandyChip;
}
}  // namespace

void GameMain::DoStartSweetFestival() {
    Host().PlaySound("SweetFestivalFireworks");
    StartCoroutine(ProcessSweetFestival());
}

// Runs in passes: wait until the board is quiet, spend moves to turn plain pieces into special
// ones, set the special ones off, then look again. A board without pieces skips the banner and the
// passes and goes straight to the win popup.
Routine GameMain::ProcessSweetFestival() {
    // createIndex cycles through these codes across passes, so five moves give 4, 5, 1, 4, 5.
    static constexpr int kOrder[3] = {4, 5, 1};  // ColorHBomb, ColorVBomb, SimpleBomb
    SetFrameRate(FPS);
    // While this is set, FindingSolutionsRoutine goes on resolving matches although normal play is
    // over; clearing it is also how SkipGameEndBonus stops the passes.
    isBonusTime = true;
    endBonusDone_ = false;
    Host().CloseAllPopup(false);
    // Noted before the loop counts MoveCount() down, because SkipGameEndBonus pays for the moves
    // held at the start of the bonus.
    remainMoveCount = MoveCount();
    int createIndex = 0, stepCount = 0;
    bool bannerAndPasses = true;
    {
        auto pieces = PiecesUnderBoard();
        if (pieces.empty()) bannerAndPasses = false;
        if (bannerAndPasses) {
            bool special = false;
            for (Chip* c : pieces)
                if (IsSpecial(c->chipType) && c->parentSlot && c->parentSlot->slot && c->parentSlot->slot->canBeCrush)
                    special = true;
            // With no crushable special piece and no move left, only the banner and the loop sound
            // are left out; the passes below still run.
            if (!special && MoveCount() == 0) {
                playaccess::AddChipTypeInRandomList();
            } else {
                co_await ShowTextEffect(playaccess::kTextEffectSweetParty);
                loopSound = Host().PlayLoop("SweetFestivalLoop");
                playaccess::AddChipTypeInRandomList();
            }
        }
    }
    if (bannerAndPasses) {
        for (;;) {
            if (!isBonusTime) break;
            co_await WaitUntil([this] { return CanIWait(); });
            // Both lists are rebuilt on each pass, since blasts and falling pieces change what the
            // slots hold.
            std::vector<Slot*> target, listDestroyTarget;
            for (Chip* c : PiecesUnderBoard()) {
                if (c->destroing || !c->parentSlot || !c->parentSlot->slot) continue;
                Slot* s = c->parentSlot->slot;
                if (!s->canBeCrush) continue;
                if (IsSpecial(c->chipType)) listDestroyTarget.push_back(s);
                else if (c->chipType == ChipType::SimpleChip) target.push_back(s);
            }
            // A Fisher-Yates shuffle: the upper bound of Range is exclusive, so position i - 1
            // swaps with one from 0 to i - 1.
            for (size_t i = target.size(); i > 1; --i) std::swap(target[i - 1], target[Random::Range(0, static_cast<int>(i))]);
            // Stops at whichever runs out first. With 7 moves and 3 plain pieces, 3 are turned now
            // and 4 moves wait for later passes.
            for (size_t i = 0; i < target.size() && MoveCount() > 0; ++i) {
                MoveCount(MoveCount() - 1);
                Score(Score() + ScoreManager::Instance().GetScoreUnit(ScoreType::RemainMove));
                Host().PlaySoundCapped("Fusion");
                BoardManager* bm = BoardManager::main;
                if (bm) bm->AddPowerup(target[i]->x, target[i]->y, static_cast<Powerup>(kOrder[createIndex]), -1);
                listDestroyTarget.push_back(target[i]);
                createIndex = (createIndex + 1) % 3;
                co_await WaitForSeconds(0.16f);
            }
            for (Slot* s : listDestroyTarget) {
                // The piece is read from the slot again because AddPowerup or an earlier blast may
                // have changed it since the lists were built. A slot that is empty, still plain or
                // already being destroyed is passed over.
                Chip* c = s->GetChip();
                if (!c || c->chipType == ChipType::SimpleChip || c->destroing) continue;
                c->DestroyChip(-1, Side::Null, false);
                // Only the first pass sets its pieces off one by one; later passes fire them
                // together.
                if (stepCount == 0) co_await WaitForSeconds(0.1f);
            }
            // A pass that had something to destroy is followed by another one, as its blasts may
            // bring new special pieces into play.
            if (listDestroyTarget.empty() && MoveCount() == 0) break;
            ++stepCount;
            co_await WaitForSeconds(0.4f);
        }
        if (loopSound) {
            Host().StopLoop(loopSound);
            // Zero means no loop is playing, so a later skip does not stop the same handle again.
            loopSound = 0;
            Host().PlaySound(playaccess::IsHardLevel() ? "HardLevelEnd" : "SweetFestivalEnd");
        }
        co_await WaitUntil([this] { return CanIWait(); });
        co_await WaitForSeconds(0.4f);
    }
    // Shares endBonusDone_ with SkipGameEndBonus: whichever gets there first sets it, so the win
    // popup opens once.
    if (isBonusTime && !endBonusDone_) {
        endBonusDone_ = true;
        SetFrameRate(LOW_FPS);
        // The bonus is over: nothing is left to skip behind the result popups.
        Host().ShowTouchToSkip(false);
        PopupOpenWin();
    }
}

// Replaces the rest of the bonus with a flat payment of 10000 for each move held at its start, so
// 7 moves add 70000.
void GameMain::SkipGameEndBonus() {
    // The skip counts once, and never after the bonus has handed over to the clear popup.
    if (!isBonusTime || endBonusDone_) return;
    if (loopSound) {
        Host().StopLoop(loopSound);
        loopSound = 0;
    }
    Host().StopMusic();
    Host().StopAllEffects();
    // With the flag cleared, ProcessSweetFestival leaves its loop at the next pass and fails its
    // closing test.
    isBonusTime = false;
    SetFrameRate(LOW_FPS);
    Score(Score() + remainMoveCount * 10000);
    Host().UpdateStarPoint(Score());
    Host().Record("HideScoreTextGroup");
    endBonusDone_ = true;
    PopupOpenWin();
}

// Turns one randomly drawn plain piece into the special piece that buffID maps to, once the board
// is quiet. An unknown buffID, or a board without plain pieces, changes nothing.
Routine GameMain::playWithBuffItems(int buffID, int moves) {
    co_await WaitHeld([this] { return CanIWait(); }, 0.1f);
    std::vector<Chip*> plain;
    for (Chip* c : PiecesUnderBoard())
        if (c->chipType == ChipType::SimpleChip) plain.push_back(c);
    if (plain.empty()) co_return;
    int powerup;
    switch (buffID) {
        case 2: powerup = 10; break;
        case 3: powerup = 4; break;
        case 4: powerup = 5; break;
        case 5: powerup = 1; break;
        case 6: powerup = 3; break;
        // This buff places no piece; it is the only case that uses moves.
        case 12: Host().ThrowPurchasedItemEffect(moves, false); co_return;
        default: co_return;
    }
    // The draw's upper bound is exclusive, so the last piece collected is never chosen (with one piece,
    // index 0); a piece kept under an obstacle (chocolate jail, slime child) is drawn again. The draw
    // only starts when some piece in its range can be taken, so it always ends.
    auto takeable = [](const Chip* c) {
        Slot* s = c->parentSlot ? c->parentSlot->slot : nullptr;
        const int block = s && s->GetBlock() ? static_cast<int>(s->GetBlock()->blockType) : 0;
        return !MapData::IsBlockTypeIncludingChip(static_cast<IBlockType>(block));
    };
    const int count = static_cast<int>(plain.size());
    const int range = count <= 1 ? 1 : count - 1;
    if (std::none_of(plain.begin(), plain.begin() + range, takeable)) co_return;
    Chip* picked = nullptr;
    do {
        picked = plain[static_cast<size_t>(count <= 1 ? 0 : Random::Range(0, count - 1))];
    } while (!takeable(picked));
    // The draw accepts a piece without a slot if block code 0 passes its test, so the slot is
    // checked before it is used.
    if (!picked->parentSlot || !picked->parentSlot->slot) co_return;
    Slot* s = picked->parentSlot->slot;
    BoardManager* bm = BoardManager::main;
    if (!bm) co_return;
    bm->AddPowerup(s->x, s->y, static_cast<Powerup>(powerup), -1);
    Host().PlaySound("MakeDailyRewardBuffItem");
    playaccess::SpawnBoosterEffect(bm->GetSlotPosition(s->x, s->y));
    co_await WaitForSeconds(1.f);
}

// The help grows with the fail streak: below 3 there is none, 3 to 5 gives buff 5 twice, and from
// 6 on buffs 3 and 4 follow as well. Each call is awaited, so the next draw sees the piece already
// placed.
Routine GameMain::PopupFiveMoveMore(GameFailResultReason reason) {
    if (isRecvLevelFailBonus) co_return;
    // Guards against a second call while this one is suspended in its waits; it is cleared once
    // the popup has been opened.
    isRecvLevelFailBonus = true;
    const int n = Host().lastLevelStreakFailCount;
    if (n >= 3 && n <= 5) {
        co_await playWithBuffItems(5, 0);
        co_await playWithBuffItems(5, 0);
        co_await WaitForSeconds(0.3f);
    } else if (n >= 6) {
        co_await playWithBuffItems(5, 0);
        co_await playWithBuffItems(5, 0);
        co_await playWithBuffItems(3, 0);
        co_await playWithBuffItems(4, 0);
        co_await WaitForSeconds(0.3f);
    }
    failReason = reason;
    Host().OpenPopup(GetGameOverPoupupType(), [this] { PopupOpenLose(); });
    isRecvLevelFailBonus = false;
}

}  // namespace zoble
