/*
 * Turns a picture of a level into level text, puts it into the level catalogue and plays it
 * through pointer events, frame by frame. LevelRunner holds the host and the scene, and reads
 * moves, score and result live from the play controller, the board and the host. AutoPlayer works
 * on top of it: it waits until the board settles, ranks the moves the controller finds, drags one
 * piece and watches the move counter. The host pointer and the catalogue are shared statics that
 * the destructor clears, so runners must not overlap.
 */
#include "support/play/LevelRunner.h"

#include <algorithm>

#include "board/BoardManager.h"
#include "board/Chip.h"
#include "board/Slot.h"
#include "data/PacketGameLevelData.h"
#include "data/PacketGameMapData.h"
#include "engine/GameObject.h"
#include "leveldata/MapData.h"
#include "play/AnimationAssistant.h"
#include "play/ControlAssistant.h"
#include "play/GameMain.h"
#include "support/play/PlaySceneSetup.h"

namespace zoble::playtest {

using namespace zoble::engine;

std::string BoardText(const LevelPicture& p) {
    const int h = static_cast<int>(p.rows.size());
    std::vector<std::string> cells(81, "0");
    for (int row = 0; row < h && row < 9; ++row) {
        // The last picture row is y 0, so a short picture sits at the bottom of the board: with 5
        // rows the top one gets y 4 and fills cells 36 to 44, and the cells above stay "0".
        const int y = h - 1 - row;
        const std::string& r = p.rows[row];
        for (int x = 0; x < static_cast<int>(r.size()) && x < 9; ++x) {
            std::string c;
            switch (r[x]) {
                // The continue goes straight to the next column, past the generator suffix below,
                // so a hole in the top row never becomes a refill cell.
                case '#': cells[y * 9 + x] = "0"; continue;
                case '_': c = "E"; break;
                case '.': c = "R"; break;
                case 'R': c = "N1"; break;
                case 'O': c = "N2"; break;
                case 'Y': c = "N3"; break;
                case 'G': c = "N4"; break;
                case 'B': c = "N5"; break;
                case 'P': c = "N6"; break;
                case 'H': c = "N1H"; break;
                case 'V': c = "N1V"; break;
                case 'A': c = "N1B"; break;
                case 'W': c = "N0W"; break;
                case 'J': c = "N1:O1"; break;
                case 'r': c = "N1:O1"; break;
                case 'o': c = "N2:O1"; break;
                case 'y': c = "N3:O1"; break;
                case 'g': c = "N4:O1"; break;
                case 'b': c = "N5:O1"; break;
                case 'p': c = "N6:O1"; break;
                case 'K': c = "O12"; break;
                default: c = "R"; break;
            }
            // Goes by the picture's own first row, whatever its y, so a short picture is refilled
            // too: "N1" there becomes "N1:G" and a jailed "N1:O1" becomes "N1:O1:G".
            if (p.generators && row == 0) c += ":G";
            cells[y * 9 + x] = c;
        }
    }
    std::string out;
    for (int i = 0; i < 81; ++i) {
        if (i) out += ",";
        out += cells[i];
    }
    return out;
}

// The host is set before the scene is built, so that objects asking for it while they start get
// this one. The event box is static and is reset to keep values of an earlier run out.
LevelRunner::LevelRunner(test::Harness& harness) : h(harness) {
    host.calls.clear();
    PlayHost::Set(&host);
    AppEventTempBox::m_TempBox() = AppEventTempBox{};
    root_ = BuildPlayScene();
}

// The static host pointer must not outlive the member it points to, and levels left in the
// catalogue would be visible to the next test.
LevelRunner::~LevelRunner() {
    PlayHost::Set(nullptr);
    MapData::main.reset();
    MapData::dicServerGameData.clear();
    MapData::dicArrayServerMapData.clear();
}

// The level record and its map record are joined by the same gid; a map count of 1 with mid 1
// describes a level with a single map.
void LevelRunner::Start(const LevelPicture& p, int gid) {
    PacketGameLevelData l;
    l.gid = gid;
    l.map_count = 1;
    l.game_mode = p.goal;
    l.move_count = p.moves;
    l.collect_data = p.collect;
    l.star_point_1 = p.stars[0];
    l.star_point_2 = p.stars[1];
    l.star_point_3 = p.stars[2];
    PacketGameMapData m;
    m.gid = gid;
    m.mid = 1;
    m.board_data = BoardText(p);
    m.drop_block_prob = p.dropBlockProb;
    MapData::ReceiveServerGameData({l});
    MapData::ReceiveServerMapData({m});
    StartFromCatalogue(gid);
}

// The gid must already be in the catalogue. The host learns the level number before the controller
// starts.
void LevelRunner::StartFromCatalogue(int gid) {
    host.currentLevelNo = gid;
    GameMain::CompleteGameStart();
    gm().StartProto(gid);
    // The start banner: closing it opens the first turn.
    if (host.CurrentPopupType() == popuptype::PopupGameMessageStart) host.PressClose();
}

bool LevelRunner::StepUntil(const std::function<bool()>& cond, int maxFrames) { return h.StepUntil(cond, maxFrames); }
void LevelRunner::Step(int n) { h.Step(n); }

bool LevelRunner::WaitSettled(int maxFrames) {
    int quiet = 0;
    return h.StepUntil(
        [&] {
            // A decided result counts as settled at once, so a caller that wants to move next has
            // to ask Result() after this returns true.
            GameMain& g = gm();
            if (g.isGameResult) return true;
            const bool still = g.CanINextTurn() && g.CanIWait() && g.isPlaying && !g.doingStartCameraTween &&
                               (!AnimationAssistant::main || !AnimationAssistant::main->Swaping());
            // One busy frame sets the count back to 0, so it takes 13 still frames in a row; brief
            // gaps between two falls do not pass for a settled board.
            quiet = still ? quiet + 1 : 0;
            return quiet > 12;  // more than the 0.1 s hold and the play loop's reshuffle test
        },
        maxFrames);
}

bool LevelRunner::PlayOut(int maxFrames) {
    return h.StepUntil(
        [&] {
            // A player who declines every offer: close the game-over popup.
            const int t = host.CurrentPopupType();
            // The condition also acts: it runs on each stepped frame, so a popup that opens later
            // is closed as well.
            if (t == popuptype::PopupGameOver || t == popuptype::PopupGameOverCollectInfo) host.PressClose();
            return Result() != LevelResult::Playing && gm().outOfGame;
        },
        maxFrames);
}

GameMain& LevelRunner::gm() const { return *GameMain::main; }
BoardManager& LevelRunner::board() const { return *BoardManager::main; }
int LevelRunner::Moves() const { return gm().MoveCount(); }
int LevelRunner::Score() const { return gm().Score(); }
int LevelRunner::Stars() const { return gm().StarPoint; }
int LevelRunner::GoalCount(int kind) const { return gm().countOfEachTargetCount[static_cast<size_t>(kind)]; }

// The win signs are read only after isGameResult is set, so a target reached earlier still reads
// as Playing. After that, any one of bonus time, a reached target or a "game_end" call recorded by
// the host means a win.
LevelResult LevelRunner::Result() const {
    const GameMain& g = gm();
    if (!g.isGameResult) return LevelResult::Playing;
    return g.isBonusTime || g.reachedTheTarget || host.CountOf("game_end") > 0 ? LevelResult::Won : LevelResult::Lost;
}

int LevelRunner::ColorAt(int x, int y) const {
    Slot* s = board().GetSlot(x, y);
    return s && s->GetChip() ? s->GetChip()->id : -1;
}

int LevelRunner::KindAt(int x, int y) const {
    Slot* s = board().GetSlot(x, y);
    return s && s->GetChip() ? static_cast<int>(s->GetChip()->chipType) : 0;
}

// A locked drop is a flag and no counter, but it counts as busy here too.
bool LevelRunner::CountersZero() const {
    const GameMain& g = gm();
    return g.animate == 0 && g.matching == 0 && g.gravity == 0 && g.rolling == 0 && g.fillingMilkEffectCount == 0 &&
           g.throwingMoveEffectCount == 0 && g.throwingCollectItemCount == 0 && !g.isLockDrop;
}

Vector2 LevelRunner::ScreenOf(int x, int y) const { return PlayWorldToScreen(board().GetSlotPosition(x, y)); }

void LevelRunner::PointerDown(Vector2 at) { InjectPointer(PointerPhase::Down, at); }
void LevelRunner::PointerMove(Vector2 at) { InjectPointer(PointerPhase::Move, at); }
void LevelRunner::PointerUp(Vector2 at) { InjectPointer(PointerPhase::Up, at); }

// Pointer events are queued for the next frame, so a step follows each one to give press, half
// way, full way and release a frame of their own. A drag of (60, 0) passes through (30, 0) and
// takes four frames.
void LevelRunner::Drag(int x, int y, float dx, float dy) {
    const Vector2 from = ScreenOf(x, y);
    PointerDown(from);
    h.Step(1);
    PointerMove(from + Vector2(dx * 0.5f, dy * 0.5f));
    h.Step(1);
    PointerMove(from + Vector2(dx, dy));
    h.Step(1);
    PointerUp(from + Vector2(dx, dy));
    h.Step(1);
}

// Screen y grows upwards here, so Top is a positive dy.
void LevelRunner::Swipe(int x, int y, Side side) {
    switch (side) {
        case Side::Top: Drag(x, y, 0, 60); break;
        case Side::Bottom: Drag(x, y, 0, -60); break;
        case Side::Right: Drag(x, y, 60, 0); break;
        case Side::Left: Drag(x, y, -60, 0); break;
        default: break;
    }
}

void LevelRunner::Tap(int x, int y) {
    // A press that rests a few frames before its release, as a finger's tap does.
    const Vector2 at = ScreenOf(x, y);
    PointerDown(at);
    h.Step(3);
    PointerUp(at);
    h.Step(1);
}

namespace {

// What a greedy player sees in a swap: specials first, as a player who knows the game would.
int Worth(const Move& m, const bool (&wanted)[6], bool bringDown) {
    if (!m.solution) return 1000;  // two specials swapped together
    const Solution& s = *m.solution;
    int w = m.potencial * 4;
    // Only the first tier that applies counts, and goal colours add to it. With equal potential, a
    // 200 tier match of 4 wanted pieces gets 200 + 60 + 40 = 300 and beats an unwanted 220 one.
    if (s.itemBlock51Count > 0) w += 400;
    else if (s.itemBlock33Count > 0) w += 220;
    else if (s.itemBlock41Count > 0) w += 200;
    // The range test guards the index into wanted, since a solution's colour may lie outside 0..5.
    if (s.color >= 0 && s.color < 6 && wanted[s.color]) w += 60 + s.count * 10;
    // Low matches shake more of the board down, which is what bring-down goals need.
    if (bringDown) w += (8 - std::min(m.fromY, m.toY)) * 6;
    return w;
}

}  // namespace

int AutoPlayer::PickMove(Style style, const std::vector<Move>& moves, const bool (&wanted)[6], bool bringDown) {
    if (moves.empty()) return -1;
    const int n = static_cast<int>(moves.size());
    if (style == Style::Random) return Random::Range(0, n);
    // Ties are settled in one pass: the second equal move replaces the best with chance 1/2, the
    // third with 1/3, which leaves each of three equals a chance of 1/3. A strictly better move
    // starts the count again at 1.
    int best = -1, ties = 0, bestWorth = 0;
    for (int i = 0; i < n; ++i) {
        const int w = Worth(moves[static_cast<size_t>(i)], wanted, bringDown);
        if (best < 0 || w > bestWorth) {
            best = i;
            bestWorth = w;
            ties = 1;
        } else if (w == bestWorth && Random::Range(0, ++ties) == 0) {
            best = i;  // an even pick among equals
        }
    }
    return best;
}

// True means that a drag was injected, not that the game accepted it; PlayLevel finds that out
// from the move counter. The board should be settled before the call.
bool AutoPlayer::PlayOneMove() {
    GameMain& g = r_.gm();
    auto moves = g.FindMoves(false);
    bool wanted[6] = {};
    bool bringDown = false;
    if (MapData::main)
        for (const auto& c : MapData::main->collectBlocks) {
            if (c.blockType.empty()) continue;
            const int t = static_cast<int>(c.GetCollectBlockType());
            // A target type indexes the remaining counts, and types 0 to 5 are also the colour
            // indexes of wanted. A goal already met has count 0 and no longer draws the player.
            const bool left = t >= 0 && t < static_cast<int>(g.countOfEachTargetCount.size()) &&
                              g.countOfEachTargetCount[static_cast<size_t>(t)] > 0;
            if (t >= 0 && t < 6 && left) wanted[t] = true;
            if (c.GetCollectBlockType() == CollectBlockType::BringDown && left) bringDown = true;
        }
    const int i = PickMove(style_, moves, wanted, bringDown);
    if (i < 0) return false;
    const auto& m = moves[static_cast<size_t>(i)];
    // Drag the first cell's piece towards the second (right or up).
    if (m.toX > m.fromX) r_.Swipe(m.fromX, m.fromY, Side::Right);
    else r_.Swipe(m.fromX, m.fromY, Side::Top);
    return true;
}

// The frame budget covers waiting as well as moves, so each wait gets only what is left of it.
int AutoPlayer::PlayLevel(int maxFrames) {
    int made = 0;
    const long end = r_.h.frame() + maxFrames;
    while (r_.h.frame() < end) {
        if (r_.Result() != LevelResult::Playing) break;
        if (!r_.WaitSettled(static_cast<int>(end - r_.h.frame()))) break;
        // Asked again because the wait also returns true when the level was decided meanwhile.
        if (r_.Result() != LevelResult::Playing) break;
        const int before = r_.Moves();
        if (!PlayOneMove()) {
            // With no move to play, a frame must still pass, or the loop would spin without
            // reaching its end.
            r_.Step(1);
            continue;
        }
        // Gives the swap up to 60 frames to change the move counter. A drag that changes nothing
        // is not counted, and the loop simply tries again.
        r_.StepUntil([&] { return r_.Moves() != before || r_.Result() != LevelResult::Playing; }, 60);
        if (r_.Moves() != before) ++made;
    }
    return made;
}

}  // namespace zoble::playtest
