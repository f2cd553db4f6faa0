// The match resolver, the move search, hints and reshuffles of the play controller.
#include <algorithm>
#include <cstring>
#include <cmath>

#include "board/BlockInterface.h"
#include "board/BoardEngine.h"
#include "board/BoardManager.h"
#include "board/Chip.h"
#include "board/ChipKinds.h"
#include "board/MatchInputs.h"
#include "board/Slot.h"
#include "board/combination/BombPair.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "leveldata/MapBoardData.h"
#include "foundation/Utils.h"
#include "leveldata/MapData.h"
#include "play/GameMain.h"
#include "play/PlayBoardAccess.h"
#include "play/PlayHost.h"

namespace zoble {

using namespace zoble::engine;

namespace {
PlayHost& Host() { return PlayHost::Get(); }
AppEventTempBox& Box() { return AppEventTempBox::m_TempBox(); }
}  // namespace

// Copies the live board into a grid that the searches can work on without touching real pieces.
// With everyPiece set, it also copies what the move search and the reshuffle need; without it, the
// copy serves only to find matches. With no board the grid is still cleared and finished, so
// callers can search it and find it empty.
void GameMain::CaptureBoard(MatchGrid& g, bool everyPiece) const {
    g.Clear();
    BoardManager* bm = BoardManager::main.get();
    if (!bm || !bm->boardData) {
        g.Finish();
        return;
    }
    const MapBoardData& bd = *bm->boardData;
    // The arrays below have a fixed size, so a larger board is cut to kSize in both directions.
    const int w = std::min(bd.width, MatchGrid::kSize), hgt = std::min(bd.height, MatchGrid::kSize);
    g.width = w;
    g.height = hgt;
    g.boardActive = bm->slotGroup && bm->slotGroup->activeInHierarchy();
    Chip* pieces[MatchGrid::kSize][MatchGrid::kSize] = {};
    // Cell (x, y) is kept at [x + 1][y + 1]. The border of -1 lets the neighbour test below look
    // past the board's edge without a bounds check.
    int8_t ids[MatchGrid::kSize + 2][MatchGrid::kSize + 2];
    std::memset(ids, -1, sizeof(ids));
    // The match search reads neither walls, obstacles, tunnels nor the piece grid: only the move
    // search and the reshuffle do.
    const bool cellData = everyPiece;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < hgt; ++y) {
            if (cellData) {
                if (bd.wallsV.Get(x, y, false)) g.SetWallV(x, y, true);
                if (bd.wallsH.Get(x, y, false)) g.SetWallH(x, y, true);
            }
            if (!bd.slots.Get(x, y, false)) continue;
            // Slots are stored column by column, nine to a column: cell (2, 3) is at 3 + 9 * 2 =
            // 21.
            Slot* s = bm->slots[static_cast<size_t>(y + 9 * x)].get();
            if (!s) continue;
            if (cellData) {
                g.SetCell(x, y, s->canBeCrush, bd.blocks.Get(x, y, IBlockType::None) != IBlockType::None,
                          bd.tunnel.Get(x, y, 0));
                if (s->block) g.SetSlotBlock(x, y, true);
                g.SetChipsValue(x, y, bd.chips.Get(x, y, -1));
            } else {
                g.SetCell(x, y, s->canBeCrush);
            }
            Chip* c = s->GetChip();
            if (!c) continue;
            pieces[x][y] = c;
            ids[x + 1][y + 1] = static_cast<int8_t>(c->id);
        }
    }
    // For the match search alone, a piece without a straight neighbour of its colour can take part in
    // no match, so its own (costly while pieces fall) matchability test is left out; the search finds
    // the same matches. Trial swaps move pieces, so the move search tests every piece.
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < hgt; ++y) {
            Chip* c = pieces[x][y];
            if (!c) continue;
            const int id = c->id;
            // The four reads are the left, right, lower and upper neighbours. A negative id never
            // qualifies here, so it cannot pair up with the -1 of an empty cell or of the border.
            const bool neighbour = everyPiece || (id >= 0 && (ids[x][y + 1] == id || ids[x + 2][y + 1] == id ||
                                                              ids[x + 1][y] == id || ids[x + 1][y + 2] == id));
            // The order matters: IsMatchable is not called when the neighbour test has already
            // failed.
            const bool qualifies = neighbour && c->IsMatchable();
            g.SetPiece(x, y, static_cast<int>(c->chipType), id, qualifies, c->isMuteki, c->powerId, c->movementID);
        }
    }
    g.Finish(cellData);
}

// A cheap test made before the full capture. False means no line of three was found; true only
// means that one may match, and the grid search decides.
bool GameMain::MayHoldMatch() const {
    // A match needs three pieces of one colour in a line that could each take part, whatever else it
    // needs; most frames of a cascade or of a quiet board have none, and the whole copy of the board
    // is then not needed.
    BoardManager* bm = BoardManager::main.get();
    if (!bm || !bm->boardData || !GameMain::main) return false;
    const MapBoardData& bd = *bm->boardData;
    const int w = std::min(bd.width, MatchGrid::kSize), hgt = std::min(bd.height, MatchGrid::kSize);
    const bool falling = GameMain::main->gravity != 0;
    // A board seen without such a line keeps none until a change that can add a piece to one is
    // counted (see MatchInputs), as long as the pieces are tested the same way (falling or not).
    const LineFreeBoard now{MatchInputs::changes, bm->GetInstanceID(), &bd, w, hgt, falling};
    // Comparing the whole key means that another board, another size or a change of gravity also
    // forces a new scan, not just a new change count.
    if (skipUnchangedBoards && lineFree_ && *lineFree_ == now) return false;
    // Columns left to right, rows bottom to top: a line is seen at its last piece, whose two
    // predecessors in the row (or the column) are already noted. Two rows and columns of padding
    // before the board stop every look back.
    int8_t ids[MatchGrid::kSize + 2][MatchGrid::kSize + 2];
    std::memset(ids, -1, sizeof(ids));
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < hgt; ++y) {
            if (!bd.slots.Get(x, y, false)) continue;
            Slot* s = bm->slots[static_cast<size_t>(y + 9 * x)].get();
            Chip* c = s ? s->GetChip() : nullptr;
            // A piece that may not match leaves -1 in its cell, which breaks a line running
            // through it.
            if (!c || !c->FlagsAllowMatch(falling)) continue;
            const int8_t id = static_cast<int8_t>(c->id);
            if (id < 0) continue;
            ids[x + 2][y + 2] = id;
            // For one id at (3, 4), (4, 4) and (5, 4), the line is seen at x = 5: columns 3 and 4
            // were stored at [5][6] and [6][6].
            if (ids[x + 1][y + 2] == id && ids[x][y + 2] == id) return true;
            if (ids[x + 2][y + 1] == id && ids[x + 2][y] == id) return true;
        }
    }
    // Only a complete scan that found no line is remembered. The early returns above store
    // nothing, so a board with a line is scanned again on the next call.
    lineFree_ = now;
    return false;
}

// Refills the shared grid_ with the full capture, replacing what an earlier search left there.
std::vector<GameMain::Solution> GameMain::FindSolutions() {
    CaptureBoard(grid_);
    return grid_.FindSolutions();
}

// Uses a grid of its own, so a caller can ask about one cell without disturbing grid_. The result
// is empty when the holder has no slot as well as when the cell has no match.
std::optional<GameMain::Solution> GameMain::MatchAnaliz(const SlotForChip* holder) {
    if (!holder || !holder->slot) return std::nullopt;
    MatchGrid g;
    CaptureBoard(g);
    return g.Analyze(holder->slot->x, holder->slot->y);
}

// One capture answers for both cells, and the second is analysed only if the first has no match.
bool GameMain::MatchesEither(const SlotForChip* a, const SlotForChip* b) {
    const bool hasA = a && a->slot, hasB = b && b->slot;
    if (!hasA && !hasB) return false;
    // Only whether a match holds is asked: the match search's capture will do (see CaptureBoard).
    MatchGrid g;
    CaptureBoard(g, false);
    return (hasA && g.Analyze(a->slot->x, a->slot->y).has_value()) ||
           (hasB && g.Analyze(b->slot->x, b->slot->y).has_value());
}

void GameMain::IncCombo() {
    const int c = comboCount_;
    comboCount_ = c + 1;
    static const char* const kCombo[] = {"Combo_1", "Combo_2", "Combo_3", "Combo_4", "Combo_5",
                                         "Combo_6", "Combo_7", "Combo_8", "Combo_9", "Combo_10"};
    // The count before the increment picks the sound: the first combo plays Combo_1, and from the
    // tenth on it stays at Combo_10.
    Host().PlaySound(kCombo[std::min(9, c)]);
}

// Applies one match found in grid_ to the live board. The special piece rule decides the branch: a
// rule with a powerup crushes the birth cell, puts the new piece there and draws the others in,
// while a rule without one simply crushes the cells and scores a match of three. The caller must
// have filled grid_ just before, because the cells and movement ids come from it.
void GameMain::MatchSolution(const Solution& s) {
    EventCounter();
    BoardManager* bm = BoardManager::main;
    if (!bm) return;
    Slot* centre = bm->GetSlot(s.x, s.y);
    if (!centre || !centre->GetChip()) return;
    // The slot and its piece are tested again on the live board, and a match whose centre can no
    // longer take part is dropped.
    if (!centre->canBeCrush || !centre->GetChip()->IsMatchable()) return;
    // The grid was captured this frame, before anything changed, so its runs are the live ones.
    MatchCells mc = grid_.GatherMatch(s);
    const CellXY birth = mc.cells[mc.birthIndex];
    Slot* birthSlot = bm->GetSlot(birth.x, birth.y);
    const int birthMovement = grid_.MovementId(birth.x, birth.y);
    // Read before anything is crushed, since the crush may take the birth piece away; the
    // solution's colour stands in when there is none.
    const int crushId = birthSlot && birthSlot->GetChip() ? birthSlot->GetChip()->id : s.color;
    bool jelly = false;
    if (playaccess::LevelTarget() == GoalTarget::Jelly) {
        // One painted cell is enough for the whole match to be crushed with the jelly flag, but
        // only on levels with the jelly goal.
        for (const CellXY& c : mc.cells) {
            Slot* sl = bm->GetSlot(c.x, c.y);
            if (sl && sl->IsPaintedJelly) jelly = true;
        }
    }
    const SpecialPieceRule rule = GetSpecialPieceRule(s);
    if (rule.powerup != 0) {
        IncCombo();
        // The birth cell goes first and alone carries the rule's score type; the other cells are
        // crushed below with ScoreType::None, so the match is scored once.
        bm->SlotCrush(birth.x, birth.y, true, static_cast<ScoreType>(rule.scoreType), true, s.count - 1, crushId,
                      Side::Null, jelly, -1);
        // A piece that is still in the birth slot after the crush is hidden before the new one is
        // created there.
        if (birthSlot && birthSlot->GetChip()) birthSlot->GetChip()->HideChip(true);
        const Vector3 pos = bm->GetSlotPosition(birth.x, birth.y);
        switch (rule.powerup) {
            case 1: bm->GetNewBomb(birth.x, birth.y, pos, s.color, true); break;
            case 4: bm->GetNewColorHBomb(birth.x, birth.y, pos, s.color, true); break;
            case 5: bm->GetNewColorVBomb(birth.x, birth.y, pos, s.color, true); break;
            // Powerup 3 ends up here. The rainbow bomb takes no colour, which is why it is
            // collected below with 0.
            default: bm->GetNewRainbowBomb(birth.x, birth.y, pos, true); break;
        }
        DecreaseCollectMakeSpecialBlock(rule.collectType, pos, rule.powerup == 3 ? 0 : s.color);
        Host().PlaySoundCapped("Fusion");
        // The tallies count a special piece only when the piece at its birth cell carried the
        // latest movement id. That id was read from the grid above, because by now the slot holds
        // the new piece.
        if (birthMovement == lastMovementId) {
            auto& box = Box();
            if (rule.powerup == 1) ++box.howManyMakeBlock3x3;
            else if (rule.powerup == 3) ++box.howManyMakeBlock5x1;
            else ++box.howManyMakeBlock4x1;
        }
        for (int i = 0; i < static_cast<int>(mc.cells.size()); ++i) {
            if (i == mc.birthIndex) continue;
            const CellXY c = mc.cells[i];
            Slot* sl = bm->GetSlot(c.x, c.y);
            if (!sl || !sl->GetChip()) continue;
            // Kept so that the slot can be compared after the crush: only a plain piece that was
            // not hit and still sits in its slot flies to the birth cell.
            Chip* piece = sl->GetChip();
            const bool plain = piece->chipType == ChipType::SimpleChip;
            const bool hit = bm->SlotCrush(c.x, c.y, true, ScoreType::None, !plain, 0, crushId, Side::Null, jelly, -1);
            if (!hit && plain && sl->GetChip() == piece) piece->CombineBomb(birth.x, birth.y);
        }
    } else {
        for (const CellXY& c : mc.cells)
            bm->SlotCrush(c.x, c.y, true, ScoreType::None, true, 0, crushId, Side::Null, jelly, -1);
        // The combo is raised before the score is set, and in the branch above before the crush
        // that scores; moving it would change the comboCount_ those calls run under.
        IncCombo();
        bm->SetScore(birth.x, birth.y, ScoreType::Match3, crushId, 0);
    }
}

// Handles at most one match a frame and captures the board anew for the next, since a crush makes
// the old grid stale.
Routine GameMain::FindingSolutionsRoutine() {
    for (;;) {
        BoardManager* bm = BoardManager::main;
        // The cheap flags come first and MayHoldMatch last, so the board is scanned only during
        // play or the bonus and copied only when a line was seen.
        if ((isPlaying || isBonusTime) && bm && bm->slotGroup && MayHoldMatch()) {
            CaptureBoard(grid_, false);
            Solution best;
            if (grid_.FindBestSolution(best)) MatchSolution(best);
        }
        co_await NextFrame{};
    }
}

// The argument has no effect. Like FindSolutions, this overwrites grid_.
std::vector<GameMain::Move> GameMain::FindMoves(bool) {
    CaptureBoard(grid_);
    return grid_.FindMoves();
}

bool GameMain::IsCanMixMoves() {
    CaptureBoard(grid_);
    return grid_.IsCanMixMoves();
}

// ---------------------------------------------------------------------------------------------
// Hints

Routine GameMain::ShowingHintRoutine() {
    for (;;) {
        co_await WaitHeld([this] { return CanIWait(); }, 0.5f);
        float idle = 0;
        bool broke = false;
        // One frame in which CanIWait fails restarts the whole wait, so a hint needs 3.5 unbroken
        // seconds on top of the hold above. Unscaled time keeps the wait the same when the game's
        // time scale changes.
        while (idle < 3.5f) {
            co_await NextFrame{};
            if (!CanIWait()) {
                broke = true;
                break;
            }
            idle += Time::unscaledDeltaTime();
        }
        if (broke) continue;
        // eventCount must have grown since the last hint, so a player who does nothing is not
        // shown one over and over.
        if (eventCount > lastHintEvent_) {
            lastHintEvent_ = eventCount;
            ShowHint();
        }
    }
}

// Picks a move and makes its pieces draw attention. The order is the tutorial swap, a five in a
// line, a 3x3 or four in a line, the highest worth, and finally a random move. A bestMove that is
// still set from before skips the later choices, and only a tutorial swap replaces it.
void GameMain::ShowHint() {
    BoardManager* bm = BoardManager::main;
    if (!isPlaying || !bm || !bm->boardData || IsMovingNextMap || !playaccess::CurrentLevel()) return;
    auto moves = FindMoves(false);
    MapBoardData& bd = *bm->boardData;
    if (!moves.empty()) {
        // A swap may be listed from either end, so both directions are compared with the tutorial
        // cells.
        auto isTutorial = [&](const Move& m) {
            const bool a = m.fromX == bd.tutorial1X && m.fromY == bd.tutorial1Y && m.toX == bd.tutorial2X &&
                           m.toY == bd.tutorial2Y;
            const bool b = m.fromX == bd.tutorial2X && m.fromY == bd.tutorial2Y && m.toX == bd.tutorial1X &&
                           m.toY == bd.tutorial1Y;
            return a || b;
        };
        if (bm->enabledTutorialOutlineEffect)
            for (const Move& m : moves)
                if (m.solution && isTutorial(m)) bestMove = m;
        // The loop does not stop at the first hit, so the last such move in the list is kept; the
        // same holds for the tests before and after it.
        if (!bestMove)
            for (const Move& m : moves)
                if (m.solution && m.solution->itemBlock51Count > 0) bestMove = m;
        if (!bestMove)
            for (const Move& m : moves)
                if (m.solution && (m.solution->itemBlock33Count > 0 || m.solution->itemBlock41Count > 0)) bestMove = m;
        if (!bestMove) {
            // Starting at 3 and asking for more means an ordinary match of three is not preferred:
            // if nothing exceeds 3, the random choice below decides.
            int worth = 3;
            const Move* choice = &moves.front();
            for (const Move& m : moves) {
                int w;
                if (m.solution) {
                    w = m.solution->potential;
                } else {
                    Slot* a = bm->GetSlot(m.fromX, m.fromY);
                    Slot* b = bm->GetSlot(m.toX, m.toY);
                    // A missing piece counts as 0, which makes the product 0 and rules the swap
                    // out as best choice.
                    const int pa = a && a->GetChip() ? a->GetChip()->GetPotential() : 0;
                    const int pb = b && b->GetChip() ? b->GetChip()->GetPotential() : 0;
                    // Two pieces of potential 5 give 25, which is lifted to 100 so that the swap
                    // beats lesser products and potentials.
                    w = pa * pb == 25 ? 100 : pa * pb;
                }
                if (w > worth) {
                    worth = w;
                    choice = &m;
                }
            }
            if (worth >= 4) bestMove = *choice;
        }
        if (!bestMove) bestMove = moves[static_cast<size_t>(Random::Range(0, static_cast<int>(moves.size())))];
        const Move& m = *bestMove;
        if (m.solution) {
            const Solution& s = *m.solution;
            // The match's own cell is left out because the moving piece will fill it. With s.x = 4
            // and one cell on either side, x = 3 and x = 5 light up.
            if (s.h)
                for (int x = s.x - s.negH; x <= s.x + s.posH; ++x)
                    if (x != s.x) ShowHintLookAtMeEffect(x, s.y);
            if (s.v)
                for (int y = s.y - s.negV; y <= s.y + s.posV; ++y)
                    if (y != s.y) ShowHintLookAtMeEffect(s.x, y);
            // Of the two swapped cells, the one that is not the match's own cell is lit as well:
            // it holds the piece to be moved in.
            if (!(m.fromX == s.x && m.fromY == s.y)) ShowHintLookAtMeEffect(m.fromX, m.fromY);
            if (!(m.toX == s.x && m.toY == s.y)) ShowHintLookAtMeEffect(m.toX, m.toY);
        } else if (bm->GetSlot(m.fromX, m.fromY) && bm->GetSlot(m.toX, m.toY)) {
            // A move without a match solution has no line to show, so just the two pieces to swap
            // are lit.
            ShowHintLookAtMeEffect(m.fromX, m.fromY);
            ShowHintLookAtMeEffect(m.toX, m.toY);
        }
        return;
    }
    // Reached only when there are no moves. The first uncovered CandyChip, searching column by
    // column, is lit and ends the search.
    if (IsExistCandyChipOrRainbowChip()) {
        for (int x = 0; x < MatchGrid::kSize; ++x)
            for (int y = 0; y < MatchGrid::kSize; ++y) {
                Slot* s = bm->GetSlot(x, y);
                if (s && !s->GetBlock() && s->GetChip() && s->GetChip()->chipType == ChipType::CandyChip) {
                    ShowHintLookAtMeEffect(x, y);
                    return;
                }
            }
    }
}

void GameMain::ShowHintLookAtMeEffect(int x, int y) {
    BoardManager* bm = BoardManager::main;
    if (!bm) return;
    Slot* s = bm->GetSlot(x, y);
    if (s && s->GetChip()) s->GetChip()->LookAtMe(eventCount);
}

bool GameMain::IsExistCandyChipOrRainbowChip() const {
    BoardManager* bm = BoardManager::main;
    if (!bm) return false;
    for (int x = 0; x < MatchGrid::kSize; ++x)
        for (int y = 0; y < MatchGrid::kSize; ++y) {
            Slot* s = bm->GetSlot(x, y);
            // A piece under a block does not count, in line with the search in ShowHint.
            if (!s || s->GetBlock() || !s->GetChip()) continue;
            const ChipType t = s->GetChip()->chipType;
            if (t == ChipType::CandyChip || t == ChipType::RainbowBomb) return true;
        }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Reshuffle

Routine GameMain::Shuffle(bool) { return ShuffleRoutine(false); }
Routine GameMain::ShuffleBooster() { return ShuffleRoutine(true); }

// Both kinds of reshuffle share one path: check that it may start, stop play, rearrange the grid
// copy, move the live pieces to match, then animate. The automatic one runs only on a board
// without moves and loses the level if no arrangement is found; the booster skips the move test
// and carries on either way.
Routine GameMain::ShuffleRoutine(bool booster) {
    BoardManager* bm = BoardManager::main;
    if (!isPlaying || !CanIShuffle() || !bm) co_return;
    co_await WaitForSeconds(0.2f);
    // The board may have changed during the wait, so the pointer is fetched again and the
    // conditions are tested a second time.
    bm = BoardManager::main;
    if (!bm || !isPlaying || !CanIShuffle()) co_return;
    if (!booster) {
        CaptureBoard(grid_);
        if (grid_.HasAnyMove() || rolling != 0 || grid_.IsCanMixMoves() || isGameResult) co_return;
    } else if (rolling != 0 || isGameResult) {
        co_return;
    }
    // Keeps the match search, outside bonus time, and the hints off the pieces while they travel;
    // it is set again at the end unless a result has come in.
    isPlaying = false;
    if (!booster) co_await ShowTextEffect(playaccess::kTextEffectShuffle);
    bm = BoardManager::main;
    if (!bm) co_return;

    // Cells and their positions at the start; the pieces that move.
    struct Cell {
        int x, y;
        Slot* slot;
        Vector3 pos;
    };
    std::vector<Cell> cells;
    for (int x = 0; x < MatchGrid::kSize; ++x)
        for (int y = 0; y < MatchGrid::kSize; ++y)
            if (Slot* s = bm->GetSlot(x, y)) cells.push_back({x, y, s, bm->GetSlotPosition(x, y)});
    const Vector3 centre = bm->slotGroup ? bm->slotGroup->transform()->position() : Vector3{};
    auto movable = [](Slot* s) {
        // Only plain pieces without a block are animated; special and blocked ones are left where
        // they stand.
        Chip* c = s->GetChip();
        return c && c->chipType == ChipType::SimpleChip && !s->GetBlock();
    };

    if (!booster) {
        // Adding three times the frame time brings the pieces to the centre in about a third of a
        // second.
        for (float t = 0; t < 1; t += 3 * Time::unscaledDeltaTime()) {
            for (Cell& c : cells)
                if (c.slot && movable(c.slot)) c.slot->GetChip()->transform()->position(Vector3::Lerp(c.pos, centre, t));
            co_await NextFrame{};
        }
    }

    // All passes happen in this frame on the board copy; the live pieces are then moved once.
    CaptureBoard(grid_);
    // From here on Origin tells which cell a piece started from, however many passes move it, so
    // the live pieces can be assigned in one go.
    grid_.ResetOrigins();
    auto rand = [](int n) { return Random::Range(0, n); };
    int id = lastMovementId;
    int passes = 0;
    std::vector<Move> moves;
    bool ok = false;
    // A pass is made while there is no move or a match is ready; the first is always made (the automatic
    // reshuffle only starts without a move).
    while (passes < kShuffleLimit) {
        EventCounter();
        grid_.ShufflePass(rand, id);
        ++passes;
        moves.clear();
        grid_.FindMoves(moves);
        // An arrangement is accepted only if it offers a move and holds no finished match that
        // would go off by itself.
        if (!moves.empty() && grid_.FindSolutions().empty()) {
            ok = true;
            break;
        }
    }
    // The passes draw at random and, with few colours, may miss the few arrangements a board allows;
    // a search then finds one whenever the pieces can make a move at all.
    if (!ok) ok = grid_.ArrangeWithMove(rand, id);
    lastShufflePasses = passes;
    // Move the pieces to the cells the passes gave them (also after a failed search, so the board shows
    // the last arrangement tried).
    {
        // The pieces are collected before any slot is changed. If two cells trade pieces, setting
        // the first at once would make the second read the piece just placed instead of its own.
        std::vector<std::pair<Slot*, Chip*>> assign;
        for (Cell& c : cells) {
            const int origin = grid_.Origin(c.x, c.y);
            if (origin < 0) continue;
            // Undoes the grid's index, (x + 1) * kStride + (y + 1): cell (2, 3) is stored as 3 *
            // kStride + 4 and comes back as 2 and 3.
            const int ox = origin / MatchGrid::kStride - 1, oy = origin % MatchGrid::kStride - 1;
            if (ox == c.x && oy == c.y) continue;
            Slot* from = bm->GetSlot(ox, oy);
            if (from && from->GetChip()) assign.push_back({c.slot, from->GetChip()});
        }
        for (auto& [slot, chip] : assign) {
            slot->SetChip(chip);
        }
        for (Cell& c : cells)
            if (c.slot->GetChip()) c.slot->GetChip()->movementID = grid_.MovementId(c.x, c.y);
        lastMovementId = id;
    }
    // The booster does not lose the level here; its outcome is left in lastShuffleDone.
    if (!ok && !booster) {
        ResultGameLose(GameFailResultReason::ShuffleLimit);
        co_return;
    }
    if (booster) {
        std::vector<std::pair<Chip*, Vector3>> start;
        for (Cell& c : cells)
            if (movable(c.slot)) start.push_back({c.slot->GetChip(), c.slot->GetChip()->transform()->position()});
        for (float t = 0; t < 1; t += Time::unscaledDeltaTime()) {
            for (auto& [chip, p0] : start) {
                // The pivot lies halfway to the centre, moved one unit left for pieces at or above
                // y = 0 and right for those below, so turning around it bends the path into an arc
                // instead of a straight line.
                const Vector3 pivot = (p0 + centre) * 0.5f + Vector3(p0.y >= 0 ? -1.f : 1.f, 0, 0);
                const Vector3 a = p0 - pivot, b = centre - pivot;
                chip->transform()->position(pivot + Vector3::Slerp(a, b, t));
            }
            co_await NextFrame{};
        }
        // Positions are read again because the arc stops at the last frame with t below 1, a
        // little short of the centre.
        std::vector<std::pair<Chip*, Vector3>> mid;
        for (Cell& c : cells)
            if (movable(c.slot)) mid.push_back({c.slot->GetChip(), c.slot->GetChip()->transform()->position()});
        for (float t = 0; t < 1; t += 2 * Time::unscaledDeltaTime()) {
            // parentSlot is the slot given by the assignment above, so this leg takes the piece to
            // its new cell.
            for (auto& [chip, p0] : mid)
                if (chip->parentSlot) chip->transform()->position(Vector3::Lerp(p0, chip->parentSlot->transform()->position(), t));
            co_await NextFrame{};
        }
    } else {
        // The slots already hold their new pieces, so moving from the centre to c.pos brings each
        // to its new place.
        for (float t = 0; t < 1; t += 3 * Time::unscaledDeltaTime()) {
            for (Cell& c : cells)
                if (movable(c.slot)) c.slot->GetChip()->transform()->position(Vector3::Lerp(centre, c.pos, t));
            co_await NextFrame{};
        }
    }
    // The loops end before drawing t = 1, so the pieces are set exactly on their cells here.
    for (Cell& c : cells)
        if (movable(c.slot)) c.slot->GetChip()->transform()->position(c.pos);
    if (!isGameResult) isPlaying = true;
    if (booster) lastShuffleDone = ok;
    if (booster) SetBestMovesNull();
    else ++shuffleOccurredCount;
}

}  // namespace zoble

namespace zoble {

using namespace zoble::engine;

// Frees a figure once nothing covers it. From one of its cells the code finds the anchor, tests
// the whole rectangle and starts the animation; one covered cell is enough to stop.
void GameMain::CheckRescueGingerMan(int x, int y) {
    BoardManager* bm = BoardManager::main.get();
    if (!bm || !bm->boardData) return;
    const MapBoardData& bd = *bm->boardData;
    const RescueGingerManSize size = bd.rescueGinerManSize.Get(x, y, RescueGingerManSize::Null);
    if (size == RescueGingerManSize::Null) return;
    // The stored offsets lead back to the anchor, from which columns run right and rows run down.
    // Cell (4, 5) with offsets 1 and 2 gives anchor (3, 7); a figure 2 wide and 3 high then covers
    // x 3 to 4 and y 7 to 5.
    const int bx = x - bd.rescueGingerManSubPosX.Get(x, y, 0);
    const int by = y + bd.rescueGingerManSubPosY.Get(x, y, 0);
    const int w = Utils::GetRescueGingerManSizeWidth(size), h = Utils::GetRescueGingerManSizeHeight(size);
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) {
            Slot* s = bm->GetSlotFromSlotPosition(bx + j, by - i);
            if (!s) continue;
            if (s->IsExistRockCandy()) return;
            if (BlockInterface* b = s->GetBlock()) {
                const int t = static_cast<int>(b->blockType);
                if (t == static_cast<int>(IBlockType::ChocolateJail) || t == static_cast<int>(IBlockType::GreenSlimeChild) ||
                    (t >= 51 && t <= 68))
                    return;
            }
        }
    Slot* anchor = bm->GetSlot(bx, by);
    if (!anchor) return;
    // Figures are filed under their anchor cell, for example "3x7". No entry means there is no
    // figure left to free.
    const std::string key = std::to_string(anchor->x) + "x" + std::to_string(anchor->y);
    auto it = bm->ObjRescueGingerMan.find(key);
    if (it == bm->ObjRescueGingerMan.end()) return;
    GameObject* obj = it->second.get();
    // Erased before the animation starts, so a later call for another cell of the same figure
    // finds nothing and cannot collect it twice.
    bm->ObjRescueGingerMan.erase(it);
    StartCoroutine(AnimateRescueGingerManObject(obj, static_cast<int>(size)));
}

Routine GameMain::AnimateRescueGingerManObject(GameObject* objBear, int size) {
    // The figure may disappear during the wait below, so it is held through a Ref and tested again
    // afterwards.
    Ref<GameObject> ref(objBear);
    if (!ref) co_return;
    PrevThrowCollectItem(int(CollectBlockType::RescueGingerMan));
    const auto sz = static_cast<RescueGingerManSize>(size);
    // Only a figure wider than it is high gets the rotation; a square one does not.
    const bool wide = Utils::GetRescueGingerManSizeWidth(sz) > Utils::GetRescueGingerManSizeHeight(sz);
    boardfx::SetTrigger(ref.get(), wide ? "Rotation" : "NoRotation");
    boardfx::SetSortingLayer(ref.get(), "GameEffect");
    PlayHost::Get().PlaySound("GingerManRemove");
    co_await WaitForSeconds(1.f);
    // Without its figure the item still counts, so the goal can be met.
    if (!ref) {
        DecreaseCollect(int(CollectBlockType::RescueGingerMan), false);
        co_return;
    }
    ThrowCollectItem(ref.get(), int(CollectBlockType::RescueGingerMan), 0.1f, nullptr);
}

}  // namespace zoble
