// Whole levels and their rules on the real board, played through the pointer path.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/BoardManager.h"
#include "board/Chip.h"
#include "board/Slot.h"
#include "data/PacketGameLevelData.h"
#include "data/PacketGameMapData.h"
#include "engine/Time.h"
#include "leveldata/MapData.h"
#include "play/AnimationAssistant.h"
#include "play/GameMain.h"
#include "support/Harness.h"
#include "support/play/LevelRunner.h"

namespace zoble {
namespace {

using playtest::LevelPicture;
using playtest::LevelResult;
using playtest::LevelRunner;

// A small fixed board without refill, so every piece is known.
LevelPicture Picture(std::vector<std::string> rows, int moves = 10, std::string collect = "") {
    LevelPicture p;
    p.rows = std::move(rows);
    p.moves = moves;
    p.collect = std::move(collect);
    p.generators = false;
    return p;
}

class LevelPlay : public ::testing::Test {
protected:
    test::Harness h;
};

// The sounds the game asked for from the call log's entry `from` on, in order.
std::vector<std::string> SoundsFrom(const PlayHost& host, size_t from) {
    std::vector<std::string> out;
    for (size_t i = from; i < host.calls.size(); ++i)
        if (host.calls[i].name == "Sound" && !host.calls[i].args.empty()) out.push_back(host.calls[i].args[0]);
    return out;
}

TEST_F(LevelPlay, KeptSwapSpendsAMoveAndClearsTheLine) {
    LevelRunner r(h);
    r.Start(Picture({"GBGBG", "BGBGB", "RGRRB"}));
    ASSERT_TRUE(r.WaitSettled());
    r.Swipe(1, 0, Side::Left);  // the bottom row becomes G R R R B
    ASSERT_TRUE(r.WaitSettled());
    EXPECT_EQ(r.Moves(), 9);
    EXPECT_EQ(r.Score(), 60);
    EXPECT_TRUE(r.CountersZero());
}

TEST_F(LevelPlay, SwapWithoutAMatchSlidesBackWithoutSpendingAMove) {
    LevelRunner r(h);
    r.Start(Picture({"GBGBG", "BGBGB", "RGRBR"}));
    ASSERT_TRUE(r.WaitSettled());
    const int a = r.ColorAt(3, 2), b = r.ColorAt(4, 2);
    const size_t before = r.host.calls.size();
    r.Swipe(3, 2, Side::Right);
    ASSERT_TRUE(r.WaitSettled());
    EXPECT_EQ(r.Moves(), 10);
    EXPECT_EQ(r.ColorAt(3, 2), a);
    EXPECT_EQ(r.ColorAt(4, 2), b);
    // The swap sound, then the mismatch sound as the pieces slide back; no match, so no combo.
    EXPECT_EQ(SoundsFrom(r.host, before), (std::vector<std::string>{"BlockSwap", "BlockMismatch"}));
    EXPECT_EQ(AppEventTempBox::m_TempBox().GameUnMatchedMoveBlockCount, 1);
}

TEST_F(LevelPlay, FourInALineMakesALineBombOnTheSwappedPiece) {
    LevelRunner r(h);
    // Swapping the red at (2,1) down into (2,0) completes R R R R on the bottom row: a vertical bomb
    // is born where the moved piece landed.
    r.Start(Picture({"BGBGY", "GBRGB", "RRGRB"}));
    ASSERT_TRUE(r.WaitSettled());
    r.Swipe(2, 1, Side::Bottom);
    ASSERT_TRUE(r.StepUntil([&] { return r.KindAt(2, 0) == static_cast<int>(ChipType::VBomb); }, 30)) << r.KindAt(2, 0);
    // The line bomb's match is the first of the turn: its unit and three extra pieces, combo 1.
    EXPECT_EQ(r.Score(), 120 + 3 * 20);
    ASSERT_TRUE(r.WaitSettled());
}

TEST_F(LevelPlay, LevelWonByGoals) {
    LevelRunner r(h);
    LevelPicture p = Picture({"GBGBG", "BGBGB", "RGRRB"}, 5, "N1:3");
    r.Start(p);
    ASSERT_TRUE(r.WaitSettled());
    r.Swipe(1, 0, Side::Left);
    ASSERT_TRUE(r.PlayOut(2000));
    EXPECT_EQ(r.Result(), LevelResult::Won);
    EXPECT_EQ(r.GoalCount(0), 0);
    EXPECT_EQ(r.host.CountOf("game_end"), 1);
    EXPECT_EQ(r.host.CurrentPopupType(), popuptype::PopupGameClearNew);
    // The end bonus turned the four moves left into special pieces and set them off.
    EXPECT_GE(r.Score(), 60 + 3 * 4000 + 4 * 3000);
    EXPECT_TRUE(r.CountersZero());
}

TEST_F(LevelPlay, LevelLostByMoves) {
    LevelRunner r(h);
    r.Start(Picture({"GBGBG", "BGBGB", "RGRRB"}, 1, "N4:30"));
    ASSERT_TRUE(r.WaitSettled());
    r.Swipe(1, 0, Side::Left);
    ASSERT_TRUE(r.StepUntil([&] { return r.host.CurrentPopupType() == popuptype::PopupGameOverCollectInfo; }, 2000));
    EXPECT_EQ(r.gm().failReason, GameFailResultReason::ScoreNoStar);
    EXPECT_TRUE(r.gm().waitContinue);
    r.host.PressClose();
    EXPECT_EQ(r.host.Last("LoadScene")->args[0], std::to_string(scenetype::Lobby));
}

TEST_F(LevelPlay, BoardWithoutAnyArrangementLosesWithShuffleLimit) {
    LevelRunner r(h);
    // Two colours in a 2 x 2 board: no arrangement has a move.
    r.Start(Picture({"RG", "GR"}, 5, "N1:5"));
    ASSERT_TRUE(r.StepUntil([&] { return r.gm().isGameResult; }, 600));
    EXPECT_EQ(r.gm().lastShufflePasses, GameMain::kShuffleLimit);
    ASSERT_TRUE(r.StepUntil([&] { return r.host.CurrentPopupType() != -1; }, 200));
    EXPECT_EQ(r.gm().failReason, GameFailResultReason::ShuffleLimit);
}

// A full four-colour board without a move: the reshuffle's random passes sometimes miss for all their
// tries, and the level still goes on with a move (instead of being lost with moves left).
TEST(LevelReshuffle, AFourColourBoardWithoutAMoveIsAlwaysShuffledIntoOne) {
    const std::vector<std::string> rows = {"RGBYRGBYR", "GBYRGBYRG", "BYRGBYRGB", "YRGBYRGBY", "RGBYRGBYR",
                                           "GBYRGBYRG", "BYRGBYRGB", "YRGBYRGBY", "RGBYRGBYR"};
    int missedByThePasses = 0;
    for (int seed = 1; seed <= 40 && missedByThePasses < 2; ++seed) {
        SCOPED_TRACE(seed);
        test::HarnessOptions opt;
        opt.seed = static_cast<uint32_t>(seed);
        test::Harness h(opt);
        LevelRunner r(h);
        r.Start(Picture(rows, 5, "N1:30"));
        ASSERT_TRUE(r.StepUntil([&] { return r.gm().shuffleOccurredCount == 1 || r.gm().isGameResult; }, 600));
        EXPECT_FALSE(r.gm().isGameResult);
        if (r.gm().lastShufflePasses == GameMain::kShuffleLimit) ++missedByThePasses;
        if (r.gm().isGameResult) continue;
        ASSERT_TRUE(r.WaitSettled());
        EXPECT_FALSE(r.gm().FindMoves().empty());
        EXPECT_TRUE(r.gm().FindSolutions().empty());
    }
    EXPECT_GT(missedByThePasses, 0) << "no seed made the passes miss; the search was not tried";
}

TEST_F(LevelPlay, ReshuffleLeavesAMoveAndNoReadyMatch) {
    LevelRunner r(h);
    // No move on this board, but enough colours for an arrangement with one.
    r.Start(Picture({"RGBRGB", "BRGBRG", "GBRGBR", "RGBRGB", "BRGBRG", "GBRGBR"}, 5, "N1:20"));
    ASSERT_TRUE(r.StepUntil([&] { return r.gm().shuffleOccurredCount == 1; }, 600));
    ASSERT_TRUE(r.WaitSettled());
    EXPECT_FALSE(r.gm().FindMoves().empty());
    EXPECT_TRUE(r.gm().FindSolutions().empty());
    EXPECT_TRUE(r.gm().isPlaying);
}

// The shuffle booster swings every plain piece to the board's centre along an arc about a pivot
// beside the midpoint, not in a straight line, and then spreads them to their new cells.
TEST_F(LevelPlay, TheShuffleBoostersSwirlSwingsPiecesAlongAnArc) {
    LevelRunner r(h);
    r.Start(Picture({"RGBRGB", "GBRGBR", "BRGBRG", "RGBRGB", "GBRGBR", "RRGBRG"}, 5, "N1:20"));
    ASSERT_TRUE(r.WaitSettled());
    const engine::Vector3 centre = r.board().slotGroup->transform()->position();
    Chip* corner = r.board().GetSlot(0, 0)->GetChip();
    ASSERT_NE(corner, nullptr);
    const engine::Vector3 p0 = corner->transform()->position();
    engine::Coroutine c = r.gm().StartCoroutine(r.gm().ShuffleBooster());
    // The 0.2 s wait, then half of the one-second swirl.
    ASSERT_TRUE(r.StepUntil([&] { return !r.gm().isPlaying; }, 30));
    r.Step(int(0.5f / engine::Time::unscaledDeltaTime()));
    const engine::Vector3 p = corner->transform()->position();
    // Distance of the piece from the straight line p0 -> centre.
    const engine::Vector3 line = (centre - p0).normalized(), off = p - p0;
    const engine::Vector3 across = off - line * engine::Vector3::Dot(off, line);
    EXPECT_GT(across.magnitude(), 0.25f * (centre - p0).magnitude()) << "mid-swirl the piece is off the straight line";
    ASSERT_TRUE(r.StepUntil([&] { return !c.IsRunning(); }, 300));
    ASSERT_TRUE(r.WaitSettled());
    EXPECT_EQ(corner->transform()->position(), corner->parentSlot->transform()->position());
}

// Spherical interpolation of directions, the swirl's arithmetic.
TEST(Slerp, TurnsTheDirectionEvenlyAndTheLengthLinearly) {
    using engine::Vector3;
    struct Case {
        Vector3 a, b;
        float t;
        Vector3 want;
    } cases[] = {
        {{1, 0, 0}, {0, 2, 0}, 0.5f, {1.5f * 0.70710678f, 1.5f * 0.70710678f, 0}},
        {{1, 0, 0}, {0, 1, 0}, 0.f, {1, 0, 0}},
        {{1, 0, 0}, {0, 1, 0}, 1.5f, {0, 1, 0}},   // t is clamped
        {{2, 0, 0}, {-2, 0, 0}, 0.5f, {0, 2, 0}},  // opposite directions turn about z
        {{0, 0, 0}, {0, 4, 0}, 0.25f, {0, 1, 0}},  // a zero vector interpolates linearly
        {{1, 1, 0}, {2, 2, 0}, 0.5f, {1.5f, 1.5f, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 got = Vector3::Slerp(c.a, c.b, c.t);
        EXPECT_NEAR(got.x, c.want.x, 1e-4f);
        EXPECT_NEAR(got.y, c.want.y, 1e-4f);
        EXPECT_NEAR(got.z, c.want.z, 1e-4f);
    }
}

TEST_F(LevelPlay, DragThresholdsAndTheDiagonalTie) {
    struct Case {
        float dx, dy;
        bool swaps;
    } cases[] = {{29, 0, false}, {30, 0, true}, {30, 30, true}};
    for (const Case& c : cases) {
        test::Harness hh;
        LevelRunner r(hh);
        // (0,1) swapped right or up completes a line either way.
        r.Start(Picture({"GRRB", "RBGY", "BRBG"}));
        ASSERT_TRUE(r.WaitSettled());
        r.Drag(0, 1, c.dx, c.dy);
        ASSERT_TRUE(r.WaitSettled());
        EXPECT_EQ(r.Moves() == 9, c.swaps) << c.dx << "," << c.dy;
    }
}

TEST_F(LevelPlay, SecondTapOnANeighbourWithinOneSecondSwaps) {
    LevelRunner r(h);
    r.Start(Picture({"GBGBG", "BGBGB", "RGRRB"}));
    ASSERT_TRUE(r.WaitSettled());
    r.Tap(0, 0);
    r.Step(20);  // 0.4 s
    r.Tap(1, 0);
    ASSERT_TRUE(r.WaitSettled());
    EXPECT_EQ(r.Moves(), 9);
}

TEST_F(LevelPlay, SecondTapAfterOneSecondSelectsInstead) {
    LevelRunner r(h);
    r.Start(Picture({"GBGBG", "BGBGB", "RGRRB"}));
    ASSERT_TRUE(r.WaitSettled());
    r.Tap(0, 0);
    r.Step(60);  // 1.2 s
    r.Tap(1, 0);
    ASSERT_TRUE(r.WaitSettled());
    EXPECT_EQ(r.Moves(), 10);
}

TEST_F(LevelPlay, HintAfterFourIdleSecondsOncePerBoardChange) {
    LevelRunner r(h);
    r.Start(Picture({"GBGBG", "BGBGB", "RGRRB"}));
    ASSERT_TRUE(r.WaitSettled());
    r.Swipe(1, 0, Side::Left);
    ASSERT_TRUE(r.StepUntil([&] { return !r.gm().CanIWait(); }, 20));
    double quietFrom = 0;
    ASSERT_TRUE(r.StepUntil(
        [&] {
            if (!r.gm().CanIWait()) quietFrom = engine::Time::timeAsDouble();
            return r.gm().bestMove.has_value();
        },
        600));
    // 0.5 s of quiet board, then 3.5 s more (at the idle frame rate of 30).
    const double seconds = engine::Time::timeAsDouble() - quietFrom;
    EXPECT_GT(seconds, 3.95);
    EXPECT_LT(seconds, 4.15);
    const GameMain::Move shown = *r.gm().bestMove;
    bool legal = false;
    for (const auto& m : r.gm().FindMoves())
        legal = legal || (m.fromX == shown.fromX && m.fromY == shown.fromY && m.toX == shown.toX && m.toY == shown.toY);
    EXPECT_TRUE(legal);
    // Without a new board event no further hint is chosen.
    r.gm().SetBestMovesNull();
    r.Step(300);
    EXPECT_FALSE(r.gm().bestMove.has_value());
    // A tap is a new event: one more hint after another four idle seconds.
    r.Tap(0, 2);
    ASSERT_TRUE(r.StepUntil([&] { return r.gm().bestMove.has_value(); }, 400));
}

TEST_F(LevelPlay, SwapResolverOrderWithinAFrame) {
    // The swap routine puts the pieces into their new cells during the engine's routine step; the
    // resolver on the second scheduler runs after it in the same frame and clears the match there.
    LevelRunner r(h);
    r.Start(Picture({"GBGBG", "BGBGB", "RGRRB"}));
    ASSERT_TRUE(r.WaitSettled());
    const int events = r.gm().eventCount;
    r.PointerDown(r.ScreenOf(1, 0));
    h.Step(1);
    r.PointerMove(r.ScreenOf(1, 0) + engine::Vector2(-60, 0));
    h.Step(1);  // the swap starts (one event) and slides
    ASSERT_TRUE(AnimationAssistant::main->Swaping());
    long swapEnd = 0, resolved = 0;
    for (int i = 0; i < 30 && !resolved; ++i) {
        h.Step(1);
        if (!swapEnd && !AnimationAssistant::main->Swaping()) swapEnd = h.frame();
        if (r.gm().matching > 0 || r.gm().eventCount > events + 1) resolved = resolved ? resolved : h.frame();
    }
    EXPECT_EQ(swapEnd, resolved);
}

}  // namespace
}  // namespace zoble

namespace zoble {
namespace {

TEST_F(LevelPlay, CascadeResolvesTheHigherMatchFirstOneGroupPerFrame) {
    LevelRunner r(h);
    // The swap makes a red four (bottom row) and a green three (the row above) at once.
    r.Start(Picture({"BBYG", "GRGB", "RGRR"}));
    ASSERT_TRUE(r.WaitSettled());
    const size_t before = r.host.calls.size();
    r.Swipe(1, 0, Side::Top);
    ASSERT_TRUE(r.StepUntil([&] { return r.Score() > 0; }, 40));
    // The four first: 120 and three extra pieces at combo 1; a line bomb where the red landed.
    EXPECT_EQ(r.Score(), 180);
    EXPECT_EQ(r.gm().ComboCount(), 1);
    r.Step(1);
    // The three in the next frame, at combo 2.
    EXPECT_EQ(r.Score(), 180 + 2 * 60);
    EXPECT_EQ(r.gm().ComboCount(), 2);
    // Each group plays the combo sound of its place in the cascade.
    std::vector<std::string> combos;
    for (const auto& s : SoundsFrom(r.host, before))
        if (s.rfind("Combo_", 0) == 0) combos.push_back(s);
    EXPECT_EQ(combos, (std::vector<std::string>{"Combo_1", "Combo_2"}));
    ASSERT_TRUE(r.WaitSettled());
    EXPECT_TRUE(r.CountersZero());
}

TEST_F(LevelPlay, EndBonusTurnsMovesIntoBombsInTheFixedOrder) {
    LevelRunner r(h);
    r.Start(Picture({"GBGBG", "BGBGB", "RGRRB"}, 6, "N1:3"));
    ASSERT_TRUE(r.WaitSettled());
    r.Swipe(1, 0, Side::Left);
    std::vector<const Chip*> seen;
    std::vector<int> kinds;
    ASSERT_TRUE(r.StepUntil(
        [&] {
            for (int x = 0; x < 5; ++x)
                for (int y = 0; y < 3; ++y) {
                    Slot* s = r.board().GetSlot(x, y);
                    Chip* c = s ? s->GetChip() : nullptr;
                    if (!c) continue;
                    const ChipType t = c->chipType;
                    if (t != ChipType::HBomb && t != ChipType::VBomb && t != ChipType::SimpleBomb) continue;
                    if (std::find(seen.begin(), seen.end(), c) != seen.end()) continue;
                    seen.push_back(c);
                    kinds.push_back(static_cast<int>(t));
                }
            return kinds.size() >= 5 || r.gm().outOfGame;
        },
        3000));
    ASSERT_GE(kinds.size(), 5u);
    EXPECT_EQ(kinds, (std::vector<int>{6, 7, 3, 6, 7}));
    EXPECT_EQ(r.gm().remainMoveCount, 5);
    ASSERT_TRUE(r.StepUntil([&] { return r.gm().outOfGame; }, 3000));
    EXPECT_EQ(r.host.CurrentPopupType(), popuptype::PopupGameClearNew);
    EXPECT_EQ(r.host.CountOf("UpdateLevelScore"), 1);
}

TEST_F(LevelPlay, SkippingTheEndBonusAddsTenThousandPerMoveOnce) {
    LevelRunner r(h);
    r.Start(Picture({"GBGBG", "BGBGB", "RGRRB"}, 8, "N1:3"));
    ASSERT_TRUE(r.WaitSettled());
    r.Swipe(1, 0, Side::Left);
    ASSERT_TRUE(r.StepUntil([&] { return r.host.CountOf("ShowTouchToSkip") > 0; }, 1000));
    const int before = r.Score();
    r.gm().SkipGameEndBonus();
    r.gm().SkipGameEndBonus();
    EXPECT_EQ(r.Score(), before + 7 * 10000);
    EXPECT_EQ(r.host.CurrentPopupType(), popuptype::PopupGameClearNew);
    r.Step(600);
    EXPECT_EQ(r.host.CountOf("UpdateLevelScore"), 1);
    EXPECT_EQ(r.host.Last("UpdateLevelScore")->args[1], std::to_string(before + 70000));
}

TEST_F(LevelPlay, ThirdLossInARowPlacesTwoAreaBombsBeforeTheGameOverPopup) {
    LevelRunner r(h);
    r.host.lastLevelStreakFailCount = 2;
    r.Start(Picture({"GBGBG", "BGBGB", "RGRRB"}, 1, "N4:30"));
    ASSERT_TRUE(r.WaitSettled());
    r.Swipe(1, 0, Side::Left);
    ASSERT_TRUE(r.StepUntil([&] { return r.host.CurrentPopupType() != -1; }, 2000));
    EXPECT_EQ(r.host.lastLevelStreakFailCount, 3);
    int bombs = 0;
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 3; ++y) bombs += r.KindAt(x, y) == static_cast<int>(ChipType::SimpleBomb);
    EXPECT_EQ(bombs, 2);
}

// The help's draw has an exclusive upper bound: the last plain piece of the board's order (the cell
// with the highest column, then row) is never turned, whatever the seed.
TEST(LevelPlayHelp, TheLastPlainPieceIsNeverTurnedIntoAHelpPiece) {
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        test::HarnessOptions o;
        o.seed = seed;
        test::Harness hh(o);
        LevelRunner r(hh);
        r.host.lastLevelStreakFailCount = 2;
        // Three free red pieces among jailed ones: no move, so the level is lost at once.
        r.Start(Picture({"bgbgR", "gbRbg", "Rgbgb"}, 5, "N4:30"));
        ASSERT_TRUE(r.StepUntil([&] { return r.host.CurrentPopupType() != -1; }, 3000));
        EXPECT_EQ(r.KindAt(4, 2), static_cast<int>(ChipType::SimpleChip));
        EXPECT_EQ(r.KindAt(0, 0), static_cast<int>(ChipType::SimpleBomb));
        EXPECT_EQ(r.KindAt(2, 1), static_cast<int>(ChipType::SimpleBomb));
    }
}

TEST_F(LevelPlay, HelpOnABoardWhosePlainPiecesAreAllJailedPlacesNothingAndEnds) {
    LevelRunner r(h);
    r.host.lastLevelStreakFailCount = 6;
    // Every piece in a jail: no move and nothing a reshuffle may move, so the level is lost with the
    // reshuffle limit; the help then finds no piece it may turn and the game-over popup still opens.
    r.Start(Picture({"bgbgb", "gbgbg", "bgbgb"}, 5, "N4:30"));
    ASSERT_TRUE(r.StepUntil([&] { return r.host.CurrentPopupType() != -1; }, 3000));
    EXPECT_EQ(r.gm().failReason, GameFailResultReason::ShuffleLimit);
    EXPECT_EQ(r.host.lastLevelStreakFailCount, 7);
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 3; ++y) EXPECT_EQ(r.KindAt(x, y), static_cast<int>(ChipType::SimpleChip));
}

}  // namespace
}  // namespace zoble

#include "board/BoardEngine.h"
#include "board/SpawnString.h"
#include "play/SceneGame.h"

namespace zoble {
namespace {

TEST_F(LevelPlay, SceneShowStartsTheCurrentLevelAndHideRemovesTheBoard) {
    LevelRunner r(h);
    LevelPicture p = Picture({"GBGBG", "BGBGB", "RGRRB"});
    PacketGameLevelData l;
    l.gid = 4;
    l.map_count = 1;
    l.move_count = 12;
    PacketGameMapData m;
    m.gid = 4;
    m.mid = 1;
    m.board_data = playtest::BoardText(p);
    MapData::ReceiveServerGameData({l});
    MapData::ReceiveServerMapData({m});
    MapData::main = MapData::Create(4);
    auto* root = engine::GameObject::Create("SceneGame");
    SceneGame* scene = root->AddComponent<SceneGame>();
    scene->StartCoroutine(scene->OnSceneShow());
    EXPECT_EQ(r.Moves(), 12);
    EXPECT_EQ(r.host.CurrentPopupType(), popuptype::PopupGameMessageStart);
    EXPECT_TRUE(r.board().slotGroup);
    h.Step(2);
    scene->OnSceneHideStart();
    EXPECT_FALSE(r.board().slotGroup);
    scene->OnSceneHideEnd();
}

}  // namespace
}  // namespace zoble

namespace zoble {
namespace {

TEST_F(LevelPlay, SceneKeepsTheLevelPoolAndLeavesNothingBusyBehind) {
    LevelRunner r(h);
    PacketGameLevelData l;
    l.gid = 9;
    l.map_count = 1;
    l.move_count = 8;
    PacketGameMapData m;
    m.gid = 9;
    m.mid = 1;
    m.board_data = playtest::BoardText(Picture({"GBGBG", "BGBGB", "RGRRB"}));
    MapData::ReceiveServerGameData({l});
    MapData::ReceiveServerMapData({m});
    // A stale record of the same level: the scene rebuilds it from the catalogue.
    MapData::main = MapData::Create(9);
    MapData::main->moveCount = 99;
    auto* root = engine::GameObject::Create("SceneGame");
    SceneGame* scene = root->AddComponent<SceneGame>();
    scene->StartCoroutine(scene->OnSceneShow());
    EXPECT_EQ(r.Moves(), 8);
    ASSERT_TRUE(scene->ObjPoolGamePlaying);
    EXPECT_EQ(scene->ObjPoolGamePlaying.get(), boardfx::PoolRoot(poolname::GamePlaying)->gameObject());
    h.Step(2);
    r.gm().fillingMilkEffectCount = 3;
    engine::Ref<engine::GameObject> pool = scene->ObjPoolGamePlaying;
    scene->OnSceneHideStart();
    scene->OnSceneHideEnd();
    h.Step(1);
    EXPECT_EQ(r.gm().fillingMilkEffectCount, 0);
    EXPECT_FALSE(pool);
}

}  // namespace
}  // namespace zoble

namespace zoble {
namespace {

// After a skip the pass under way still converts and sets off pieces; the result handed over stays the
// result: popup, stored score, stars and the level's own score agree.
TEST_F(LevelPlay, ASkippedBonusKeepsTheHandedOverResult) {
    LevelRunner r(h);
    r.Start(Picture({"GBGBG", "BGBGB", "RGRRB"}, 12, "N1:3"));
    ASSERT_TRUE(r.WaitSettled());
    r.Swipe(1, 0, Side::Left);
    ASSERT_TRUE(r.StepUntil([&] { return r.host.CountOf("ShowTouchToSkip") > 0; }, 1000));
    r.gm().SkipGameEndBonus();
    const HostCall stored = *r.host.Last("UpdateLevelScore");
    r.Step(600);
    EXPECT_EQ(r.host.CountOf("UpdateLevelScore"), 1);
    ASSERT_NE(r.host.Last("SetPopupLevelSuccess"), nullptr);
    const HostCall shown = *r.host.Last("SetPopupLevelSuccess");
    EXPECT_EQ(stored.args[1], std::to_string(r.Score()));
    EXPECT_EQ(shown.args[0], std::to_string(r.Score()));
    EXPECT_EQ(stored.args[2], shown.args[2]);
    EXPECT_EQ(stored.args[2], std::to_string(std::max(1, r.gm().StarPoint)));
}

}  // namespace
}  // namespace zoble
